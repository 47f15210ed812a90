// Text normalisation: turns one word token into internal phoneme names in the
// spoken result. Digits are spoken as cardinal or ordinal numbers, "$" and
// digits as money, letter runs by the letter rules or letter by letter, and
// any other byte by its name. The token is read once through a four-character
// window; window and result live in the caller's Normaliser, one per engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvox {

struct Window {
  char current;
  char next1;
  char next2;
  char next3;
};

// The token being read, how far it has been read, the window on it and what
// has been said for it.
struct Normaliser {
  const char* token = "";
  std::size_t read_position = 0;
  Window window = {};
  std::string spoken;
};

// The token's phoneme names; valid until the next call with this normaliser.
const char* normalise_text(Normaliser* normaliser, const char* text);

// Moves the window one character on, never reading past the token's NUL.
void advance_window(Normaliser* normaliser);

// Readers: each speaks the stretch of the token at the window and consumes at
// least its current character.
void say_number(Normaliser* normaliser);
void say_money(Normaliser* normaliser);
void say_word(Normaliser* normaliser);
void say_other(Normaliser* normaliser);

// Says the name of the byte's low seven bits.
void say_char_name(unsigned char byte, std::string* spoken);
// Says the name of every character between the word chunk's blanks.
void spell_letters(const char* chunk, std::string* spoken);

}  // namespace tarvox
