// An ARPAbet phone split into its symbol and stress digit ("AH0" → AH, '0').
#pragma once

#include <string>

namespace sayrel::dictionary {

struct SplitPhone {
  std::string base;
  char stress;  // '0', '1', '2', or '\0' for a consonant
};

inline SplitPhone split_phone(const std::string& phone) {
  char last = phone.empty() ? '\0' : phone.back();
  if (last >= '0' && last <= '2') return {phone.substr(0, phone.size() - 1), last};
  return {phone, '\0'};
}

}  // namespace sayrel::dictionary
