// The pronunciation dictionary: an index, a headword file and a pronunciation
// file, each loaded whole, then looked up by headword through per-first-byte
// buckets, bisected where they are sorted. The Dictionary owns its three buffers and never changes after
// dict_open; lookups answer views into the pronunciation buffer.
#pragma once

#include <cstdint>

namespace tarvox {

struct DictRecord {
  uint32_t key_offset;
  uint32_t pron_offset;
};

struct Dictionary {
  int32_t first_index[256];
  int32_t end_index[256];
  int32_t record_count;
  // Each text buffer holds its whole file and one NUL of our own past the
  // end, so that every string in it ends inside the buffer.
  char* key_text;
  char* pron_text;
  // Only records whose offsets lie inside their files are kept.
  DictRecord* records;
  // Per first byte: the bucket's headwords stand in byte order, so a lookup
  // bisects it and finds what a scan would find first, in far fewer steps.
  bool sorted_bucket[256];
  // Differs for every dictionary opened in the process, so that what was made from one is
  // never taken for what another would make.
  uint64_t serial;
};

// Null when any file cannot be read; prints nothing.
Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path);
void dict_close(Dictionary* dictionary);
// A view into the dictionary, valid until dict_close; null when not found.
const char* dict_lookup(const Dictionary* dictionary, const char* word);

}  // namespace tarvox
