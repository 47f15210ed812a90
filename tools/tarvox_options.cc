#include "tools/tarvox_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace sayrel::tools {

const char kTarvoxUsage[] =
    "usage: tarvox [options] [FILE...]\n"
    "Converts English text to MBROLA \".pho\" text. Reads the FILEs in order, or\n"
    "standard input when there are none or a FILE is \"-\".\n"
    "\n"
    "  -o FILE       write to FILE (complete or not at all) instead of standard output\n"
    "  --plain       write the plain phoneme listing instead of \".pho\" text\n"
    "  --wav FILE    speak into the WAV file FILE (complete or not at all); \"-\" writes\n"
    "                the WAV to standard output, each sentence as soon as it is read\n"
    "  --speak       speak through the sound card, each sentence as soon as it is read\n"
    "  --raw         write the sound to standard output as bare samples: 16-bit\n"
    "                little-endian mono at 16000 Hz, each sentence as soon as it is read\n"
    "                With --wav, --speak or --raw the \".pho\" text goes only to -o FILE.\n"
    "                Into a pipe, the \".pho\" text too comes sentence by sentence.\n"
    "  --rate PERCENT    speaking rate: 100 normal, 200 twice as fast, 50 half\n"
    "  --pitch PERCENT   voice pitch: 100 normal, 200 an octave higher\n"
    "  --volume PERCENT  loudness: 100 normal, 50 half as loud\n"
    "                Each from 25 to 400, for --wav, --speak and --raw.\n"
    "  --voice NAME  speak with the voice NAME (kal16, the default, slt, rms or awb),\n"
    "                for --wav, --speak and --raw\n"
    "  --list-voices list the voices: name, gender, accent and kind\n"
    "  --jobs N      convert in N worker processes at once (1 to 64, default 1),\n"
    "                each taking whole sentences, for -o and --wav FILE: the input\n"
    "                is read whole first, and the files are the same as with one\n"
    "  --dict BASE   use the dictionary BASE.idx, BASE.key, BASE.dct\n"
    "  --lexicon FILE\n"
    "                read your own pronunciations from FILE instead of\n"
    "                $XDG_CONFIG_HOME/sayrel/lexicon.txt (~/.config/sayrel/lexicon.txt):\n"
    "                a word and its CMU ARPAbet phones a line (Dengler D EH1 NG L ER0)\n"
    "  --ssml        read the inputs as SSML: <break>, <prosody rate pitch>, <say-as\n"
    "                interpret-as=characters|spell-out|digits|telephone|date>, <sub\n"
    "                alias>, <s>, <p>; other elements are read as their text\n"
    "  --bytes       hand the text's bytes to the engine unchanged; without it,\n"
    "                UTF-8 (or a Windows-1252 file) becomes the engine's ASCII text:\n"
    "                accents dropped, quotes and dashes plain, symbols as words\n"
    "  --mode MODE   high_level (the default): text to \".pho\" text;\n"
    "                low_level: \".spn\" input through the diphone synthesis;\n"
    "                test_diphones: the audio header alone, no input read;\n"
    "                any other name: text through the diphone synthesis.\n"
    "                The synthesis writes the audio header and no samples.\n"
    "  --audio-format FORMAT\n"
    "                sun8k (the default), sun10k, sun16k or soundblaster8 (no\n"
    "                header): the header the modes other than high_level write\n"
    "  --diphone-db BASE\n"
    "                the diphone database BASE.idx and BASE.dat for the synthesis\n"
    "  --help        show this help\n"
    "  --version     show the version\n";

