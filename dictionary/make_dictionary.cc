// make_dictionary SOURCE BASE: converts the CMU Pronouncing Dictionary SOURCE
// into the engine's dictionary files BASE.idx, BASE.key and BASE.dct.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/cmudict_line.h"
#include "dictionary/conversion_error.h"
#include "dictionary/dictionary_files.h"
#include "dictionary/entry_conversion.h"
#include "phonetizer/config.h"

namespace {

std::vector<DictionaryEntry> convert_source(const char* source_path, const tarvox::Config* config) {
  std::ifstream source(source_path);
  if (!source) throw ConversionError(std::string("cannot read ") + source_path);
  std::vector<DictionaryEntry> entries;
  SourceEntry entry;
  int line_number = 0;
  for (std::string line; std::getline(source, line);) {
    ++line_number;
    if (!parse_cmudict_line(line, &entry)) continue;
    try {
      entries.push_back({entry.headword, convert_entry(entry, config)});
    } catch (const ConversionError& error) {
      throw ConversionError(std::string(source_path) + ":" + std::to_string(line_number) + ": " +
                            error.what());
    }
  }
  if (source.bad()) throw ConversionError(std::string("cannot read ") + source_path);
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_dictionary SOURCE BASE\n");
    return 2;
  }
  tarvox::Config config;
  tarvox::config_init(&config);
  int status = 0;
  try {
    write_dictionary(argv[2], convert_source(argv[1], &config), &config);
  } catch (const ConversionError& error) {
    std::fprintf(stderr, "make_dictionary: %s\n", error.what());
    status = 1;
  }
  tarvox::config_free(&config);
  return status;
}
