#include "facades/vkTarvox.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "phonetizer/config.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/driver.h"
#include "phonetizer/message_box.h"
#include "phonetizer/output.h"
#include "platform/replacing_file.h"
#include "platform/temp_files.h"
#include "platform/whole_files.h"

namespace {

constexpr size_t kOutputBufferSize = 1 << 20;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// Reads errno as it is at the call, so it has to run before another library call can overwrite the
// value.
std::string cause() { return std::strerror(errno); }

}  // namespace

vkTarvox::vkTarvox(const std::string& base) : config(new tarvox::Config) {
  tarvox::config_init(config.get());
  config->input_name = "-";
  config->output_name = "-";
  // The Config holds bare pointers into these strings. Assigning a string can move its buffer,
  // which is why the setters store c_str() again after each change.
  config->diphone_db = diphone_db_name.c_str();
  config->audio_format = audio_format_name.c_str();
  config->output_type = tarvox::kOutputPho;
  std::snprintf(config->mode, sizeof config->mode, "%s", tarvox::kModeHighLevel);
  base_name = base;
  // An empty base leaves the three names empty, which Init takes as no dictionary; "en" gives
  // en.dct, en.key and en.idx.
  if (!base_name.empty()) {
    dct_name = base_name + ".dct";
    key_name = base_name + ".key";
    idx_name = base_name + ".idx";
  }
}

vkTarvox::~vkTarvox() { tarvox::config_free(config.get()); }

int32_t vkTarvox::Init() {
  if (dct_name.empty()) return 1;
  if (config->dictionary) tarvox::dict_close(config->dictionary);
  tarvox::DictProblem problem;
  config->dictionary =
      tarvox::dict_open(idx_name.c_str(), key_name.c_str(), dct_name.c_str(), &problem);
  dictionary_damaged = !config->dictionary && problem.damaged;
  dictionary_problem.clear();
  if (!config->dictionary) {
    const std::string* names[] = {&idx_name, &key_name, &dct_name};
    dictionary_problem = *names[problem.file] + (problem.damaged ? " " : ": ") + problem.what;
  }
  return 1;
}

bool vkTarvox::HasDictionary() const { return config->dictionary != nullptr; }

void vkTarvox::SetOutputType(int32_t output_type) { config->output_type = output_type; }

void vkTarvox::SetMode(const std::string& mode) {
  std::snprintf(config->mode, sizeof config->mode, "%s", mode.c_str());
}

void vkTarvox::SetAudioFormat(const std::string& audio_format) {
  audio_format_name = audio_format;
  config->audio_format = audio_format_name.c_str();
}

void vkTarvox::SetDiphoneDb(const std::string& diphone_db) {
  diphone_db_name = diphone_db;
  config->diphone_db = diphone_db_name.c_str();
}

void vkTarvox::SetLexicon(const tarvox::Lexicon* lexicon) { config->lexicon = lexicon; }

void vkTarvox::SetMessageBoxHook(MessageBoxHook hook) { config->message_box_hook = hook; }

bool vkTarvox::Convert(std::FILE* input, std::FILE* output) {
  config->input = input;
  tarvox::use_output_stream(config.get(), output);
  bool ran = false;
  try {
    ran = tarvox::run_mode(config.get());
  } catch (...) {
    // Out of memory: the caller's files are not left behind in the engine.
    config->input = nullptr;
    config->output = nullptr;
    throw;
  }
  input_unusable = !ran;
  bool converted = std::fflush(output) == 0 && !std::ferror(output) && ran;
  config->input = nullptr;
  config->output = nullptr;
  return converted;
}

int32_t vkTarvox::TextToPhonemes(const std::string& text, std::string& result) {
  last_error.clear();
  input_unusable = false;
  File output(MakeTempFile());
  // The engine flushes only standard output: the file is written in large pieces.
  if (output) {
    if (!output_buffer) output_buffer.reset(new char[kOutputBufferSize]);
    std::setvbuf(output.get(), output_buffer.get(), _IOFBF, kOutputBufferSize);
  }
  return output &&
         ConvertText(text, output.get(), "the transcription in " + platform::temp_directory()) &&
         ReadTextFile(output.get(), result);
}

