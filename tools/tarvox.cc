// tarvox: English text to MBROLA ".pho" text, for scripts and pipes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "facades/vkMbrola.h"
#include "facades/vkTarvox.h"
#include "platform/dictionary_location.h"
#include "platform/out_of_memory.h"
#include "platform/pending_files.h"
#include "platform/replacing_file.h"
#include "platform/standard_streams.h"
#include "platform/temp_files.h"
#include "platform/whole_files.h"
#include "textinput/user_lexicon.h"
#include "tools/input_copy.h"
#include "tools/tarvox_options.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitInput = 2;
constexpr int kExitOutput = 1;

// The engine reads a text up to its first NUL, as the facade says; the rest
// would otherwise vanish without a word.
void tell_of_nul(const std::string& name, const InputCopy& copy) {
  if (!copy.nul_at) return;
  std::cerr << "tarvox: " << (name == "-" ? "standard input" : name)
            << ": the text ends at its first NUL byte (byte " << *copy.nul_at + 1
            << "); the rest is not converted\n";
}

bool opens_dictionary(const std::string& base, vkTarvox& tarvox) {
  std::string error;
  if (!platform::dictionary_files_readable(base, &error)) {
    std::cerr << "tarvox: cannot open the dictionary " << error << "\n";
    return false;
  }
  tarvox.Init();
  if (tarvox.HasDictionary()) return true;
  std::cerr << "tarvox: cannot read the dictionary " << base << "\n";
  return false;
}

void tell_cannot_write(const std::string& name, const std::string& reason) {
  std::cerr << "tarvox: cannot write " << name << ": " << reason << "\n";
}

// The transcription, converted earlier, to the file `name`.
bool write_output(const std::string& name, const std::string& text) {
  std::string error;
  if (platform::write_whole_file(name, text, &error)) return true;
  tell_cannot_write(name, error);
  return false;
}

// Each text converted straight into the output named `name`.
bool convert_into(const std::string& name, const std::vector<InputCopy>& texts, vkTarvox& tarvox) {
  platform::ReplacingFile file(name);
  std::string error;
  bool to_stdout = name == "-";
  if (!to_stdout && !file.open(&error)) {
    tell_cannot_write(name, error);
    return false;
  }
  std::FILE* output = to_stdout ? stdout : file.stream();
  for (const InputCopy& text : texts) {
    if (!tarvox.FileToPhonemeStream(text.file.get(), output, to_stdout ? "standard output" : name)) {
      std::cerr << "tarvox: " << tarvox.LastError() << "\n";
      return false;
    }
  }
  if (to_stdout || file.commit(&error)) return true;
  tell_cannot_write(name, error);
  return false;
}

// The voice controls in percent, as the player's ratios: a faster rate is a shorter duration.
bool set_voice_controls(vkMbrola& speech, const TarvoxOptions& options) {
  return speech.SetDurationRatio(100.0f / options.rate) &&
         speech.SetPitchRatio(options.pitch / 100.0f) &&
         speech.SetVolumeRatio(options.volume / 100.0f);
}

// Speaks the transcription, or writes its sound to `wav`, as the dialog does.
bool speak(const std::string& transcription, const TarvoxOptions& options) {
  const std::string& wav = options.wav;
  vkMbrola speech;
  bool spoken = speech.Init("") && speech.SetDatabase("en1") &&
                set_voice_controls(speech, options) &&
                (wav.empty() ? speech.Play(transcription, true)
                             : speech.PlayToFile(transcription, wav, true));
  if (!spoken) {
    std::string reason = speech.LastError();
    std::cerr << "tarvox: cannot " << (wav.empty() ? "speak" : "write " + wav)
              << (reason.empty() ? "" : ": " + reason) << "\n";
  }
  return spoken;
}

int run(int argc, char** argv) {
  TarvoxOptions options;
  std::string error;
  if (!parse_tarvox_options(argc, argv, &options, &error)) {
    std::cerr << "tarvox: " << error << "\n" << kTarvoxUsage;
    return kExitUsage;
  }
  if (options.help) {
    std::cout << kTarvoxUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "tarvox " SAYREL_VERSION "\n";
    return 0;
  }

  std::vector<InputCopy> texts(options.inputs.size());
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    if (!copy_input(options.inputs[i], options.bytes, &texts[i])) {
      if (!texts[i].unreadable) {
        std::cerr << "tarvox: " << texts[i].error << "\n";
        return kExitOutput;
      }
      std::cerr << "tarvox: cannot read " << options.inputs[i] << ": " << texts[i].error << "\n";
      return kExitInput;
    }
    tell_of_nul(options.inputs[i], texts[i]);
  }

  tarvox::Lexicon lexicon;
  if (!read_lexicon_at_start_up(options.lexicon, "tarvox", &lexicon, std::cerr)) return kExitInput;

  vkTarvox tarvox(options.dictionary.empty() ? platform::shipped_dictionary_base() : options.dictionary);
  if (options.dictionary.empty()) {
    tarvox.Init();
  } else if (!opens_dictionary(options.dictionary, tarvox)) {
    return kExitInput;
  }
  tarvox.SetLexicon(&lexicon);
  if (options.plain) tarvox.SetOutputType(tarvox::kOutputPlain);
  tarvox.SetMode(options.mode);
  tarvox.SetAudioFormat(options.audio_format);
  tarvox.SetDiphoneDb(options.diphone_db);
  bool sound = options.speak || !options.wav.empty();
  if (!sound) return convert_into(options.output, texts, tarvox) ? 0 : kExitOutput;

  std::string transcription;
  for (const InputCopy& copy : texts) {
    std::string text;
    if (!read_copy(copy, &text)) {
      std::cerr << "tarvox: cannot read the text in " << platform::temp_directory() << ": "
                << std::strerror(errno) << "\n";
      return kExitOutput;
    }
    if (!tarvox.TextToPhonemes(text, transcription)) {
      std::cerr << "tarvox: " << tarvox.LastError() << "\n";
      return kExitOutput;
    }
  }
  if (options.output != "-" && !write_output(options.output, transcription)) return kExitOutput;
  return speak(transcription, options) ? 0 : kExitOutput;
}

}  // namespace

int main(int argc, char** argv) {
  platform::open_closed_standard_streams();
  platform::remove_pending_files_at_the_end();
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return platform::report_out_of_memory("tarvox");
  }
}
