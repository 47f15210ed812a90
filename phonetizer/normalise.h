// Text normalisation: turns one word token into internal phoneme names in the
// spoken result. Digits are spoken as cardinal or ordinal numbers, "$" and
// digits as money, letter runs by the letter rules or letter by letter, and
// any other byte by its name. The token is read once through a four-character
// window; window and result are engine-wide, so one token is read at a time.
#pragma once

#include <cstdint>

namespace tarvox {

// The token's phoneme names; valid until the next call.
const char* normalise_text(const char* text);

// Moves the window one character on, never reading past the token's NUL.
void advance_window();

// Readers: each speaks the stretch of the token at the window and consumes at
// least its current character.
void say_number();
void say_money();
void say_word();
void say_other();

// Says the name of the byte's low seven bits.
void say_char_name(unsigned char byte);
// Says the name of every character between the word chunk's blanks.
void spell_letters(const char* chunk);

}  // namespace tarvox
