// The engine's constant tables are arrays of entries sorted by name in byte
// order and ended by an entry whose name is empty. Any entry type with a
// `name` member serves, whatever its value is.
#pragma once

#include <cstddef>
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

// find_entry for the tables looked up at every phoneme or word: the names' hashes are
// kept in a hash table, so that a lookup costs a pass over the key and a comparison or
// two. Answers as find_entry does (the names are unique).
template <class Entry>
class ShortNameIndex {
 public:
  ShortNameIndex(const Entry* table, int32_t count) : table_(table) {
    while ((size_t{1} << bits_) < 4 * static_cast<size_t>(count)) ++bits_;
    slots_.assign(size_t{1} << bits_, Slot{0, -1});
    for (int32_t i = 0; i < count; ++i) {
      uint64_t hash = hash_of(table[i].name);
      size_t at = slot_of(hash);
      while (slots_[at].entry >= 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = Slot{hash, i};
    }
  }

  const Entry* find(const char* key) const {
    uint64_t hash = hash_of(key);
    for (size_t at = slot_of(hash);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.entry < 0) return nullptr;
      if (slot.hash == hash && compare_names(key, table_[slot.entry].name) == 0)
        return &table_[slot.entry];
    }
  }

 private:
  struct Slot {
    uint64_t hash;
    int32_t entry;  // -1: free
  };

  // FNV-1a over the name's bytes.
  static uint64_t hash_of(const char* name) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (; *name != '\0'; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 0x100000001B3u;
    return hash;
  }

  size_t slot_of(uint64_t hash) const {
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15u) >> (64 - bits_));
  }

  const Entry* table_;
  int bits_ = 1;
  std::vector<Slot> slots_;  // a quarter full at most, so probes are short
};

}  // namespace tarvox
