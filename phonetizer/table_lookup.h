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

// The name in a buffer of `Size` bytes (at most eight), packed as ShortNameIndex packs a
// name of at most seven bytes, without a test per byte: the bytes from the first NUL on
// count for nothing, and a buffer without one holds a name of all its bytes.
template <size_t Size>
uint64_t packed_name(const char* buffer) {
  static_assert(Size <= 8, "a packed name has at most eight bytes");
  uint64_t bytes = 0;
  for (size_t i = 0; i < Size; ++i)
    bytes |= uint64_t{static_cast<unsigned char>(buffer[i])} << (8 * i);
  // The top bit of every NUL byte is set here, and perhaps of bytes after the first; the
  // lowest is the first NUL's.
  uint64_t nuls = (bytes - 0x0101010101010101u) & ~bytes & 0x8080808080808080u;
  uint64_t first = nuls & (~nuls + 1);
  return first == 0 ? bytes : bytes & ((first >> 7) - 1);
}

// The eight bytes of a packed name, its NUL and the NULs after it, into `buffer`.
inline void unpack_name(uint64_t packed, char (&buffer)[8]) {
  for (size_t i = 0; i < 8; ++i) buffer[i] = static_cast<char>(packed >> (8 * i));
}

// find_entry for the tables looked up at every phoneme or word: the names' keys are kept
// in a hash table, so that a lookup costs a pass over the key and a comparison or two.
// Answers as find_entry does (the names are unique).
template <class Entry>
class ShortNameIndex {
 public:
  ShortNameIndex(const Entry* table, int32_t count) : table_(table) {
    std::vector<uint64_t> keys;
    for (int32_t i = 0; i < count; ++i) keys.push_back(key_of(table[i].name).value);
    int least_bits = 1;
    while ((size_t{1} << least_bits) < 4 * static_cast<size_t>(count)) ++least_bits;
    // A multiplier that gives every name a slot of its own spares each lookup its probes:
    // a few are tried at each of a few sizes, and if none does, names share by probing.
    bits_ = least_bits;
    multiplier_ = kGolden;
    for (int size = 0; size < kSizes && !alone_; ++size) {
      for (int attempt = 0; attempt < kTries && !alone_; ++attempt) {
        bits_ = least_bits + size;
        multiplier_ = kGolden * (2 * attempt + 1);
        alone_ = each_alone(keys);
      }
    }
    if (!alone_) {
      bits_ = least_bits;
      multiplier_ = kGolden;
    }
    fill(keys);
  }

  // find for a name of at most seven bytes packed by packed_name (its top byte zero).
  const Entry* find_packed(uint64_t packed) const {
    for (size_t at = slot_of(packed);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.key == packed && slot.entry >= 0) return &table_[slot.entry];
      if (slot.entry < 0 || alone_) return nullptr;
    }
  }

  const Entry* find(const char* name) const {
    Key key = key_of(name);
    for (size_t at = slot_of(key.value);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.entry >= 0 && slot.key == key.value &&
          (key.packed || compare_names(name, table_[slot.entry].name) == 0))
        return &table_[slot.entry];
      if (slot.entry < 0 || alone_) return nullptr;
    }
  }

 private:
  // A name of at most seven bytes is its own key, its bytes packed into a number whose top
  // byte is zero, so equal keys are equal names; a longer one's key is a hash of its bytes
  // with the top byte set, which only a comparison confirms.
  struct Key {
    uint64_t value;
    bool packed;
  };

  static Key key_of(const char* name) {
    uint64_t packed = 0;
    for (int i = 0; i < 7; ++i) {
      unsigned char byte = static_cast<unsigned char>(name[i]);
      if (byte == 0) return {packed, true};
      packed |= uint64_t{byte} << (8 * i);
    }
    if (name[7] == '\0') return {packed, true};
    // FNV-1a over the name's bytes.
    uint64_t hash = 0xCBF29CE484222325u;
    for (; *name != '\0'; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 0x100000001B3u;
    return {hash | 0xFF00000000000000u, false};
  }

  static constexpr uint64_t kGolden = 0x9E3779B97F4A7C15u;
  static constexpr int kTries = 64;
  static constexpr int kSizes = 3;

  // Whether the keys' slots, by the present size and multiplier, are all different.
  bool each_alone(const std::vector<uint64_t>& keys) const {
    std::vector<uint64_t> taken(((size_t{1} << bits_) + 63) / 64);
    for (uint64_t key : keys) {
      size_t at = slot_of(key);
      if ((taken[at / 64] >> (at % 64)) & 1) return false;
      taken[at / 64] |= uint64_t{1} << (at % 64);
    }
    return true;
  }

  // Places the names, each in the first free slot from its key's on.
  void fill(const std::vector<uint64_t>& keys) {
    slots_.assign(size_t{1} << bits_, Slot{0, -1});
    for (size_t i = 0; i < keys.size(); ++i) {
      size_t at = slot_of(keys[i]);
      while (slots_[at].entry >= 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = Slot{keys[i], static_cast<int32_t>(i)};
    }
  }

  size_t slot_of(uint64_t key) const {
    return static_cast<size_t>((key * multiplier_) >> (64 - bits_));
  }

  struct Slot {
    uint64_t key;
    int32_t entry;  // -1: free
  };

  const Entry* table_;
  int bits_ = 1;
  uint64_t multiplier_ = kGolden;
  bool alone_ = false;       // every name in its own key's slot: one probe answers
  std::vector<Slot> slots_;  // a quarter full at most, so probes are short
};

}  // namespace tarvox