namespace {

// Options that take a value, and where each one's value goes.
std::string* value_slot(const char* name, TarvoxOptions* options) {
  if (std::strcmp(name, "-o") == 0) return &options->output;
  if (std::strcmp(name, "--dict") == 0) return &options->dictionary;
  if (std::strcmp(name, "--lexicon") == 0) return &options->lexicon;
  if (std::strcmp(name, "--wav") == 0) return &options->wav;
  if (std::strcmp(name, "--mode") == 0) return &options->mode;
  if (std::strcmp(name, "--audio-format") == 0) return &options->audio_format;
  if (std::strcmp(name, "--diphone-db") == 0) return &options->diphone_db;
  if (std::strcmp(name, "--voice") == 0) return &options->voice;
  return nullptr;
}

// An empty name would otherwise mean "none" (--wav, --dict) or fail only late.
bool takes_a_file_name(const char* name) {
  // --mode is left out because check_values refuses an empty mode with its own message. An empty
  // --lexicon is let through and means the user's lexicon in its usual place, as when the option
  // is not given.
  for (const char* option : {"-o", "--dict", "--wav", "--diphone-db"})
    if (std::strcmp(name, option) == 0) return true;
  return false;
}

// Kept apart from value_slot because these fields are ints, and their text has to pass
// read_percent before anything is stored.
int* percent_slot(const char* name, TarvoxOptions* options) {
  if (std::strcmp(name, "--rate") == 0) return &options->rate;
  if (std::strcmp(name, "--pitch") == 0) return &options->pitch;
  if (std::strcmp(name, "--volume") == 0) return &options->volume;
  return nullptr;
}

// Both limits are themselves allowed values. The message in read_percent repeats them as text.
constexpr int kLeastPercent = 25;
constexpr int kMostPercent = 400;

// Decimal digits and nothing around them, within long's range.
bool read_whole_number(const char* text, long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0 && std::isdigit(*text);
}

// A whole number of percent within the voice controls' range, nothing else around it.
bool read_percent(const char* name, const char* text, int* percent, std::string* error) {
  long value;
  if (!read_whole_number(text, &value) || value < kLeastPercent || value > kMostPercent) {
    *error = std::string(name) + " needs a whole number of percent from 25 to 400, not \"" +
             text + "\"";
    return false;
  }
  *percent = static_cast<int>(value);
  return true;
}

constexpr int kMostJobs = 64;

bool read_jobs(const char* text, int* jobs, std::string* error) {
  long value;
  if (!read_whole_number(text, &value) || value < 1 || value > kMostJobs) {
    *error = std::string("--jobs needs a whole number from 1 to ") + std::to_string(kMostJobs) +
             ", not \"" + text + "\"";
    return false;
  }
  *jobs = static_cast<int>(value);
  return true;
}

bool* flag_slot(const char* name, TarvoxOptions* options) {
  if (std::strcmp(name, "--plain") == 0) return &options->plain;
  if (std::strcmp(name, "--bytes") == 0) return &options->bytes;
  if (std::strcmp(name, "--ssml") == 0) return &options->ssml;
  if (std::strcmp(name, "--speak") == 0) return &options->speak;
  if (std::strcmp(name, "--raw") == 0) return &options->raw;
  if (std::strcmp(name, "--list-voices") == 0) return &options->list_voices;
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) return &options->help;
  if (std::strcmp(name, "--version") == 0) return &options->version;
  return nullptr;
}

// Values that are only known to be bad once the whole line is read.
bool check_values(const TarvoxOptions& options, std::string* error) {
  if (options.mode.empty() || options.mode.size() > tarvox::kLongestModeName) {
    *error = "--mode needs a name of 1 to " + std::to_string(tarvox::kLongestModeName) +
             " characters";
    return false;
  }
  if (!tarvox::is_audio_format(options.audio_format.c_str())) {
    *error = "unknown audio format " + options.audio_format;
    return false;
  }
  int sounds = options.speak + !options.wav.empty() + options.raw;
  bool sound = sounds > 0;
  if (sounds > 1) {
    *error = "give one of --wav, --speak and --raw";
    return false;
  }
  if (sound && (options.mode != tarvox::kModeHighLevel || options.plain)) {
    *error = "--wav, --speak and --raw need \".pho\" text: mode high_level without --plain";
    return false;
  }
  if (options.ssml && (options.mode != tarvox::kModeHighLevel || options.plain)) {
    *error = "--ssml makes \".pho\" text: mode high_level without --plain";
    return false;
  }
  bool controlled = options.rate != 100 || options.pitch != 100 || options.volume != 100 ||
                    !options.voice.empty();
  if (controlled && !sound) {
    *error = "--voice, --rate, --pitch and --volume shape the sound: give --wav, --speak or --raw";
    return false;
  }
  bool streamed_sound = options.speak || options.raw || options.wav == "-";
  // SSML is read whole, an element may span sentences: it is not cut into batches.
  if (options.jobs > 1 && (streamed_sound || options.ssml || options.mode != tarvox::kModeHighLevel)) {
    *error = "--jobs works for -o and --wav FILE in mode high_level, not for --speak, --raw, "
             "--wav - or --ssml";
    return false;
  }
  // Each conversion starts with its own audio header, so two inputs would
  // make one file of two headers.
  if (options.mode != tarvox::kModeHighLevel && options.inputs.size() > 1) {
    *error = "mode " + options.mode + " takes one input";
    return false;
  }
  return true;
}

}  // namespace

bool parse_tarvox_options(int argc, char** argv, TarvoxOptions* options, std::string* error) {
  bool only_files = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (only_files || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
      options->inputs.push_back(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      only_files = true;
    } else if (bool* flag = flag_slot(arg, options)) {
      *flag = true;
    } else if (value_slot(arg, options) || percent_slot(arg, options) ||
               std::strcmp(arg, "--jobs") == 0) {
      if (i + 1 >= argc) {
        *error = std::string("option ") + arg + " needs a value";
        return false;
      }
      const char* value = argv[++i];
      if (*value == '\0' && takes_a_file_name(arg)) {
        *error = std::string(arg) + " needs a file name";
        return false;
      }
      if (*value == '\0' && std::strcmp(arg, "--voice") == 0) {
        *error = "--voice needs the name of a voice";
        return false;
      }
      if (std::string* slot = value_slot(arg, options)) {
        *slot = value;
      } else if (std::strcmp(arg, "--jobs") == 0) {
        if (!read_jobs(value, &options->jobs, error)) return false;
      } else if (!read_percent(arg, value, percent_slot(arg, options), error)) {
        return false;
      }
    } else {
      *error = std::string("unknown option ") + arg;
      return false;
    }
  }
  if (options->inputs.empty()) options->inputs.push_back("-");
  return check_values(*options, error);
}

}  // namespace sayrel::tools
