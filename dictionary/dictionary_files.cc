#include "dictionary/dictionary_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>

#include "dictionary/conversion_error.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/syllables.h"
#include "phonetizer/table_lookup.h"
#include "platform/replacing_file.h"
#include "platform/whole_files.h"

namespace sayrel::dictionary {

namespace {

void check_tokens(const DictionaryEntry& entry, const tarvox::Config* config) {
  std::istringstream tokens(entry.pronunciation);
  for (std::string token; tokens >> token;) {
    // A bare "*" passes without a lookup; any other token must be found in the config's
    // broad_cats.
    if (token == "*" || tarvox::find_entry(token.c_str(), tarvox::broad_cats, config->n_broad_cats))
      continue;
    throw ConversionError("\"" + token + "\" in the pronunciation of \"" + entry.headword +
                          "\" is not a phoneme name or mark of the engine");
  }
}

void sort_unique(std::vector<DictionaryEntry>* entries) {
  auto by_headword = [](const DictionaryEntry& a, const DictionaryEntry& b) {
    return a.headword < b.headword;
  };
  // The sort must be stable: equal headwords stay in the order given, so unique, which keeps the
  // first of a run, keeps the first given.
  std::stable_sort(entries->begin(), entries->end(), by_headword);
  auto same_headword = [](const DictionaryEntry& a, const DictionaryEntry& b) {
    return a.headword == b.headword;
  };
  entries->erase(std::unique(entries->begin(), entries->end(), same_headword), entries->end());
}

// Lowest byte first whatever the host's byte order: 300 gives 2C 01 00 00. Bits above the 32nd are
// lost, so lay_out checks the sizes before its result is used.
void append_little_endian_32(std::string* bytes, size_t value) {
  for (int shift = 0; shift < 32; shift += 8) *bytes += static_cast<char>(value >> shift & 0xFF);
}

struct OutputFile {
  const char* extension;
  std::string bytes;
};

std::array<OutputFile, 3> lay_out(const std::vector<DictionaryEntry>& entries) {
  std::array<OutputFile, 3> files{{{".idx", ""}, {".key", ""}, {".dct", ""}}};
  std::string& index = files[0].bytes;
  std::string& keys = files[1].bytes;
  std::string& prons = files[2].bytes;
  for (const DictionaryEntry& entry : entries) {
    append_little_endian_32(&index, keys.size());
    append_little_endian_32(&index, prons.size());
    keys += entry.headword + '\0';
    prons += entry.pronunciation + '\0';
  }
  // The index is sorted and the files whole: the seal says so to the engine, which then
  // need not check the order, and finds any file changed or cut short since.
  char seal[tarvox::kDictSealLength];
  tarvox::dict_format_seal(
      tarvox::dict_seal(reinterpret_cast<const unsigned char*>(index.data()), index.size(),
                        keys.data(), keys.size(), prons.data(), prons.size()),
      seal);
  keys.append(seal, sizeof seal);
  constexpr size_t kLargestOffset = std::numeric_limits<uint32_t>::max();
  if (keys.size() > kLargestOffset || prons.size() > kLargestOffset)
    throw ConversionError("the dictionary is too large for 32-bit offsets");
  return files;
}

// Removes the first count files, those already committed when a later commit fails.
void remove_files(const std::string& base, const std::array<OutputFile, 3>& files, size_t count) {
  for (size_t i = 0; i < count; ++i) std::remove((base + files[i].extension).c_str());
}

}  // namespace

void write_dictionary(const std::string& base, std::vector<DictionaryEntry> entries,
                      const tarvox::Config* config) {
  for (const DictionaryEntry& entry : entries) check_tokens(entry, config);
  sort_unique(&entries);
  std::array<OutputFile, 3> files = lay_out(entries);
  // Each file is written whole beside its old one before any is put in place.
  std::vector<std::unique_ptr<platform::ReplacingFile>> written;
  std::string error;
  for (const OutputFile& file : files) {
    std::string path = base + file.extension;
    // Kept in the vector until every file is written, since the commits need all three.
    written.push_back(std::make_unique<platform::ReplacingFile>(path));
    if (!written.back()->open(&error)) throw ConversionError("cannot write " + path + ": " + error);
    if (!platform::write_whole_stream(written.back()->stream(), file.bytes.data(), file.bytes.size()))
      throw ConversionError("cannot write " + path + ": " + std::strerror(errno));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!written[i]->commit(&error)) {
      // A set of old and new files would not fit together.
      remove_files(base, files, i);
      throw ConversionError("cannot write " + base + files[i].extension + ": " + error);
    }
  }
}

}  // namespace sayrel::dictionary
