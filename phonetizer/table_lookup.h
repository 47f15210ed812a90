// The engine's constant tables are arrays of entries sorted by name in byte
// order and ended by an entry whose name is empty. Any entry type with a
// `name` member serves, whatever its value is.
#pragma once

#include <array>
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

// find_entry for the tables looked up at every phoneme or word: a name of up to 8
// bytes is one number, and those numbers are kept in a hash table, so that a lookup
// costs a multiplication and a comparison or two (a table with a longer name is
// bisected within the group of its first byte). Answers as find_entry does (the names
// are unique).
template <class Entry>
class ShortNameIndex {
 public:
  ShortNameIndex(const Entry* table, int32_t count) : table_(table) {
    std::vector<uint64_t> packed(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      short_ = short_ && pack(table[i].name, &packed[static_cast<size_t>(i)]);
      ++starts_[static_cast<unsigned char>(table[i].name[0]) + 1];
    }
    for (int b = 0; b < 256; ++b) starts_[b + 1] += starts_[b];
    if (!short_) return;
    while ((size_t{1} << bits_) < 4 * static_cast<size_t>(count)) ++bits_;
    slots_.assign(size_t{1} << bits_, Slot{0, -1});
    for (int32_t i = 0; i < count; ++i) {
      size_t at = slot_of(packed[static_cast<size_t>(i)]);
      while (slots_[at].entry >= 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = Slot{packed[static_cast<size_t>(i)], i};
    }
  }

  const Entry* find(const char* key) const {
    if (!short_) {
      unsigned char first = static_cast<unsigned char>(key[0]);
      return find_entry(key, table_ + starts_[first], starts_[first + 1] - starts_[first]);
    }
    uint64_t packed;
    if (!pack(key, &packed)) return nullptr;
    for (size_t at = slot_of(packed);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.entry < 0) return nullptr;
      if (slot.packed == packed) return &table_[slot.entry];
    }
  }

 private:
  struct Slot {
    uint64_t packed;
    int32_t entry;  // -1: free
  };

  // The name's bytes in one number, zero after its end; false for a name of
  // more than 8 bytes.
  static bool pack(const char* name, uint64_t* packed) {
    *packed = 0;
    int length = 0;
    for (; length < 8 && name[length] != '\0'; ++length)
      *packed |= uint64_t{static_cast<unsigned char>(name[length])} << (8 * length);
    return name[length] == '\0';
  }

  size_t slot_of(uint64_t packed) const {
    return static_cast<size_t>((packed * 0x9E3779B97F4A7C15u) >> (64 - bits_));
  }

  const Entry* table_;
  bool short_ = true;
  int bits_ = 1;
  std::vector<Slot> slots_;  // a quarter full at most, so probes are short
  std::array<int32_t, 257> starts_{};  // byte b's entries: starts_[b] to starts_[b + 1]
};

}  // namespace tarvox
