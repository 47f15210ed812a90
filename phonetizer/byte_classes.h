// The character classes the text normaliser reads by. They are plain ASCII
// ranges, independent of the locale; bytes 0x80-0xFF belong to none of them.
#pragma once

namespace tarvox {

inline bool is_digit_byte(char c) { return c >= '0' && c <= '9'; }

inline bool is_letter_byte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline bool is_white_space_byte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The bytes of a string, as strchr finds them (never NUL), in a table: for tests
// made at every byte of a text.
class ByteSet {
 public:
  constexpr explicit ByteSet(const char* bytes) : in_{} {
    for (; *bytes != '\0'; ++bytes) in_[static_cast<unsigned char>(*bytes)] = true;
  }
  constexpr bool has(char c) const { return in_[static_cast<unsigned char>(c)]; }

 private:
  bool in_[256];
};

// Only 'a'-'z' change.
inline char upper_case_byte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace tarvox
