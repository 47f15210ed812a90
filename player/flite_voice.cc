#include "player/flite_voice.h"

// Flite's headers declare C functions without saying so to C++.
extern "C" {
#include <flite/cst_audio.h>
#include <flite/cst_diphone.h>
#include <flite/cst_error.h>
#include <flite/cst_sigpr.h>
#include <flite/cst_sts.h>
#include <flite/cst_units.h>
#include <flite/cst_utt_utils.h>
#include <flite/flite.h>
}

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string_view>

#include "player/flite_guard.h"
#include "player/lpc_synthesis.h"
#include "player/resample.h"
#include "player/statistical_voice.h"

extern "C" {
cst_voice* register_cmu_us_kal16(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
}

namespace sayrel::player {

namespace {

struct CompiledVoice {
  std::string_view name;
  cst_voice* (*load)(const char* voxdir);
};

constexpr CompiledVoice kCompiledVoices[] = {{"cmu_us_kal16", register_cmu_us_kal16},
                                             {"cmu_us_slt", register_cmu_us_slt},
                                             {"cmu_us_rms", register_cmu_us_rms},
                                             {"cmu_us_awb", register_cmu_us_awb}};
constexpr size_t kCompiledVoiceCount = sizeof kCompiledVoices / sizeof kCompiledVoices[0];

// Flite's remarks of the render under way on this thread, as Flite wrote them.
thread_local std::string* remarks = nullptr;

void append_formatted(std::string& text, const char* format, va_list args) {
  va_list measuring;
  va_copy(measuring, args);
  int size = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (size <= 0) return;
  size_t start = text.size();
  text.resize(start + static_cast<size_t>(size) + 1);
  std::vsnprintf(&text[start], static_cast<size_t>(size) + 1, format, args);
  text.resize(start + static_cast<size_t>(size));
}

// Each line a warning, named once as Flite's (some of its lines name it already).
void add_remarks(const std::string& text, WarningList& warnings) {
  constexpr std::string_view kOwnName = "flite: ";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, kOwnName.size(), kOwnName) == 0) line.erase(0, kOwnName.size());
    if (line.find_first_not_of(' ') != std::string::npos) warnings.add("Flite: " + line);
  }
}

// Flite takes its units for an onset cluster (k_-_l of clean, k_-_r of cream, p_-_l of please)
// only for two phones of one syllable; elsewhere the plain units (k-l, a k that ends a syllable
// before an l), whose release is weak and short: "cleaning" was heard as "winning",
// "clocks" as "box", "cream" as "green". Each syllable that begins with a cluster is given
// its phones in the SylStructure relation, the only part of a syllable the units need; where
// the voice has no cluster unit for the pair, Flite takes the plain one as before.
// 10.1 % -> 9.9 % on the tuning set, 8.8 % -> 8.4 % on the check set.
void add_onset_clusters(const SentencePlan& plan, cst_relation* segments, cst_utterance* utterance) {
  cst_relation* syllables = nullptr;
  cst_item* open = nullptr;
  cst_item* item = relation_head(segments);
  for (const VoiceSegment& segment : plan.segments) {
    if (open != nullptr) item_add_daughter(open, item);
    if (!segment.opens_cluster_with_next) {
      open = nullptr;
    } else if (open == nullptr) {
      if (syllables == nullptr) syllables = utt_relation_create(utterance, "SylStructure");
      open = relation_append(syllables, nullptr);
      item_add_daughter(open, item);
    }
    item = item_next(item);
  }
}

// Asked by Flite's own synthesis every few milliseconds of sound it makes, so that a stop
// does not wait for a long sentence to be made whole.
int check_stop(const cst_wave*, int, int, int, cst_audio_streaming_info* info) {
  const auto& stopped = *static_cast<const StopCheck*>(info->userdata);
  return stopped() ? CST_AUDIO_STREAM_STOP : CST_AUDIO_STREAM_CONT;
}

