#include "phonetizer/segments.h"
#include "phonetizer/segments_testing.h"

#include <cstdio>
#include <cstring>

#include "phonetizer/tokens.h"

namespace tarvox {

namespace {

// Stands in for a boundary mark that has no entry of its own, should a
// rewritten phoneme string ever hold more marks than it had entries.
const BoundaryEntry kNoEntry = {"", 0.0f, 0};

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

  void append(const char* name, int32_t duration, const char* segment_accent, float strength) {
    spl_reserve(count + 1, spl);
    SplEntry* entry = spl->items[count++];
    // Cut to the field, as snprintf would, without formatting a plain copy.
    size_t length = strnlen(name, sizeof entry->name - 1);
    std::memcpy(entry->name, name, length);
    entry->name[length] = '\0';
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
    append("#", entry.pause, "", entry.strength);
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

  void phoneme(const char* name) {
    append(name, 0, accent, accent_strength);
    clear_accent();
  }

  void take(char* token) {
    char first = token[0];
    if (std::strcmp(token, "##") == 0) {
      major_boundary();
    } else if (std::strcmp(token, "#") == 0) {
      minor_boundary();
    } else if (std::strcmp(token, "*") == 0 || std::strcmp(token, "~") == 0) {
      accent = "H*";
      accent_strength = 0.5f;
    } else if (std::strchr(".-|+", first) && token[1] == '\0') {
      ++stretch;
    } else if ((first >= 'a' && first <= 'z') || first == '_') {
      if (is_vowel_token(token)) last_vowel = count;
      phoneme(token);
    } else if (first == '@') {
      // A reduced vowel that boundary tones do not land on.
      token[0] = 'a';
      phoneme(token);
    } else {
      // Dropping the token keeps the rest of the user's text speakable.
      std::fprintf(stderr, "Conv2: %s???\n", token);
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
  char** tokens = split_tokens(phones->text);
  for (char** token = tokens; *token; ++token) builder.take(*token);
  free_tokens(tokens);
  spl->count = builder.count;
}

}  // namespace tarvox
