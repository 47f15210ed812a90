// What the module changes in the engine's ".pho" text before it is played: the pitch range
// (the player has ratios for pitch and duration but not for range), the long pause that
// ends each sentence, which would hold up the next message of a screen reader, and the
// accent of emphasised words.
#ifndef SAYREL_SPEECHD_PHO_SHAPING_H
#define SAYREL_SPEECHD_PHO_SHAPING_H

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace sayrel::speechd {

// The longest pause kept at the end of a sentence, in milliseconds.
constexpr int kLongestSentencePause = 250;

// An emphasised word: its lines first to end (numbered from 1, end not included).
struct LineSpan {
  int32_t first;
  int32_t end = std::numeric_limits<int32_t>::max();
};

// Emphasis: the pitch targets above the middle go kEmphasisRange times as far above it
// (the engine's accent, higher; a word it gave none first gets one like the engine's), and
// the word's sounds last kEmphasisLength times as long.
constexpr double kEmphasisRange = 1.5;
constexpr double kEmphasisLength = 1.15;

// Each pitch target moved from the text's middle pitch (in the log domain) by range_ratio
// times its distance, and each sentence's last pause cut to kLongestSentencePause; with
// closing_pause (in ".pho" milliseconds) the text's very last pause is that long instead,
// for a break that follows it (one is added to a text that ends in none).
// Emphasised lines are then shaped as above.
std::string shape_pho(const std::string& pho, double range_ratio, double closing_pause = -1,
                      const std::vector<LineSpan>& emphasised = {});

}  // namespace sayrel::speechd

#endif
