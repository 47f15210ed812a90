// The pronunciation dictionary: an index, a headword file and a pronunciation
// file, each mapped into memory whole, then looked up by headword through
// per-first-byte buckets, bisected where they are sorted. The Dictionary owns its
// three buffers and never changes after dict_open; lookups answer views into the
// pronunciation buffer.
//
// The converter ends the headword file with a seal that no record points at, so
// readers that do not know it never read it: kDictSealPrefix, the 16 lower-case
// hexadecimal digits of dict_order_seal over the index and the headwords before
// the seal, and a NUL. A seal that matches says that the converter wrote the index
// sorted by headword in byte order, so dict_open need not check the order again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvox {

struct DictRecord {
  uint32_t key_offset;
  uint32_t pron_offset;
};

// One of the Dictionary's buffers: its file mapped read-only, or a copy of ours.
struct DictBuffer {
  void* start;
  size_t mapped_length;  // 0 for a copy of ours
};

struct Dictionary {
  int32_t first_index[256];
  int32_t end_index[256];
  int32_t record_count;
  // Every string in a text buffer ends inside it: a file whose last byte is not
  // a NUL is copied with one NUL of our own past its end.
  const char* key_text;
  const char* pron_text;
  // Only records whose offsets lie inside their files are kept.
  const DictRecord* records;
  // Per first byte: the bucket's headwords stand in byte order, so a lookup
  // bisects it and finds what a scan would find first, in far fewer steps.
  bool sorted_bucket[256];
  // Differs for every dictionary opened in the process, so that what was made from one is
  // never taken for what another would make.
  uint64_t serial;
  DictBuffer buffers[3];  // index, headwords, pronunciations
};

// Null when any file cannot be read or is not a regular file (a FIFO is refused
// without waiting for a writer); prints nothing.
Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path);
void dict_close(Dictionary* dictionary);
// A view into the dictionary, valid until dict_close; null when not found.
const char* dict_lookup(const Dictionary* dictionary, const char* word);

constexpr char kDictSealPrefix[] = "sorted index ";
constexpr size_t kDictSealLength = sizeof kDictSealPrefix - 1 + 16 + 1;

// Of the index file's bytes and the headword file's bytes before the seal.
uint64_t dict_order_seal(const unsigned char* index, size_t index_size, const char* keys,
                         size_t keys_size);
// Writes the kDictSealLength bytes of the seal, its closing NUL included.
void dict_format_seal(uint64_t seal, char* out);

}  // namespace tarvox