// Flite's synthesis of the frames, asking `stopped` as it goes; the utterance owns what
// the asking needs.
cst_wave* flite_synthesis(cst_utterance* utterance, cst_lpcres* lpc, const StopCheck& stopped) {
  if (stopped) {
    constexpr int kSamplesBetweenChecks = 512;
    cst_audio_streaming_info* info = new_audio_streaming_info();
    info->min_buffsize = kSamplesBetweenChecks;
    info->asc = check_stop;
    info->userdata = const_cast<StopCheck*>(&stopped);
    feat_set(utterance->features, "streaming_info", audio_streaming_info_val(info));
    lpc->asi = val_audio_streaming_info(utt_feat_val(utterance, "streaming_info"));
    lpc->asi->utt = utterance;
  }
  return lpc_resynth_fixedpoint(lpc);
}

// The sound of the frames Flite's units were joined into, into `sound`, and its rate (0
// when there are none): our own synthesis, which hands its samples to ready (when given)
// as it makes them, or Flite's for a voice that packs its excitation in a way only Flite
// decodes. A stop cuts it short.
int32_t synthesise_sound(cst_utterance* utterance, const StopCheck& stopped, const SoundReady& ready,
                         std::vector<int16_t>& sound) {
  sound.clear();
  const cst_val* joined = utt_feat_val(utterance, "target_lpcres");
  if (joined == nullptr) return 0;
  cst_lpcres* lpc = val_lpcres(joined);
  if (!lpc->delayed_decoding) {
    synthesise_lpc({lpc->num_channels, lpc->lpc_min, lpc->lpc_range, lpc->frames, lpc->sizes,
                    lpc->num_frames, lpc->residual},
                   sound, stopped, ready, kSamplesReadyAtOnce);
    return lpc->sample_rate;
  }
  cst_wave* wave = flite_synthesis(utterance, lpc, stopped);
  if (wave == nullptr) return 0;
  sound.assign(wave->samples, wave->samples + std::max(0, wave->num_samples));
  int32_t rate = wave->sample_rate;
  delete_wave(wave);
  return rate;
}

struct DiphoneRender {
  cst_voice* voice;
  const SentencePlan* plan;
  cst_utterance* built = nullptr;
};

// Builds the plan's utterance and runs the diphone synthesis on it, under run_guarded (the
// sound is made after the guard is let go). Flite picks and joins the units; the sound of
// the joined frames is made apart.
void synthesise_diphones(void* data) {
  DiphoneRender& render = *static_cast<DiphoneRender*>(data);
  const SentencePlan& plan = *render.plan;
  cst_utterance* built = render.built = new_utterance();
  utt_init(built, render.voice);
  cst_relation* segments = utt_relation_create(built, "Segment");
  cst_relation* targets = utt_relation_create(built, "Target");
  double start = 0;
  for (const VoiceSegment& segment : plan.segments) {
    for (const VoiceTarget& target : segment.targets) {
      cst_item* item = relation_append(targets, nullptr);
      item_set_float(item, "pos", static_cast<float>(start + target.seconds));
      item_set_float(item, "f0", static_cast<float>(target.hz));
    }
    start += segment.seconds;
    cst_item* item = relation_append(segments, nullptr);
    item_set_string(item, "name", segment.phone);
    item_set_float(item, "end", static_cast<float>(start));
  }
  add_onset_clusters(plan, segments, built);
  feat_set_string(built->features, "join_type", "none");
  diphone_synth(built);
  f0_targets_to_pm(built);
  concat_units(built);
}

// The wave begins with the sentence and ends a little early, inside its last pause; what the
// plan asks for is kept, so sentences follow each other at the times the text gives.
void fit_samples(const std::vector<int16_t>& sound, int32_t sound_rate, int32_t rate, size_t length,
                 std::vector<int16_t>& samples) {
  samples.assign(length, 0);
  if (sound.empty()) return;
  const int16_t* from = sound.data();
  size_t count = sound.size();
  std::vector<int16_t> resampled;
  if (sound_rate != rate) {
    resampled = resample(from, count, sound_rate, rate);
    from = resampled.data();
    count = resampled.size();
  }
  std::copy(from, from + std::min(length, count), samples.begin());
}

}  // namespace

