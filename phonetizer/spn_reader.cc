// Reads ".spn" text: one phoneme a line, its duration in milliseconds, then
// its pitch targets "(position,value)".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "phonetizer/low_level.h"
#include "phonetizer/pitch_targets.h"
#include "phonetizer/saturate.h"
#include "phonetizer/text_lines.h"

namespace tarvox {

namespace {

// A line this long may come from a writer that cut its lines at a fixed
// buffer, so it is worth a warning; it is still read whole.
constexpr size_t kSuspectLineLength = 99;
constexpr char kBlanks[] = " \t\r\n\v\f";

// The next blank-separated token at *text, which moves past it.
std::string next_token(const char** text) {
  *text += std::strspn(*text, kBlanks);
  size_t length = std::strcspn(*text, kBlanks);
  std::string token(*text, length);
  *text += length;
  return token;
}

bool read_number(const char** text, int32_t* value) {
  char* end;
  long number = std::strtol(*text, &end, 10);
  if (end == *text) return false;
  *value = saturate<int32_t>(static_cast<double>(number));
  *text = end;
  return true;
}

// Each target is one opening character, the position, one separating
// character, the value and one closing character; the targets may follow one
// another with or without blanks. A target that is not of that form ends the
// line's targets, with a warning.
void read_targets(const char* text, int32_t phone, int line_number, SpnList* spn) {
  for (;;) {
    text += std::strspn(text, kBlanks);
    if (*text == '\0') return;
    const char* target = text++;
    int32_t position, value;
    bool well_formed = read_number(&text, &position) && *text++ != '\0' &&
                       read_number(&text, &value) && *text++ != '\0';
    if (!well_formed) {
      std::fprintf(stderr, "Malformed pitch target %s on .spn line %d\n",
                   std::string(target, std::strcspn(target, "\r\n")).c_str(), line_number);
      return;
    }
    add_target(phone, position, value, spn);
  }
}

void store_name(const std::string& name, int line_number, char* slot) {
  if (name.size() > static_cast<size_t>(kSpnNameLength))
    std::fprintf(stderr, "Phoneme name %s longer than %d characters on .spn line %d\n",
                 name.c_str(), kSpnNameLength, line_number);
  std::snprintf(slot, kSpnNameLength + 1, "%s", name.c_str());
}

void read_phoneme(Config* config, const std::string& line, int line_number, SpnList* spn) {
  int32_t phone = spn->n_phones;
  const char* text = line.c_str();
  char* name = spn->names[phone];
  store_name(next_token(&text), line_number, name);
  spn->phones[phone] = 0;
  std::string duration_text = next_token(&text);
  float duration = std::strtof(duration_text.c_str(), nullptr);
  if (!(duration >= 20 && duration <= 400) && std::strcmp(name, "#") != 0)
    std::fprintf(stderr, "Unusual duration %dmS for phoneme %s\n", saturate<int32_t>(duration),
                 name);
  spn->durations[phone] = saturate<int32_t>((config->sample_rate / 1000) * duration);
  read_targets(text, phone, line_number, spn);
  ++spn->n_phones;
  if (spn->n_targets == 0) std::fprintf(stderr, "No frequency specified, using default\n");
  spn_reserve(spn->n_phones + 1, 0, spn);
}

}  // namespace

// Only a line that is exactly a newline ends the list; a line of other blanks
// is read as a phoneme line, which warns of its empty name's duration.
void read_spn(Config* config, SpnList* spn) {
  spn->n_phones = spn->n_targets = 0;
  std::string line;
  for (int line_number = 1; read_whole_line(config->input, &line) && line != "\n";
       ++line_number) {
    if (line.size() >= kSuspectLineLength)
      std::fprintf(stderr, "Possibly malformed .spn input file, line %d\n", line_number);
    read_phoneme(config, line, line_number, spn);
  }
}

}  // namespace tarvox
