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
#include <exception>
#include <string_view>

#include "player/flite_guard.h"
#include "player/phone_map.h"
#include "player/syllable_structure.h"

namespace sayrel::player {

namespace {

// Flite's smoothing of the frames fails on a track of only a frame or two; a shorter
// sentence is made from this many and cut to its length.
constexpr size_t kFewestFrames = 10;

// A sentence's frames are smoothed and made into sound in pieces divided in the middle of
// its inner pauses, each at least this many frames (a second): the smoothing's memory grows
// with the frames it takes at once, to some 50 MiB for a minute, and in a pause the joint
// is not heard.
constexpr int kFramesInAPiece = 200;

// The sentence's last pause is silence: only its first frames are made (the end of the
// sound before it dies away in them), and the rest is left to the padding.
constexpr int kLastPauseFrames = 10;

// The bands of the mixed excitation.
constexpr int kStrengths = 5;

// Flite's clamp for a voiced frame's pitch.
constexpr double kLowestVoicedHz = 50;
constexpr double kHighestVoicedHz = 700;

// Everything a render builds, kept here: a fatal error in Flite jumps past the guarded
// steps, and what they made is released all the same.
struct Render {
  cst_voice* voice = nullptr;
  const SentencePlan* plan = nullptr;
  const StopCheck* stopped = nullptr;
  const SoundReady* ready = nullptr;
  std::exception_ptr failure;  // what ready threw, kept while Flite's frames are unwound
  bool refused = false;        // ready asked for no more
  const SentenceStructure* structure = nullptr;
  std::vector<int> target_bounds;
  std::vector<double> pitch;  // of each new frame
  std::vector<int> source_bounds;
  std::vector<int> source_of;
  cst_cg_db predicting{};  // the voice's models, asked for its frames without smoothing them
  std::vector<int> clusters;  // the model vector of each predicted frame
  std::vector<int> pieces;    // the first new frame of each piece made at once, then the end
  std::vector<short> sound;
  bool complete = false;  // every piece made
  cst_utterance* utterance = nullptr;
  // Those of the piece being made.
  cst_track* params = nullptr;
  cst_track* strengths = nullptr;
  cst_track* smoothed = nullptr;
  cst_wave* wave = nullptr;
  cst_audio_streaming_info* streaming = nullptr;  // for the sound made of each piece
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

// The frames of the new timing: the model vector of each one's source frame, laid out as
// the voice's smoothing reads them (pitch, then the spectral means and deviations), and the
// strengths of its mixed excitation beside them. The models hold each value as a fraction
// of its range.
void build_frames(Render& render, const cst_track* predicted, int from, int to) {
  const cst_cg_db& db = render.predicting;
  int channels = db.num_channels[0];
  int width = channels - 2 * (1 + (db.mixed_excitation ? kStrengths : 0));
  int frames = to - from;
  render.params = new_track();
  cst_track_resize(render.params, frames, width);
  if (db.mixed_excitation) {
    render.strengths = new_track();
    cst_track_resize(render.strengths, frames, kStrengths);
  }
  for (int t = 0; t < frames; ++t) {
    auto at = static_cast<size_t>(from + t);
    int source = render.source_of[at];
    const unsigned short* vector = db.model_vectors[0][render.clusters[static_cast<size_t>(source)]];
    auto value = [&](int i) {
      return db.model_min[i] + static_cast<float>(vector[i] / 65535.0) * db.model_range[i];
    };
    float* frame = render.params->frames[t];
    for (int i = 2; i < width; ++i) frame[i] = value(i);
    frame[0] = 0;
    if (predicted->frames[source][0] > 0) {
      frame[0] = static_cast<float>(
          std::clamp(render.pitch[at] * render.pitch_ratio, kLowestVoicedHz, kHighestVoicedHz));
    }
    for (int j = 0; render.strengths != nullptr && j < kStrengths; ++j) {
      render.strengths->frames[t][j] = value(width + 2 * j);
    }
    render.params->times[t] = static_cast<float>(t) * db.frame_advance;
  }
}

void predict(void* data) {
  Render& render = *static_cast<Render*>(data);
  build_utterance(render);
  // Without the smoothing, the voice's own sound (stopped at its first frame) costs nothing;
  // the frames smoothed are the new ones.
  utt_set_feat(render.utterance, "cg_db", cg_db_val(&render.predicting));
  cg_synth(render.utterance);
  const cst_track* params = val_track(utt_feat_val(render.utterance, "param_track"));
  find_source_bounds(render, params->num_frames, render.predicting.frame_advance);
  for (cst_item* frame = utt_rel_head(render.utterance, "mcep"); frame != nullptr;
       frame = item_next(frame)) {
    render.clusters.push_back(item_feat_int(frame, "clustergen_param_frame"));
  }
}

// Asked by Flite as the sound of a piece is made: the new samples go to the caller, and a
// stop ends the piece.
int hand_over_sound(const cst_wave* wave, int start, int size, int, cst_audio_streaming_info* info) {
  Render& render = *static_cast<Render*>(info->userdata);
  if (*render.stopped && (*render.stopped)()) return CST_AUDIO_STREAM_STOP;
  if (render.ready == nullptr || size <= 0) return CST_AUDIO_STREAM_CONT;
  try {
    render.refused = !(*render.ready)(wave->samples + start, static_cast<size_t>(size));
  } catch (...) {
    render.failure = std::current_exception();
    render.refused = true;
  }
  return render.refused ? CST_AUDIO_STREAM_STOP : CST_AUDIO_STREAM_CONT;
}

void release_piece(Render& render) {
  if (render.wave != nullptr) delete_wave(render.wave);
  if (render.smoothed != nullptr) delete_track(render.smoothed);
  if (render.strengths != nullptr) delete_track(render.strengths);
  if (render.params != nullptr) delete_track(render.params);
  render.wave = nullptr;
  render.smoothed = render.strengths = render.params = nullptr;
}

void resynthesise(void* data) {
  Render& render = *static_cast<Render*>(data);
  cst_cg_db* db = voice_db(render.voice);
  const cst_track* predicted = val_track(utt_feat_val(render.utterance, "param_track"));
  // The voice's noise comes from the C library's generator: seeded the same for every
  // sentence, the same text always sounds the same.
  std::srand(1);
  render.streaming = new_audio_streaming_info();
  render.streaming->min_buffsize = kSamplesReadyAtOnce;
  render.streaming->asc = hand_over_sound;
  render.streaming->userdata = &render;
  for (size_t piece = 0; piece + 1 < render.pieces.size(); ++piece) {
    if (*render.stopped && (*render.stopped)()) break;
    build_frames(render, predicted, render.pieces[piece], render.pieces[piece + 1]);
    render.smoothed = mlpg(render.params, db);
    render.wave = mlsa_resynthesis(render.smoothed, render.strengths, db, render.streaming, 0);
    // Flite gives no wave when the sound was stopped on the way, as asked.
    if (render.wave == nullptr) {
      render.complete = render.refused || (*render.stopped && (*render.stopped)());
      return;
    }
    render.sound.insert(render.sound.end(), render.wave->samples,
                        render.wave->samples + render.wave->num_samples);
    release_piece(render);
  }
  render.complete = true;
}

void release(Render& render) {
  release_piece(render);
  if (render.streaming != nullptr) delete_audio_streaming_info(render.streaming);
  if (render.utterance != nullptr) delete_utterance(render.utterance);
}

// Where the pieces begin: in the middle of each inner pause, once the piece before has
// enough frames and enough are left for the last one.
std::vector<int> piece_starts(const SentencePlan& plan, const std::vector<int>& target_bounds,
                              int frames) {
  std::vector<int> starts{0};
  for (size_t s = 1; s + 1 < plan.segments.size(); ++s) {
    if (std::string_view(plan.segments[s].phone) != kPausePhone) continue;
    int middle = (target_bounds[s] + target_bounds[s + 1]) / 2;
    if (middle - starts.back() >= kFramesInAPiece && frames - middle >= kFramesInAPiece) {
      starts.push_back(middle);
    }
  }
  starts.push_back(frames);
  return starts;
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

bool can_render_statistical(cst_voice* voice) {
  const cst_val* models = feat_val(voice->features, "cg_db");
  if (models == nullptr) return false;
  const cst_cg_db* db = val_cg_db(models);
  return db->num_param_models == 1 && db->model_shape == CST_CG_MODEL_SHAPE_BASE_MINRANGE &&
         db->do_mlpg && !db->multimodel;
}

cst_wave* synthesise_statistical(cst_voice* voice, const SentencePlan& plan,
                                 const StopCheck& stopped, const SoundReady& ready) {
  cst_cg_db* db = voice_db(voice);
  SentenceStructure structure = infer_structure(plan);
  Render render;
  render.voice = voice;
  render.plan = &plan;
  render.stopped = &stopped;
  if (ready) render.ready = &ready;
  render.structure = &structure;
  render.pitch_ratio = db->f0_mean / kDiphoneMeanPitchHz;
  render.predicting = *db;
  render.predicting.do_mlpg = 0;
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
    size_t last = plan.segments.size() - 1;
    if (std::string_view(plan.segments[last].phone) == kPausePhone) {
      auto sounding = static_cast<size_t>(render.target_bounds[last] + kLastPauseFrames);
      render.source_of.resize(std::min(render.source_of.size(), sounding));
    }
    if (render.source_of.size() < kFewestFrames) {
      render.source_of.resize(kFewestFrames, render.source_of.back());
      render.pitch.resize(kFewestFrames, render.pitch.back());
    }
    render.pieces =
        piece_starts(plan, render.target_bounds, static_cast<int>(render.source_of.size()));
    made = run_guarded(resynthesise, &render) && render.complete;
  }
  release(render);
  if (render.failure) std::rethrow_exception(render.failure);
  if (!made) return nullptr;
  cst_wave* wave = new_wave();
  cst_wave_resize(wave, static_cast<int>(render.sound.size()), 1);
  std::copy(render.sound.begin(), render.sound.end(), wave->samples);
  wave->sample_rate = db->sample_rate;
  return wave;
}

}  // namespace sayrel::player