// Flite writes its remarks through this one function: while a sentence renders they are
// kept for the play's warnings instead of going to a dialog's or a daemon's standard error.
// Flite is linked in (player/CMakeLists.txt), so this replaces its own without being exported.
extern "C" int cst_errmsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = 0;
  if (remarks != nullptr) {
    size_t before = remarks->size();
    append_formatted(*remarks, format, args);
    written = static_cast<int>(remarks->size() - before);
  } else {
    written = std::vfprintf(stderr, format, args);
  }
  va_end(args);
  return written;
}

bool FliteVoice::select(const VoiceDatabase& database, std::string& error) {
  if (selected_ == &database) return true;
  // Each voice is loaded once and kept for the life of the process.
  static cst_voice* loaded[kCompiledVoiceCount] = {};
  for (size_t i = 0; i < kCompiledVoiceCount; ++i) {
    if (kCompiledVoices[i].name != database.voice) continue;
    if (loaded[i] == nullptr) loaded[i] = kCompiledVoices[i].load(nullptr);
    if (loaded[i] == nullptr) break;
    if (database.kind == VoiceKind::statistical && !can_render_statistical(loaded[i])) break;
    voice_ = loaded[i];
    selected_ = &database;
    return true;
  }
  error = std::string("the voice of database ") + database.id + " could not be loaded";
  return false;
}

void FliteVoice::render(const SentencePlan& plan, int32_t rate, size_t length,
                        std::vector<int16_t>& samples, WarningList& warnings,
                        const StopCheck& stopped, const SoundReady& ready) {
  if (!plan.voiced()) {
    samples.assign(length, 0);
    return;
  }
  std::string said;
  remarks = &said;
  std::unique_ptr<cst_utterance, void (*)(cst_utterance*)> utterance(nullptr, delete_utterance);
  bool synthesised = false;
  int32_t sound_rate = 0;
  // Handed over as made only at the rate asked for, and no more than the plan's length.
  size_t handed = 0;
  SoundReady hand_over;
  if (ready && selected_->rate == rate) {
    hand_over = [&](const int16_t* made, size_t count) {
      count = std::min(count, length - handed);
      handed += count;
      return count == 0 || ready(made, count);
    };
  }
  if (selected_->kind == VoiceKind::diphone) {
    DiphoneRender render{voice_, &plan};
    synthesised = run_guarded(synthesise_diphones, &render);
    utterance.reset(render.built);
  } else {
    cst_wave* wave = nullptr;
    try {
      wave = synthesise_statistical(voice_, plan, stopped, hand_over);
    } catch (...) {
      remarks = nullptr;
      throw;
    }
    synthesised = wave != nullptr;
    if (wave != nullptr) {
      sound_.assign(wave->samples, wave->samples + std::max(0, wave->num_samples));
      sound_rate = wave->sample_rate;
      delete_wave(wave);
    }
  }
  remarks = nullptr;
  add_remarks(said, warnings);
  if (synthesised) {
    if (utterance) sound_rate = synthesise_sound(utterance.get(), stopped, hand_over, sound_);
    fit_samples(sound_, sound_rate, rate, length, samples);
  } else {
    warnings.add(std::string("the ") + kind_name(selected_->kind) +
                 " synthesis failed on a sentence, which is silent instead");
    samples.assign(length, 0);
  }
}

void FliteVoice::render_kept(const PlanPiece& piece, int32_t rate, std::vector<int16_t>& samples,
                             WarningList& warnings, const StopCheck& stopped,
                             const SoundReady& ready) {
  auto at = [&](double seconds) { return std::llround(seconds * rate); };
  auto kept_from = static_cast<size_t>(at(piece.keep_start) - at(piece.start));
  auto kept = static_cast<size_t>(at(piece.keep_end) - at(piece.keep_start));
  size_t handed = 0;
  SoundReady kept_as_made = [&](const int16_t* from, size_t count) {
    count = std::min(count, kept - handed);
    handed += count;
    return count == 0 || ready(from, count);
  };
  render(piece.plan, rate, static_cast<size_t>(at(piece.end) - at(piece.start)), samples, warnings,
         stopped, kept_from == 0 && ready ? kept_as_made : SoundReady());
  samples.erase(samples.begin(), samples.begin() + std::min(kept_from, samples.size()));
  samples.resize(kept);
}

}  // namespace sayrel::player
