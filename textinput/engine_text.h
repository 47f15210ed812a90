// The text-input layer: text as people write it (UTF-8, or a legacy 8-bit
// file) into the engine's 7-bit text, before the engine sees it. The engine
// names every byte above 127 like the control character 128 below it, so
// nothing outside ASCII may reach it: letters lose their accents, typographic
// punctuation takes its ASCII form, currency and other symbols become words,
// and what has no English reading (emoji, other scripts) becomes a space.
#pragma once

#include <string>
#include <string_view>

namespace sayrel::textinput {

// ASCII text comes back unchanged, byte for byte. Each line (a line longer than a
// few kilobytes: each piece of it, see text_pieces.h) is read as UTF-8 when it is
// valid UTF-8 and as Windows-1252 otherwise, so that a text converted line by line
// as it arrives reads exactly as the whole.
std::string to_engine_text(std::string_view bytes);

}  // namespace sayrel::textinput
