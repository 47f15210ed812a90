#include "speechd/speaker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "platform/out_of_memory.h"
#include "speechd/audio_event.h"
#include "speechd/pho_shaping.h"
#include "speechd/sentence_split.h"
#include "textinput/user_lexicon.h"

namespace sayrel::speechd {

using textinput::read_lexicon_at_start_up;

namespace {

struct SinkTarget {
  ProtocolOutput* output;
  uint64_t id;
};

// A sentence's sound goes out in events of at most this many samples (a quarter of a
// second), so that STOPPED, which waits for the event being written, comes soon.
constexpr int32_t kEventSamples = 4096;

// Refuses more sound once the message is no longer spoken, which stops the play.
int send_audio(void* context, const int16_t* samples, int32_t count, int32_t rate) {
  auto* target = static_cast<SinkTarget*>(context);
  for (int32_t at = 0; at < count; at += kEventSamples) {
    std::string event = audio_event(samples + at, std::min(kEventSamples, count - at), rate);
    if (!target->output->event(target->id, event)) return 1;
  }
  return 0;
}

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
  work_ready_.notify_one();
}

void Speaker::run() {
  while (true) {
    Message message;
    {
      std::unique_lock<std::mutex> lock(guard_);
      work_ready_.wait(lock, [&] { return quitting_ || !queue_.empty(); });
      if (quitting_) return;
      message = std::move(queue_.front());
      queue_.pop_front();
    }
    perform(message);
  }
}

void Speaker::perform(const Message& message) {
  const ModuleSettings& settings = message.settings;
  if (!speech_.SetDurationRatio(settings.duration_ratio()) ||
      !speech_.SetPitchRatio(settings.pitch_ratio()) ||
      !speech_.SetVolumeRatio(settings.volume_ratio())) {
    std::fprintf(stderr, "sd_sayrel: %s\n", speech_.LastError().c_str());
  }
  if (!message.icon.empty() &&
      !output_.event(message.id, "706-" + message.icon + "\n706 ICON\n")) {
    return;
  }
  for (const SsmlPiece& piece : message.pieces) {
    for (const std::string& sentence : sentences_of(piece.text)) {
      if (!play(message, sentence)) return;
    }
    if (piece.mark.empty()) continue;
    if (!output_.event(message.id, "700-" + piece.mark + "\n700 INDEX MARK\n")) return;
    if (output_.pause_requested(message.id)) {
      output_.finish(message.id, "704 PAUSE\n");
      return;
    }
  }
  output_.finish(message.id, "702 END\n");
}

// False when the message is no longer to be spoken: stopped, or broken off by an error.
bool Speaker::play(const Message& message, const std::string& text) {
  // Blanks between marks, or around the text, would only send silence.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
  std::string pho;
  if (!tarvox_.TextToPhonemes(text, pho)) {
    std::fprintf(stderr, "sd_sayrel: the text could not be converted\n");
    output_.finish(message.id, "703 STOP\n");
    return false;
  }
  SinkTarget target{&output_, message.id};
  std::string shaped = shape_pho(pho, message.settings.pitch_range_ratio());
  if (speech_.PlayToSink(shaped, send_audio, &target, true)) return true;
  // A play stopped because the message was stopped needs no word; a failure does.
  platform::throw_if_out_of_memory(speech_.LastError());
  if (output_.event(message.id, "")) {
    std::fprintf(stderr, "sd_sayrel: %s\n", speech_.LastError().c_str());
    output_.finish(message.id, "703 STOP\n");
  }
  return false;
}

}  // namespace sayrel::speechd
