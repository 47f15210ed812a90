// Text as the engine is to read it: the UTF-8 layer (engine_text.h) makes it ASCII, and the
// reading layer (reading_rules.h) puts what the engine would misread into words. What the
// dialog, tarvox and sd_sayrel hand to the engine, unless the user asks for the bytes.
#pragma once

#include <string>
#include <string_view>

namespace sayrel::textinput {

std::string text_to_read(std::string_view bytes);

}  // namespace sayrel::textinput
