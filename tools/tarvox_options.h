// The command line of `tarvox`.
#pragma once

#include <string>
#include <vector>

#include "phonetizer/conversion_settings.h"

namespace sayrel::tools {

struct TarvoxOptions {
  std::vector<std::string> inputs;  // "-" is standard input
  std::string output = "-";
  std::string wav;                  // non-empty: the sound goes to this WAV file ("-": stdout)
  std::string dictionary;           // empty: the shipped dictionary
  std::string lexicon;              // empty: the user's lexicon in its usual place
  std::string mode = tarvox::kModeHighLevel;
  std::string audio_format = tarvox::kAudioSun8k;
  std::string diphone_db = "-";
  std::string voice;                // empty: the player's default voice
  // Voice controls in percent of the normal voice, for the sound.
  int rate = 100;                   // 200 speaks twice as fast
  int pitch = 100;
  int volume = 100;
  int jobs = 1;                     // worker processes converting at once
  bool plain = false;
  bool bytes = false;               // the text goes to the engine as it is
  bool ssml = false;                // the inputs are SSML
  bool speak = false;               // the sound goes to the sound card
  bool raw = false;                 // bare samples go to standard output
  bool list_voices = false;
  bool help = false;
  bool version = false;
};

// Fills `options` from argv; on a bad command line returns false with `error` set.
bool parse_tarvox_options(int argc, char** argv, TarvoxOptions* options, std::string* error);

extern const char kTarvoxUsage[];

// The sample rate of --raw, which its help states.
constexpr int kRawSampleRate = 16000;

}  // namespace sayrel::tools
