// tarvox: English text to MBROLA ".pho" text, for scripts and pipes.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "facades/vkMbrola.h"
#include "facades/vkTarvox.h"
#include "platform/dictionary_location.h"
#include "platform/licence_notice.h"
#include "platform/out_of_memory.h"
#include "platform/pending_files.h"
#include "platform/replacing_file.h"
#include "platform/standard_streams.h"
#include "platform/temp_files.h"
#include "platform/whole_files.h"
#include "textinput/byte_order_marks.h"
#include "textinput/read_text.h"
#include "textinput/user_lexicon.h"
#include "platform/wav_header.h"
#include "tools/input_copy.h"
#include "tools/parallel_conversion.h"
#include "tools/sentence_stream.h"
#include "tools/sound_stream.h"
#include "textinput/ssml_pho.h"
#include "tools/tarvox_options.h"

using namespace sayrel::tools;
using sayrel::textinput::read_lexicon_at_start_up;
using sayrel::textinput::LinesToRead;
using sayrel::textinput::whole_text_to_read;

namespace {

using sayrel::tools::SentenceStream;
using sayrel::tools::SoundStream;

constexpr int kExitUsage = 2;
constexpr int kExitInput = 2;
constexpr int kExitOutput = 1;

// The engine reads a text up to its first NUL, as the facade says; the rest
// would otherwise vanish without a word.
void tell_of_nul(const std::string& name, const std::optional<uint64_t>& nul_at) {
  if (!nul_at) return;
  std::cerr << "tarvox: " << (name == "-" ? "standard input" : name)
            << ": the text ends at its first NUL byte (byte " << *nul_at + 1
            << "); the rest is not converted\n";
}

// The dictionary of --dict must open; the shipped one may be missing (every word then goes
// by rule), but a damaged one is refused as well, rather than read wrong without a word.
bool opens_dictionary(bool named, vkTarvox& tarvox) {
  tarvox.Init();
  if (tarvox.HasDictionary() || (!named && !tarvox.DictionaryDamaged())) return true;
  if (tarvox.DictionaryDamaged())
    std::cerr << "tarvox: the dictionary is damaged: " << tarvox.DictionaryProblem() << "\n";
  else
    std::cerr << "tarvox: cannot open the dictionary " << tarvox.DictionaryProblem() << "\n";
  return false;
}

void tell_cannot_write(const std::string& name, const std::string& reason) {
  std::cerr << "tarvox: cannot write " << name << ": " << reason << "\n";
}

// What --help and --version print: like any output, output that is lost is a failure.
int print(const std::string& text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  tell_cannot_write("standard output", std::strerror(errno));
  return kExitOutput;
}

// name, gender, accent and kind, a voice a line.
int list_voices() {
  vkMbrola speech;
  std::vector<VoiceInfo> voices = speech.ListVoices();
  if (voices.empty()) {
    std::cerr << "tarvox: cannot list the voices: " << speech.LastError() << "\n";
    return kExitOutput;
  }
  std::string list;
  for (const VoiceInfo& voice : voices) {
    list += voice.name + "\t" + voice.gender + "\t" + voice.accent + "\t" + voice.kind + "\n";
  }
  return print(list);
}

// A voice the player does not have is refused before any input is read.
bool known_voice(const std::string& name) {
  vkMbrola speech;
  std::vector<VoiceInfo> voices = speech.ListVoices();
  std::string names;
  for (const VoiceInfo& voice : voices) {
    if (voice.name == name) return true;
    names += (names.empty() ? "" : ", ") + voice.name;
  }
  std::cerr << "tarvox: unknown voice \"" << name << "\"; the voices are " << names << "\n";
  return false;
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
      if (!tarvox.InputUnusable()) std::cerr << "tarvox: " << tarvox.LastError() << "\n";
      return false;
    }
  }
  if (to_stdout || file.commit(&error)) return true;
  tell_cannot_write(name, error);
  return false;
}

// Writes the transcription's sound to the WAV file of --wav, as the dialog does.
bool write_wav(const std::string& transcription, const TarvoxOptions& options) {
  vkMbrola speech;
  bool written = speech.Init("") && set_voice_controls(speech, options) &&
                 speech.PlayToFile(transcription, options.wav, true);
  if (!written) {
    std::string reason = speech.LastError();
    platform::throw_if_out_of_memory(reason);
    std::cerr << "tarvox: cannot write " << options.wav << (reason.empty() ? "" : ": " + reason)
              << "\n";
  }
  return written;
}

