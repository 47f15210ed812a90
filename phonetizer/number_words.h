// The words numbers and amounts of money are spoken with, in rule symbols;
// each ends in a blank. Ordinal forms are used for the last word of an
// ordinal only.
#pragma once

#include <cstdint>

namespace tarvox {

extern const char* const cardinal_units[20];  // 0 to 19
extern const char* const ordinal_units[20];
extern const char* const cardinal_tens[8];  // 20, 30, ... 90
extern const char* const ordinal_tens[8];

struct NumberWord {
  const char* cardinal;
  const char* ordinal;  // when the number ends with this word
};

extern const NumberWord minus_word;
// Follows the minus word for the smallest 32-bit value, which has no positive twin.
extern const NumberWord infinity_word;
extern const NumberWord and_word;

// A group word and the size of the group it counts: billion, million,
// thousand, hundred, largest first; ended by an entry of size 0.
struct NumberScale {
  std::int32_t size;
  NumberWord word;
};
extern const NumberScale number_scales[];

extern const char* const one_dollar_word;
extern const char* const dollars_word;

}  // namespace tarvox
