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

}  // namespace

int16_t mu_law_value(uint8_t byte) { return kMuLaw[byte]; }

// Each output feeds the next sample, so the time a sample takes is the chain from one output
// to the next. The newest kOwn outputs are weighted one by one from registers; the older
// ones, stored as each is made and so long in memory by the time they are read, in whole
// vectors beside them.
void synthesise_lpc(const ResidualLpc& lpc, std::vector<int16_t>& samples,
                    const std::function<bool()>& stopped) {
  constexpr int kOwn = 4;
  size_t total = 0;
  for (int f = 0; f < lpc.frame_count; ++f) total += static_cast<size_t>(std::max(0, lpc.frame_sizes[f]));
  samples.resize(total);
  const int older = std::max(0, lpc.order - kOwn);
  const int vectors = (older + kLanes - 1) / kLanes;
  const int ring = kOwn + vectors * kLanes;
  std::vector<float> weights(static_cast<size_t>(ring), 0.0f);
  std::vector<Lanes> older_weights(static_cast<size_t>(vectors));
  // Every output, newest first, in a ring held twice over, so that the older ones the
  // vectors read always stand side by side.
  std::vector<float> past(2 * static_cast<size_t>(ring), 0.0f);
  int newest_at = 0;
  float own[kOwn] = {};  // own[i]: the output i + 1 samples back
  const float step = lpc.coefficient_range / 65535.0f;
  size_t at = 0;
  for (int f = 0; f < lpc.frame_count; ++f) {
    if (stopped && stopped()) {
      samples.resize(at);
      return;
    }
    for (int k = 0; k < lpc.order; ++k) weights[k] = lpc.least_coefficient + step * lpc.steps[f][k];
    if (vectors > 0)
      __builtin_memcpy(older_weights.data(), weights.data() + kOwn,
                       static_cast<size_t>(vectors * kLanes) * sizeof(float));
    for (int j = 0; j < lpc.frame_sizes[f]; ++j, ++at) {
      Lanes sum = {0, 0, 0, 0};
      const float* window = past.data() + newest_at + kOwn;
      for (int v = 0; v < vectors; ++v) {
        Lanes values;
        __builtin_memcpy(&values, window + v * kLanes, sizeof values);
        sum += older_weights[static_cast<size_t>(v)] * values;
      }
      float value = kExcitation[lpc.excitation[at]] + ((sum[0] + sum[1]) + (sum[2] + sum[3]));
      for (int k = kOwn - 1; k >= 0; --k) value += weights[k] * own[k];
      for (int k = kOwn - 1; k > 0; --k) own[k] = own[k - 1];
      own[0] = value;
      newest_at = newest_at == 0 ? ring - 1 : newest_at - 1;
      past[static_cast<size_t>(newest_at)] = past[static_cast<size_t>(newest_at + ring)] = value;
      samples[at] = to_sample(value);
    }
  }
}

}  // namespace sayrel::player
