// The spoken name of every character, in rule symbols, indexed by the low
// seven bits of a byte: a byte 0x80-0xFF is named like the byte 128 below it.
// Letters have one name for both cases; only code 4 lacks a closing blank.
#pragma once

namespace tarvox {

extern const char* const char_names[128];

}  // namespace tarvox
