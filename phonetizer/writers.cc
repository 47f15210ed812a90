#include "phonetizer/writers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "phonetizer/table_lookup.h"

namespace tarvox {

const PhoName pho_names[] = {
    {"#", "_"},    {"_k", "k"},   {"_k_", "k"},  {"_l", "l"},    {"_p", "p"},   {"_p_", "p"},
    {"_r", "r"},   {"_t", "t"},   {"_t_", "t"},  {"_w", "w"},    {"_y", "j"},   {"a", "@"},
    {"aa", "{"},   {"ai", "eI"},  {"air", "e@"}, {"ar", "A:"},   {"aw", "O:"},  {"b", "b"},
    {"ch", "tS"},  {"d", "d"},    {"dh", "D"},   {"e", "e"},     {"ee", "i:"},  {"eer", "I@"},
    {"er", "3:"},  {"f", "f"},    {"g", "g"},    {"h", "h"},     {"i", "I"},    {"ie", "aI"},
    {"j", "dZ"},   {"k", "k"},    {"k$", "k"},   {"k_", "k"},    {"l", "l"},    {"m", "m"},
    {"n", "n"},    {"ng", "N"},   {"o", "Q"},    {"oa", "@U"},   {"oi", "OI"},  {"oo", "U"},
    {"oor", "U@"}, {"ou", "aU"},  {"p", "p"},    {"p$", "p"},    {"p_", "p"},   {"r", "r"},
    {"s", "s"},    {"s_", "s"},   {"sh", "S"},   {"t", "t"},     {"t$", "t"},   {"t_", "t"},
    {"th", "T"},   {"u", "V"},    {"uu", "u:"},  {"v", "v"},     {"w", "w"},    {"y", "j"},
    {"z", "z"},    {"zh", "Z"},   {"", ""},
};

namespace {

// Every field of a line is written from a Piece: a few bytes copied as one block, so that
// a line costs a handful of fixed-size copies. The formatting table below holds the pieces
// of the phoneme names, the numbers and the target punctuation.
struct Piece {
  static constexpr size_t kRoom = 8;
  char bytes[kRoom];  // the first `length` of them
  uint8_t length;
};

Piece piece_of(const char* text, size_t length) {
  Piece piece{};
  length = std::min(length, Piece::kRoom);
  std::memcpy(piece.bytes, text, length);
  piece.length = static_cast<uint8_t>(length);
  return piece;
}

// The decimal text of every number below kTabledNumbers: durations, positions and pitches
// nearly all are, and copying a piece costs far less than converting.
constexpr int32_t kTabledNumbers = 10000;

// A name and the tab after it: the start of a phoneme's line.
Piece line_start(const char* name) {
  char text[Piece::kRoom];
  size_t length = std::min(std::strlen(name), Piece::kRoom - 1);
  std::memcpy(text, name, length);
  text[length] = '\t';
  return piece_of(text, length + 1);
}

struct FormattingTable {
  std::vector<Piece> numbers;
  std::vector<Piece> pho_line_starts;  // of each entry of pho_names, with its ".pho" name
  Piece unknown_line_start = line_start("_");
  ShortNameIndex<PhoName> pho_index{pho_names, count_entries(pho_names)};

