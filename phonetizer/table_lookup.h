// The engine's constant tables are arrays of entries sorted by name in byte
// order and ended by an entry whose name is empty. Any entry type with a
// `name` member serves, whatever its value is.
#pragma once

#include <cstdint>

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

}  // namespace tarvox
