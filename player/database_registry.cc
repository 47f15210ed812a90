#include "player/database_registry.h"

namespace sayrel::player {

namespace {

constexpr VoiceDatabase kDatabases[] = {
    {"en1",
     "en1: English, male voice, 16000 Hz; Flite diphone voice cmu_us_kal16 (CMU Kal, "
     "American English), spoken from MBROLA English phoneme names",
     "cmu_us_kal16", 16000},
};

constexpr int kCount = static_cast<int>(sizeof kDatabases / sizeof kDatabases[0]);

}  // namespace

int database_count() { return kCount; }

const VoiceDatabase* database_at(int index) {
  return index >= 0 && index < kCount ? &kDatabases[index] : nullptr;
}

int database_index(std::string_view id) {
  for (int i = 0; i < kCount; ++i) {
    if (id == kDatabases[i].id) return i;
  }
  return -1;
}

int default_database_index() { return 0; }

}  // namespace sayrel::player