// The text of an input's copy, whole.
bool read_copy_text(const InputCopy& copy, std::string* text) {
  if (read_copy(copy, text)) return true;
  std::cerr << "tarvox: cannot read the text in " << platform::temp_directory() << ": "
            << std::strerror(errno) << "\n";
  return false;
}

bool read_copies(const std::vector<InputCopy>& copies, std::vector<std::string>* texts) {
  for (const InputCopy& copy : copies) {
    texts->emplace_back();
    if (!read_copy_text(copy, &texts->back())) return false;
  }
  return true;
}

// Of the text a worker converts at a time: small enough that the sound a worker holds (of
// two batches, the one waiting for its place and the one being made; some 2 MB each) keeps
// eight workers within 320 MiB, and that the workers end close together; large enough that
// they take turns seldom.
constexpr size_t kBatchBytes = 1024;

// Where --jobs puts the joined results: the ".pho" text into -o (or standard output), the
// samples into --wav FILE after a header that gets its sizes at the end.
class JoinedOutputs {
 public:
  explicit JoinedOutputs(const TarvoxOptions& options)
      : options_(options), pho_(options.output), wav_(options.wav) {}

  bool wants_pho() const { return options_.wav.empty() || options_.output != "-"; }
  bool wants_wav() const { return !options_.wav.empty(); }

  bool open() {
    std::string error;
    if (wants_pho() && options_.output != "-" && !pho_.open(&error)) {
      tell_cannot_write(options_.output, error);
      return false;
    }
    if (wants_wav() && !wav_.open(&error, platform::Unreplaceable::kRefuse)) {
      tell_cannot_write(options_.wav, error);
      return false;
    }
    return !wants_wav() || put_wav_header();
  }

  // The batch's ".pho" text goes out here; its samples, which its worker writes, go after
  // those of the batches before it.
  bool take(const sayrel::tools::BatchResult& result, uint64_t& samples_at, std::string& error) {
    if (wants_pho() && !put(pho_stream(), result.pho, options_.output, error)) return false;
    if (!wants_wav()) return true;
    rate_ = result.rate;
    if (data_bytes_ + result.sample_bytes > 0xFFFFFFFFu - platform::kWavHeaderBytes) {
      error = "tarvox: cannot write " + options_.wav + ": the sound is too long for a WAV file";
      return false;
    }
    samples_at = platform::kWavHeaderBytes + data_bytes_;
    // The batches before have their places, and their workers are writing them or done.
    wav_.wrote_beside(static_cast<off_t>(samples_at));
    data_bytes_ += result.sample_bytes;
    return true;
  }

  // In a worker: the batch's samples at their place in the WAV file.
  bool place(const std::string& samples, uint64_t at, std::string& error) {
    if (platform::write_all_at(wav_.descriptor(), samples.data(), samples.size(),
                               static_cast<off_t>(at))) {
      return true;
    }
    error = "tarvox: cannot write " + options_.wav + ": " + std::strerror(errno);
    return false;
  }

  // The transcription first, then the sound, as one process puts them in place.
  bool commit() {
    std::string error;
    bool pho_written = !wants_pho() ||
                       (options_.output == "-" ? std::fflush(stdout) == 0 : pho_.commit(&error));
    if (!pho_written) {
      tell_cannot_write(options_.output, error.empty() ? std::strerror(errno) : error);
      return false;
    }
    if (!wants_wav()) return true;
    if (!put_wav_header() || !wav_.commit(&error)) {
      tell_cannot_write(options_.wav, error.empty() ? std::strerror(errno) : error);
      return false;
    }
    return true;
  }

 private:
  std::FILE* pho_stream() const { return options_.output == "-" ? stdout : pho_.stream(); }

  static bool put(std::FILE* stream, const std::string& bytes, const std::string& name,
                  std::string& error) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size()) return true;
    error = "tarvox: cannot write " + name + ": " + std::strerror(errno);
    return false;
  }

  bool put_wav_header() {
    auto header = platform::wav_header(rate_, static_cast<uint32_t>(data_bytes_));
    std::FILE* stream = wav_.stream();
    long end = std::ftell(stream);
    bool put = std::fseek(stream, 0, SEEK_SET) == 0 &&
               std::fwrite(header.data(), 1, header.size(), stream) == header.size() &&
               (end <= 0 || std::fseek(stream, end, SEEK_SET) == 0);
    if (!put) tell_cannot_write(options_.wav, std::strerror(errno));
    return put;
  }

  const TarvoxOptions& options_;
  platform::ReplacingFile pho_;
  platform::ReplacingFile wav_;
  int32_t rate_ = 0;
  uint64_t data_bytes_ = 0;
};

