#include "phonetizer/dictionary.h"
#include "phonetizer/dictionary_testing.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarvox {

namespace {

std::atomic<uint64_t> next_serial{1};

constexpr size_t kRecordSize = 8;
// Offsets are 32-bit, and the record count must fit a signed 32-bit count.
// Larger files are not dictionaries (a directory, for one, reports a huge
// size), so they are refused before any buffer is asked for.
constexpr uint64_t kLargestTextFile = uint64_t{1} << 32;
constexpr uint64_t kLargestIndexFile = uint64_t{INT32_MAX} * kRecordSize + kRecordSize - 1;

// The whole file in one read, with `extra` spare bytes after it. Null when it
// cannot be opened, sized or read in full, when it is larger than
// `largest`, or when the buffer cannot be had.
unsigned char* read_whole_file(const char* path, uint64_t largest, size_t extra, size_t* size) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  unsigned char* bytes = nullptr;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  if (length >= 0 && static_cast<uint64_t>(length) <= largest &&
      std::fseek(file, 0, SEEK_SET) == 0) {
    size_t wanted = static_cast<size_t>(length);
    bytes = static_cast<unsigned char*>(std::malloc(wanted + extra));
    if (bytes && std::fread(bytes, 1, wanted, file) != wanted) {
      std::free(bytes);
      bytes = nullptr;
    }
    *size = wanted;
  }
  std::fclose(file);
  return bytes;
}

char* read_text_file(const char* path, size_t* size) {
  char* text = reinterpret_cast<char*>(read_whole_file(path, kLargestTextFile, 1, size));
  if (text) text[*size] = '\0';
  return text;
}

uint32_t little_endian_32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Decodes the index in place and keeps only the records that point inside
// both files; the trailing bytes of an incomplete record are ignored.
int32_t decode_records(unsigned char* index, size_t index_size, size_t key_size,
                       size_t pron_size) {
  DictRecord* records = reinterpret_cast<DictRecord*>(index);
  int32_t kept = 0;
  for (size_t at = 0; at + kRecordSize <= index_size; at += kRecordSize) {
    DictRecord record{little_endian_32(index + at), little_endian_32(index + at + 4)};
    if (record.key_offset < key_size && record.pron_offset < pron_size) records[kept++] = record;
  }
  return kept;
}

unsigned char first_byte(const Dictionary* dictionary, int32_t record) {
  return static_cast<unsigned char>(dictionary->key_text[dictionary->records[record].key_offset]);
}

void build_buckets(Dictionary* dictionary) {
  for (int32_t i = 0; i < dictionary->record_count; ++i)
    dictionary->end_index[first_byte(dictionary, i)] = i + 1;
  for (int32_t i = dictionary->record_count - 1; i >= 0; --i)
    dictionary->first_index[first_byte(dictionary, i)] = i;
}

const char* headword(const Dictionary* dictionary, int32_t record) {
  return dictionary->key_text + dictionary->records[record].key_offset;
}

void mark_sorted_buckets(Dictionary* dictionary) {
  for (int c = 0; c < 256; ++c) {
    bool sorted = true;
    for (int32_t i = dictionary->first_index[c] + 1; sorted && i < dictionary->end_index[c]; ++i)
      sorted = std::strcmp(headword(dictionary, i - 1), headword(dictionary, i)) <= 0;
    dictionary->sorted_bucket[c] = sorted;
  }
}

// The first record from `low` on whose headword is not below the word; among
// equal headwords that is the earliest.
int32_t first_not_below(const Dictionary* dictionary, int32_t low, int32_t high,
                        const char* word) {
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    if (std::strcmp(headword(dictionary, middle), word) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

const char* pronunciation(const Dictionary* dictionary, int32_t record) {
  return dictionary->pron_text + dictionary->records[record].pron_offset;
}

char fold_to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool begins_with_ignoring_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (fold_to_upper(*text) != fold_to_upper(*prefix)) return false;
  return true;
}

}  // namespace

Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path) {
  Dictionary* dictionary = static_cast<Dictionary*>(std::calloc(1, sizeof(Dictionary)));
  if (!dictionary) return nullptr;
  size_t index_size = 0;
  size_t key_size = 0;
  size_t pron_size = 0;
  // One spare byte keeps the buffer non-empty for an empty index.
  unsigned char* index = read_whole_file(index_path, kLargestIndexFile, 1, &index_size);
  if (index) dictionary->key_text = read_text_file(key_path, &key_size);
  if (dictionary->key_text) dictionary->pron_text = read_text_file(pron_path, &pron_size);
  if (!dictionary->pron_text) {
    std::free(index);
    dict_close(dictionary);
    return nullptr;
  }
  dictionary->record_count = decode_records(index, index_size, key_size, pron_size);
  dictionary->records = reinterpret_cast<DictRecord*>(index);
  build_buckets(dictionary);
  mark_sorted_buckets(dictionary);
  dictionary->serial = next_serial++;
  return dictionary;
}

void dict_close(Dictionary* dictionary) {
  if (!dictionary) return;
  std::free(dictionary->key_text);
  std::free(dictionary->pron_text);
  std::free(dictionary->records);
  std::free(dictionary);
}

const char* dict_lookup(const Dictionary* dictionary, const char* word) {
  if (word[0] == '\0') return nullptr;
  unsigned char bucket = static_cast<unsigned char>(word[0]);
  int32_t end = dictionary->end_index[bucket];
  int32_t i = dictionary->first_index[bucket];
  if (dictionary->sorted_bucket[bucket]) {
    i = first_not_below(dictionary, i, end, word);
    return i < end && std::strcmp(headword(dictionary, i), word) == 0 ? pronunciation(dictionary, i)
                                                                       : nullptr;
  }
  for (; i < end; ++i)
    if (std::strcmp(headword(dictionary, i), word) == 0) return pronunciation(dictionary, i);
  return nullptr;
}

const char* dict_lookup_prefix(const Dictionary* dictionary, const char* word) {
  if (word[0] == '\0') return nullptr;
  unsigned char bucket = static_cast<unsigned char>(fold_to_upper(word[0]));
  for (int32_t i = dictionary->first_index[bucket]; i < dictionary->end_index[bucket]; ++i)
    if (begins_with_ignoring_case(headword(dictionary, i), word)) return pronunciation(dictionary, i);
  return nullptr;
}

}  // namespace tarvox
