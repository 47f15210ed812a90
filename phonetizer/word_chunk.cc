#include "phonetizer/word_chunk.h"

#include "phonetizer/byte_classes.h"

namespace tarvox {

void start_chunk(WordChunk* chunk) {
  chunk->text[0] = ' ';
  chunk->letters = 0;
}

void add_to_chunk(WordChunk* chunk, char c, ChunkSink full_chunk_sink) {
  // Splitting only when another character arrives keeps a run of exactly 126
  // in one chunk instead of following it with an empty one.
  if (chunk->letters == max_chunk_letters) {
    full_chunk_sink(close_chunk(chunk));
    start_chunk(chunk);
  }
  chunk->text[1 + chunk->letters++] = upper_case_byte(c);
}

const char* close_chunk(WordChunk* chunk) {
  chunk->text[1 + chunk->letters] = ' ';
  chunk->text[2 + chunk->letters] = '\0';
  return chunk->text;
}

}  // namespace tarvox
