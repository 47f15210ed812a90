// The synthesis steps after the phonemes are known: the diphone frames of the
// sentence, their stretched pitch periods and the pitch marks.
#include "phonetizer/low_level.h"
#include "phonetizer/low_level_testing.h"

#include <algorithm>
#include <cstdio>

#include "phonetizer/diphone_db.h"
#include "phonetizer/saturate.h"

namespace tarvox {

namespace {

// Room for `needed` more references; the list grows ahead of time once fewer
// than 50 slots are left.
void make_frame_room(int32_t needed, FrameList* frames) {
  frames_reserve(frames->n_frames + std::max(needed, 50), 0, frames);
}

void append_frame(const DiphoneDb* db, int32_t number, FrameList* frames) {
  frames->frames[frames->n_frames++] = diphone_frame(db, number);
}

const DiphoneEntry* diphone_for(const DiphoneDb* db, const char* name) {
  const DiphoneEntry* entry = find_diphone(db, name);
  if (entry) return entry;
  std::fprintf(stderr, "Diphone not found -  %s\n", name);
  return fallback_diphone(db);
}

}  // namespace

int64_t interpolate(int64_t a, int64_t b, int64_t c, int64_t d, int64_t x) {
  // b·c + d·x − b·x − a·d, grouped so that no partial product can overflow.
  return (b * (c - x) + d * (x - a)) / (c - a);
}

void sequence_diphones(const Config* config, SpnList* spn, FrameList* frames) {
  const DiphoneDb* db = &config->diphones;
  int32_t n = spn->n_phones;
  frames->n_frames = 0;
  for (int32_t i = 0; i + 1 < n; ++i)
    std::snprintf(spn->diphones[i], kDiphoneNameSize, "%s-%s", spn->names[i], spn->names[i + 1]);
  spn->frame_index[0] = 0;
  make_frame_room(1, frames);
  append_frame(db, 0, frames);
  for (int32_t i = 0; i + 1 < n; ++i) {
    const DiphoneEntry* entry = diphone_for(db, spn->diphones[i]);
    make_frame_room(entry->last - entry->first + 1, frames);
    for (int32_t frame = entry->first; frame <= entry->last; ++frame) {
      if (frame == entry->middle) spn->frame_index[i + 1] = frames->n_frames;
      append_frame(db, frame, frames);
    }
  }
  make_frame_room(3, frames);
  for (int k = 0; k < 3; ++k) append_frame(db, 0, frames);
  spn->frame_index[n] = frames->n_frames - 1;
}

void compute_periods(Config* config, SpnList* spn, FrameList* frames) {
  const int32_t n = spn->n_phones;
  const int32_t period = config->default_period;
  const int32_t* first = spn->frame_index;
  for (int32_t i = 0; i < n; ++i)
    spn->stretch[i] = spn->durations[i] / (static_cast<float>(first[i + 1] - first[i]) * period);
  spn->starts[0] = 0;
  int32_t p = 0;
  for (int32_t f = 0; f < frames->n_frames; ++f) {
    if (p <= n && f == first[p]) {
      if (p > 0)
        spn->starts[p] = saturate<int32_t>(static_cast<double>(spn->durations[p - 1]) +
                                           spn->starts[p - 1]);
      frames->periods[f] = saturate<int16_t>(period);
      spn->durations[p] = period;
      ++p;
    } else if (p == 0) {
      // Only a list without phonemes has frames before its first phoneme.
      frames->periods[f] = saturate<int16_t>(period);
    } else {
      int32_t q = p - 1;
      int32_t owned = first[p] - first[q];
      float x = static_cast<float>(std::min(f - first[q], first[p] - f)) / owned;
      float factor = std::max(0.01f, 1 + 4 * x * (spn->stretch[q] - 1));
      frames->periods[f] = saturate<int16_t>(period * factor);
      spn->durations[q] =
          saturate<int32_t>(static_cast<double>(spn->durations[q]) + frames->periods[f]);
    }
  }
}

int32_t pitch_at(const SpnList* spn, int64_t t) {
  const int32_t n = spn->n_targets;
  if (n == 0) return 125;
  const int32_t* time = spn->target_time;
  const int32_t* value = spn->target_value;
  if (t < time[0]) return value[0];
  if (t >= time[n - 1]) return value[n - 1];
  for (int32_t i = 1; i < n; ++i)
    if (time[i - 1] <= t && t < time[i])
      return static_cast<int32_t>(interpolate(time[i - 1], value[i - 1], time[i], value[i], t));
  return -1;
}

// A phase accumulator advanced every 100 samples by the pitch places one mark
// each time it passes the sample rate. A pitch above the sample rate is taken
// as the sample rate: at most one mark a sample.
void compute_pitch_marks(Config* config, SpnList* spn, FrameList* frames) {
  const int32_t n = spn->n_phones;
  const int64_t rate = config->sample_rate;
  for (int32_t j = 0; j < spn->n_targets; ++j) {
    int32_t p = spn->target_phone[j];
    spn->target_time[j] = saturate<int32_t>(
        spn->starts[p] + static_cast<double>(spn->target_pos[j]) * spn->durations[p] / 100.0);
  }
  int64_t phase = 0;
  int64_t previous_mark = 0;
  int32_t k = 0;
  for (int64_t t = 0; rate > 0 && t < spn->starts[n]; t += 100) {
    int64_t pitch = std::min<int64_t>(pitch_at(spn, t), rate);
    phase += 100 * pitch;
    while (phase > rate) {
      int64_t mark = t + interpolate(phase - 100 * pitch, 0, phase, 100, rate);
      phase -= rate;
      frames->marks[k++] = saturate<int16_t>(static_cast<double>(mark - previous_mark));
      frames_reserve(0, k + 1, frames);
      previous_mark = mark;
    }
  }
  frames->n_marks = k;
  if (k > 0) frames->marks[0] = saturate<int16_t>(frames->marks[0] + config->default_period / 2);
}

void write_waveform(Config*, FrameList*) {}

}  // namespace tarvox
