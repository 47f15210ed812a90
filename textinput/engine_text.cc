#include "textinput/engine_text.h"

#include "textinput/ascii_text.h"
#include "textinput/converted_text.h"

namespace sayrel::textinput {

std::string to_engine_text(std::string_view bytes) {
  if (is_ascii(bytes)) return std::string(bytes);
  return converted_engine_text(bytes);
}

}  // namespace sayrel::textinput
