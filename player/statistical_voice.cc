#include "player/statistical_voice.h"

// Flite's headers declare C functions without saying so to C++.
extern "C" {
#include <flite/cst_cg.h>
#include <flite/cst_utt_utils.h>
#include <flite/flite.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "player/flite_guard.h"
#include "player/syllable_structure.h"

namespace {

// Flite's smoothing of the frames fails on a track of only a frame or two; a shorter
// sentence is made from this many and cut to its length.
constexpr size_t kFewestFrames = 10;

// Flite's clamp for a voiced frame's pitch.
constexpr double kLowestVoicedHz = 50;
constexpr double kHighestVoicedHz = 700;

// Everything a render builds, kept here so a fatal error in Flite loses none of it. The
// lists are sized before the guarded steps run.
struct Render {
  cst_voice* voice = nullptr;
  const SentencePlan* plan = nullptr;
  const SentenceStructure* structure = nullptr;
  std::vector<int> target_bounds;
  std::vector<double> pitch;  // of each new frame
  std::vector<int> source_bounds;
  std::vector<int> source_of;
  cst_utterance* utterance = nullptr;
  cst_track* params = nullptr;
  cst_track* strengths = nullptr;
  cst_track* smoothed = nullptr;
  cst_wave* wave = nullptr;
  double pitch_ratio = 1;
};

cst_cg_db* voice_db(cst_voice* voice) { return val_cg_db(feat_val(voice->features, "cg_db")); }

// The voice would make the sound of its own timing at the end of its synthesis; it is asked
// to stop at the first frame, since the frames it predicted are all that is wanted of it.
int stop_at_once(const cst_wave*, int, int, int, cst_audio_streaming_info*) {
  return CST_AUDIO_STREAM_STOP;
}

// Segments, syllables, words and phrases as Flite's own text analysis would leave them.
void build_utterance(Render& render) {
  cst_utterance* utterance = render.utterance = new_utterance();
  utt_init(utterance, render.voice);
  cst_relation* segments = utt_relation_create(utterance, "Segment");
  cst_relation* syllables = utt_relation_create(utterance, "Syllable");
  cst_relation* structure = utt_relation_create(utterance, "SylStructure");
  cst_relation* words = utt_relation_create(utterance, "Word");
  cst_relation* phrases = utt_relation_create(utterance, "Phrase");
  const SentenceStructure& shape = *render.structure;
  SegmentPlace open;  // the phrase, word and syllable items made last
  cst_item* phrase = nullptr;
  cst_item* word = nullptr;
  cst_item* syllable = nullptr;
  for (size_t i = 0; i < render.plan->segments.size(); ++i) {
    cst_item* segment = relation_append(segments, nullptr);
    item_set_string(segment, "name", render.plan->segments[i].phone);
    const SegmentPlace& place = shape.places[i];
    if (place.phrase < 0) continue;
    if (place.phrase != open.phrase) {
      phrase = relation_append(phrases, nullptr);
      item_set_string(phrase, "name", "B");
    }
    if (place.word != open.word) {
      cst_item* in_words = relation_append(words, nullptr);
      item_set_string(in_words, "name", "word");
      item_add_daughter(phrase, in_words);
      word = relation_append(structure, in_words);
    }
    if (place.syllable != open.syllable) {
      cst_item* in_syllables = relation_append(syllables, nullptr);
      const SyllableShape& syllable_shape = shape.syllables[static_cast<size_t>(place.syllable)];
      item_set_string(in_syllables, "stress", syllable_shape.stressed ? "1" : "0");
      if (syllable_shape.accented) item_set_string(in_syllables, "accent", "H*");
      syllable = item_add_daughter(word, in_syllables);
    }
    item_add_daughter(syllable, segment);
    open = place;
  }
  if (phrase != nullptr) item_set_string(phrase, "name", "BB");
  cst_audio_streaming_info* streaming = new_audio_streaming_info();
  streaming->min_buffsize = 0;
  streaming->asc = stop_at_once;
  utt_set_feat(utterance, "streaming_info", audio_streaming_info_val(streaming));
}

// The frames each segment was predicted with: a frame belongs to the first segment that
// ends at or after its time, as the voice makes them.
void find_source_bounds(Render& render, int frames, float frame_advance) {
  int frame = 0;
  size_t i = 0;
  render.source_bounds[0] = 0;
  for (cst_item* segment = utt_rel_head(render.utterance, "Segment"); segment != nullptr;
       segment = item_next(segment), ++i) {
    float end = item_feat_float(segment, "end");
    while (frame < frames && static_cast<float>(frame) * frame_advance <= end) ++frame;
    render.source_bounds[i + 1] = frame;
  }
}

cst_track* warped(const cst_track* source, const std::vector<int>& source_of,
                  float frame_advance) {
  cst_track* track = new_track();
  cst_track_resize(track, static_cast<int>(source_of.size()), source->num_channels);
  for (size_t t = 0; t < source_of.size(); ++t) {
    std::copy(source->frames[source_of[t]], source->frames[source_of[t]] + source->num_channels,
              track->frames[t]);
    track->times[t] = static_cast<float>(t) * frame_advance;
  }
  return track;
}

void predict(void* data) {
  Render& render = *static_cast<Render*>(data);
  build_utterance(render);
  cg_synth(render.utterance);
  cst_cg_db* db = voice_db(render.voice);
  const cst_track* params = val_track(utt_feat_val(render.utterance, "param_track"));
  find_source_bounds(render, params->num_frames, db->frame_advance);
}

void resynthesise(void* data) {
  Render& render = *static_cast<Render*>(data);
  cst_cg_db* db = voice_db(render.voice);
  const cst_track* params = val_track(utt_feat_val(render.utterance, "param_track"));
  render.params = warped(params, render.source_of, db->frame_advance);
  for (size_t t = 0; t < render.source_of.size(); ++t) {
    float& hz = render.params->frames[t][0];
    if (hz > 0) {
      hz = static_cast<float>(std::clamp(render.pitch[t] * render.pitch_ratio, kLowestVoicedHz,
                                         kHighestVoicedHz));
    }
  }
  if (db->mixed_excitation) {
    const cst_track* strengths = val_track(utt_feat_val(render.utterance, "str_track"));
    render.strengths = warped(strengths, render.source_of, db->frame_advance);
  }
  const cst_track* frames = render.params;
  if (db->do_mlpg) frames = render.smoothed = mlpg(render.params, db);
  // The voice's noise comes from the C library's generator: seeded the same for every
  // sentence, the same text always sounds the same.
  std::srand(1);
  render.wave = mlsa_resynthesis(frames, render.strengths, db, nullptr, 0);
}

void release(Render& render) {
  if (render.smoothed != nullptr) delete_track(render.smoothed);
  if (render.strengths != nullptr) delete_track(render.strengths);
  if (render.params != nullptr) delete_track(render.params);
  if (render.utterance != nullptr) delete_utterance(render.utterance);
}

}  // namespace

std::vector<double> pitch_of_frames(const SentencePlan& plan, double frame_seconds) {
  struct Point {
    double seconds;
    double hz;
  };
  std::vector<Point> points;
  double start = 0;
  for (const VoiceSegment& segment : plan.segments) {
    for (const VoiceTarget& target : segment.targets) {
      points.push_back({start + target.seconds, target.hz});
    }
    start += segment.seconds;
  }
  auto frames = static_cast<size_t>(std::llround(plan.seconds / frame_seconds));
  std::vector<double> pitch(frames, kDefaultPitchHz);
  if (points.empty()) return pitch;
  size_t next = 0;
  for (size_t t = 0; t < frames; ++t) {
    double at = static_cast<double>(t) * frame_seconds;
    while (next < points.size() && points[next].seconds <= at) ++next;
    if (next == 0) {
      pitch[t] = points.front().hz;
    } else if (next == points.size()) {
      pitch[t] = points.back().hz;
    } else {
      const Point& before = points[next - 1];
      const Point& after = points[next];
      double share = (at - before.seconds) / (after.seconds - before.seconds);
      pitch[t] = before.hz + share * (after.hz - before.hz);
    }
  }
  return pitch;
}

std::vector<int> warp_frames(const std::vector<int>& source_bounds,
                             const std::vector<int>& target_bounds) {
  std::vector<int> source_of;
  int last_source = std::max(source_bounds.back() - 1, 0);
  for (size_t s = 0; s + 1 < target_bounds.size(); ++s) {
    long from = source_bounds[s];
    long count = source_bounds[s + 1] - from;
    long length = target_bounds[s + 1] - target_bounds[s];
    for (long t = 0; t < length; ++t) {
      // The middle of each new frame, in the segment's source frames; a segment the voice
      // gave no frame takes its neighbour's.
      long source = count > 0 ? from + (2 * t + 1) * count / (2 * length) : from;
      source_of.push_back(static_cast<int>(std::min<long>(source, last_source)));
    }
  }
  return source_of;
}

cst_wave* synthesise_statistical(cst_voice* voice, const SentencePlan& plan) {
  cst_cg_db* db = voice_db(voice);
  SentenceStructure structure = infer_structure(plan);
  Render render;
  render.voice = voice;
  render.plan = &plan;
  render.structure = &structure;
  render.pitch_ratio = db->f0_mean / kDiphoneMeanPitchHz;
  render.target_bounds.push_back(0);
  double end = 0;
  for (const VoiceSegment& segment : plan.segments) {
    end += segment.seconds;
    render.target_bounds.push_back(static_cast<int>(std::llround(end / db->frame_advance)));
  }
  render.pitch = pitch_of_frames(plan, db->frame_advance);
  render.pitch.resize(static_cast<size_t>(render.target_bounds.back()), kDefaultPitchHz);
  render.source_bounds.resize(render.target_bounds.size());
  if (render.target_bounds.back() == 0) return new_wave();
  bool made = run_guarded(predict, &render) && render.source_bounds.back() > 0;
  if (made) {
    render.source_of = warp_frames(render.source_bounds, render.target_bounds);
    if (render.source_of.size() < kFewestFrames) {
      render.source_of.resize(kFewestFrames, render.source_of.back());
      render.pitch.resize(kFewestFrames, render.pitch.back());
    }
    made = run_guarded(resynthesise, &render);
  }
  release(render);
  if (!made && render.wave != nullptr) {
    delete_wave(render.wave);
    return nullptr;
  }
  return render.wave;
}