// --jobs N: the texts read whole, cut after sentence ends, converted by N worker processes
// at once and joined in order into the same files as one process writes.
int convert_in_parallel(const TarvoxOptions& options, const std::vector<InputCopy>& copies,
                        vkTarvox& tarvox) {
  std::vector<std::string> texts;
  if (!read_copies(copies, &texts)) return kExitOutput;
  JoinedOutputs outputs(options);
  if (!outputs.open()) return kExitOutput;
  std::unique_ptr<vkMbrola> speech;  // each worker's own, made on its first batch
  auto work = [&](const std::string& text, sayrel::tools::BatchResult& result,
                  std::string& error) {
    if (!tarvox.TextToPhonemes(text, result.pho)) {
      error = "tarvox: " + tarvox.LastError();
      return false;
    }
    if (!outputs.wants_wav()) return true;
    if (!speech) {
      speech = std::make_unique<vkMbrola>();
      if (!speech->Init("") || !speech->SetDatabase("en1") ||
          !set_voice_controls(*speech, options)) {
        error = "tarvox: cannot write " + options.wav + ": " + speech->LastError();
        return false;
      }
    }
    result.rate = speech->GetVoiceFreq();
    if (!speech->PlayToSink(result.pho, append_sample_bytes, &result.samples, true)) {
      std::string reason = speech->LastError();
      error = "tarvox: cannot write " + options.wav + (reason.empty() ? "" : ": " + reason);
      return false;
    }
    if (!outputs.wants_pho()) result.pho.clear();
    return true;
  };
  auto take = [&](const sayrel::tools::BatchResult& result, uint64_t& samples_at,
                  std::string& error) { return outputs.take(result, samples_at, error); };
  auto place = [&](const std::string& samples, uint64_t at, std::string& error) {
    return outputs.place(samples, at, error);
  };
  std::fflush(nullptr);  // so that no worker inherits buffered output
  std::string error;
  if (!sayrel::tools::convert_in_workers(options.jobs, texts,
                                         sayrel::tools::cut_into_batches(texts, kBatchBytes),
                                         work, take, place, error)) {
    std::cerr << error << "\n";
    return kExitOutput;
  }
  return outputs.commit() ? 0 : kExitOutput;
}

// The ".pho" text of --ssml to standard output.
bool write_standard_output(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return true;
  }
  tell_cannot_write("standard output", std::strerror(errno));
  return false;
}

// Sound, and ".pho" text into a pipe, go out sentence by sentence while the input is still
// being read; ".pho" and plain text files are written whole.
bool streams(const TarvoxOptions& options) {
  // SSML is read whole: an element may span sentences.
  if (options.mode != tarvox::kModeHighLevel || options.ssml || options.jobs > 1) return false;
  if (options.speak || options.raw || !options.wav.empty()) return true;
  struct stat out;
  return options.output == "-" && fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode);
}

Layers input_layers(const TarvoxOptions& options) {
  // SSML's tags and entities are read first; the layers take its text after.
  if (options.bytes || options.ssml) return Layers::kNone;
  return options.mode == tarvox::kModeLowLevel ? Layers::kTextInput : Layers::kTextInputAndReading;
}

// Every input opened before anything is said, so that a missing one is named first.
bool open_inputs(const TarvoxOptions& options, std::vector<int>* inputs) {
  for (const std::string& name : options.inputs) {
    int input = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      std::perror(("tarvox: cannot read " + name).c_str());
      return false;
    }
    inputs->push_back(input);
  }
  return true;
}

std::unique_ptr<SoundStream> sound_stream(const TarvoxOptions& options, std::FILE* wav_file) {
  if (options.speak) return std::make_unique<SoundStream>(SoundStream::Kind::card, options);
  if (options.raw) return std::make_unique<SoundStream>(SoundStream::Kind::raw, options);
  if (options.wav == "-") return std::make_unique<SoundStream>(SoundStream::Kind::wav, options);
  if (!options.wav.empty())
    return std::make_unique<SoundStream>(SoundStream::Kind::wav, options, wav_file, options.wav);
  return nullptr;
}

// A file written while the text is read, put in place only when all went well.
bool open_beside(platform::ReplacingFile& file, const std::string& name,
                 platform::Unreplaceable unreplaceable) {
  std::string error;
  if (file.open(&error, unreplaceable)) return true;
  tell_cannot_write(name, error);
  return false;
}

