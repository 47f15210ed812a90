// The engine's constant tables are arrays of entries sorted by name in byte
// order and ended by an entry whose name is empty. Any entry type with a
// `name` member serves, whatever its value is.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarvox {

template <class Entry>
int32_t count_entries(const Entry* table) {
  int32_t count = 0;
  while (table[count].name[0] != '\0') ++count;
  return count;
}

// Byte order, as strcmp gives it. The tables' names are a few bytes long, and
// the stages look names up for every phoneme, so an inline loop pays where a
// library call would cost more than the comparison itself.
inline int compare_names(const char* key, const char* name) {
  while (*key != '\0' && *key == *name) {
    ++key;
    ++name;
  }
  return static_cast<unsigned char>(*key) - static_cast<unsigned char>(*name);
}

// Whether the text begins with the prefix, as strncmp over the prefix's length
// tells; inline for the same reason.
inline bool begins_with(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix)
    if (*text != *prefix) return false;
  return true;
}

template <class Entry>
const Entry* find_entry(const char* key, const Entry* table, int32_t count) {
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    int32_t middle = low + (high - low) / 2;
    int order = compare_names(key, table[middle].name);
    if (order == 0) return &table[middle];
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return nullptr;
}

// find_entry for the tables looked up at every phoneme or word: entries are
// grouped by the first byte of their name, so a lookup tries only the few
// entries that begin as the key does, and names of up to 8 bytes are compared
// as one number (a table with a longer name is bisected within the group).
// Answers as find_entry does (the names are unique).
template <class Entry>
class ShortNameIndex {
 public:
  ShortNameIndex(const Entry* table, int32_t count) : table_(table) {
    for (int32_t i = 0; i < count; ++i) {
      uint64_t packed;
      short_ = short_ && pack(table[i].name, &packed);
      packed_.push_back(packed);
      ++starts_[static_cast<unsigned char>(table[i].name[0]) + 1];
    }
    for (int b = 0; b < 256; ++b) starts_[b + 1] += starts_[b];
  }

  const Entry* find(const char* key) const {
    unsigned char first = static_cast<unsigned char>(key[0]);
    if (!short_) return find_entry(key, table_ + starts_[first], starts_[first + 1] - starts_[first]);
    uint64_t packed;
    if (!pack(key, &packed)) return nullptr;
    for (int32_t i = starts_[first]; i < starts_[first + 1]; ++i) {
      if (packed_[i] == packed) return &table_[i];
    }
    return nullptr;
  }

 private:
  // The name's bytes in one number, zero after its end; false for a name of
  // more than 8 bytes.
  static bool pack(const char* name, uint64_t* packed) {
    *packed = 0;
    int length = 0;
    for (; length < 8 && name[length] != '\0'; ++length)
      *packed |= uint64_t{static_cast<unsigned char>(name[length])} << (8 * length);
    return name[length] == '\0';
  }

  const Entry* table_;
  bool short_ = true;
  std::vector<uint64_t> packed_;
  std::array<int32_t, 257> starts_{};  // byte b's entries: starts_[b] to starts_[b + 1]
};

}  // namespace tarvox
