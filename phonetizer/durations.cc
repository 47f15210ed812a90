#include "phonetizer/durations.h"

#include <cstdio>
#include <vector>

#include "phonetizer/table_lookup.h"
#include "phonetizer/writers.h"

namespace tarvox {

const PhonemeDuration phoneme_durations[] = {
    {"a", 45},   {"aa", 116}, {"ai", 126}, {"air", 122}, {"ar", 150}, {"aw", 135},
    {"b", 73},   {"ch", 123}, {"d", 42},   {"dh", 25},   {"e", 89},   {"ee", 91},
    {"eer", 130}, {"er", 154}, {"f", 91},  {"g", 62},    {"h", 56},   {"i", 58},
    {"ie", 135}, {"j", 91},   {"k", 88},   {"l", 50},    {"m", 58},   {"n", 53},
    {"ng", 58},  {"o", 90},   {"oa", 134}, {"oi", 177},  {"oo", 60},  {"oor", 144},
    {"ou", 164}, {"p", 97},   {"r", 47},   {"s", 94},    {"sh", 104}, {"t", 64},
    {"th", 86},  {"u", 86},   {"uu", 93},  {"v", 46},    {"w", 50},   {"y", 39},
    {"z", 64},   {"zh", 68},  {"", 0},
};

namespace {

// Used for a phoneme the table lacks, so that synthesis goes on after the message.
constexpr int32_t kUnknownDuration = 100;
constexpr double kFinalLengthening = 1.3;

// The context rules mark allophones with '_' in front and '_' or '$' behind;
// they last as long as the plain phoneme.
void phoneme_letters(const char* name, char* letters, size_t size) {
  if (name[0] == '_') ++name;
  size_t length = 0;
  // Stops at the first character outside a to z, so "_t$" gives "t". The size test leaves room for
  // the closing zero.
  while (length + 1 < size && name[length] >= 'a' && name[length] <= 'z') {
    letters[length] = name[length];
    ++length;
  }
  letters[length] = '\0';
}

int32_t intrinsic_duration(const char* name) {
  char letters[sizeof SplEntry::name];
  phoneme_letters(name, letters, sizeof letters);
  // Static, so the index is built at the first lookup and reused for later segments.
  static const ShortNameIndex<PhonemeDuration> index(phoneme_durations,
                                                     count_entries(phoneme_durations));
  const PhonemeDuration* entry = index.find(letters);
  if (entry) return entry->duration;
  std::fprintf(stderr, "Unrecognized phoneme: %s\n", letters);
  return kUnknownDuration;
}

// The names the writer knows are the names the stages give phonemes, the context rules'
// allophones included: their durations are worked out once, and a segment's name is
// found among them by its number.
struct KnownDurations {
  std::vector<int32_t> durations;

  KnownDurations() {
    for (int32_t i = 0; i < count_entries(pho_names); ++i)
      durations.push_back(is_pause(pho_names[i].name) ? 0 : intrinsic_duration(pho_names[i].name));
  }

  static bool is_pause(const char* name) { return name[0] == '#' && name[1] == '\0'; }
};

int32_t segment_duration(const SplEntry& segment) {
  static const KnownDurations known;
  int32_t phone = segment.phone > 0
                      ? segment.phone
                      : pho_name_number(packed_name<sizeof SplEntry::name>(segment.name));
  return phone > 0 ? known.durations[phone - 1] : intrinsic_duration(segment.name);
}

}  // namespace

// Walks backwards so that each phoneme knows the stretch of the next pause.
void assign_durations(const Config*, Spl* spl) {
  int32_t pause_group = -1;
  for (int32_t i = spl->count - 1; i >= 0; --i) {
    SplEntry* segment = spl->items[i];
    if (KnownDurations::is_pause(segment->name)) {
      pause_group = segment->group;
      continue;
    }
    int32_t duration = segment_duration(*segment);
    if (pause_group - segment->group == 1)
      duration = static_cast<int32_t>(duration * kFinalLengthening);
    segment->duration = duration;
  }
}

}  // namespace tarvox