// The sound of the whole transcription to the card or standard output (--ssml).
bool sound_of(const std::string& transcription, const TarvoxOptions& options) {
  std::unique_ptr<SoundStream> sound = sound_stream(options, nullptr);
  std::FILE* phonemes = sound->phonemes(nullptr, {});
  std::string error;
  bool sounded = std::fwrite(transcription.data(), 1, transcription.size(), phonemes) ==
                     transcription.size() &&
                 sound->finish(error);
  if (sound->thrown()) std::rethrow_exception(sound->thrown());
  if (sounded) return true;
  std::cerr << (error.empty() ? sound->error() : error) << "\n";
  return false;
}

// Converts each input as it is read, the engine cutting its sentences; each sentence's
// ".pho" text goes into the pipe, or its sound out, before the next one is read.
int stream_texts(const TarvoxOptions& options, const std::vector<int>& inputs, vkTarvox& tarvox) {
  platform::ReplacingFile wav_file(options.wav);
  if (!options.wav.empty() && options.wav != "-" &&
      !open_beside(wav_file, options.wav, platform::Unreplaceable::kRefuse))
    return kExitOutput;
  std::unique_ptr<SoundStream> sound = sound_stream(options, wav_file.stream());
  platform::ReplacingFile pho_file(options.output);
  if (sound && options.output != "-" && !open_beside(pho_file, options.output, platform::Unreplaceable::kWriteInPlace))
    return kExitOutput;
  std::string error;
  SentenceStream* reading = nullptr;
  std::FILE* output = sound ? sound->phonemes(pho_file.stream(), [&reading] { reading->stop(); })
                            : stdout;
  for (size_t i = 0; i < inputs.size(); ++i) {
    SentenceStream text(inputs[i], options.bytes);
    reading = &text;
    bool converted = tarvox.FileToPhonemeStream(text.file(), output, "standard output");
    if (text.thrown()) std::rethrow_exception(text.thrown());
    if (sound && sound->thrown()) std::rethrow_exception(sound->thrown());
    if (sound && !sound->error().empty()) {
      std::cerr << sound->error() << "\n";
      return kExitOutput;
    }
    if (!converted) {
      std::cerr << "tarvox: " << tarvox.LastError() << "\n";
      return kExitOutput;
    }
    if (text.failed()) {
      std::perror(("tarvox: cannot read " + options.inputs[i]).c_str());
      return kExitInput;
    }
    tell_of_nul(options.inputs[i], text.nul_at());
  }
  if (sound && !sound->finish(error)) {
    std::cerr << error << "\n";
    return kExitOutput;
  }
  for (auto [file, name] : {std::pair{&wav_file, &options.wav}, std::pair{&pho_file, &options.output}}) {
    if (file->stream() && !file->commit(&error)) {
      tell_cannot_write(*name, error);
      return kExitOutput;
    }
  }
  return 0;
}

// --show-text of one input: as the engine would read it, a line for each line, as it comes.
// A UTF-16 text, whose characters hold NUL bytes and whose line ends are two bytes, is read
// whole first, as a conversion reads it.
int show_text(const TarvoxOptions& options, const std::string& name, int input) {
  LinesToRead lines;
  std::string utf16;
  bool whole = false;
  char chunk[1 << 16];
  uint64_t read = 0;
  for (bool ended = false; !ended;) {
    ssize_t got = ::read(input, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::perror(("tarvox: cannot read " + name).c_str());
      return kExitInput;
    }
    size_t length = static_cast<size_t>(got);
    if (read == 0 && !options.bytes)
      whole = sayrel::textinput::starts_as_utf16(std::string_view(chunk, length));
    const char* nul = whole ? nullptr : static_cast<const char*>(std::memchr(chunk, '\0', length));
    if (nul != nullptr) length = static_cast<size_t>(nul - chunk);
    ended = got == 0 || nul != nullptr;
    std::string out;
    if (options.bytes) {
      out.assign(chunk, length);
    } else if (whole) {
      utf16.append(chunk, length);
      if (ended) out = whole_text_to_read(utf16);
    } else {
      lines.add(std::string_view(chunk, length), out);
      if (ended) lines.finish(out);
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
        std::fflush(stdout) != 0) {
      std::perror("tarvox: cannot write standard output");
      return kExitOutput;
    }
    if (nul != nullptr) tell_of_nul(name, read + length);
    read += static_cast<uint64_t>(got);
  }
  return 0;
}

int show_texts(const TarvoxOptions& options, const std::vector<int>& inputs) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (int status = show_text(options, options.inputs[i], inputs[i])) return status;
  }
  return 0;
}

