#include "player/lpc_synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sayrel::player {

namespace {

// Four predictions multiplied and added at once; the orders in use are multiples of it.
constexpr int kLanes = 4;
typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));

std::array<int16_t, 256> make_mu_law_table() {
  std::array<int16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    int code = ~byte & 0xFF;
    int exponent = (code >> 4) & 0x07;
    int mantissa = code & 0x0F;
    int magnitude = (((mantissa << 3) + 0x84) << exponent) - 0x84;
    table[byte] = static_cast<int16_t>((code & 0x80) ? -magnitude : magnitude);
  }
  return table;
}

const std::array<int16_t, 256> kMuLaw = make_mu_law_table();

// The same values as the filter takes them.
std::array<float, 256> make_excitation_table() {
  std::array<float, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = kMuLaw[byte];
  return table;
}

const std::array<float, 256> kExcitation = make_excitation_table();

// Rounded to the nearest, halves away from zero, and held within 16 bits.
int16_t to_sample(float value) {
  float held = std::min(std::max(value, -32768.0f), 32767.0f);
  return static_cast<int16_t>(held + std::copysign(0.5f, held));
}

// Each output feeds the next sample, so the time a sample takes is the chain from one output
// to the next. The newest kOwn outputs are weighted one by one from registers; the older
// ones, stored as each is made and so long in memory by the time they are read, in whole
// vectors beside them.
constexpr int kOwn = 4;

// What the filter keeps from sample to sample and from frame to frame.
struct FilterMemory {
  int vectors;  // of older outputs
  int ring;     // outputs kept
  // Every output, newest first, in a ring held twice over, so that the older ones the
  // vectors read always stand side by side.
  std::vector<float> past;
  int newest_at = 0;
  float own[kOwn] = {};  // own[i]: the output i + 1 samples back
};

// A count of vectors known only when the voice is.
constexpr int kAnyVectors = -1;

// One frame's samples through the filter, with `Vectors` vectors of older outputs. Its
// memory is taken into named values for the frame, so that the newest outputs stay in
// registers from one sample to the next (kept apart from the loop over the frames, whose
// calls would have them stored and read back).
template <int Vectors>
__attribute__((noinline)) void filter_frame(FilterMemory& memory, const float* weights,
                                            const Lanes* older_weights, const uint8_t* excitation,
                                            int count, int16_t* out) {
  const int vectors = Vectors == kAnyVectors ? memory.vectors : Vectors;
  const int ring = memory.ring;
  float* past = memory.past.data();
  int newest_at = memory.newest_at;
  const float w1 = weights[0], w2 = weights[1], w3 = weights[2], w4 = weights[3];
  float own1 = memory.own[0], own2 = memory.own[1], own3 = memory.own[2], own4 = memory.own[3];
  for (int j = 0; j < count; ++j) {
    Lanes sum = {0, 0, 0, 0};
    const float* window = past + newest_at + kOwn;
    for (int v = 0; v < vectors; ++v) {
      Lanes values;
      __builtin_memcpy(&values, window + v * kLanes, sizeof values);
      sum += older_weights[v] * values;
    }
    float value = kExcitation[excitation[j]] + ((sum[0] + sum[1]) + (sum[2] + sum[3]));
    value += w4 * own4;
    value += w3 * own3;
    value += w2 * own2;
    value += w1 * own1;
    own4 = own3;
    own3 = own2;
    own2 = own1;
    own1 = value;
    newest_at = newest_at == 0 ? ring - 1 : newest_at - 1;
    past[newest_at] = past[newest_at + ring] = value;
    out[j] = to_sample(value);
  }
  memory.newest_at = newest_at;
  memory.own[0] = own1;
  memory.own[1] = own2;
  memory.own[2] = own3;
  memory.own[3] = own4;
}

using FrameFilter = void (*)(FilterMemory&, const float*, const Lanes*, const uint8_t*, int,
                             int16_t*);

// The usual orders (16 for kal16: three vectors) get a filter with their count of vectors
// fixed, whose sum over them is spelled out: the sample's work is bound by the instructions
// it takes as much as by the chain from output to output.
FrameFilter filter_for(int vectors) {
  constexpr FrameFilter kFixed[] = {filter_frame<0>, filter_frame<1>, filter_frame<2>,
                                    filter_frame<3>, filter_frame<4>};
  constexpr int kFixedCounts = sizeof kFixed / sizeof kFixed[0];
  return vectors < kFixedCounts ? kFixed[vectors] : filter_frame<kAnyVectors>;
}

}  // namespace

int16_t mu_law_value(uint8_t byte) { return kMuLaw[byte]; }

void synthesise_lpc(const ResidualLpc& lpc, std::vector<int16_t>& samples,
                    const StopCheck& stopped, const SoundReady& made, size_t at_once) {
  size_t total = 0;
  for (int f = 0; f < lpc.frame_count; ++f) total += static_cast<size_t>(std::max(0, lpc.frame_sizes[f]));
  samples.resize(total);
  FilterMemory memory;
  memory.vectors = (std::max(0, lpc.order - kOwn) + kLanes - 1) / kLanes;
  memory.ring = kOwn + memory.vectors * kLanes;
  memory.past.assign(2 * static_cast<size_t>(memory.ring), 0.0f);
  std::vector<float> weights(static_cast<size_t>(memory.ring), 0.0f);
  std::vector<Lanes> older_weights(static_cast<size_t>(memory.vectors));
  const FrameFilter filter = filter_for(memory.vectors);
  const float step = lpc.coefficient_range / 65535.0f;
  size_t at = 0;
  size_t handed = 0;
  // Hands on what is new; false once the sound ends early.
  auto hand_over = [&] {
    bool wanted = made(samples.data() + handed, at - handed);
    handed = at;
    return wanted;
  };
  for (int f = 0; f < lpc.frame_count; ++f) {
    if ((stopped && stopped()) || (made && at - handed >= std::max<size_t>(at_once, 1) && !hand_over())) {
      samples.resize(at);
      return;
    }
    for (int k = 0; k < lpc.order; ++k) weights[k] = lpc.least_coefficient + step * lpc.steps[f][k];
    if (memory.vectors > 0)
      __builtin_memcpy(older_weights.data(), weights.data() + kOwn,
                       static_cast<size_t>(memory.vectors * kLanes) * sizeof(float));
    int count = std::max(0, lpc.frame_sizes[f]);
    filter(memory, weights.data(), older_weights.data(), lpc.excitation + at, count,
           samples.data() + at);
    at += static_cast<size_t>(count);
  }
  if (made && at > handed) hand_over();
}

}  // namespace sayrel::player
