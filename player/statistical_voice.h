// Speaks a sentence plan with one of Flite's statistical voices, in the plan's own timing and
// pitch. The voice predicts its spectral frames for the plan's phones, set in the syllables,
// words and phrases its models ask for; each phone's frames are then stretched or shrunk to
// the phone's planned length, the voiced ones given the plan's pitch moved into the voice's
// range, and the frames made into sound.
#ifndef SAYREL_PLAYER_STATISTICAL_VOICE_H
#define SAYREL_PLAYER_STATISTICAL_VOICE_H

#include <vector>

#include "player/sentence_plan.h"
#include "player/sound_sink.h"

struct cst_voice_struct;
struct cst_wave_struct;

namespace sayrel::player {

// The plan's pitch is the one kal16 speaks, and this its mean: measured over the sounding
// phonemes of the intelligibility check set's ".pho" text, weighted by time, 109.4 Hz. A
// statistical voice speaks the plan's pitch times its own mean over this (slt 172 Hz,
// rms 98 Hz, awb 132 Hz).
constexpr double kDiphoneMeanPitchHz = 109;

// The pitch of the plan at the start of each frame of frame_seconds, following its targets
// in straight lines and held level before the first and after the last.
std::vector<double> pitch_of_frames(const SentencePlan& plan, double frame_seconds);

// For each of frames new frames, the one of the source frames it is made from: the frames
// between each pair of source boundaries are spread evenly over those between the same pair
// of target boundaries. Both lists hold the start of each segment and then the end.
std::vector<int> warp_frames(const std::vector<int>& source_bounds,
                             const std::vector<int>& target_bounds);

// Whether the voice's models are of the kind this rendering reads: one model whose values
// are kept as fractions of their ranges, smoothed with their deviations.
bool can_render_statistical(cst_voice_struct* voice);

// The sentence's wave at the voice's own rate, as long as the plan to within half a frame
// (one of a few frames a little longer) but for the most of its last pause, which is
// silence, or nullptr when Flite gave up with a fatal error. The caller deletes the wave.
// Once stopped (when given) holds, the sound is made no further and is not to be used.
// ready (when given) is handed the wave's samples as they are made, a few milliseconds of
// sound at a time, so that they can go out before the sentence is whole; once it returns
// false, the sound is made no further. Whatever it throws is thrown from here.
cst_wave_struct* synthesise_statistical(cst_voice_struct* voice, const SentencePlan& plan,
                                        const StopCheck& stopped = {},
                                        const SoundReady& ready = {});

}  // namespace sayrel::player

#endif
