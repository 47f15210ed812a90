// What the module changes in the engine's ".pho" text before it is played: the pitch range
// (the player has ratios for pitch and duration but not for range) and the long pause that
// ends each sentence, which would hold up the next message of a screen reader.
#ifndef SAYREL_SPEECHD_PHO_SHAPING_H
#define SAYREL_SPEECHD_PHO_SHAPING_H

#include <string>

namespace sayrel::speechd {

// The longest pause kept at the end of a sentence, in milliseconds.
constexpr int kLongestSentencePause = 250;

// Each pitch target moved from the text's middle pitch (in the log domain) by range_ratio
// times its distance, and each sentence's last pause cut to kLongestSentencePause; with
// closing_pause (in ".pho" milliseconds) the text's very last pause is that long instead,
// for a break that follows it (one is added to a text that ends in none).
std::string shape_pho(const std::string& pho, double range_ratio, double closing_pause = -1);

}  // namespace sayrel::speechd

#endif
