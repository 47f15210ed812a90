#include "textinput/read_text.h"

#include "textinput/engine_text.h"
#include "textinput/reading_rules.h"

namespace sayrel::textinput {

std::string text_to_read(std::string_view bytes) { return read_as_spoken(to_engine_text(bytes)); }

}  // namespace sayrel::textinput
