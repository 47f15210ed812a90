// Entry points of parser.cc that only its tests call; the engine itself does not need them.
#pragma once

#include "regex/parser.h"

namespace tarvox {

long parse_atom(RegexParser* parser, int* flags);

}  // namespace tarvox
