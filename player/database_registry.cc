#include "player/database_registry.h"

namespace sayrel::player {

namespace {

// The statistical voices take every choice the diphone voice does, and the context rules of
// their own kind.
constexpr PlanChoices kStatisticalChoices{true, true, true, RuleVoices::kStatistical};

constexpr VoiceDatabase kDatabases[] = {
    {"en1", "kal16", "male", "American", VoiceKind::diphone,
     "en1: English, male voice, 16000 Hz; Flite diphone voice cmu_us_kal16 (CMU Kal, "
     "American English), spoken from MBROLA English phoneme names",
     "cmu_us_kal16", 16000, PlanChoices{}},
    {"slt", "slt", "female", "American", VoiceKind::statistical,
     "slt: English, female voice, 16000 Hz; Flite statistical voice cmu_us_slt (CMU SLT, "
     "American English), with the timing and pitch of the MBROLA English phonemes",
     "cmu_us_slt", 16000, kStatisticalChoices},
    {"rms", "rms", "male", "American", VoiceKind::statistical,
     "rms: English, male voice, 16000 Hz; Flite statistical voice cmu_us_rms (CMU RMS, "
     "American English), with the timing and pitch of the MBROLA English phonemes",
     "cmu_us_rms", 16000, kStatisticalChoices},
    {"awb", "awb", "male", "Scottish", VoiceKind::statistical,
     "awb: English, male voice, 16000 Hz; Flite statistical voice cmu_us_awb (CMU AWB, "
     "Scottish English), with the timing and pitch of the MBROLA English phonemes",
     "cmu_us_awb", 16000, kStatisticalChoices},
};

constexpr int kCount = static_cast<int>(sizeof kDatabases / sizeof kDatabases[0]);

std::string_view last_part(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* kind_name(VoiceKind kind) {
  return kind == VoiceKind::diphone ? "diphone" : "statistical";
}

int database_count() { return kCount; }

const VoiceDatabase* database_at(int index) {
  // With one entry, index 0 is valid while -1 and 1 give null.
  return index >= 0 && index < kCount ? &kDatabases[index] : nullptr;
}

int database_index(std::string_view id) {
  std::string_view wanted = last_part(id);
  if (wanted.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (wanted == kDatabases[i].id || wanted == kDatabases[i].name) return i;
  }
  return -1;
}

// The first entry of the table is the default, so its order matters.
int default_database_index() { return 0; }

}  // namespace sayrel::player
