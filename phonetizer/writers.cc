#include "phonetizer/writers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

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

using NameFor = const char* (*)(const Config* config, const char* name);

const char* engine_name(const Config*, const char* name) { return name; }

const char* mbrola_name(const Config*, const char* name) {
  static const ShortNameIndex<PhoName> index(pho_names, count_entries(pho_names));
  const PhoName* entry = index.find(name);
  if (entry) return entry->pho;
  std::fprintf(stderr, "Unrecognized phoneme: %s\n", name);
  return "_";
}

// How a target is written: `open` position `between` value `close`.
struct TargetStyle {
  const char* open;
  const char* between;
  const char* close;
};
const TargetStyle kPhoTargets = {"\t", " ", ""};
const TargetStyle kPlainTargets = {"\t(", ",", ")"};
// The line that ends a sentence of ".pho" text.
constexpr const char* kSentenceEnd = "#\n";


constexpr size_t kLongestNumber = 11;  // "-2147483648"

// A sentence's text, built in one buffer: `room` makes sure the next n bytes fit, and the
// writing goes straight to `at`.
class SentenceText {
 public:
  char* room(char* at, size_t n) {
    size_t used = at - bytes_.data();
    if (used + n > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used + n));
    return bytes_.data() + used;
  }
  char* start() { return bytes_.data(); }
  const char* data() const { return bytes_.data(); }

 private:
  std::string bytes_ = std::string(1024, '\0');
};

char* put_text(const char* text, size_t length, char* at) {
  std::memcpy(at, text, length);
  return at + length;
}

char* put_number(int32_t value, char* at) { return std::to_chars(at, at + kLongestNumber, value).ptr; }

// One line per phoneme with the targets that belong to it. The target cursor
// never moves back: the targets are expected in phoneme order. The sentence's
// lines are built in one buffer and written in one call, which costs far less
// than formatting their few short fields through the stream.
void write_phonemes(const Config* config, const SpnList* spn, NameFor name_for,
                    const TargetStyle& style, const char* end) {
  size_t open = std::strlen(style.open), between = std::strlen(style.between),
         close = std::strlen(style.close);
  SentenceText text;
  char* at = text.start();
  int32_t t = 0;
  for (int32_t j = 0; j < spn->n_phones; ++j) {
    const char* name = name_for(config, spn->names[j]);
    size_t name_length = std::strlen(name);
    at = text.room(at, name_length + 1 + kLongestNumber + 1);
    at = put_text(name, name_length, at);
    *at++ = '\t';
    at = put_number(spn->durations[j] / 10, at);
    for (; t < spn->n_targets && spn->target_phone[t] == j; ++t) {
      at = text.room(at, open + between + close + 2 * kLongestNumber + 1);
      at = put_text(style.open, open, at);
      at = put_number(spn->target_pos[t], at);
      at = put_text(style.between, between, at);
      at = put_number(spn->target_value[t], at);
      at = put_text(style.close, close, at);
    }
    *at++ = '\n';
  }
  size_t end_length = std::strlen(end);
  at = put_text(end, end_length, text.room(at, end_length));
  std::fwrite(text.data(), 1, at - text.data(), config->output);
}

}  // namespace

void write_pho(Config* config, SpnList* spn) {
  if (!config->output) return;
  write_phonemes(config, spn, mbrola_name, kPhoTargets, kSentenceEnd);
}

void write_plain(Config* config, SpnList* spn) {
  if (!config->output) return;
  write_phonemes(config, spn, engine_name, kPlainTargets, "");
}

}  // namespace tarvox
