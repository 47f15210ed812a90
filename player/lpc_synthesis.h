// The voice's own model turned into sound: residual-excited linear prediction. Each pitch
// period ("frame") has its prediction coefficients, stored as 16-bit steps between the
// voice's least and greatest coefficient, and its excitation, stored as mu-law bytes; each
// sample is the excitation plus the coefficients' weighting of the samples before it, the
// filter running on across frames. Computed in floating point with the prediction as a
// fixed-width vector sum, so the result is the same on every run and needs no rounding
// between samples; each sample is rounded to the nearest and held within 16 bits.
#ifndef SAYREL_PLAYER_LPC_SYNTHESIS_H
#define SAYREL_PLAYER_LPC_SYNTHESIS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/sound_sink.h"

namespace sayrel::player {

struct ResidualLpc {
  int order;                     // coefficients a frame
  float least_coefficient;       // the value of step 0
  float coefficient_range;       // from step 0 to step 65535
  const uint16_t* const* steps;  // frame_count frames of `order` steps
  const int* frame_sizes;        // samples a frame
  int frame_count;
  const uint8_t* excitation;     // mu-law, as many as the frames' samples
};

// The 16-bit value of a mu-law byte (ITU-T G.711).
int16_t mu_law_value(uint8_t byte);

// The sound of the frames into `samples`, one sample for each excitation byte (a vector kept
// from sentence to sentence keeps its memory). `stopped`, when given, is asked before each
// frame: once it says so, the sound ends there. `made`, when given, is handed the samples as
// they are made, at the end of the first frame that brings at least `at_once` of them, and
// the last ones at the end; the filter runs on across the hand-overs, so the samples are
// those of the whole. Once `made` returns false, the sound ends there too.
void synthesise_lpc(const ResidualLpc& lpc, std::vector<int16_t>& samples,
                    const StopCheck& stopped = {}, const SoundReady& made = {},
                    size_t at_once = 0);

}  // namespace sayrel::player

#endif
