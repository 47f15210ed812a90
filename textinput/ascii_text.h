// ASCII text passes the text-input layer as it is.
#pragma once

#include <algorithm>
#include <string_view>

namespace sayrel::textinput {

inline bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace sayrel::textinput
