/*
 * Builds the framed text in place: start_chunk, then add_to_chunk while chunk_full is false, then
 * close_chunk.
 */
#include "phonetizer/word_chunk.h"

#include "phonetizer/byte_classes.h"

namespace tarvox {

void start_chunk(WordChunk* chunk) {
  chunk->text[0] = ' ';
  chunk->letters = 0;
}

bool chunk_full(const WordChunk* chunk) { return chunk->letters == max_chunk_letters; }

void add_to_chunk(WordChunk* chunk, char c) { chunk->text[1 + chunk->letters++] = upper_case_byte(c); }

const char* close_chunk(WordChunk* chunk) {
  chunk->text[1 + chunk->letters] = ' ';
  // After 126 letters this is index 128, the last of text.
  chunk->text[2 + chunk->letters] = '\0';
  return chunk->text;
}

}  // namespace tarvox
