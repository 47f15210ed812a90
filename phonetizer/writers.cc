#include "phonetizer/writers.h"

#include <charconv>
#include <cstdio>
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

const char* mbrola_name(const Config* config, const char* name) {
  const PhoName* entry = find_entry(name, pho_names, config->n_pho_names);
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

void append_number(int32_t value, std::string* line) {
  char digits[12];
  line->append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// One line per phoneme with the targets that belong to it. The target cursor
// never moves back: the targets are expected in phoneme order. Each line is
// built whole and written in one call, which costs far less than formatting
// its few short fields through the stream.
void write_phonemes(const Config* config, const SpnList* spn, NameFor name_for,
                    const TargetStyle& style) {
  std::string line;
  int32_t t = 0;
  for (int32_t j = 0; j < spn->n_phones; ++j) {
    line = name_for(config, spn->names[j]);
    line += '\t';
    append_number(spn->durations[j] / 10, &line);
    for (; t < spn->n_targets && spn->target_phone[t] == j; ++t) {
      line += style.open;
      append_number(spn->target_pos[t], &line);
      line += style.between;
      append_number(spn->target_value[t], &line);
      line += style.close;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), config->output);
  }
}

}  // namespace

void write_pho(Config* config, SpnList* spn) {
  if (!config->output) return;
  write_phonemes(config, spn, mbrola_name, kPhoTargets);
  std::fputs("#\n", config->output);
  std::fflush(config->output);
}

void write_plain(Config* config, SpnList* spn) {
  if (!config->output) return;
  write_phonemes(config, spn, engine_name, kPlainTargets);
}

}  // namespace tarvox
