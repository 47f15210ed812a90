/*
 * Renders a sentence plan by handing its segments to Festival as a Scheme list, evaluating one
 * synthesis expression and copying the resulting wave out as samples. Data crosses in both
 * directions through two named interpreter variables, set back to NIL after use. Text printed
 * meanwhile is diverted: dropped while a voice loads, turned into warnings while a sentence
 * renders. A voiced plan needs an earlier select, because that starts the interpreter.
 */
#include "player/festival_voice.h"

#include <festival/festival.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

constexpr int kHeapCells = 210000;
constexpr const char* kSegmentsVariable = "sayrel_segments";
constexpr const char* kUtteranceVariable = "sayrel_utterance";
constexpr const char* kSynthesis =
    "(set! sayrel_utterance (utt.synth (eval (list 'Utterance 'Segments sayrel_segments))))";

// Festival writes its remarks to the C++ standard streams, and its speech tools their
// warnings to a C stream of their own; while it runs they are kept.
class StreamCapture {
 public:
  StreamCapture()
      : error_(std::cerr.rdbuf(kept_.rdbuf())),
        output_(std::cout.rdbuf(kept_.rdbuf())),
        warning_stream_(EST_warning_stream),
        warnings_(open_memstream(&warning_text_, &warning_size_)) {
    if (warnings_ != nullptr) EST_warning_stream = warnings_;
  }
  // The streams get their own buffers back before kept_ goes away. fclose comes before free, since
  // closing the memory stream may still write to its text.
  ~StreamCapture() {
    std::cerr.rdbuf(error_);
    std::cout.rdbuf(output_);
    EST_warning_stream = warning_stream_;
    if (warnings_ != nullptr) std::fclose(warnings_);
    std::free(warning_text_);
  }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  void add_lines_to(WarningList& warnings) {
    // Only after a flush do warning_text_ and warning_size_ describe all that was written.
    if (warnings_ != nullptr) std::fflush(warnings_);
    std::string kept = kept_.str();
    if (warning_text_ != nullptr) kept.append(warning_text_, warning_size_);
    std::istringstream lines(kept);
    for (std::string line; std::getline(lines, line);) {
      // Empty lines and rulers made only of spaces, dashes and equals signs carry no message.
      if (line.find_first_not_of(" -=") != std::string::npos) warnings.add("Festival: " + line);
    }
  }

 private:
  // Members are initialised in this order: kept_ must exist before the streams are pointed at its
  // buffer, and the text and size need their defaults before open_memstream takes their addresses.
  std::ostringstream kept_;
  std::streambuf* error_;
  std::streambuf* output_;
  FILE* warning_stream_;
  char* warning_text_ = nullptr;
  size_t warning_size_ = 0;
  FILE* warnings_;
};

LISP lisp_list(LISP head, LISP rest) { return cons(head, rest); }

// Walks backwards because cons adds at the front, which leaves the list in the plan's order. A
// phone k of 0.1 s with a target of 120 Hz at 0.05 s becomes (k 0.1 (0.05 120)).
LISP segment_list(const SentencePlan& plan) {
  LISP segments = NIL;
  for (auto segment = plan.segments.rbegin(); segment != plan.segments.rend(); ++segment) {
    LISP targets = NIL;
    for (auto target = segment->targets.rbegin(); target != segment->targets.rend(); ++target) {
      targets = lisp_list(lisp_list(flocons(target->seconds), lisp_list(flocons(target->hz), NIL)),
                          targets);
    }
    segments = lisp_list(
        lisp_list(rintern(segment->phone), lisp_list(flocons(segment->seconds), targets)), segments);
  }
  return segments;
}

// Festival's wave runs a little past the last segment; what the plan asks for is kept, so
// sentences follow each other at the times the text gives.
void fit_samples(const EST_Wave* wave, size_t length, std::vector<int16_t>& samples) {
  // Zeros first, so a missing or short wave leaves silence at the end.
  samples.assign(length, 0);
  if (wave == nullptr) return;
  size_t available = std::min(length, static_cast<size_t>(wave->num_samples()));
  for (size_t i = 0; i < available; ++i) samples[i] = wave->a_no_check(static_cast<int>(i));
}

}  // namespace

bool FestivalVoice::select(const VoiceDatabase& database, std::string& error) {
  // Compares addresses, not ids, so the database must outlive this object.
  if (selected_ == &database) return true;
  StreamCapture quiet;
  // Shared by all FestivalVoice objects: the interpreter is started once per process.
  static bool started = false;
  if (!started) {
    festival_initialize(1, kHeapCells);
    started = true;
  }
  if (!festival_eval_command(database.voice_command)) {
    error = std::string("the voice of database ") + database.id + " could not be loaded";
    return false;
  }
  selected_ = &database;
  return true;
}

bool FestivalVoice::render(const SentencePlan& plan, int32_t rate, std::vector<int16_t>& samples,
                           std::string& error, WarningList& warnings) {
  size_t length = static_cast<size_t>(std::llround(plan.seconds * rate));
  if (!plan.voiced()) {
    samples.assign(length, 0);
    return true;
  }
  siod_set_lval(kSegmentsVariable, segment_list(plan));
  bool synthesised;
  {
    StreamCapture remarks;
    synthesised = festival_eval_command(kSynthesis);
    remarks.add_lines_to(warnings);
  }
  // Drops the interpreter's hold on the list, so its collector can reclaim the cells.
  siod_set_lval(kSegmentsVariable, NIL);
  if (!synthesised) {
    error = "the diphone engine could not synthesise a sentence";
    siod_set_lval(kUtteranceVariable, NIL);
    return false;
  }
  EST_Utterance* spoken = utterance(siod_get_lval(kUtteranceVariable, nullptr));
  EST_Relation* waves = spoken->relation_present("Wave") ? spoken->relation("Wave") : nullptr;
  EST_Wave* wave = waves != nullptr && waves->head() != nullptr
                       ? ::wave(waves->head()->f("wave"))
                       : nullptr;
  if (wave != nullptr && wave->sample_rate() != rate) wave->resample(rate);
  fit_samples(wave, length, samples);
  // Cleared only after the samples are copied, as the wave belongs to the utterance this variable
  // keeps alive.
  siod_set_lval(kUtteranceVariable, NIL);
  return true;
}
