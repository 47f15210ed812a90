#include "phonetizer/dictionary.h"
#include "phonetizer/dictionary_testing.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tarvox {

namespace {

std::atomic<uint64_t> next_serial{1};

constexpr size_t kRecordSize = 8;
// Offsets are 32-bit, and the record count must fit a signed 32-bit count.
// Larger files are not dictionaries, so they are refused before anything is
// mapped.
constexpr uint64_t kLargestTextFile = uint64_t{1} << 32;
constexpr uint64_t kLargestIndexFile = uint64_t{INT32_MAX} * kRecordSize + kRecordSize - 1;

void release(DictBuffer* buffer) {
  if (buffer->mapped_length > 0)
    munmap(buffer->start, buffer->mapped_length);
  else
    std::free(buffer->start);
  *buffer = DictBuffer{nullptr, 0};
}

// The whole file, mapped read-only; an empty file maps nothing. False when it
// cannot be opened, is not a regular file (a FIFO, a device or a directory; it is
// opened without waiting, so a FIFO without a writer is refused at once), is
// larger than `largest`, or cannot be mapped.
bool map_whole_file(const char* path, uint64_t largest, DictBuffer* buffer, size_t* size) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool mapped = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
                static_cast<uint64_t>(info.st_size) <= largest;
  if (mapped) {
    *size = static_cast<size_t>(info.st_size);
    *buffer = DictBuffer{nullptr, 0};
    if (*size > 0) {
      void* start = mmap(nullptr, *size, PROT_READ, MAP_PRIVATE, fd, 0);
      mapped = start != MAP_FAILED;
      if (mapped) *buffer = DictBuffer{start, *size};
    }
  }
  close(fd);
  return mapped;
}

// A text file whose last string lacks its NUL, or an empty one, is copied with a
// NUL of our own, so that every string in the buffer ends inside it.
bool map_text_file(const char* path, DictBuffer* buffer, size_t* size) {
  if (!map_whole_file(path, kLargestTextFile, buffer, size)) return false;
  const char* bytes = static_cast<const char*>(buffer->start);
  if (*size > 0 && bytes[*size - 1] == '\0') return true;
  char* copy = static_cast<char*>(std::malloc(*size + 1));
  if (copy) {
    if (*size > 0) std::memcpy(copy, bytes, *size);
    copy[*size] = '\0';
  }
  release(buffer);
  *buffer = DictBuffer{copy, 0};
  return copy != nullptr;
}

uint32_t little_endian_32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

DictRecord record_at(const unsigned char* index, size_t at) {
  return {little_endian_32(index + at), little_endian_32(index + at + 4)};
}

bool points_inside(const DictRecord& record, size_t key_size, size_t pron_size) {
  return record.key_offset < key_size && record.pron_offset < pron_size;
}

bool all_point_inside(const unsigned char* index, size_t index_size, size_t key_size,
                      size_t pron_size) {
  for (size_t at = 0; at + kRecordSize <= index_size; at += kRecordSize)
    if (!points_inside(record_at(index, at), key_size, pron_size)) return false;
  return true;
}

