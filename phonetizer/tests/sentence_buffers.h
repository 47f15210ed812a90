// A sentence's text and word buffers as the engine sets them up; the words'
// strings are released with them.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

struct SentenceBuffers {
  SentenceBuffers() {
    text_init(1024, &text);
    words_init(100, &words);
  }
  ~SentenceBuffers() {
    reset_sentence(&text, &words);
    words_free(&words);
    text_free(&text);
  }
  SentenceBuffers(const SentenceBuffers&) = delete;
  SentenceBuffers& operator=(const SentenceBuffers&) = delete;

  TextBuffer text{};
  WordList words{};
};

}  // namespace tarvox
