// The entry of the text-input library that converted_text_loader.cc loads.
#include <string>
#include <string_view>

#include "textinput/converted_text.h"

namespace sayrel::textinput {

extern "C" [[gnu::visibility("default")]] void sayrel_converted_engine_text(
    std::string_view bytes, std::string* engine_text) {
  *engine_text = converted_engine_text(bytes);
}

}  // namespace sayrel::textinput