constexpr bool kIndexInHostOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The records, read in place where the index can be (every record points inside
// both files and the host reads little-endian numbers as they stand); otherwise a
// decoded copy of the records that point inside, the trailing bytes of an
// incomplete record ignored. False when the copy cannot be had.
bool take_records(Dictionary* dictionary, size_t index_size, size_t key_size, size_t pron_size) {
  DictBuffer* index_buffer = &dictionary->buffers[0];
  const unsigned char* index = static_cast<const unsigned char*>(index_buffer->start);
  if (index_size < kRecordSize) {
    dictionary->record_count = 0;
    return true;
  }
  if (kIndexInHostOrder && all_point_inside(index, index_size, key_size, pron_size)) {
    dictionary->records = static_cast<const DictRecord*>(index_buffer->start);
    dictionary->record_count = static_cast<int32_t>(index_size / kRecordSize);
    return true;
  }
  DictRecord* kept = static_cast<DictRecord*>(std::malloc(index_size / kRecordSize * sizeof(DictRecord)));
  if (!kept) return false;
  int32_t count = 0;
  for (size_t at = 0; at + kRecordSize <= index_size; at += kRecordSize) {
    DictRecord record = record_at(index, at);
    if (points_inside(record, key_size, pron_size)) kept[count++] = record;
  }
  release(index_buffer);
  *index_buffer = DictBuffer{kept, 0};
  dictionary->records = kept;
  dictionary->record_count = count;
  return true;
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

// The first record whose headword's first byte is not below `byte`, in an index
// sorted by headword.
int32_t first_with_byte_from(const Dictionary* dictionary, int byte) {
  int32_t low = 0;
  int32_t high = dictionary->record_count;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    if (first_byte(dictionary, middle) < byte)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// In a sorted index the buckets are found by bisection, without reading every
// record.
void build_sorted_buckets(Dictionary* dictionary) {
  int32_t first = first_with_byte_from(dictionary, 0);
  for (int c = 0; c < 256; ++c) {
    int32_t end = first_with_byte_from(dictionary, c + 1);
    if (end > first) {
      dictionary->first_index[c] = first;
      dictionary->end_index[c] = end;
    }
    dictionary->sorted_bucket[c] = true;
    first = end;
  }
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

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Whether the headword file ends with the seal of this index.
bool sealed(const Dictionary* dictionary, size_t index_size, size_t key_size) {
  if (key_size < kDictSealLength) return false;
  const char* seal = dictionary->key_text + key_size - kDictSealLength;
  size_t prefix = sizeof kDictSealPrefix - 1;
  if (std::memcmp(seal, kDictSealPrefix, prefix) != 0 || seal[kDictSealLength - 1] != '\0')
    return false;
  uint64_t written = 0;
  for (size_t i = prefix; i < kDictSealLength - 1; ++i) {
    int digit = hex_digit_value(seal[i]);
    if (digit < 0) return false;
    written = written << 4 | static_cast<uint64_t>(digit);
  }
  const unsigned char* index = static_cast<const unsigned char*>(dictionary->buffers[0].start);
  return written == dict_order_seal(index, index_size, dictionary->key_text,
                                    key_size - kDictSealLength);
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

uint64_t mix(uint64_t seal, uint64_t word) {
  return ((seal << 23 | seal >> 41) ^ word) * 0x9E3779B97F4A7C15u;
}

uint64_t word_at(const unsigned char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Four lanes side by side, each over every fourth word, so that the multiplications
// overlap: the seal costs little against mapping the files.
uint64_t mix_bytes(uint64_t seal, const unsigned char* bytes, size_t size) {
  uint64_t lanes[4] = {seal, seal + 1, seal + 2, seal + 3};
  size_t at = 0;
  for (; at + 32 <= size; at += 32)
    for (int lane = 0; lane < 4; ++lane) lanes[lane] = mix(lanes[lane], word_at(bytes + at + 8 * lane));
  for (uint64_t lane : lanes) seal = mix(seal, lane);
  for (; at < size; ++at) seal = mix(seal, bytes[at]);
  return mix(seal, size);
}

}  // namespace

uint64_t dict_order_seal(const unsigned char* index, size_t index_size, const char* keys,
                         size_t keys_size) {
  uint64_t seal = mix_bytes(0x5EA1ED1D0C5EA1EDu, index, index_size);
  return mix_bytes(seal, reinterpret_cast<const unsigned char*>(keys), keys_size);
}

void dict_format_seal(uint64_t seal, char* out) {
  size_t prefix = sizeof kDictSealPrefix - 1;
  std::memcpy(out, kDictSealPrefix, prefix);
  for (int i = 0; i < 16; ++i) out[prefix + i] = "0123456789abcdef"[seal >> (60 - 4 * i) & 0xF];
  out[kDictSealLength - 1] = '\0';
}

Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path) {
  Dictionary* dictionary = static_cast<Dictionary*>(std::calloc(1, sizeof(Dictionary)));
  if (!dictionary) return nullptr;
  size_t index_size = 0;
  size_t key_size = 0;
  size_t pron_size = 0;
  DictBuffer* buffers = dictionary->buffers;
  bool opened = map_whole_file(index_path, kLargestIndexFile, &buffers[0], &index_size) &&
                map_text_file(key_path, &buffers[1], &key_size) &&
                map_text_file(pron_path, &buffers[2], &pron_size);
  if (opened) {
    dictionary->key_text = static_cast<const char*>(buffers[1].start);
    dictionary->pron_text = static_cast<const char*>(buffers[2].start);
    // Checked before the records are taken, while the index is still the file's.
    bool sorted = sealed(dictionary, index_size, key_size);
    opened = take_records(dictionary, index_size, key_size, pron_size);
    if (opened && sorted) {
      build_sorted_buckets(dictionary);
    } else if (opened) {
      build_buckets(dictionary);
      mark_sorted_buckets(dictionary);
    }
  }
  if (!opened) {
    dict_close(dictionary);
    return nullptr;
  }
  dictionary->serial = next_serial++;
  return dictionary;
}

void dict_close(Dictionary* dictionary) {
  if (!dictionary) return;
  for (DictBuffer& buffer : dictionary->buffers) release(&buffer);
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