  FormattingTable() : numbers(kTabledNumbers) {
    for (int32_t value = 0; value < kTabledNumbers; ++value) {
      char digits[Piece::kRoom];
      numbers[value] = piece_of(digits, std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    }
    for (int32_t i = 0; i < count_entries(pho_names); ++i)
      pho_line_starts.push_back(line_start(pho_names[i].pho));
  }
};

const FormattingTable& formatting_table() {
  static const FormattingTable table;
  return table;
}

// The piece stays valid until the next call on the same thread.
using LineStartFor = const Piece* (*)(const FormattingTable& table, const SpnList* spn, int32_t j);

const Piece* engine_line_start(const FormattingTable&, const char* name) {
  thread_local Piece piece;
  piece = line_start(name);
  return &piece;
}

const Piece* mbrola_line_start(const FormattingTable& table, const char* name) {
  const PhoName* entry = table.pho_index.find_packed(packed_name<kSpnNameLength + 1>(name));
  if (entry) return &table.pho_line_starts[entry - pho_names];
  std::fprintf(stderr, "Unrecognized phoneme: %s\n", name);
  return &table.unknown_line_start;
}

// A phoneme whose name the stages found among pho_names starts its line from its place.
const Piece* mbrola_line_start_of(const FormattingTable& table, const SpnList* spn, int32_t j) {
  int32_t phone = spn->phones[j];
  return phone > 0 ? &table.pho_line_starts[phone - 1] : mbrola_line_start(table, spn->names[j]);
}

const Piece* engine_line_start_of(const FormattingTable& table, const SpnList* spn, int32_t j) {
  return engine_line_start(table, spn->names[j]);
}

// How a target is written: `open` position `between` value `close`.
struct TargetStyle {
  Piece open;
  Piece between;
  Piece close;
};
const TargetStyle kPhoTargets = {piece_of("\t", 1), piece_of(" ", 1), piece_of("", 0)};
const TargetStyle kPlainTargets = {piece_of("\t(", 2), piece_of(",", 1), piece_of(")", 1)};
// The line that ends a sentence of ".pho" text.
const Piece kSentenceEnd = piece_of("#\n", 2);
const Piece kNoEnd = piece_of("", 0);

constexpr size_t kLongestNumber = 11;  // "-2147483648"

// A sentence's text, built in the engine's buffer that stays from sentence to sentence:
// `room` makes sure the next n bytes fit, and the writing goes straight to `at`.
class SentenceText {
 public:
  explicit SentenceText(std::string& bytes) : bytes_(bytes) {
    if (bytes_.size() < kFirstSize) bytes_.resize(kFirstSize);
  }
  char* room(char* at, size_t n) {
    size_t used = at - bytes_.data();
    if (used + n > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used + n));
    return bytes_.data() + used;
  }
  char* start() { return bytes_.data(); }
  const char* data() const { return bytes_.data(); }

 private:
  static constexpr size_t kFirstSize = 1024;
  std::string& bytes_;
};

// `at` has room for Piece::kRoom bytes.
char* put(const Piece& piece, char* at) {
  std::memcpy(at, piece.bytes, Piece::kRoom);
  return at + piece.length;
}

// `at` has room for kLongestNumber bytes.
char* put_number(const FormattingTable& table, int32_t value, char* at) {
  if (value < 0 || value >= kTabledNumbers) return std::to_chars(at, at + kLongestNumber, value).ptr;
  return put(table.numbers[value], at);
}

// One line per phoneme with the targets that belong to it. The target cursor
// never moves back: the targets are expected in phoneme order. The sentence's
// lines are built in one buffer and written in one call, which costs far less
// than formatting their few short fields through the stream.
void write_phonemes(Config* config, const SpnList* spn, LineStartFor line_start_for,
                    const TargetStyle& style, const Piece& end) {
  constexpr size_t kLongestLineStart = Piece::kRoom + kLongestNumber + 1;
  constexpr size_t kLongestTarget = 3 * Piece::kRoom + 2 * kLongestNumber;
  const FormattingTable& table = formatting_table();
  SentenceText text(config->written_sentence);
  char* at = text.start();
  int32_t t = 0;
  for (int32_t j = 0; j < spn->n_phones; ++j) {
    at = text.room(at, kLongestLineStart);
    at = put(*line_start_for(table, spn, j), at);
    at = put_number(table, spn->durations[j] / 10, at);
    for (; t < spn->n_targets && spn->target_phone[t] == j; ++t) {
      at = text.room(at, kLongestTarget);
      at = put(style.open, at);
      at = put_number(table, spn->target_pos[t], at);
      at = put(style.between, at);
      at = put_number(table, spn->target_value[t], at);
      at = put(style.close, at);
    }
    *at++ = '\n';
  }
  at = put(end, text.room(at, Piece::kRoom));
  std::fwrite(text.data(), 1, at - text.data(), config->output);
}

}  // namespace

int32_t pho_name_number(uint64_t packed) {
  const PhoName* entry = formatting_table().pho_index.find_packed(packed);
  return entry ? static_cast<int32_t>(entry - pho_names) + 1 : 0;
}

void write_pho(Config* config, SpnList* spn) {
  if (!config->output) return;
  write_phonemes(config, spn, mbrola_line_start_of, kPhoTargets, kSentenceEnd);
}

void write_plain(Config* config, SpnList* spn) {
  if (!config->output) return;
  write_phonemes(config, spn, engine_line_start_of, kPlainTargets, kNoEnd);
}

}  // namespace tarvox
