#include "phonetizer/dictionary.h"
#include "phonetizer/dictionary_testing.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace tarvox {

namespace {

std::atomic<uint64_t> next_serial{1};

constexpr size_t kRecordSize = 8;
// Offsets are 32-bit, and the record count must fit a signed 32-bit count.
// Larger files are not dictionaries, so they are refused before anything is
// read.
constexpr uint64_t kLargestTextFile = uint64_t{1} << 32;
constexpr uint64_t kLargestIndexFile = uint64_t{INT32_MAX} * kRecordSize + kRecordSize - 1;

void release(DictBuffer* buffer) {
  if (buffer->length > 0)
    munmap(buffer->start, buffer->length);
  else
    std::free(buffer->start);
  *buffer = DictBuffer{nullptr, 0};
}

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kSmallPage = 4096;

size_t rounded_up(size_t size, size_t unit) { return (size + unit - 1) / unit * unit; }

// Memory for the files. A dictionary of some megabytes goes into huge pages where the
// system gives them: made one small page at a time as the reads fill them, each page
// would cost a fault of its own, and those faults would make most of the start. A small
// one comes from malloc (length 0), where the sanitizers watch its edges.
bool allocate(DictBuffer* buffer, size_t size) {
  if (size < kHugePage) {
    *buffer = DictBuffer{std::malloc(size), 0};
    return buffer->start != nullptr;
  }
  size_t used = rounded_up(size, kSmallPage);
  size_t length = used + kHugePage;
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return false;
  // Aligned to a huge page, the spare length trimmed from both ends.
  uintptr_t at = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t aligned = rounded_up(at, kHugePage);
  if (aligned > at) munmap(mapped, aligned - at);
  if (at + length > aligned + used)
    munmap(reinterpret_cast<void*>(aligned + used), at + length - aligned - used);
  *buffer = DictBuffer{reinterpret_cast<void*>(aligned), used};
  madvise(buffer->start, used, MADV_HUGEPAGE);
  return true;
}

bool refuse(DictProblem* problem, int file, std::string cause) {
  if (problem) *problem = DictProblem{file, false, std::move(cause)};
  return false;
}

bool refuse_damaged(DictProblem* problem, int file, std::string what) {
  if (problem) *problem = DictProblem{file, true, std::move(what)};
  return false;
}

// Opens one of the files and takes its size. False when it cannot be opened, is not a
// regular file (a FIFO, a device or a directory; it is opened without waiting, so a FIFO
// without a writer is refused at once) or is larger than `largest`.
bool open_file(const char* path, int file, uint64_t largest, int* fd, size_t* size,
               DictProblem* problem) {
  *fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (*fd < 0) return refuse(problem, file, std::strerror(errno));
  struct stat info;
  if (fstat(*fd, &info) != 0) return refuse(problem, file, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse(problem, file, "not a plain file");
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > largest)
    return refuse(problem, file, "too large for a dictionary file");
  *size = static_cast<size_t>(info.st_size);
  return true;
}

// The whole file into `bytes`. The files are read rather than mapped: a mapped file that
// another program truncates while the engine uses it would end the process with SIGBUS.
bool read_file(int fd, char* bytes, size_t size, int file, DictProblem* problem) {
  size_t got = 0;
  while (got < size) {
    ssize_t read_now = read(fd, bytes + got, size - got);
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now < 0) return refuse(problem, file, std::strerror(errno));
    if (read_now == 0) return refuse_damaged(problem, file, "changed while it was being read");
    got += static_cast<size_t>(read_now);
  }
  return true;
}

