#include "dictionary/dictionary_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "dictionary/conversion_error.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/syllables.h"
#include "phonetizer/table_lookup.h"

namespace {

void check_tokens(const DictionaryEntry& entry, const tarvox::Config* config) {
  std::istringstream tokens(entry.pronunciation);
  for (std::string token; tokens >> token;) {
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
  std::stable_sort(entries->begin(), entries->end(), by_headword);
  auto same_headword = [](const DictionaryEntry& a, const DictionaryEntry& b) {
    return a.headword == b.headword;
  };
  entries->erase(std::unique(entries->begin(), entries->end(), same_headword), entries->end());
}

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
  // The index is sorted: the seal says so to the engine, which then need not check.
  char seal[tarvox::kDictSealLength];
  tarvox::dict_format_seal(
      tarvox::dict_order_seal(reinterpret_cast<const unsigned char*>(index.data()), index.size(),
                              keys.data(), keys.size()),
      seal);
  keys.append(seal, sizeof seal);
  constexpr size_t kLargestOffset = std::numeric_limits<uint32_t>::max();
  if (keys.size() > kLargestOffset || prons.size() > kLargestOffset)
    throw ConversionError("the dictionary is too large for 32-bit offsets");
  return files;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw ConversionError("cannot write " + path);
}

void remove_files(const std::string& base, const std::array<OutputFile, 3>& files,
                  const std::string& suffix) {
  for (const OutputFile& file : files) std::remove((base + file.extension + suffix).c_str());
}

}  // namespace

void write_dictionary(const std::string& base, std::vector<DictionaryEntry> entries,
                      const tarvox::Config* config) {
  for (const DictionaryEntry& entry : entries) check_tokens(entry, config);
  sort_unique(&entries);
  std::array<OutputFile, 3> files = lay_out(entries);
  const std::string partial = ".partial";
  try {
    for (const OutputFile& file : files) write_file(base + file.extension + partial, file.bytes);
  } catch (const ConversionError&) {
    remove_files(base, files, partial);
    throw;
  }
  for (const OutputFile& file : files) {
    std::string path = base + file.extension;
    if (std::rename((path + partial).c_str(), path.c_str()) != 0) {
      // A set of old and new files would not fit together.
      remove_files(base, files, partial);
      remove_files(base, files, "");
      throw ConversionError("cannot rename " + path + partial + " to " + path);
    }
  }
}
