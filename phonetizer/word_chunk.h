// A run of letters and apostrophes framed for the letter rules: a leading
// blank, at most 126 upper-cased characters and a closing blank. A longer run
// is handed on chunk by chunk as each fills, so any length fits.
#pragma once

#include <cstddef>

namespace tarvox {

constexpr std::size_t max_chunk_letters = 126;

struct WordChunk {
  char text[max_chunk_letters + 3];  // blank, characters, blank, NUL
  std::size_t letters;               // characters between the blanks
};

// Leaves the chunk holding only its leading blank.
void start_chunk(WordChunk* chunk);
// True when the chunk holds max_chunk_letters and takes no more.
bool chunk_full(const WordChunk* chunk);
// Appends `c` upper-cased to a chunk that is not full.
void add_to_chunk(WordChunk* chunk, char c);
// Adds the closing blank; the chunk's text, valid while the chunk lives.
const char* close_chunk(WordChunk* chunk);

}  // namespace tarvox