// The three files one after the other in one buffer, each followed by a NUL of our own so
// that every string of a text file ends inside it, and padded to whole records. `texts`
// receives where each file starts.
bool read_files(const char* const paths[3], Dictionary* dictionary, size_t sizes[3],
                char* texts[3], DictProblem* problem) {
  const uint64_t largest[3] = {kLargestIndexFile, kLargestTextFile, kLargestTextFile};
  int fds[3] = {-1, -1, -1};
  bool read_all = true;
  for (int file = 0; read_all && file < 3; ++file)
    read_all = open_file(paths[file], file, largest[file], &fds[file], &sizes[file], problem);
  size_t starts[3] = {0, 0, 0};
  size_t total = 0;
  for (int file = 0; file < 3; ++file) {
    starts[file] = total;
    total += rounded_up(sizes[file] + 1, kRecordSize);
  }
  read_all = read_all && (allocate(&dictionary->memory, total) ||
                          refuse(problem, kDictIndex, "out of memory"));
  for (int file = 0; read_all && file < 3; ++file) {
    texts[file] = static_cast<char*>(dictionary->memory.start) + starts[file];
    read_all = read_file(fds[file], texts[file], sizes[file], file, problem);
    if (read_all) texts[file][sizes[file]] = '\0';
  }
  for (int fd : fds)
    if (fd >= 0) close(fd);
  return read_all;
}

uint32_t little_endian_32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

DictRecord record_at(const unsigned char* index, size_t at) {
  return {little_endian_32(index + at), little_endian_32(index + at + 4)};
}

// Every record points inside each text file, and with `at_strings` at a string that is not
// empty: anything else is a file cut short, overwritten or swapped for another. False, with
// the file and the record named, at the first record that does not.
bool records_point_inside(const unsigned char* index, size_t index_size, const char* keys,
                          size_t key_size, const char* prons, size_t pron_size, bool at_strings,
                          DictProblem* problem) {
  for (size_t at = 0; at + kRecordSize <= index_size; at += kRecordSize) {
    DictRecord record = record_at(index, at);
    bool key_inside = record.key_offset < key_size, pron_inside = record.pron_offset < pron_size;
    if (key_inside && pron_inside &&
        (!at_strings || (keys[record.key_offset] != '\0' && prons[record.pron_offset] != '\0')))
      continue;
    std::string number = std::to_string(at / kRecordSize + 1);
    if (!key_inside || !pron_inside)
      return refuse_damaged(problem, key_inside ? kDictPronunciations : kDictKeys,
                            "is shorter than its index says: record " + number +
                                " points past its end");
    return keys[record.key_offset] == '\0'
               ? refuse_damaged(problem, kDictKeys,
                                "has no headword where record " + number + " points")
               : refuse_damaged(problem, kDictPronunciations,
                                "has no pronunciation where record " + number + " points");
  }
  return true;
}

