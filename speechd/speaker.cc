#include "speechd/speaker.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <utility>

#include "platform/out_of_memory.h"
#include "speechd/audio_event.h"
#include "speechd/peak_limiter.h"
#include "speechd/pho_shaping.h"
#include "textinput/sentence_split.h"
#include "speechd/voice_choice.h"
#include "textinput/user_lexicon.h"

namespace sayrel::speechd {

using textinput::read_lexicon_at_start_up;

namespace {

using sayrel::facades::WordPosition;

// A sentence's sound goes out in events of at most this many samples (64 ms at 16 kHz),
// so that a STOPPED, which follows the event being written, comes soon.
constexpr int32_t kEventSamples = 1024;

bool send_samples(ProtocolOutput& output, uint64_t id, const int16_t* samples, size_t count,
                  int32_t rate) {
  for (size_t at = 0; at < count; at += kEventSamples) {
    size_t piece = std::min<size_t>(kEventSamples, count - at);
    if (!output.event(id, audio_event(samples + at, piece, rate))) return false;
  }
  return true;
}

// One sentence's play: its sound through the module's gain and limiter, and the marks
// wanted at phoneme lines, each sent between the samples where its line begins.
struct PlayTarget {
  PlayTarget(ProtocolOutput& out, uint64_t message, std::function<bool(const std::string&)> mark,
             double module_gain)
      : output(&out), id(message), send_mark(std::move(mark)), gain(module_gain) {}

  ProtocolOutput* output;
  uint64_t id;
  std::function<bool(const std::string&)> send_mark;  // false: the message ends here
  double gain;
  std::vector<std::pair<int32_t, std::string>> wanted;  // by line, in order; line 0: at the end
  size_t next_wanted = 0;
  std::deque<std::pair<int64_t, std::string>> due;  // by sample
  int64_t sent = 0;                                 // samples so far
  bool ended = false;                               // the message ended at a mark
  int32_t rate = 0;
  std::optional<PeakLimiter> limiter;               // made at the rate of the first sound
  std::vector<int16_t> limited;

  // Sends sound of the play, with the marks due within it; false once the message ends.
  bool send_sound(const int16_t* samples, size_t count) {
    size_t at = 0;
    const int64_t end = sent + static_cast<int64_t>(count);
    while (!due.empty() && due.front().first < end) {
      // A mark's sample lies within these samples (the player reports each line before
      // the samples it begins in); one already passed goes out at once.
      int64_t into = std::clamp<int64_t>(due.front().first - sent, 0, static_cast<int64_t>(count));
      size_t upto = std::max(at, static_cast<size_t>(into));
      if (!send_samples(*output, id, samples + at, upto - at, rate)) return false;
      at = upto;
      if (!send_mark(due.front().second)) {
        ended = true;
        return false;
      }
      due.pop_front();
    }
    sent = end;
    return send_samples(*output, id, samples + at, count - at, rate);
  }

  bool take_sound(const int16_t* samples, size_t count, int32_t sample_rate) {
    if (!limiter) {
      rate = sample_rate;
      limiter.emplace(gain, sample_rate);
    }
    // An event's worth at a time, so that the first goes out before the rest is limited.
    for (size_t at = 0; at < count; at += kEventSamples) {
      limited.clear();
      limiter->push(samples + at, std::min<size_t>(kEventSamples, count - at), limited);
      if (!send_sound(limited.data(), limited.size())) return false;
    }
    return true;
  }

