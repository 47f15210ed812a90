// The pieces the text-input layer converts one at a time: lines, each with its line end,
// and a long line cut after its last blank within a few kilobytes, or else before a byte
// that starts a character. ICU shifts the rest of the text at every replacement, so long
// pieces would cost time by the square of their length; and each piece decides its own
// encoding, so that a text read as it arrives reads as the whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace sayrel::textinput {

constexpr size_t kLongestTextPiece = 4096;

// The length of the first piece of `bytes`, which are the rest of the text or hold at
// least a line end or kLongestTextPiece + 1 bytes; 0 for no bytes.
inline size_t text_piece_length(std::string_view bytes) {
  if (bytes.empty()) return 0;
  size_t line = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
  if (line <= kLongestTextPiece) return line;
  size_t blank = bytes.find_last_of(" \t", kLongestTextPiece - 1);
  if (blank != std::string_view::npos) return blank + 1;
  size_t end = kLongestTextPiece;
  // A run of four or more continuation bytes is no character anyway.
  auto continues_a_character = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  for (int back = 0; back < 3 && continues_a_character(bytes[end]); ++back) --end;
  return end;
}

}  // namespace sayrel::textinput
