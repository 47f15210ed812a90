// The loaded diphone database: its index, sorted by name, and the frame block
// of its sample file. Frame 0 is silence; the data frames count from 1. Each
// engine's Config holds the database it loaded (diphone_db_load in low_level.h).
#pragma once

#include <cstdint>
#include <vector>

namespace tarvox {

constexpr int kDiphoneIndexNameSize = 12;

struct DiphoneEntry {
  char name[kDiphoneIndexNameSize];
  int32_t first;
  int32_t middle;  // where the second phoneme begins
  int32_t last;
};

struct DiphoneDb {
  std::vector<DiphoneEntry> index;
  std::vector<int16_t> frames;  // frame 0, then the data frames, record_length words each
  int32_t n_data_frames = 0;
  int32_t record_length = 0;
};

// Bisection over the index; none when the diphone is missing.
const DiphoneEntry* find_diphone(const DiphoneDb* db, const char* name);
// What stands in for a missing diphone: index entry 0, or silence when the
// index is empty.
const DiphoneEntry* fallback_diphone(const DiphoneDb* db);
// The record of frame `number`, 0 to the number of data frames; none while no
// database is loaded.
const int16_t* diphone_frame(const DiphoneDb* db, int32_t number);

}  // namespace tarvox
