// The pronunciation dictionary: an index, a headword file and a pronunciation
// file, each read into memory whole and checked, then looked up by headword through
// per-first-byte buckets, bisected where they are sorted. The Dictionary owns its
// copies of the files and never changes after dict_open; lookups answer views into the
// pronunciation buffer.
//
// The converter ends the headword file with a seal that no record points at, so
// readers that do not know it never read it: kDictSealPrefix, the 16 lower-case
// hexadecimal digits of dict_seal over the index, the headwords before the seal and
// the pronunciations, and a NUL. A seal that matches says that the files are whole as
// the converter wrote them, with the index sorted by headword in byte order, so
// dict_open need not check the order again; one that does not says that a file was
// changed or cut short, and the dictionary is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvox {

struct DictRecord {
  uint32_t key_offset;
  uint32_t pron_offset;
};

// Memory of the Dictionary's own.
struct DictBuffer {
  void* start;
  size_t length;  // of its mapping; 0 for memory from malloc
};

// The files of a dictionary, as a DictProblem names them.
enum DictFile { kDictIndex = 0, kDictKeys = 1, kDictPronunciations = 2 };

// Why dict_open refused a dictionary: the file at fault and what is wrong with it. A
// damaged file's `what` follows its name ("is shorter than its index says: ..."); for
// one that could not be opened or read it is the cause ("No such file or directory").
struct DictProblem {
  int file = kDictIndex;
  bool damaged = false;
  std::string what;
};

struct Dictionary {
  int32_t first_index[256];
  int32_t end_index[256];
  int32_t record_count;
  // Every string in a text buffer ends inside it: one NUL of our own stands past
  // the file's last byte.
  const char* key_text;
  const char* pron_text;
  // Every record points at a string that is not empty inside each text file.
  const DictRecord* records;
  // Per first byte: the bucket's headwords stand in byte order, so a lookup
  // bisects it and finds what a scan would find first, in far fewer steps.
  bool sorted_bucket[256];
  // Differs for every dictionary opened in the process, so that what was made from one is
  // never taken for what another would make.
  uint64_t serial;
  DictBuffer memory;           // the three files, one after the other
  DictBuffer decoded_records;  // where the host does not read the index as it stands
};

// Null when any file cannot be read or is not a regular file (a FIFO is refused
// without waiting for a writer), when a record points outside its files or at an
// empty string, or when a seal does not fit; `problem`, when given, then says why.
// Prints nothing.
Dictionary* dict_open(const char* index_path, const char* key_path, const char* pron_path,
                      DictProblem* problem = nullptr);
void dict_close(Dictionary* dictionary);
// A view into the dictionary, valid until dict_close; null when not found.
const char* dict_lookup(const Dictionary* dictionary, const char* word);

constexpr char kDictSealPrefix[] = "sorted and sealed ";
constexpr size_t kDictSealLength = sizeof kDictSealPrefix - 1 + 16 + 1;

// Of the index file's bytes, the headword file's bytes before the seal and the
// pronunciation file's bytes.
uint64_t dict_seal(const unsigned char* index, size_t index_size, const char* keys,
                   size_t keys_size, const char* prons, size_t prons_size);
// Writes the kDictSealLength bytes of the seal, its closing NUL included.
void dict_format_seal(uint64_t seal, char* out);

}  // namespace tarvox
