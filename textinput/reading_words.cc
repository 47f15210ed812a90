// Words the engine would misread: addresses, abbreviations and Roman numerals.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "textinput/reading_rule_set.h"
#include "textinput/reading_scan.h"

namespace sayrel::textinput::reading {
namespace {

// ---------------------------------------------------------------- e-mail and web addresses

// Tested at every word, so without a search through a string of signs.
bool in_host(char c) { return is_alnum(c) || c == '-' || c == '.'; }
bool in_mail_name(char c) { return in_host(c) || c == '_' || c == '%' || c == '+'; }
bool in_path(char c) {
  return is_alnum(c) || one_of(c, "-._~/?#=&%+:;,!*");
}

// What a path or a name may end with that rather ends the sentence or the phrase.
size_t without_trailing_punctuation(std::string_view text, size_t end, size_t start) {
  while (end > start && one_of(text[end - 1], ".,;:!?")) --end;
  return end;
}

struct SpokenSign {
  char sign;
  const char* words;
};

constexpr SpokenSign kAddressSigns[] = {
    {'.', " dot "},    {'@', " at "},     {'/', " slash "},  {'-', " dash "},
    {'_', " underscore "}, {'+', " plus "}, {'?', " question mark "}, {'=', " equals "},
    {'&', " and "},    {'#', " hash "},   {':', " colon "},  {'~', " tilde "},
    {'%', " percent "}, {';', " semicolon "}, {',', " comma "}, {'!', " exclamation mark "},
    {'*', " star "}};

// Two-letter labels are said letter by letter ("u k"), as are the letters of "www".
void add_label(std::string_view label, std::string& spoken) {
  bool spelt = label == "www" || (label.size() == 2 && label != "co" && is_letter(label[0]) &&
                                  is_letter(label[1]));
  if (!spelt) {
    spoken += label;
    return;
  }
  for (size_t i = 0; i < label.size(); ++i) {
    if (i > 0) spoken += ' ';
    spoken += label[i];
  }
}

// Signs as words between the words of an address, with single blanks between.
std::string spoken_address(std::string_view address) {
  std::string spoken;
  size_t at = 0;
  while (at < address.size()) {
    size_t word = run_of(address, at, is_alnum);
    if (word > 0) {
      add_label(address.substr(at, word), spoken);
      at += word;
      continue;
    }
    for (const SpokenSign& sign : kAddressSigns) {
      if (sign.sign == address[at]) spoken += sign.words;
    }
    ++at;
  }
  // Signs side by side leave double blanks.
  std::string single;
  for (char c : spoken) {
    if (c == ' ' && (single.empty() || single.back() == ' ')) continue;
    single += c;
  }
  while (!single.empty() && single.back() == ' ') single.pop_back();
  return single;
}

// A host of two or more labels of letters, digits and hyphens: its length, or 0.
size_t host_at(std::string_view line, size_t at) {
  size_t end = at + run_of(line, at, in_host);
  if (line.substr(at, end - at).find('.') == std::string_view::npos) return 0;
  end = without_trailing_punctuation(line, end, at);
  std::string_view host = line.substr(at, end - at);
  if (host.empty() || host.find('.') == std::string_view::npos || host.find("..") != host.npos ||
      host.front() == '.' || host.front() == '-')
    return 0;
  return host.size();
}

bool is_common_top_level(std::string_view label) {
  return equals_any(label, {"com", "org", "net", "uk", "io", "gov", "edu", "info", "eu", "de",
                            "fr", "ie", "us", "au", "ca", "nz", "dev"});
}

bool starts_mail_or_web(char c) { return is_alnum(c); }

// What may follow the first word of an address ("jane.", "jane@", "https:"): most words end
// in a blank or a comma, which tells at once that no address starts there.
bool runs_into_address(char after_word) {
  switch (after_word) {
    case '.': case '-': case '_': case '%': case '+': case '@': case ':':
      return true;
  }
  return false;
}

std::optional<Rewrite> mail_address(std::string_view line, size_t at, size_t) {
  if (!starts_word(line, at) || before(line, at) == '@' || before(line, at) == '.') return {};
  size_t name = run_of(line, at, in_mail_name);
  if (at_or_nul(line, at + name) != '@' || line[at + name - 1] == '.') return {};
  size_t host = host_at(line, at + name + 1);
  if (host == 0) return {};
  size_t length = name + 1 + host;
  if (is_alnum(at_or_nul(line, at + length))) return {};
  return Rewrite{length, spoken_address(line.substr(at, length))};
}

// "https://www.example.org/news", "www.example.org", "example.com/about": the scheme is
// left unspoken, and a full stop after the address still ends the sentence.
std::optional<Rewrite> web_address(std::string_view line, size_t at, size_t) {
  if (!starts_word(line, at)) return {};
  size_t start = at;
  for (std::string_view scheme : {"https://", "http://", "ftp://"}) {
    if (line[at] == scheme[0] && line.compare(at, scheme.size(), scheme) == 0)
      start = at + scheme.size();
  }
  size_t host = host_at(line, start);
  if (host == 0) return {};
  std::string_view host_name = line.substr(start, host);
  std::string_view top = host_name.substr(host_name.rfind('.') + 1);
  bool named_web = start > at || host_name.compare(0, 4, "www.") == 0;
  if (!named_web && !is_common_top_level(top)) return {};
  size_t end = start + host;
  if (at_or_nul(line, end) == '/' || at_or_nul(line, end) == ':') {
    end = without_trailing_punctuation(line, end + run_of(line, end, in_path), end);
  }
  if (is_alnum(at_or_nul(line, end)) || at_or_nul(line, end) == '@') return {};
  std::string_view path = line.substr(start, end - start);
  // A slash that closes the address is not said.
  if (path.size() > host && path.back() == '/') path.remove_suffix(1);
  return Rewrite{end - at, spoken_address(path)};
}

// ---------------------------------------------------------------- abbreviations

// Where a name is read from: an abbreviation before a name ("Dr. Smith"), after one
// ("Baker St."), before a number ("No. 5") or anywhere ("e.g.").
enum class Place { kBeforeName, kAfterName, kBeforeNumber, kAnywhere };

struct Abbreviation {
  std::string_view written;  // without its full stop
  const char* spoken;
  Place place;
  bool needs_stop;  // only with its full stop ("Jan." but not "Jan", a name)
};

// Dr and St come twice: after a name they are the street, before one the person. Mr, Mrs
// and Ms the engine reads well; only their full stop would end the sentence.
constexpr Abbreviation kAbbreviations[] = {
    {"Dr", "Drive", Place::kAfterName, false},
    {"St", "Street", Place::kAfterName, false},
    {"Rd", "Road", Place::kAfterName, false},
    {"Ave", "Avenue", Place::kAfterName, false},
    {"Dr", "Doctor", Place::kBeforeName, false},
    {"St", "Saint", Place::kBeforeName, false},
    {"Mr", "Mister", Place::kAnywhere, true},
    {"Mrs", "Mrs", Place::kAnywhere, true},
    {"Ms", "Ms", Place::kAnywhere, true},
    {"Prof", "Professor", Place::kAnywhere, false},
    {"Mt", "Mount", Place::kBeforeName, false},
    {"No", "Number", Place::kBeforeNumber, true},
    {"no", "number", Place::kBeforeNumber, true},
    {"e.g", "for example", Place::kAnywhere, true},
    {"E.g", "For example", Place::kAnywhere, true},
    {"i.e", "that is", Place::kAnywhere, true},
    {"I.e", "That is", Place::kAnywhere, true},
    {"etc", "et cetera", Place::kAnywhere, true},
    {"vs", "versus", Place::kAnywhere, false},
    {"approx", "approximately", Place::kAnywhere, true},
    {"incl", "including", Place::kAnywhere, true},
    {"a.m", "ay em", Place::kAnywhere, true},
    {"p.m", "p m", Place::kAnywhere, true},
    {"Jan", "January", Place::kAnywhere, true},
    {"Feb", "February", Place::kAnywhere, true},
    {"Mar", "March", Place::kAnywhere, true},
    {"Apr", "April", Place::kAnywhere, true},
    {"Jun", "June", Place::kAnywhere, true},
    {"Jul", "July", Place::kAnywhere, true},
    {"Aug", "August", Place::kAnywhere, true},
    {"Sep", "September", Place::kAnywhere, true},
    {"Sept", "September", Place::kAnywhere, true},
    {"Oct", "October", Place::kAnywhere, true},
    {"Nov", "November", Place::kAnywhere, true},
    {"Dec", "December", Place::kAnywhere, true},
    {"Mon", "Monday", Place::kAnywhere, true},
    {"Tue", "Tuesday", Place::kAnywhere, true},
    {"Tues", "Tuesday", Place::kAnywhere, true},
    {"Wed", "Wednesday", Place::kAnywhere, true},
    {"Thu", "Thursday", Place::kAnywhere, true},
    {"Thur", "Thursday", Place::kAnywhere, true},
    {"Thurs", "Thursday", Place::kAnywhere, true},
    {"Fri", "Friday", Place::kAnywhere, true},
    {"Sat", "Saturday", Place::kAnywhere, true},
    {"Sun", "Sunday", Place::kAnywhere, true},
};

bool name_follows(std::string_view line, size_t at) { return is_name(word_after(line, at)); }

bool stands_in_place(const Abbreviation& abbreviation, std::string_view line, size_t at,
                     size_t after) {
  switch (abbreviation.place) {
    case Place::kAfterName: {
      std::string_view name = word_before(line, at);
      if (!is_name(name)) return false;
      // "Yesterday Dr. Smith": a capital that begins the sentence names no street.
      return !(begins_sentence(line, name) && name_follows(line, after));
    }
    case Place::kBeforeName:
      return name_follows(line, after);
    case Place::kBeforeNumber: {
      size_t number = after + blanks_at(line, after);
      return number > after && is_digit(at_or_nul(line, number));
    }
    case Place::kAnywhere: {
      // "The Sun." is no Sunday.
      std::string_view word = word_before(line, at);
      return !(is_upper(abbreviation.written[0]) && equals_any(word, {"the", "The", "a", "A"}));
    }
  }
  return false;
}

// A full stop after a word that ends a name or a phrase may end the sentence as well: it
// stays where the line ends or a capital that is no name follows ("etc. The rest").
bool stop_ends_sentence(const Abbreviation& abbreviation, std::string_view line, size_t after) {
  if (abbreviation.place == Place::kBeforeName || abbreviation.place == Place::kBeforeNumber)
    return false;
  if (ends_line(line, after)) return true;
  std::string_view next = word_after(line, after);
  return !next.empty() && is_upper(next[0]) &&
         (abbreviation.place == Place::kAfterName || !is_name(next));
}

// For each first letter, the abbreviations that start with it, as bits of the table's order.
using Abbreviations = uint64_t;
static_assert(std::size(kAbbreviations) <= 64, "a bit for each abbreviation");

constexpr std::array<Abbreviations, 128> abbreviations_by_first_letter() {
  std::array<Abbreviations, 128> table{};
  for (size_t i = 0; i < std::size(kAbbreviations); ++i)
    table[static_cast<unsigned char>(kAbbreviations[i].written[0])] |= Abbreviations{1} << i;
  return table;
}

// Built while compiling: the rules' table asks for first letters as the program starts.
constexpr std::array<Abbreviations, 128> kAbbreviationsByFirstLetter =
    abbreviations_by_first_letter();

Abbreviations starting_with(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte < 128 ? kAbbreviationsByFirstLetter[byte] : 0;
}

bool starts_abbreviation(char c) { return starting_with(c) != 0; }

// The longest abbreviation's letters before a full stop or its end ("approx").
constexpr size_t kLongestAbbreviation = 6;

std::optional<Rewrite> abbreviation(std::string_view line, size_t at, size_t word_end) {
  size_t word = word_end - at;
  if (word > kLongestAbbreviation || !starts_word(line, at) || before(line, at) == '.') return {};
  for (Abbreviations each = starting_with(line[at]); each != 0; each &= each - 1) {
    const Abbreviation& abbreviation = kAbbreviations[__builtin_ctzll(each)];
    // The word is the abbreviation's letters up to its first inner full stop ("e" of "e.g").
    std::string_view written = abbreviation.written;
    size_t letters = 0;
    while (letters < written.size() && written[letters] != '.') ++letters;
    if (letters != word ||
        line.compare(at, written.size(), written) != 0)
      continue;
    size_t length = written.size();
    size_t end = at + length;
    bool stop = at_or_nul(line, end) == '.';
    if (!ends_word(line, end) || (abbreviation.needs_stop && !stop)) continue;
    size_t after = end + (stop ? 1 : 0);
    if (stop && is_alnum(at_or_nul(line, after))) continue;
    if (!stands_in_place(abbreviation, line, at, after)) continue;
    bool keeps_stop = stop && stop_ends_sentence(abbreviation, line, after);
    return Rewrite{after - at, std::string(abbreviation.spoken) + (keeps_stop ? "." : "")};
  }
  return {};
}

// ---------------------------------------------------------------- Roman numerals

// Of I, V and X only: L, C, D and M stand for letters more often than numbers ("Appendix C").
bool starts_roman(char c) { return one_of(c, "IVX"); }

int roman_digit(char c) { return c == 'I' ? 1 : c == 'V' ? 5 : c == 'X' ? 10 : 0; }

std::string roman_of(int value) {
  static constexpr std::array<std::pair<int, const char*>, 5> kParts{
      {{10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
  std::string roman;
  for (const auto& [part, letters] : kParts) {
    for (; value >= part; value -= part) roman += letters;
  }
  return roman;
}

// The value of a numeral written the usual way ("IV", not "IIII"), or 0.
int roman_value(std::string_view numeral) {
  int value = 0;
  for (size_t i = 0; i < numeral.size(); ++i) {
    int digit = roman_digit(numeral[i]);
    int next = i + 1 < numeral.size() ? roman_digit(numeral[i + 1]) : 0;
    value += digit < next ? -digit : digit;
  }
  return value > 0 && roman_of(value) == numeral ? value : 0;
}

// Words after which a numeral counts: "Chapter IV", "World War II".
bool is_counting_word(std::string_view word) {
  return equals_any(word, {"Chapter", "Part", "Volume", "Book", "Act", "Scene", "Section",
                           "Appendix", "Episode", "War", "Phase", "Stage", "Level", "Article",
                           "Psalm", "Canto", "Round", "Series", "Vol"});
}

// After a counting word a numeral is a number ("Chapter 4"); after a name a reign ("Henry
// the 8th"), and then only of two letters or more: "Malcolm X" and the pronoun I are left
// alone.
std::optional<Rewrite> roman_numeral(std::string_view line, size_t at, size_t word_end) {
  size_t length = word_end - at;
  if (!is_blank(before(line, at)) || run_of(line, at, starts_roman) != length ||
      at_or_nul(line, word_end) == '\'')
    return {};
  std::string_view numeral = line.substr(at, length);
  int value = roman_value(numeral);
  if (value == 0) return {};
  std::string_view word = word_before(line, at);
  if (is_counting_word(word)) {
    // "Act I" yes, "Part I think" no.
    if (numeral == "I" && !word_after(line, at + 1).empty()) return {};
    return Rewrite{length, std::to_string(value)};
  }
  if (!is_name(word) || length < 2) return {};
  return Rewrite{length, "the " + ordinal(value)};
}

}  // namespace

const ReadingRule kMailAddressRule = {"mail address", starts_mail_or_web, mail_address,
                                      runs_into_address};
const ReadingRule kWebAddressRule = {"web address", starts_mail_or_web, web_address,
                                     runs_into_address};
const ReadingRule kAbbreviationRule = {"abbreviation", starts_abbreviation, abbreviation};
const ReadingRule kRomanNumeralRule = {"Roman numeral", starts_roman, roman_numeral};

}  // namespace sayrel::textinput::reading
