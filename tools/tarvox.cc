// tarvox: English text to MBROLA ".pho" text, for scripts and pipes.
#include <cstdio>
#include <iostream>
#include <string>

#include "facades/dictionary_location.h"
#include "facades/pending_files.h"
#include "facades/temp_files.h"
#include "facades/vkMbrola.h"
#include "facades/vkTarvox.h"
#include "facades/whole_files.h"
#include "textinput/engine_text.h"
#include "textinput/user_lexicon.h"
#include "tools/tarvox_options.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitInput = 2;
constexpr int kExitOutput = 1;

bool read_input(const std::string& name, std::string* text) {
  FILE* file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!file) return false;
  bool read = read_whole_stream(file, text);
  if (file != stdin) std::fclose(file);
  return read;
}

bool write_all(FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

bool write_file(const std::string& name, const std::string& text) {
  return write_whole_file(name, text.data(), text.size());
}

// Written beside the target and renamed when complete. Where nothing can be
// made beside it (a device or a pipe, which cannot be replaced), the target
// itself is written.
bool write_output(const std::string& name, const std::string& text) {
  if (name == "-") return write_all(stdout, text);
  std::string written = make_sibling_file(name);
  if (written.empty()) return write_file(name, text);
  if (!write_file(written, text)) {
    remove_temp_file(written);
    return false;
  }
  return replace_with(written, name);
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

}  // namespace

int main(int argc, char** argv) {
  remove_pending_files_on_signal();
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

  std::vector<std::string> texts(options.inputs.size());
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    if (!read_input(options.inputs[i], &texts[i])) {
      std::perror(("tarvox: cannot read " + options.inputs[i]).c_str());
      return kExitInput;
    }
  }

  tarvox::Lexicon lexicon;
  if (!read_lexicon_at_start_up(options.lexicon, "tarvox", &lexicon, std::cerr)) return kExitInput;

  vkTarvox tarvox(options.dictionary.empty() ? shipped_dictionary_base() : options.dictionary);
  tarvox.Init();
  tarvox.SetLexicon(&lexicon);
  if (options.plain) tarvox.SetOutputType(6);
  tarvox.SetMode(options.mode);
  tarvox.SetAudioFormat(options.audio_format);
  tarvox.SetDiphoneDb(options.diphone_db);
  std::string transcription;
  for (const std::string& text : texts) {
    if (!tarvox.TextToPhonemes(options.bytes ? text : to_engine_text(text), transcription)) {
      std::cerr << "tarvox: the conversion failed\n";
      return kExitOutput;
    }
  }
  bool sound = options.speak || !options.wav.empty();
  if ((!sound || options.output != "-") && !write_output(options.output, transcription)) {
    std::perror(("tarvox: cannot write " + options.output).c_str());
    return kExitOutput;
  }
  if (sound && !speak(transcription, options)) return kExitOutput;
  return 0;
}
