// Any CMU dictionary source through the converter's British rules and its
// conversion, and what it writes read back: every kept headword must be
// found with the pronunciation made for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/british_rules.h"
#include "dictionary/cmudict_line.h"
#include "dictionary/conversion_error.h"
#include "dictionary/dictionary_files.h"
#include "dictionary/entry_conversion.h"
#include "fuzz/fuzz_support.h"
#include "phonetizer/config.h"
#include "phonetizer/dictionary.h"

using namespace sayrel::dictionary;

// The engine, the base path and the rule context are built on the first input and reused, while
// the dictionary files are written anew for each input that gets that far.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tarvox::Config* engine = make_engine(tarvox::kModeHighLevel, false);
  static const std::string base = scratch_path("converted");
  static const BritishContext british{BathStems{{"class", "dance", "can't"}}, {"word", "new", "room"}};
  std::istringstream source(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<DictionaryEntry> entries;
  std::map<std::string, std::string> first_made;
  for (std::string line; std::getline(source, line);) {
    SourceEntry entry;
    if (!parse_cmudict_line(line, &entry)) continue;
    apply_british_rules(entry.headword, &entry.phones, british);
    try {
      // convert_entry throws before push_back runs, so a rejected entry reaches neither container.
      entries.push_back({entry.headword, convert_entry(entry, engine)});
      // emplace ignores a headword already present, so for duplicates the lookup is expected to
      // give the first pronunciation, although all the entries go to write_dictionary.
      first_made.emplace(entries.back().headword, entries.back().pronunciation);
    } catch (const ConversionError&) {
    }
  }
  try {
    write_dictionary(base, entries, engine);
  } catch (const ConversionError&) {
    return 0;
  }
  tarvox::Dictionary* dictionary =
      tarvox::dict_open((base + ".idx").c_str(), (base + ".key").c_str(), (base + ".dct").c_str());
  // Once the write has succeeded, failing to open the result is a finding, and abort reports it.
  if (!dictionary) std::abort();
  for (const auto& [headword, pronunciation] : first_made) {
    const char* found = tarvox::dict_lookup(dictionary, headword.c_str());
    // The null test precedes the comparison, which needs a real string; an empty headword is
    // exempt.
    if (!headword.empty() && (!found || pronunciation != found)) std::abort();
  }
  tarvox::dict_close(dictionary);
  return 0;
}
