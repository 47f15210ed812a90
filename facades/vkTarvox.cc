#include "facades/vkTarvox.h"

#include <cstdio>
#include <memory>

#include "facades/temp_files.h"
#include "facades/whole_files.h"
#include "phonetizer/config.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/driver.h"
#include "phonetizer/output.h"

namespace {

constexpr size_t kOutputBufferSize = 1 << 20;

// Removes a conversion's temporary file on every path out of it.
class TempFile {
 public:
  explicit TempFile(std::string name) : name_(std::move(name)) {}
  ~TempFile() {
    if (!name_.empty()) remove_temp_file(name_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& name() const { return name_; }
  bool made() const { return !name_.empty(); }
  void forget() { name_.clear(); }

 private:
  std::string name_;
};

}  // namespace

vkTarvox::vkTarvox(const std::string& base) : config(new tarvox::Config) {
  tarvox::config_init(config.get());
  config->input_name = "-";
  config->output_name = "-";
  config->diphone_db = diphone_db_name.c_str();
  config->audio_format = audio_format_name.c_str();
  config->output_type = 7;
  std::snprintf(config->mode, sizeof config->mode, "%s", "high_level");
  base_name = base;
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
  config->dictionary = tarvox::dict_open(idx_name.c_str(), key_name.c_str(), dct_name.c_str());
  return 1;
}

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

bool vkTarvox::Convert(const std::string& input_file, const std::string& output_file) {
  config->input_name = input_file.c_str();
  config->output_name = output_file.c_str();
  config->input = std::fopen(config->input_name, "r");
  bool converted = false;
  if (config->input) {
    tarvox::open_output(config.get());
    // A file is written in large pieces; the engine flushes only standard output.
    std::unique_ptr<char[]> output_buffer;
    if (config->output && config->output != stdout) {
      output_buffer.reset(new char[kOutputBufferSize]);
      std::setvbuf(config->output, output_buffer.get(), _IOFBF, kOutputBufferSize);
    }
    if (config->output) {
      bool ran = tarvox::run_mode(config.get());
      converted = std::fflush(config->output) == 0 && !std::ferror(config->output) && ran;
      if (config->output != stdout && std::fclose(config->output) != 0) converted = false;
      config->output = nullptr;
    }
    std::fclose(config->input);
    config->input = nullptr;
  }
  tarvox::close_output(config.get());
  config->input_name = "-";
  config->output_name = "-";
  return converted;
}

int32_t vkTarvox::TextToPhonemes(const std::string& text, std::string& result) {
  TempFile input(MakeTempName());
  TempFile output(MakeTempName());
  if (!input.made() || !output.made()) return 0;
  if (!WriteTextFile(input.name(), text)) return 0;
  if (!Convert(input.name(), output.name())) return 0;
  return ReadTextFile(output.name(), result);
}

int32_t vkTarvox::TextToPhonemeFile(const std::string& text, const std::string& file_name) {
  TempFile input(MakeTempName());
  if (!input.made() || !WriteTextFile(input.name(), text)) return 0;
  if (file_name == "-") return Convert(input.name(), file_name);
  // Written beside the target and renamed when complete, so a failure never
  // leaves a half-written file. Where nothing can be made beside it, the
  // target itself is tried, which reports the failure.
  TempFile written(make_sibling_file(file_name));
  if (!written.made()) return Convert(input.name(), file_name);
  if (!Convert(input.name(), written.name())) return 0;
  bool replaced = replace_with(written.name(), file_name);
  written.forget();
  return replaced;
}

int32_t vkTarvox::WriteTextFile(const std::string& name, const std::string& text) {
  std::string::size_type end = text.find('\0');
  return write_whole_file(name, text.data(), end == std::string::npos ? text.size() : end);
}

int32_t vkTarvox::ReadTextFile(const std::string& name, std::string& result) {
  FILE* file = std::fopen(name.c_str(), "r");
  if (!file) return 0;
  std::string content;
  bool read = read_whole_stream(file, &content);
  std::fclose(file);
  if (read) result += content;
  return read;
}

std::string vkTarvox::MakeTempName() { return make_temp_file("phone"); }
