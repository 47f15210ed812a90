#include "libsayrel/sound_delivery.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/out_of_memory.h"
#include "player/mbrplay.h"

namespace sayrel::api {

namespace {

// Each sentence's sound comes whole from the player; more than this many samples waiting
// for the caller holds the player back, so a slow caller does not fill the memory.
constexpr size_t kMostQueuedSamples = 1 << 18;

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

sayrel_status SoundDelivery::deliver(const std::string& pho,
                                     const std::vector<PlacedMark>& marks,
                                     const VoiceSettings& settings, std::string& error) {
  // A text with nothing to say, or only marks, needs no play.
  if (pho.find_first_not_of(" \t\r\n") == std::string::npos) {
    add_marks(marks, 0, SIZE_MAX);
    events_.push_back({SAYREL_EVENT_END, 0, 0, 0, nullptr});
    return hand_on(nullptr, 0) || !stopping_ ? SAYREL_OK : SAYREL_STOPPED;
  }
  Turn turn(stopping_);
  if (!turn.held() || stopping_) return SAYREL_STOPPED;
  holder = this;
  if (!apply(settings, error)) return SAYREL_ERROR_VOICE;
  if (MBR_PlayToSink(pho.c_str(), kPlayFlags, sink, this, notify) != 0) {
    error = player_error();
    return error == platform::kOutOfMemory ? SAYREL_ERROR_NO_MEMORY : SAYREL_ERROR_SYNTHESIS;
  }
  size_t sentence = 0;
  Piece piece;
  for (piece = pop(); piece.kind != Piece::Kind::end; piece = pop()) {
    if (piece.kind == Piece::Kind::sentence) {
      add_marks(marks, sentence, sentence);
      ++sentence;
      events_.push_back({SAYREL_EVENT_SENTENCE, delivered_, 0, 0, nullptr});
    } else if (!hand_on(piece.samples.data(), piece.samples.size())) {
      stopping_ = true;
    }
  }
  if (piece.code == MBR_MSG_FAILED) {
    error = player_error();
    return error == platform::kOutOfMemory ? SAYREL_ERROR_NO_MEMORY : SAYREL_ERROR_SYNTHESIS;
  }
  if (stopping_ || piece.code != MBR_MSG_END) return SAYREL_STOPPED;
  add_marks(marks, sentence, SIZE_MAX);
  events_.push_back({SAYREL_EVENT_END, delivered_, 0, 0, nullptr});
  hand_on(nullptr, 0);
  return SAYREL_OK;
}

bool SoundDelivery::apply(const VoiceSettings& settings, std::string& error) {
  bool applied = select_voice(settings.voice) &&
                 MBR_SetVoiceFreq(MBR_GetDefaultFreq()) == 0 &&
                 MBR_SetDurationRatio(static_cast<float>(1 / settings.rate)) == 0 &&
                 MBR_SetPitchRatio(static_cast<float>(settings.pitch)) == 0 &&
                 MBR_SetVolumeRatio(static_cast<float>(settings.volume)) == 0;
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
  pieces_.push_back({Piece::Kind::samples, std::vector<int16_t>(samples, samples + count), 0});
  changed_.notify_all();
  return 0;
}

void SoundDelivery::take_notification(uint32_t code) {
  push({code == MBR_MSG_SENTENCE ? Piece::Kind::sentence : Piece::Kind::end, {}, code});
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
  return result == 0;
}

void SoundDelivery::add_marks(const std::vector<PlacedMark>& marks, size_t first,
                              size_t last) {
  for (const PlacedMark& mark : marks) {
    if (mark.before_sentence >= first && mark.before_sentence <= last)
      events_.push_back({SAYREL_EVENT_MARK, delivered_, 0, 0, mark.name.c_str()});
  }
}

}  // namespace sayrel::api
