// The work of the text-input layer on text that is not all ASCII, done with ICU: in
// converted_text.cc, linked into the programs that link ICU, and in the library that
// converted_text_loader.cc loads for the others the first time such text comes.
#pragma once

#include <string>
#include <string_view>

namespace sayrel::textinput {

// to_engine_text for any text; throws std::runtime_error when the library cannot be
// loaded.
std::string converted_engine_text(std::string_view bytes);

}  // namespace sayrel::textinput
