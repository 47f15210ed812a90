// The bytes in which a worker process sends a rendered sentence to the player: which one it
// is, its samples and its warnings, prefixed with the record's length so the reader knows when it has it all.
// Both ends are the same program on the same machine, so numbers go in native order.
#ifndef SAYREL_PLAYER_SENTENCE_RECORD_H
#define SAYREL_PLAYER_SENTENCE_RECORD_H

#include <cstdint>
#include <string>
#include <vector>

#include "player/warning_list.h"

struct RenderedSentence {
  size_t index = 0;  // in the play
  std::vector<int16_t> samples;
  std::vector<std::string> warnings;  // those kept
  size_t warning_count = 0;           // all there were
};

std::string encode_sentence(size_t index, const std::vector<int16_t>& samples,
                            const WarningList& warnings);
// When inbox starts with a whole record: takes it out into sentence and gives true.
bool take_sentence(std::string& inbox, RenderedSentence& sentence);

#endif