  // The sound the limiter still holds and the wanted marks not sent yet, once the play is
  // over.
  bool send_the_rest() {
    limited.clear();
    if (limiter) limiter->flush(limited);
    if (!send_sound(limited.data(), limited.size())) return false;
    while (!due.empty()) {
      if (!send_mark(due.front().second)) return false;
      due.pop_front();
    }
    for (; next_wanted < wanted.size(); ++next_wanted) {
      if (!send_mark(wanted[next_wanted].second)) return false;
    }
    return true;
  }
};

void line_reached(void* context, int32_t line, int64_t sample) {
  auto* target = static_cast<PlayTarget*>(context);
  auto& wanted = target->wanted;
  while (target->next_wanted < wanted.size() && wanted[target->next_wanted].first != 0 &&
         wanted[target->next_wanted].first <= line) {
    target->due.emplace_back(sample, wanted[target->next_wanted++].second);
  }
}

// Refuses more sound once the message is no longer spoken, which stops the play.
int send_audio(void* context, const int16_t* samples, int32_t count, int32_t rate) {
  auto* target = static_cast<PlayTarget*>(context);
  return target->take_sound(samples, static_cast<size_t>(count), rate) ? 0 : 1;
}

int no_longer_spoken(void* context) {
  auto* target = static_cast<PlayTarget*>(context);
  return target->output->active(target->id) ? 0 : 1;
}

// The line of the first word at or after each mark; 0 for a mark after the last word.
std::vector<std::pair<int32_t, std::string>> lines_of_marks(
    const std::vector<const textinput::MarkAt*>& marks, size_t offset, const std::vector<WordPosition>& words) {
  std::vector<std::pair<int32_t, std::string>> lines;
  size_t word = 0;
  for (const textinput::MarkAt* mark : marks) {
    while (word < words.size() && offset + words[word].offset < mark->offset) ++word;
    lines.emplace_back(word < words.size() ? words[word].line : 0, mark->name);
  }
  return lines;
}

// The lines of each word that begins in an emphasised span of the sentence at offset in
// its run, up to the next word's.
std::vector<LineSpan> lines_of_emphasis(const std::vector<textinput::TextSpan>& spans, size_t offset,
                                        const std::vector<WordPosition>& words) {
  std::vector<LineSpan> lines;
  for (size_t i = 0; i < words.size(); ++i) {
    size_t at = offset + words[i].offset;
    bool emphasised = std::any_of(spans.begin(), spans.end(), [&](const textinput::TextSpan& span) {
      return at >= span.begin && at < span.end;
    });
    if (!emphasised || words[i].line == 0) continue;
    LineSpan word{words[i].line};
    auto next = std::find_if(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end(),
                             [](const WordPosition& later) { return later.line != 0; });
    if (next != words.end()) word.end = next->line;
    lines.push_back(word);
  }
  return lines;
}

bool is_blank_text(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Starts the voice before the first message, so that its first sound is not late.
int discard(void*, const int16_t*, int32_t, int32_t) { return 0; }

}  // namespace

Speaker::Speaker(ProtocolOutput& output, const std::string& dictionary)
    : output_(output), tarvox_(dictionary) {
  tarvox_.Init();
  // The server's log names a damaged dictionary; words then go by rule, as without one.
  if (tarvox_.DictionaryDamaged())
    std::cerr << "sd_sayrel: the dictionary is damaged: " << tarvox_.DictionaryProblem()
              << "; words are read by rule\n";
  read_lexicon_at_start_up("", "sd_sayrel", &lexicon_, std::cerr);
  tarvox_.SetLexicon(&lexicon_);
  if (!speech_.Init("") || !speech_.SetDatabase("en1") ||
      !speech_.PlayToSink("_\t10\n#\n", discard, nullptr, true)) {
    failure_ = "the voice cannot be loaded: " + speech_.LastError();
    return;
  }
  voices_ = speech_.ListVoices();
  ready_ = true;
  // The main thread's catch cannot reach this one: out of memory here ends the module too.
  thread_ = std::thread([this] {
    try {
      run();
    } catch (const std::bad_alloc&) {
      std::exit(platform::report_out_of_memory("sd_sayrel"));
    }
  });
}

Speaker::~Speaker() {
  {
    std::lock_guard<std::mutex> lock(guard_);
    quitting_ = true;
    queue_.clear();
  }
  work_ready_.notify_one();
  speech_.Stop();
  if (thread_.joinable()) thread_.join();
}

void Speaker::speak(Message message) {
  std::lock_guard<std::mutex> lock(guard_);
  queue_.push_back(std::move(message));
  queued_ = true;
  work_ready_.notify_one();
}

void Speaker::expect_message() {
  std::lock_guard<std::mutex> lock(guard_);
  expecting_ = true;
  work_ready_.notify_one();
}

// A server sends the message as soon as it has been told to; one that does not is waited
// for asleep again.
void Speaker::await_message() {
  constexpr auto kAwake = std::chrono::milliseconds(2);
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (!queued_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

void Speaker::run() {
  while (true) {
    Message message;
    {
      std::unique_lock<std::mutex> lock(guard_);
      work_ready_.wait(lock, [&] { return quitting_ || !queue_.empty() || expecting_; });
      if (quitting_) return;
      expecting_ = false;
      if (queue_.empty()) {
        lock.unlock();
        await_message();
        continue;
      }
      message = std::move(queue_.front());
      queue_.pop_front();
      queued_ = !queue_.empty();
    }
    perform(message);
  }
}

void Speaker::set_ratios(const ModuleSettings& settings, const textinput::SsmlProsody& prosody) {
  // Within the player's limits, which a prosody on top of the server's rate may pass.
  auto duration = std::clamp(static_cast<float>(settings.duration_ratio() / prosody.rate),
                             speech_.time_min, speech_.time_max);
  auto pitch = std::clamp(static_cast<float>(settings.pitch_ratio() * prosody.pitch),
                          speech_.pitch_min, speech_.pitch_max);
  // The volume is the module's gain, which its limiter keeps from clipping.
  gain_ = std::clamp(settings.volume_ratio() * prosody.volume, 0.0, 8.0);
  if (!speech_.SetDurationRatio(duration) || !speech_.SetPitchRatio(pitch)) {
    std::fprintf(stderr, "sd_sayrel: %s\n", speech_.LastError().c_str());
  }
}

void Speaker::perform(const Message& message) {
  if (!output_.active(message.id)) return;
  if (!speech_.SetDatabase(chosen_voice(message.settings, voices_))) {
    std::fprintf(stderr, "sd_sayrel: %s\n", speech_.LastError().c_str());
  }
  if (!message.icon.empty() &&
      !output_.event(message.id, "706-" + message.icon + "\n706 ICON\n")) {
    return;
  }
  for (const textinput::SpokenRun& run : textinput::runs_of(message.pieces)) {
    if (!speak_run(message, run)) return;
  }
  output_.finish(message.id, "702 END\n");
}

bool Speaker::speak_run(const Message& message, const textinput::SpokenRun& run) {
  set_ratios(message.settings, run.prosody);
  std::vector<std::string_view> sentences = textinput::sentences_of(run.text);
  size_t next_mark = 0;
  for (size_t i = 0; i < sentences.size(); ++i) {
    size_t offset = static_cast<size_t>(sentences[i].data() - run.text.data());
    size_t end = i + 1 < sentences.size() ? offset + sentences[i].size() : run.text.size() + 1;
    std::vector<const textinput::MarkAt*> marks;
    for (; next_mark < run.marks.size() && run.marks[next_mark].offset < end; ++next_mark) {
      marks.push_back(&run.marks[next_mark]);
    }
    // A break after the run is the closing pause of its last sentence, in the player's
    // time, which the rate stretches.
    bool breaks = run.pause_ms > 0 && i + 1 == sentences.size() && !is_blank_text(sentences[i]);
    double closing = breaks ? run.pause_ms / message.settings.duration_ratio() * run.prosody.rate : -1;
    if (!play(message, sentences[i], offset, marks, run.emphasis, closing)) return false;
    if (breaks) return true;
  }
  return send_silence(message.id, run.pause_ms);
}

bool Speaker::send_mark(uint64_t id, const std::string& name) {
  if (!output_.event(id, "700-" + name + "\n700 INDEX MARK\n")) return false;
  if (output_.pause_requested(id)) {
    output_.finish(id, "704 PAUSE\n");
    return false;
  }
  return true;
}

bool Speaker::send_silence(uint64_t id, int milliseconds) {
  if (milliseconds <= 0) return true;
  int32_t rate = speech_.GetVoiceFreq();
  std::vector<int16_t> silence(static_cast<size_t>(int64_t(rate) * milliseconds / 1000), 0);
  return send_samples(output_, id, silence.data(), silence.size(), rate);
}

bool Speaker::play(const Message& message, std::string_view sentence, size_t offset,
                   const std::vector<const textinput::MarkAt*>& marks,
                   const std::vector<textinput::TextSpan>& emphasis, double closing_pause) {
  if (!output_.active(message.id)) return false;
  PlayTarget target(output_, message.id,
                    [&](const std::string& name) { return send_mark(message.id, name); }, gain_);
  // Blanks between marks, or around the text, would only send silence.
  if (is_blank_text(sentence)) {
    for (const textinput::MarkAt* mark : marks) target.wanted.emplace_back(0, mark->name);
    return target.send_the_rest();
  }
  std::string pho;
  std::vector<WordPosition> words;
  // Word positions cost a conversion of each new word alone: only for marks or emphasis.
  bool emphasised = std::any_of(emphasis.begin(), emphasis.end(), [&](const textinput::TextSpan& span) {
    return span.begin < offset + sentence.size() && span.end > offset;
  });
  bool converted = marks.empty() && !emphasised ? conversion_.convert(sentence, pho)
                                                : conversion_.convert(sentence, pho, words);
  if (!converted) {
    std::fprintf(stderr, "sd_sayrel: the text could not be converted\n");
    output_.finish(message.id, "703 STOP\n");
    return false;
  }
  if (!output_.active(message.id)) return false;
  target.wanted = lines_of_marks(marks, offset, words);
  std::string shaped = shape_pho(pho, message.settings.pitch_range_ratio(), closing_pause,
                                 lines_of_emphasis(emphasis, offset, words));
  MBR_CallerSink sink{send_audio, line_reached, no_longer_spoken, &target};
  if (speech_.PlayToCaller(shaped, sink, true)) return target.send_the_rest();
  if (target.ended) return false;
  // A play stopped because the message was stopped needs no word; a failure does.
  platform::throw_if_out_of_memory(speech_.LastError());
  if (output_.active(message.id)) {
    std::fprintf(stderr, "sd_sayrel: %s\n", speech_.LastError().c_str());
    output_.finish(message.id, "703 STOP\n");
  }
  return false;
}

}  // namespace sayrel::speechd
