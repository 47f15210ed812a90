#include "phonetizer/segments.h"
#include "phonetizer/segments_testing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "phonetizer/byte_classes.h"
#include "phonetizer/table_lookup.h"
#include "phonetizer/tokens.h"
#include "phonetizer/writers.h"

namespace tarvox {

namespace {

// Stands in for a boundary mark that has no entry of its own, should a
// rewritten phoneme string ever hold more marks than it had entries.
const BoundaryEntry kNoEntry = {"", 0.0f, 0};

// The one-byte marks that start a new stretch.
constexpr ByteSet kStretchMarks(".-|+");

struct SegmentBuilder {
  const PhoneString* phones;
  Spl* spl;
  int32_t stretch = 0;
  int32_t last_vowel = -1;
  int32_t count = 0;
  int32_t next_entry = 0;
  const char* accent = "";
  float accent_strength = 0.0f;

  const BoundaryEntry& take_entry() {
    int32_t index = next_entry++;
    return index < phones->count ? phones->entries[index] : kNoEntry;
  }

  void clear_accent() {
    accent = "";
    accent_strength = 0.0f;
  }

  // A segment named `name` but for its first letter, `first_letter`.
  void append(std::string_view name, int32_t duration, const char* segment_accent,
              float strength, char first_letter) {
    spl_reserve(count + 1, spl);
    SplEntry* entry = spl->items[count++];
    // Cut to the field, as snprintf would, and stored with the NULs after it in one go.
    size_t length = std::min(name.size(), sizeof entry->name - 1);
    uint64_t packed = static_cast<unsigned char>(first_letter);
    for (size_t i = 1; i < length; ++i)
      packed |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    unpack_name(packed, entry->name);
    entry->phone = pho_name_number(packed);
    entry->group = stretch;
    entry->duration = duration;
    entry->accent = segment_accent;
    entry->boundary_tone = "";
    entry->accent_strength = strength;
    entry->boundary_strength = 0.0f;
  }

  void major_boundary() {
    const BoundaryEntry& entry = take_entry();
    ++stretch;
    append("#", entry.pause, "", entry.strength, '#');
    ++stretch;
    spl_cat(last_vowel, entry.tone, entry.strength, spl);
    clear_accent();
  }

  void minor_boundary() {
    const BoundaryEntry& entry = take_entry();
    ++stretch;
    spl_cat(last_vowel, entry.tone, entry.strength, spl);
    clear_accent();
  }

  void phoneme(std::string_view name, char first_letter) {
    append(name, 0, accent, accent_strength, first_letter);
    clear_accent();
  }

  void take(std::string_view token) {
    char first = token[0];
    if (token == "##") {
      major_boundary();
    } else if (token == "#") {
      minor_boundary();
    } else if (token == "*" || token == "~") {
      accent = "H*";
      accent_strength = 0.5f;
    } else if (kStretchMarks.has(first) && token.size() == 1) {
      ++stretch;
    } else if ((first >= 'a' && first <= 'z') || first == '_') {
      if (is_vowel_letter(first)) last_vowel = count;
      phoneme(token, first);
    } else if (first == '@') {
      // A reduced vowel that boundary tones do not land on.
      phoneme(token, 'a');
    } else {
      // Dropping the token keeps the rest of the user's text speakable.
      std::fprintf(stderr, "Conv2: %.*s???\n", static_cast<int>(token.size()), token.data());
    }
  }
};

}  // namespace

void spl_cat(int32_t index, const char* tone, float strength, Spl* spl) {
  if (index >= spl->capacity) {
    std::fputs("Spl problem in spl_cat\n", stderr);
    return;
  }
  if (index < 0) return;
  spl->items[index]->boundary_tone = tone;
  spl->items[index]->boundary_strength = strength;
}

void build_segments(const Config*, const PhoneString* phones, Spl* spl) {
  SegmentBuilder builder{phones, spl};
  const char* cursor = phones->text;
  for (std::string_view token; next_token(&cursor, &token);) builder.take(token);
  spl->count = builder.count;
}

}  // namespace tarvox
