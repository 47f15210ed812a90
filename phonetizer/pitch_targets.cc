#include "phonetizer/pitch_targets.h"

#include <cstdio>
#include <cstring>

#include "phonetizer/table_lookup.h"

namespace tarvox {

namespace {

constexpr int32_t kStartPitch = 125;
constexpr int32_t kEndPitch = 70;

// Which phoneme of the accented or toned segment's stretch a target sits on.
enum class Anchor { kStretchStart, kSegment, kStretchEnd };

struct Target {
  Anchor anchor;
  int32_t position;  // percent
  int32_t value;     // Hz
};

struct Pattern {
  const char* accent;
  const char* boundary_tone;
  int32_t n_targets;
  // Only the first n_targets entries count; the rest are zero-filled.
  Target targets[4];
};

// Rows match the whole pair, so an accent and a tone on one segment need a row of their own: the
// targets of two rows are never added together.
const Pattern kPatterns[] = {
    {"", "", 0, {}},
    {"H[", "", 0, {}},
    {"H*", "", 2, {{Anchor::kStretchStart, 0, 100}, {Anchor::kSegment, 30, 130}}},
    {"", "L-H]", 1, {{Anchor::kStretchEnd, 90, 100}}},
    {"", "L-L]", 1, {{Anchor::kStretchEnd, 99, 80}}},
    {"H*", "L-H]", 4,
     {{Anchor::kStretchStart, 0, 100}, {Anchor::kSegment, 30, 130},
      {Anchor::kSegment, 80, 100}, {Anchor::kStretchEnd, 99, 120}}},
    {"H*", "L-L]", 4,
     {{Anchor::kStretchStart, 0, 100}, {Anchor::kSegment, 30, 130},
      {Anchor::kSegment, 80, 90}, {Anchor::kStretchEnd, 99, 80}}},
};

// A longer name, which only outside data can bring, is cut to fit its buffer. Names are
// copied for every phoneme, so the buffer's bytes are copied as one block, whatever the
// name's length: the bytes after its NUL are never read.
void copy_name(const char (&name)[sizeof SplEntry::name], char* buffer) {
  static_assert(sizeof name > kSpnNameLength, "a segment's name holds the buffer's bytes");
  std::memcpy(buffer, name, kSpnNameLength);
  buffer[kSpnNameLength] = '\0';
}

const char* text_or_empty(const char* text) { return text ? text : ""; }

// Most segments carry neither accent nor tone, and the first pattern is theirs.
const Pattern* find_pattern(const char* accent, const char* boundary_tone) {
  if (accent[0] == '\0' && boundary_tone[0] == '\0') return &kPatterns[0];
  for (const Pattern& pattern : kPatterns)
    if (compare_names(pattern.accent, accent) == 0 &&
        compare_names(pattern.boundary_tone, boundary_tone) == 0)
      return &pattern;
  return nullptr;
}

// Last index of the run of segments from i on that share segment i's stretch.
int32_t stretch_end(const Spl* spl, int32_t i) {
  int32_t group = spl->items[i]->group;
  int32_t end = i;
  while (end + 1 < spl->count && spl->items[end + 1]->group == group) ++end;
  return end;
}

int32_t anchor_index(Anchor anchor, const Spl* spl, int32_t stretch_start, int32_t i) {
  switch (anchor) {
    case Anchor::kStretchStart: return stretch_start;
    case Anchor::kSegment: return i;
    case Anchor::kStretchEnd: return stretch_end(spl, i);
  }
  return i;
}

// For example, "H*" with "L-L]" on segment 5 of a stretch from 3 to 7 gives 100 Hz at 0% of 3, 130
// and 90 Hz at 30% and 80% of 5, and 80 Hz at 99% of 7. An unlisted pair is reported and adds no
// targets.
void add_pattern_targets(const Spl* spl, int32_t stretch_start, int32_t i, SpnList* spn) {
  const SplEntry* segment = spl->items[i];
  const char* accent = text_or_empty(segment->accent);
  const char* boundary_tone = text_or_empty(segment->boundary_tone);
  const Pattern* pattern = find_pattern(accent, boundary_tone);
  if (!pattern) {
    std::fprintf(stderr, "f0 pattern not recognized: %s %s\n", accent, boundary_tone);
    return;
  }
  for (int32_t t = 0; t < pattern->n_targets; ++t) {
    const Target& target = pattern->targets[t];
    add_target(anchor_index(target.anchor, spl, stretch_start, i), target.position, target.value,
               spn);
  }
}

}  // namespace

void add_target(int32_t phone, int32_t position, int32_t value, SpnList* spn) {
  int32_t slot = spn->n_targets;
  spn->target_pos[slot] = position;
  spn->target_phone[slot] = phone;
  spn->target_value[slot] = value;
  ++spn->n_targets;
  // Room for the next target is made here, since the writes above rely on their slot already being
  // there.
  spn_reserve(0, spn->n_targets + 1, spn);
}

void build_pitch_targets(const Spl* spl, SpnList* spn) {
  spn->n_targets = 0;
  int32_t stretch_start = 0;
  int32_t group = 0;
  for (int32_t i = 0; i < spl->count; ++i) {
    const SplEntry* segment = spl->items[i];
    if (i == 0) add_target(0, 0, kStartPitch, spn);
    spn_reserve(i + 2, 0, spn);
    copy_name(segment->name, spn->names[i]);
    spn->phones[i] = segment->phone;
    spn->durations[i] = segment->duration * 10;
    if (segment->group != group) stretch_start = i;
    group = segment->group;
    add_pattern_targets(spl, stretch_start, i, spn);
    if (i == spl->count - 1) add_target(i, 99, kEndPitch, spn);
  }
  spn->n_phones = spl->count;
}

}  // namespace tarvox
