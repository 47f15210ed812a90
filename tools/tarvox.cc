// tarvox: English text to MBROLA ".pho" text, for scripts and pipes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "facades/dictionary_location.h"
#include "facades/pending_files.h"
#include "facades/temp_files.h"
#include "facades/vkMbrola.h"
#include "facades/vkTarvox.h"
#include "facades/whole_files.h"
#include "textinput/engine_text.h"
#include "textinput/user_lexicon.h"
#include "tools/sentence_stream.h"
#include "tools/sound_stream.h"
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

// Writes the transcription's sound to the WAV file of --wav, as the dialog does.
bool write_wav(const std::string& transcription, const TarvoxOptions& options) {
  vkMbrola speech;
  bool written = speech.Init("") && speech.SetDatabase("en1") &&
                 set_voice_controls(speech, options) &&
                 speech.PlayToFile(transcription, options.wav, true);
  if (!written) {
    std::string reason = speech.LastError();
    std::cerr << "tarvox: cannot write " << options.wav << (reason.empty() ? "" : ": " + reason)
              << "\n";
  }
  return written;
}

// Sound for the card or standard output, and ".pho" text into a pipe, go out sentence by
// sentence while the input is still being read; files are written whole.
bool streams(const TarvoxOptions& options) {
  if (options.mode != "high_level") return false;
  if (options.speak || options.raw || options.wav == "-") return true;
  struct stat out;
  return options.wav.empty() && options.output == "-" && fstat(STDOUT_FILENO, &out) == 0 &&
         S_ISFIFO(out.st_mode);
}

std::unique_ptr<SoundStream> sound_stream(const TarvoxOptions& options) {
  if (options.speak) return std::make_unique<SoundStream>(SoundStream::Kind::card);
  if (options.raw) return std::make_unique<SoundStream>(SoundStream::Kind::raw);
  if (options.wav == "-") return std::make_unique<SoundStream>(SoundStream::Kind::wav);
  return nullptr;
}

int stream_texts(const TarvoxOptions& options, vkTarvox& tarvox) {
  // Every input is opened first, so that a missing one is named before anything is said.
  std::vector<int> inputs;
  for (const std::string& name : options.inputs) {
    int input = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      std::perror(("tarvox: cannot read " + name).c_str());
      return kExitInput;
    }
    inputs.push_back(input);
  }
  std::string error;
  std::unique_ptr<SoundStream> sound = sound_stream(options);
  if (sound && !sound->start(options, error)) {
    std::cerr << error << "\n";
    return kExitOutput;
  }
  std::string transcription;  // for -o FILE beside the sound
  for (size_t i = 0; i < inputs.size(); ++i) {
    SentenceStream text(inputs[i]);
    for (std::string piece; text.next(piece);) {
      // Each piece is decoded on its own, so a legacy 8-bit file is recognised by its
      // first piece with a byte outside UTF-8 rather than by the whole file.
      std::string pho;
      if (!tarvox.TextToPhonemes(options.bytes ? piece : to_engine_text(piece), pho)) {
        std::cerr << "tarvox: the conversion failed\n";
        return kExitOutput;
      }
      if (!sound) {
        if (!write_all(stdout, pho)) {
          std::perror("tarvox: cannot write standard output");
          return kExitOutput;
        }
        continue;
      }
      if (options.output != "-") transcription += pho;
      if (!sound->add(pho, error)) {
        std::cerr << error << "\n";
        return kExitOutput;
      }
    }
    if (text.failed()) {
      std::perror(("tarvox: cannot read " + options.inputs[i]).c_str());
      return kExitInput;
    }
  }
  if (sound && !sound->finish(error)) {
    std::cerr << error << "\n";
    return kExitOutput;
  }
  if (sound && options.output != "-" && !write_output(options.output, transcription)) {
    std::perror(("tarvox: cannot write " + options.output).c_str());
    return kExitOutput;
  }
  return 0;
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

  tarvox::Lexicon lexicon;
  if (!read_lexicon_at_start_up(options.lexicon, "tarvox", &lexicon, std::cerr)) return kExitInput;

  vkTarvox tarvox(options.dictionary.empty() ? shipped_dictionary_base() : options.dictionary);
  tarvox.Init();
  tarvox.SetLexicon(&lexicon);
  if (options.plain) tarvox.SetOutputType(6);
  tarvox.SetMode(options.mode);
  tarvox.SetAudioFormat(options.audio_format);
  tarvox.SetDiphoneDb(options.diphone_db);
  if (streams(options)) return stream_texts(options, tarvox);

  std::vector<std::string> texts(options.inputs.size());
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    if (!read_input(options.inputs[i], &texts[i])) {
      std::perror(("tarvox: cannot read " + options.inputs[i]).c_str());
      return kExitInput;
    }
  }
  std::string transcription;
  for (const std::string& text : texts) {
    if (!tarvox.TextToPhonemes(options.bytes ? text : to_engine_text(text), transcription)) {
      std::cerr << "tarvox: the conversion failed\n";
      return kExitOutput;
    }
  }
  bool sound = !options.wav.empty();
  if ((!sound || options.output != "-") && !write_output(options.output, transcription)) {
    std::perror(("tarvox: cannot write " + options.output).c_str());
    return kExitOutput;
  }
  if (sound && !write_wav(transcription, options)) return kExitOutput;
  return 0;
}