int run(int argc, char** argv) {
  TarvoxOptions options;
  std::string error;
  if (!parse_tarvox_options(argc, argv, &options, &error)) {
    std::cerr << "tarvox: " << error << "\n" << kTarvoxUsage;
    return kExitUsage;
  }
  if (options.help) return print(kTarvoxUsage);
  if (options.version)
    return print(std::string("tarvox " SAYREL_VERSION "\n") + platform::kLicenceNotice);
  if (options.list_voices) return list_voices();
  if (!options.voice.empty() && !known_voice(options.voice)) return kExitUsage;

  bool streaming = streams(options);
  std::vector<int> inputs;
  if (options.show_text) {
    return open_inputs(options, &inputs) ? show_texts(options, inputs) : kExitInput;
  }
  if (streaming && !open_inputs(options, &inputs)) return kExitInput;
  std::vector<InputCopy> texts(streaming ? 0 : options.inputs.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!copy_input(options.inputs[i], input_layers(options), &texts[i])) {
      if (!texts[i].unreadable) {
        std::cerr << "tarvox: " << texts[i].error << "\n";
        return kExitOutput;
      }
      std::cerr << "tarvox: cannot read " << options.inputs[i] << ": " << texts[i].error << "\n";
      return kExitInput;
    }
    tell_of_nul(options.inputs[i], texts[i].nul_at);
  }

  tarvox::Lexicon lexicon;
  if (!read_lexicon_at_start_up(options.lexicon, "tarvox", &lexicon, std::cerr)) return kExitInput;

  vkTarvox tarvox(options.dictionary.empty() ? platform::shipped_dictionary_base() : options.dictionary);
  if (!opens_dictionary(!options.dictionary.empty(), tarvox)) return kExitInput;
  tarvox.SetLexicon(&lexicon);
  if (options.plain) tarvox.SetOutputType(tarvox::kOutputPlain);
  tarvox.SetMode(options.mode);
  tarvox.SetAudioFormat(options.audio_format);
  tarvox.SetDiphoneDb(options.diphone_db);
  if (streaming) return stream_texts(options, inputs, tarvox);
  if (options.jobs > 1) return convert_in_parallel(options, texts, tarvox);
  if (options.wav.empty() && !options.ssml) {
    if (convert_into(options.output, texts, tarvox)) return 0;
    return tarvox.InputUnusable() ? kExitInput : kExitOutput;
  }

  std::string transcription;
  auto convert = [&](const std::string& text, std::string& pho, std::string& reason) {
    if (tarvox.TextToPhonemes(text, pho)) return true;
    reason = tarvox.LastError();
    return false;
  };
  for (const InputCopy& copy : texts) {
    std::string text;
    if (!read_copy_text(copy, &text)) return kExitOutput;
    bool converted = options.ssml ? sayrel::textinput::ssml_to_pho(text, options.bytes, convert,
                                                                   transcription, error)
                                  : tarvox.TextToPhonemes(text, transcription);
    if (!converted) {
      std::cerr << "tarvox: " << (options.ssml ? error : tarvox.LastError()) << "\n";
      return kExitOutput;
    }
  }
  if (options.wav.empty() && !options.speak && !options.raw) {
    if (options.output == "-") return write_standard_output(transcription) ? 0 : kExitOutput;
    return write_output(options.output, transcription) ? 0 : kExitOutput;
  }
  if (options.output != "-" && !write_output(options.output, transcription)) return kExitOutput;
  if (!options.wav.empty() && options.wav != "-") return write_wav(transcription, options) ? 0 : kExitOutput;
  return sound_of(transcription, options) ? 0 : kExitOutput;
}

}  // namespace

int main(int argc, char** argv) {
  // A long sentence's stages and its sound's plan take a few megabytes each in turn: given
  // back as they are freed rather than kept at the top of the heap, so the peak stays that
  // of one of them.
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
  // One heap for the engine's thread and the player's: a second one would hold what the
  // other freed, and where address space is short (ulimit -v) every allocation of the
  // player would try for a heap of its own again.
  mallopt(M_ARENA_MAX, 1);
  platform::open_closed_standard_streams();
  platform::remove_pending_files_at_the_end();
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return platform::report_out_of_memory("tarvox");
  } catch (const std::runtime_error& unconverted) {
    // Text that is not all ASCII could not be converted: the text-input library cannot be
    // loaded, or ICU fails.
    std::cerr << "tarvox: " << unconverted.what() << "\n";
    return kExitOutput;
  }
}