int32_t vkTarvox::TextToPhonemes(const std::string& text, std::string& result,
                                 std::vector<sayrel::facades::WordPosition>& positions) {
  result.clear();
  positions.clear();
  if (!TextToPhonemes(text, result)) return 0;
  if (!word_sounds) {
    word_sounds = std::make_unique<sayrel::facades::WordSounds>(
        [this](const std::string& word, std::string& pho) { return TextToPhonemes(word, pho) != 0; });
  }
  std::string::size_type end = text.find('\0');
  positions = sayrel::facades::word_positions(
      std::string_view(text).substr(0, end == std::string::npos ? text.size() : end), result,
      *word_sounds);
  return 1;
}

int32_t vkTarvox::TextToPhonemeStream(const std::string& text, std::FILE* output,
                                      const std::string& output_name) {
  last_error.clear();
  input_unusable = false;
  return ConvertText(text, output, output_name);
}

int32_t vkTarvox::FileToPhonemeStream(std::FILE* text, std::FILE* output,
                                      const std::string& output_name) {
  last_error.clear();
  input_unusable = false;
  if (Convert(text, output)) return 1;
  last_error = input_unusable ? "" : "cannot write " + output_name + ": " + cause();
  return 0;
}

int32_t vkTarvox::TextToPhonemeFile(const std::string& text, const std::string& file_name) {
  if (file_name == "-") return TextToPhonemeStream(text, stdout, "standard output");
  last_error.clear();
  platform::ReplacingFile file(file_name);
  std::string error;
  if (!file.open(&error, plain_files_only ? platform::Unreplaceable::kRefuse
                                           : platform::Unreplaceable::kWriteInPlace)) {
    int cause = errno;
    last_error = "cannot write " + file_name + ": " + error;
    // The application's box may tell the cause from errno.
    errno = cause;
    tarvox::show_message_box(config->message_box_hook, "Cannot open output file", "Tarvox");
    return 0;
  }
  if (!ConvertText(text, file.stream(), file_name)) return 0;
  if (!file.commit(&error)) {
    last_error = "cannot write " + file_name + ": " + error;
    return 0;
  }
  return 1;
}

bool vkTarvox::ConvertText(const std::string& text, std::FILE* output, const std::string& output_label) {
  File input(MakeTempFile());
  if (!input || !WriteTextFile(input.get(), text)) return false;
  if (Convert(input.get(), output)) return true;
  last_error = input_unusable ? "" : "cannot write " + output_label + ": " + cause();
  return false;
}

int32_t vkTarvox::WriteTextFile(std::FILE* file, const std::string& text) {
  // Only the bytes before the first NUL are written: "ab", NUL, "cd" gives 2 bytes. The seek then
  // flushes them and lets the engine read from the start.
  std::string::size_type end = text.find('\0');
  bool written = platform::write_whole_stream(file, text.data(),
                                              end == std::string::npos ? text.size() : end) &&
                 std::fseek(file, 0, SEEK_SET) == 0;
  if (!written) last_error = "cannot write the text in " + platform::temp_directory() + ": " + cause();
  return written;
}

int32_t vkTarvox::ReadTextFile(std::FILE* file, std::string& result) {
  // The old length lets a failed read drop its partial data while keeping what the caller already
  // had in result.
  std::string::size_type before = result.size();
  bool read = std::fseek(file, 0, SEEK_SET) == 0 && platform::read_whole_stream(file, &result);
  if (!read) {
    last_error = "cannot read the transcription in " + platform::temp_directory() + ": " + cause();
    result.resize(before);
  }
  return read;
}

std::FILE* vkTarvox::MakeTempFile() { return platform::open_unnamed_temp_file("phone", &last_error); }
