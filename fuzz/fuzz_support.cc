/*
 * Turns fuzz input into files and engine runs. The scratch directory's name lives in a
 * function-local static that scratch_path fills on first use and the exit handler reads to delete
 * the directory. An engine from make_engine keeps its output stream open between runs, while
 * run_engine_on lends it a memory stream as input for one run only.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "phonetizer/config.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/driver.h"
#include "platform/dictionary_location.h"
#include "platform/whole_files.h"

namespace {

const std::string kSeparator = "\n--8<--\n";

std::string& scratch_directory() {
  static std::string directory;
  return directory;
}

void remove_scratch_directory() {
  std::string command = "rm -rf '" + scratch_directory() + "'";
  if (std::system(command.c_str()) != 0) std::perror("cannot remove the scratch directory");
}

}  // namespace

std::vector<std::string> split_input(const uint8_t* data, size_t size, size_t count) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t start = 0;
  // Stops one short of count, leaving the rest for the last part. With count 3 and "a", the 8-byte
  // separator, "b", the cut is at 1 and start becomes 9; no second separator is found, "b" is
  // pushed and resize adds an empty third part.
  while (parts.size() + 1 < count) {
    size_t cut = input.find(kSeparator, start);
    if (cut == std::string::npos) break;
    parts.push_back(input.substr(start, cut - start));
    start = cut + kSeparator.size();
  }
  parts.push_back(input.substr(std::min(start, input.size())));
  parts.resize(count);
  return parts;
}

std::string scratch_path(const std::string& name) {
  std::string& directory = scratch_directory();
  if (directory.empty()) {
    const char* temp = getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/sayrel-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
      std::perror("cannot make the scratch directory");
      std::abort();
    }
    directory = pattern;
    // Registered after the static string was constructed, so at exit the handler runs before that
    // string is destroyed.
    std::atexit(remove_scratch_directory);
  }
  return directory + "/" + name;
}

bool write_file(const std::string& path, const std::string& content) {
  std::string error;
  return platform::write_whole_file(path, content, &error, platform::Sync::kNone);
}

tarvox::Config* make_engine(const char* mode, bool with_dictionary) {
  tarvox::Config* config = new tarvox::Config;
  tarvox::config_init(config);
  config->input_name = "-";
  config->output_name = "-";
  config->diphone_db = "-";
  config->audio_format = tarvox::kAudioSun8k;
  config->output_type = tarvox::kOutputPho;
  std::snprintf(config->mode, sizeof config->mode, "%s", mode);
  config->output = std::fopen("/dev/null", "w");
  if (with_dictionary) {
    std::string base = platform::shipped_dictionary_base();
    config->dictionary = tarvox::dict_open((base + ".idx").c_str(), (base + ".key").c_str(),
                                           (base + ".dct").c_str());
  }
  return config;
}

void run_engine_on(tarvox::Config* engine, const uint8_t* data, size_t size) {
  std::vector<char> input(data, data + size);
  input.push_back(0);  // never an empty buffer, which fmemopen refuses
  engine->input = fmemopen(input.data(), size, "r");
  if (!engine->input) return;
  tarvox::run_mode(engine);
  std::fclose(engine->input);
  // The stream is closed and its buffer ends with this call, so the long-lived engine must not
  // keep the pointer.
  engine->input = nullptr;
}