constexpr bool kIndexInHostOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The records, read in place where the host reads little-endian numbers as they stand;
// otherwise a decoded copy, the trailing bytes of an incomplete record ignored. False
// when the copy cannot be had.
bool take_records(Dictionary* dictionary, const unsigned char* index, size_t index_size) {
  dictionary->record_count = static_cast<int32_t>(index_size / kRecordSize);
  if (kIndexInHostOrder) {
    dictionary->records = reinterpret_cast<const DictRecord*>(index);
    return true;
  }
  if (!allocate(&dictionary->decoded_records, index_size + 1)) return false;
  auto* decoded = static_cast<DictRecord*>(dictionary->decoded_records.start);
  for (int32_t i = 0; i < dictionary->record_count; ++i)
    decoded[i] = record_at(index, i * kRecordSize);
  dictionary->records = decoded;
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

enum class Seal { kNone, kFits, kBroken };

// Whether the headword file ends with a seal, and whether it is the seal of this index
// and these headwords.
Seal seal_of(const Dictionary* dictionary, const unsigned char* index, size_t index_size,
             size_t key_size, size_t pron_size) {
  if (key_size < kDictSealLength) return Seal::kNone;
  const char* seal = dictionary->key_text + key_size - kDictSealLength;
  size_t prefix = sizeof kDictSealPrefix - 1;
  if (std::memcmp(seal, kDictSealPrefix, prefix) != 0) return Seal::kNone;
  if (seal[kDictSealLength - 1] != '\0') return Seal::kBroken;
  uint64_t written = 0;
  for (size_t i = prefix; i < kDictSealLength - 1; ++i) {
    int digit = hex_digit_value(seal[i]);
    if (digit < 0) return Seal::kBroken;
    written = written << 4 | static_cast<uint64_t>(digit);
  }
  bool fits = written == dict_seal(index, index_size, dictionary->key_text,
                                   key_size - kDictSealLength, dictionary->pron_text, pron_size);
  return fits ? Seal::kFits : Seal::kBroken;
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

// Eight lanes side by side, each over every eighth word, so that the multiplications
// overlap: the seal costs little against reading the files.
constexpr int kLanes = 8;

uint64_t mix_bytes(uint64_t seal, const unsigned char* bytes, size_t size) {
  uint64_t lanes[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) lanes[lane] = seal + lane;
  size_t at = 0;
  for (; at + 8 * kLanes <= size; at += 8 * kLanes)
    for (int lane = 0; lane < kLanes; ++lane)
      lanes[lane] = mix(lanes[lane], word_at(bytes + at + 8 * lane));
  for (uint64_t lane : lanes) seal = mix(seal, lane);
  for (; at < size; ++at) seal = mix(seal, bytes[at]);
  return mix(seal, size);
}

}  // namespace

uint64_t dict_seal(const unsigned char* index, size_t index_size, const char* keys,
                   size_t keys_size, const char* prons, size_t prons_size) {
  uint64_t seal = mix_bytes(0x5EA1ED1D0C5EA1EDu, index, index_size);
  seal = mix_bytes(seal, reinterpret_cast<const unsigned char*>(keys), keys_size);
  return mix_bytes(seal, reinterpret_cast<const unsigned char*>(prons), prons_size);
}

void dict_format_seal(uint64_t seal, char* out) {
  size_t prefix = sizeof kDictSealPrefix - 1;
  std::memcpy(out, kDictSealPrefix, prefix);
  for (int i = 0; i < 16; ++i) out[prefix + i] = "0123456789abcdef"[seal >> (60 - 4 * i) & 0xF];
  out[kDictSealLength - 1] = '\0';
}

Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path,
                      DictProblem* problem) {
  Dictionary* dictionary = static_cast<Dictionary*>(std::calloc(1, sizeof(Dictionary)));
  if (!dictionary) {
    refuse(problem, kDictIndex, "out of memory");
    return nullptr;
  }
  const char* const paths[3] = {index_path, key_path, pron_path};
  size_t sizes[3] = {0, 0, 0};
  char* texts[3] = {nullptr, nullptr, nullptr};
  bool opened = read_files(paths, dictionary, sizes, texts, problem);
  if (opened) {
    dictionary->key_text = texts[kDictKeys];
    dictionary->pron_text = texts[kDictPronunciations];
    const unsigned char* index = reinterpret_cast<const unsigned char*>(texts[kDictIndex]);
    // A file cut short is named by the first record that points past its end; the seal
    // then finds what changed otherwise. Without a seal nothing vouches for the strings, and
    // a record at an empty one tells of a file overwritten or swapped. All is checked while
    // the index is the file's.
    const char* keys = dictionary->key_text;
    const char* prons = dictionary->pron_text;
    opened = records_point_inside(index, sizes[0], keys, sizes[1], prons, sizes[2], false, problem);
    Seal seal = opened ? seal_of(dictionary, index, sizes[0], sizes[1], sizes[2]) : Seal::kNone;
    opened = opened && (seal != Seal::kBroken ||
                        refuse_damaged(problem, kDictIndex,
                                       "does not fit the seal at the end of the headword file: one "
                                       "of the three files was changed or cut short after they "
                                       "were written"));
    opened = opened && (seal == Seal::kFits || records_point_inside(index, sizes[0], keys, sizes[1],
                                                                    prons, sizes[2], true, problem));
    opened = opened && (take_records(dictionary, index, sizes[0]) ||
                        refuse(problem, kDictIndex, "out of memory"));
    if (opened && seal == Seal::kFits) {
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
  release(&dictionary->memory);
  release(&dictionary->decoded_records);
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
