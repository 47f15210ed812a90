// What a sayrel handle is: an engine with its dictionary and lexicon, the voice settings,
// and the synthesis under way, which another thread may cancel. A text is converted and
// played a sentence at a time: each run of SSML (of one prosody, up to a break) cut into its
// sentences, its rate and pitch laid on their ".pho" text and its break after the last.
#ifndef SAYREL_LIBSAYREL_SYNTHESISER_H
#define SAYREL_LIBSAYREL_SYNTHESISER_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "facades/vkTarvox.h"
#include "include/sayrel/sayrel.h"
#include "libsayrel/sound_delivery.h"
#include "phonetizer/lexicon.h"

namespace sayrel::api {

// A failure with its status, as the C calls return it.
struct Failure {
  sayrel_status status;
  std::string reason;
};

class Synthesiser {
 public:
  Synthesiser();

  void set_voice(const std::string& voice);
  void set_rate(double rate);
  void set_pitch(double pitch);
  void set_volume(double volume);
  void set_dictionary(const std::string& base);
  void set_lexicon(const std::string& path);
  int sample_rate();

  // The ".pho" text of the whole text, as synthesize plays it.
  Transcription transcribe(const std::string& text, unsigned flags);
  // SAYREL_OK, or SAYREL_STOPPED when stopped; throws Failure on an error.
  sayrel_status synthesize(const std::string& text, unsigned flags, sayrel_callback callback,
                           void* user_data);
  void cancel();

  std::string last_error;

 private:
  void convert(const std::string& text, bool with_words, Transcription& transcription);
  // Each sentence of the text converted, in order, to take, until it returns false.
  void convert_pieces(const std::string& text, unsigned flags, bool with_words,
                      const std::function<bool(const Transcription&)>& take);

  VoiceSettings settings_;
  std::string dictionary_;
  // The lexicon lives in a block of its own, which the engine borrows.
  std::unique_ptr<tarvox::Lexicon> lexicon_;
  std::unique_ptr<vkTarvox> engine_;

  std::mutex cancel_guard_;
  SoundDelivery* delivery_ = nullptr;  // of the synthesis under way
};

// The shipped dictionary: the installed one, else the one beside the library in a build.
std::string default_dictionary();

}  // namespace sayrel::api

#endif
