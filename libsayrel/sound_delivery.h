// One synthesis through the player, a piece (a sentence) at a time: each piece's ".pho" text
// played into a queue on the player's thread and handed from there to the caller's callback
// on the caller's thread, with the events where they fall. The player is the process's one;
// syntheses take turns on it a piece at a time, each playing with its own voice settings.
#ifndef SAYREL_LIBSAYREL_SOUND_DELIVERY_H
#define SAYREL_LIBSAYREL_SOUND_DELIVERY_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "include/sayrel/sayrel.h"

namespace sayrel::api {

struct VoiceSettings {
  std::string voice;  // empty: the player's default
  double rate = 1;
  double pitch = 1;
  double volume = 1;
};

// A word of the text and the line of the ".pho" text (from 1) where its sounds begin.
struct PlacedWord {
  int32_t line;
  size_t offset, length;  // in the text given
};

// A mark, reached as the word of that index (of the words) begins, or at the end.
struct PlacedMark {
  size_t before_word;
  std::string name;
};

// The ".pho" text of a conversion, where its words begin, in the order of their lines, where
// its marks fall, and the volume its text asks for on top of the handle's.
struct Transcription {
  std::string pho;
  std::vector<PlacedMark> marks;
  std::vector<PlacedWord> words;
  double volume = 1;
};

// The samples per second of the voice's sound.
int voice_sample_rate(const std::string& voice);

class SoundDelivery {
 public:
  SoundDelivery(sayrel_callback callback, void* user_data)
      : callback_(callback), user_(user_data) {}

  // Plays a piece with the settings after the sound delivered so far and delivers it;
  // SAYREL_OK, SAYREL_STOPPED, or an error status with `error` telling why. Waits its turn on
  // the player, unless cancelled.
  sayrel_status deliver(const Transcription& piece, const VoiceSettings& settings,
                        std::string& error);
  // Delivers the end, after the last piece.
  sayrel_status end();
  // From any thread: the delivery ends soon, and the callback is not called again.
  void cancel();

  // The player's side, on its thread.
  bool stopping() const { return stopping_; }
  int take_samples(const int16_t* samples, int32_t count);
  void take_line(int32_t line, int64_t sample);
  void take_notification(uint32_t code);

 private:
  struct Piece {
    enum class Kind { samples, sentence, event, end } kind;
    std::vector<int16_t> samples;
    uint32_t code = 0;  // how the play ended
    sayrel_event event{};
    std::string mark_name;
  };

  bool apply(const VoiceSettings& settings, double volume, std::string& error);
  sayrel_status finish(uint32_t code, std::string& error);
  // The events queued but not yet delivered, to go with the next samples.
  void take_queued_events();
  void take_event(Piece& piece);
  void push(Piece piece);
  Piece pop();
  // Calls back; false once the caller has asked to stop.
  bool hand_on(const int16_t* samples, size_t count);
  // The events of the word of that index (the end for the words' count): its marks, then
  // the word itself.
  void push_word(size_t index, uint64_t sample);

  sayrel_callback callback_;
  void* user_;
  const Transcription* transcription_ = nullptr;
  size_t next_word_ = 0;  // the player's thread's, while it plays
  uint64_t piece_start_ = 0;  // the samples delivered before the piece playing
  std::vector<sayrel_event> events_;  // waiting for the next samples
  std::deque<std::string> mark_names_;  // of the marks among them
  uint64_t delivered_ = 0;

  std::mutex guard_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;
  size_t queued_samples_ = 0;
  std::atomic<bool> stopping_{false};
};

}  // namespace sayrel::api

#endif
