// Text into ".pho" text in memory: the text is read from memory and the transcription
// written to memory through the facade's stream conversion, without the two temporary files
// of vkTarvox::TextToPhonemes, whose making and reading back cost a conversion that waits on
// it some 150 µs (a screen reader's module, before each message's first sound). The ".pho"
// text and the word positions are those of TextToPhonemes, byte for byte.
#ifndef SAYREL_FACADES_MEMORY_CONVERSION_H
#define SAYREL_FACADES_MEMORY_CONVERSION_H

#include <string>
#include <string_view>
#include <vector>

#include "facades/vkTarvox.h"
#include "facades/word_positions.h"

namespace sayrel::facades {

class MemoryConversion {
 public:
  // Converts with `engine`, which must outlive this.
  explicit MemoryConversion(vkTarvox& engine);

  // The transcription of `text` (up to its first NUL) into `pho`, replacing what it held;
  // false, with `pho` as it was, when the engine found the text unusable. Out of memory
  // throws std::bad_alloc.
  bool convert(std::string_view text, std::string& pho);
  // The same, with where each word of the text begins in it; each new word is converted alone
  // too, and kept for the next time.
  bool convert(std::string_view text, std::string& pho, std::vector<WordPosition>& positions);

 private:
  vkTarvox& engine_;
  WordSounds words_;
};

}  // namespace sayrel::facades

#endif
