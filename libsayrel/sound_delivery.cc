#include "libsayrel/sound_delivery.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/out_of_memory.h"
#include "player/mbrplay.h"

namespace sayrel::api {

namespace {

// Each sentence's sound (a long one's: each piece's) comes whole from the player; more than
// this many samples waiting for the caller holds the player back, so a slow caller does not
// fill the memory.
constexpr size_t kMostQueuedSamples = 1 << 18;

// The player's loudest volume ratio, which a prosody's on top of the handle's may pass.
constexpr double kLoudest = 8;

constexpr uint32_t kPlayFlags = MBR_FLAG_NOTIFY_SENTENCE | MBR_FLAG_NOTIFY_END |
                                MBR_FLAG_NOTIFY_STOPPED | MBR_FLAG_NOTIFY_FAILED |
                                MBR_FLAG_QUEUE | MBR_FLAG_LENIENT;

// The turn on the player: settings apply to the plays that follow them, so one synthesis
// at a time sets them and plays.
std::mutex turn_guard;
std::condition_variable turn_free;
bool turn_taken = false;
// The notifications carry no context: they belong to the synthesis that holds the turn.
std::atomic<SoundDelivery*> holder{nullptr};

int sink(void* context, const int16_t* samples, int32_t count, int32_t) {
  return static_cast<SoundDelivery*>(context)->take_samples(samples, count);
}

void line_reached(void* context, int32_t line, int64_t sample) {
  static_cast<SoundDelivery*>(context)->take_line(line, sample);
}

// Asked while a sentence renders: a cancel stops it there, not at its end.
int no_longer_wanted(void* context) { return static_cast<SoundDelivery*>(context)->stopping(); }

int notify(uint32_t code) {
  holder.load()->take_notification(code);
  return 0;
}

std::string player_error() {
  char text[400] = "";
  MBR_LastError(text, sizeof text);
  return text;
}

// Holds the turn from when it is given (or `stopping` is set) to its end.
class Turn {
 public:
  explicit Turn(const std::atomic<bool>& stopping) {
    std::unique_lock<std::mutex> lock(turn_guard);
    turn_free.wait(lock, [&] { return !turn_taken || stopping; });
    held_ = !turn_taken;
    if (held_) turn_taken = true;
  }
  ~Turn() {
    if (!held_) return;
    holder = nullptr;
    {
      std::lock_guard<std::mutex> lock(turn_guard);
      turn_taken = false;
    }
    turn_free.notify_all();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};

// The voice of the name, or the player's default for none.
bool select_voice(const std::string& voice) {
  if (!voice.empty()) return MBR_SetDatabase(voice.c_str()) == 0;
  char id[100] = "";
  return MBR_RegIdxGetDatabaseId(MBR_RegIdxGetDefaultDatabase(), id, sizeof id) == 0 &&
         MBR_SetDatabase(id) == 0;
}

}  // namespace

int voice_sample_rate(const std::string& voice) {
  std::atomic<bool> never{false};
  Turn turn(never);
  return select_voice(voice) ? MBR_GetDefaultFreq() : 0;
}

sayrel_status SoundDelivery::deliver(const Transcription& piece, const VoiceSettings& settings,
                                     std::string& error) {
  if (stopping_) return SAYREL_STOPPED;
  transcription_ = &piece;
  next_word_ = 0;
  piece_start_ = delivered_;
  // A piece with nothing to say, or only marks, needs no play.
  if (piece.pho.find_first_not_of(" \t\r\n") == std::string::npos) {
    push_word(piece.words.size(), delivered_);
    take_queued_events();
    return SAYREL_OK;
  }
  Turn turn(stopping_);
  if (!turn.held() || stopping_) return SAYREL_STOPPED;
  holder = this;
  if (!apply(settings, piece.volume, error)) return SAYREL_ERROR_VOICE;
  MBR_CallerSink caller{sink, line_reached, no_longer_wanted, this};
  if (MBR_PlayToCaller(piece.pho.c_str(), kPlayFlags, &caller, notify) != 0) {
    error = player_error();
    return error == platform::kOutOfMemory ? SAYREL_ERROR_NO_MEMORY : SAYREL_ERROR_SYNTHESIS;
  }
  Piece played;
  for (played = pop(); played.kind != Piece::Kind::end; played = pop()) {
    if (played.kind == Piece::Kind::sentence) {
      events_.push_back({SAYREL_EVENT_SENTENCE, delivered_, 0, 0, nullptr});
    } else if (played.kind == Piece::Kind::event) {
      take_event(played);
    } else if (!hand_on(played.samples.data(), played.samples.size())) {
      stopping_ = true;
    }
  }
  // The marks after the piece's last word go with the sound that follows.
  if (played.code == MBR_MSG_END) push_word(piece.words.size(), delivered_);
  return finish(played.code, error);
}

sayrel_status SoundDelivery::end() {
  if (stopping_) return SAYREL_STOPPED;
  events_.push_back({SAYREL_EVENT_END, delivered_, 0, 0, nullptr});
  hand_on(nullptr, 0);
  return SAYREL_OK;
}

// The rest of the piece's delivery once its play has ended with code.
sayrel_status SoundDelivery::finish(uint32_t code, std::string& error) {
  if (code == MBR_MSG_FAILED) {
    error = player_error();
    return error == platform::kOutOfMemory ? SAYREL_ERROR_NO_MEMORY : SAYREL_ERROR_SYNTHESIS;
  }
  if (stopping_ || code != MBR_MSG_END) return SAYREL_STOPPED;
  take_queued_events();
  return SAYREL_OK;
}

// A mark's name is kept with the events until they are delivered: its piece may be gone.
void SoundDelivery::take_event(Piece& piece) {
  if (piece.event.type == SAYREL_EVENT_MARK) {
    mark_names_.push_back(std::move(piece.mark_name));
    piece.event.name = mark_names_.back().c_str();
  }
  events_.push_back(piece.event);
}

void SoundDelivery::take_queued_events() {
  std::lock_guard<std::mutex> lock(guard_);
  for (Piece& piece : pieces_) take_event(piece);
  pieces_.clear();
}

bool SoundDelivery::apply(const VoiceSettings& settings, double volume, std::string& error) {
  bool applied =
      select_voice(settings.voice) && MBR_SetVoiceFreq(MBR_GetDefaultFreq()) == 0 &&
      MBR_SetDurationRatio(static_cast<float>(1 / settings.rate)) == 0 &&
      MBR_SetPitchRatio(static_cast<float>(settings.pitch)) == 0 &&
      MBR_SetVolumeRatio(static_cast<float>(std::min(settings.volume * volume, kLoudest))) == 0;
  if (!applied) error = "the voice cannot be set: " + player_error();
  return applied;
}

void SoundDelivery::cancel() {
  {
    std::lock_guard<std::mutex> lock(guard_);
    stopping_ = true;
    changed_.notify_all();
  }
  { std::lock_guard<std::mutex> lock(turn_guard); }
  turn_free.notify_all();
}

int SoundDelivery::take_samples(const int16_t* samples, int32_t count) {
  std::unique_lock<std::mutex> lock(guard_);
  changed_.wait(lock, [&] {
    return stopping_ || pieces_.empty() || queued_samples_ < kMostQueuedSamples;
  });
  if (stopping_) return 1;
  queued_samples_ += static_cast<size_t>(count);
  pieces_.push_back({Piece::Kind::samples, std::vector<int16_t>(samples, samples + count), 0, {}, {}});
  changed_.notify_all();
  return 0;
}

// Each word whose first line has been reached begins at the line's sample of the piece.
void SoundDelivery::take_line(int32_t line, int64_t sample) {
  const std::vector<PlacedWord>& words = transcription_->words;
  for (; next_word_ < words.size() && words[next_word_].line <= line; ++next_word_)
    push_word(next_word_, piece_start_ + static_cast<uint64_t>(sample));
}

void SoundDelivery::push_word(size_t index, uint64_t sample) {
  for (const PlacedMark& mark : transcription_->marks) {
    if (mark.before_word == index) {
      push({Piece::Kind::event, {}, 0, {SAYREL_EVENT_MARK, sample, 0, 0, nullptr}, mark.name});
    }
  }
  if (index == transcription_->words.size()) return;
  const PlacedWord& word = transcription_->words[index];
  push({Piece::Kind::event, {}, 0, {SAYREL_EVENT_WORD, sample, word.offset, word.length, nullptr}, {}});
}

void SoundDelivery::take_notification(uint32_t code) {
  push({code == MBR_MSG_SENTENCE ? Piece::Kind::sentence : Piece::Kind::end, {}, code, {}, {}});
}

// Notified under the lock: once the caller has taken the end, the delivery may be gone.
void SoundDelivery::push(Piece piece) {
  std::lock_guard<std::mutex> lock(guard_);
  pieces_.push_back(std::move(piece));
  changed_.notify_all();
}

SoundDelivery::Piece SoundDelivery::pop() {
  std::unique_lock<std::mutex> lock(guard_);
  changed_.wait(lock, [&] { return !pieces_.empty(); });
  Piece piece = std::move(pieces_.front());
  pieces_.pop_front();
  queued_samples_ -= piece.samples.size();
  changed_.notify_all();
  return piece;
}

bool SoundDelivery::hand_on(const int16_t* samples, size_t count) {
  if (stopping_) return false;
  // Never a null pointer, even without samples: callers pass it on to fwrite and memcpy.
  static const int16_t kNone = 0;
  int result = callback_(user_, samples == nullptr ? &kNone : samples, count, events_.data(),
                         events_.size());
  delivered_ += count;
  events_.clear();
  mark_names_.clear();
  return result == 0;
}

}  // namespace sayrel::api
