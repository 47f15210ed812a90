#include "phonetizer/diphone_db.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "phonetizer/low_level.h"
#include "phonetizer/table_lookup.h"
#include "phonetizer/text_lines.h"

namespace tarvox {

namespace {

constexpr size_t kMaxDiphones = 3000;
constexpr int32_t kMaxDataFrames = 22999;
constexpr int kHeaderWords = 8;

const DiphoneEntry kSilence = {"", 0, 0, 0};

struct SampleHeader {
  int32_t record_length;
  int32_t header_word5;
  int32_t sample_rate;
  int32_t peak_value;
};

// The sample file stores its words most significant byte first.
int16_t big_endian_word(const unsigned char* bytes) {
  return static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
}

void report(const char* message, const std::string& name) {
  std::fprintf(stderr, message, name.c_str());
}

// "name first middle last"; a name longer than the index keeps is cut (no
// diphone of the engine's phonemes is that long, so it is never looked up).
// A line that does not parse stays an entry, with silence for its frames.
bool parse_index_line(const std::string& line, DiphoneEntry* entry) {
  *entry = kSilence;
  const char* text = line.c_str();
  while (*text == ' ' || *text == '\t') ++text;
  size_t length = std::strcspn(text, " \t\r\n");
  if (length == 0) return false;
  std::memcpy(entry->name, text, std::min(length, sizeof entry->name - 1));
  int32_t frames[3];
  const char* rest = text + length;
  for (int32_t& frame : frames) {
    char* end;
    long value = std::strtol(rest, &end, 10);
    if (end == rest || value < 0 || value > kMaxDataFrames) return false;
    frame = static_cast<int32_t>(value);
    rest = end;
  }
  entry->first = frames[0];
  entry->middle = frames[1];
  entry->last = frames[2];
  return true;
}

// Only a plain file is a database file: a pipe or a device would keep the
// open waiting, or give data without end.
FILE* open_plain_file(const std::string& path, const char* mode) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return nullptr;
  return std::fopen(path.c_str(), mode);
}

bool read_index(Config* config, const std::string& path, DiphoneDb* db) {
  config->diphone_index_file = open_plain_file(path, "r");
  if (!config->diphone_index_file) {
    report("Can't open file %s\n", path);
    return false;
  }
  std::string line;
  int line_number = 0;
  while (read_whole_line(config->diphone_index_file, &line)) {
    ++line_number;
    if (db->index.size() == kMaxDiphones) {
      std::fprintf(stderr, "More than %zu diphones in %s; the rest are not used\n", kMaxDiphones,
                   path.c_str());
      break;
    }
    DiphoneEntry entry;
    if (!parse_index_line(line, &entry))
      std::fprintf(stderr, "Bad diphone entry in %s, line %d\n", path.c_str(), line_number);
    db->index.push_back(entry);
  }
  std::fclose(config->diphone_index_file);
  config->diphone_index_file = nullptr;
  return true;
}

// Exactly two 'G' bytes, then the eight header words; the rest of the header
// frame is skipped. A header that could not describe a usable frame layout is
// refused here rather than trusted by the synthesis steps.
bool read_header(FILE* file, SampleHeader* header) {
  unsigned char bytes[2 * kHeaderWords];
  size_t got = std::fread(bytes, 1, 8, file);
  size_t g_count = 0;
  while (g_count < got && bytes[g_count] == 'G') ++g_count;
  if (g_count != 2) return false;
  std::rewind(file);
  if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
  header->record_length = big_endian_word(bytes + 8);
  header->header_word5 = big_endian_word(bytes + 10);
  header->sample_rate = static_cast<uint16_t>(big_endian_word(bytes + 12));
  header->peak_value = big_endian_word(bytes + 14);
  if (header->record_length < kHeaderWords || header->sample_rate == 0) return false;
  return std::fseek(file, 2L * (header->record_length - kHeaderWords), SEEK_CUR) == 0;
}

// Reads complete frames after frame 0, at most kMaxDataFrames of them.
void read_frames(FILE* file, DiphoneDb* db) {
  size_t words = static_cast<size_t>(db->record_length);
  std::vector<unsigned char> bytes(2 * words);
  db->frames.assign(words, 0);
  while (db->n_data_frames < kMaxDataFrames &&
         std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) {
    for (size_t i = 0; i < words; ++i) db->frames.push_back(big_endian_word(&bytes[2 * i]));
    ++db->n_data_frames;
  }
}

int32_t largest_first_word(const DiphoneDb& db) {
  int32_t largest = db.frames[db.record_length];
  for (int32_t frame = 2; frame <= db.n_data_frames; ++frame)
    largest = std::max<int32_t>(largest, db.frames[static_cast<size_t>(frame) * db.record_length]);
  return largest;
}

bool read_samples(Config* config, const std::string& path, DiphoneDb* db,
                  SampleHeader* header) {
  config->diphone_data_file = open_plain_file(path, "rb");
  if (!config->diphone_data_file) {
    report("Can't open file %s\n", path);
    return false;
  }
  bool usable = read_header(config->diphone_data_file, header);
  if (usable) {
    db->record_length = header->record_length;
    read_frames(config->diphone_data_file, db);
    usable = db->n_data_frames > 0;
  }
  std::fclose(config->diphone_data_file);
  config->diphone_data_file = nullptr;
  if (!usable) report("Problem with file %s\n", config->diphone_db);
  return usable;
}

// An entry must name loaded frames in order, so that every diphone adds at
// least one frame and its middle frame marks where the next phoneme begins.
void silence_bad_entries(const std::string& path, DiphoneDb* db) {
  for (size_t i = 0; i < db->index.size(); ++i) {
    DiphoneEntry& entry = db->index[i];
    bool in_order = entry.first <= entry.middle && entry.middle <= entry.last;
    if (in_order && entry.last <= db->n_data_frames) continue;
    if (entry.first || entry.middle || entry.last)
      std::fprintf(stderr, "Bad diphone entry in %s, line %zu\n", path.c_str(), i + 1);
    entry.first = entry.middle = entry.last = 0;
  }
}

}  // namespace

bool diphone_db_load(Config* config) {
  if (std::strcmp(config->diphone_db, "-") == 0) return true;
  diphone_db_free(config);
  std::string base = config->diphone_db;
  DiphoneDb db;
  SampleHeader header;
  if (!read_index(config, base + ".idx", &db)) return false;
  if (!read_samples(config, base + ".dat", &db, &header)) return false;
  silence_bad_entries(base + ".idx", &db);
  int16_t period = db.frames[db.record_length + 2];
  db.frames[2] = period;
  config->record_length = header.record_length;
  config->header_word5 = header.header_word5;
  config->sample_rate = header.sample_rate;
  config->peak_value = header.peak_value ? header.peak_value : largest_first_word(db);
  config->default_period = period;
  config->diphones = std::move(db);
  return true;
}

void diphone_db_free(Config* config) {
  config->diphones = DiphoneDb{};
  config->record_length = config->header_word5 = config->sample_rate = 0;
  config->peak_value = config->default_period = 0;
}

const DiphoneEntry* find_diphone(const DiphoneDb* db, const char* name) {
  return find_entry(name, db->index.data(), static_cast<int32_t>(db->index.size()));
}

const DiphoneEntry* fallback_diphone(const DiphoneDb* db) {
  return db->index.empty() ? &kSilence : &db->index[0];
}

const int16_t* diphone_frame(const DiphoneDb* db, int32_t number) {
  if (db->frames.empty()) return nullptr;
  return db->frames.data() + static_cast<size_t>(number) * db->record_length;
}

}  // namespace tarvox
