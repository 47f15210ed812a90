// make_dictionary [--bath-stems FILE] [--overrides FILE] [--homographs FILE] SOURCE BASE:
// converts the CMU Pronouncing Dictionary SOURCE into British English in the
// engine's dictionary files BASE.idx, BASE.key and BASE.dct.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/british_source.h"
#include "dictionary/cmudict_line.h"
#include "dictionary/conversion_error.h"
#include "dictionary/dictionary_files.h"
#include "dictionary/entry_conversion.h"
#include "phonetizer/config.h"

using namespace sayrel::dictionary;

namespace {

// An empty list path means that the option was not given.
struct Arguments {
  std::string bath_stems, overrides, homographs, source, base;
};

// Options may stand before, between or after the two positional arguments, and a repeated option
// keeps its last value. An unknown option counts as positional, so it usually fails the count of
// two.
bool parse_arguments(int argc, char** argv, Arguments* arguments) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string* option = nullptr;
    if (std::strcmp(argv[i], "--bath-stems") == 0) option = &arguments->bath_stems;
    if (std::strcmp(argv[i], "--overrides") == 0) option = &arguments->overrides;
    if (std::strcmp(argv[i], "--homographs") == 0) option = &arguments->homographs;
    if (!option) {
      positional.push_back(argv[i]);
      continue;
    }
    // Steps on to the option's value; an option at the very end has none, and the usage message
    // follows.
    if (++i == argc) return false;
    *option = argv[i];
  }
  if (positional.size() != 2) return false;
  arguments->source = positional[0];
  arguments->base = positional[1];
  return true;
}

// Keeps alternates as entries of their own, since the homograph list may choose one of them later.
std::vector<NumberedEntry> read_source(const std::string& path) {
  std::ifstream source(path);
  if (!source) throw ConversionError("cannot read " + path);
  std::vector<NumberedEntry> entries;
  SourceEntry entry;
  int line_number = 0;
  for (std::string line; std::getline(source, line);) {
    ++line_number;
    // entry is reused between lines; a successful parse sets all its fields, so nothing carries
    // over from the line before.
    if (parse_cmudict_variant(line, &entry)) entries.push_back({entry, line_number});
  }
  // Tells a failed read from the end of the file, so a partly read source is not converted.
  if (source.bad()) throw ConversionError("cannot read " + path);
  return entries;
}

// A list that was not asked for stays empty, while one that was named must be readable.
BritishData read_british_data(const Arguments& arguments) {
  BritishData data;
  if (!arguments.bath_stems.empty()) data.bath_stems = read_bath_stems(arguments.bath_stems);
  if (!arguments.overrides.empty()) data.overrides = read_overrides(arguments.overrides);
  if (!arguments.homographs.empty()) data.homographs = read_homographs(arguments.homographs);
  return data;
}

// The British rules run over the whole source first, then each resulting entry is converted. The
// first failure ends the run.
std::vector<DictionaryEntry> convert_source(const Arguments& arguments, const tarvox::Config* config) {
  BritishData data = read_british_data(arguments);
  std::vector<DictionaryEntry> entries;
  for (const NumberedEntry& numbered : british_entries(read_source(arguments.source), data)) {
    try {
      entries.push_back({numbered.entry.headword, convert_entry(numbered.entry, config)});
    } catch (const ConversionError& error) {
      std::string where = numbered.line ? arguments.source + ":" + std::to_string(numbered.line)
                                        : arguments.overrides;
      throw ConversionError(where + ": " + error.what());
    }
  }
  return entries;
}

}  // namespace

// Returns 0 on success, 1 when the conversion fails and 2 for wrong arguments.
int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse_arguments(argc, argv, &arguments)) {
    std::fprintf(stderr,
                 "usage: make_dictionary [--bath-stems FILE] [--overrides FILE] [--homographs FILE] "
                 "SOURCE BASE\n");
    return 2;
  }
  tarvox::Config config;
  tarvox::config_init(&config);
  int status = 0;
  try {
    // The source is converted in full before write_dictionary starts, so a bad entry leaves the
    // existing files untouched.
    write_dictionary(arguments.base, convert_source(arguments, &config), &config);
  } catch (const ConversionError& error) {
    std::fprintf(stderr, "make_dictionary: %s\n", error.what());
    status = 1;
  }
  // Reached after a ConversionError too, as the handler only sets the status.
  tarvox::config_free(&config);
  return status;
}
