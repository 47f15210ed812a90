#include "textinput/reading_rules.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace sayrel::textinput {
namespace {

// ---------------------------------------------------------------- characters and words

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_upper(c) || is_lower(c); }
bool is_alnum(char c) { return is_letter(c) || is_digit(c); }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_letter_or_digit(char c) { return is_alnum(c); }

// Whether c is one of the signs in `signs` (never the NUL that ends them).
bool one_of(char c, const char* signs) { return c != '\0' && std::strchr(signs, c) != nullptr; }

char at_or_nul(std::string_view line, size_t at) { return at < line.size() ? line[at] : '\0'; }
char before(std::string_view line, size_t at) { return at == 0 ? '\0' : line[at - 1]; }

template <typename InRun>
size_t run_of(std::string_view line, size_t at, InRun in_run) {
  size_t end = at;
  while (end < line.size() && in_run(line[end])) ++end;
  return end - at;
}

size_t digits_at(std::string_view line, size_t at) { return run_of(line, at, is_digit); }
size_t letters_at(std::string_view line, size_t at) { return run_of(line, at, is_letter); }
size_t blanks_at(std::string_view line, size_t at) { return run_of(line, at, is_blank); }

// Where a word or number may begin: not inside another one.
bool starts_word(std::string_view line, size_t at) { return !is_alnum(before(line, at)); }
// Where a word or number may end: "5km" ends at "m", "5km2" does not.
bool ends_word(std::string_view line, size_t end) { return !is_alnum(at_or_nul(line, end)); }

// A number starts where no digit, decimal point or separator of another one comes before.
bool starts_number(std::string_view line, size_t at) {
  char c = before(line, at);
  if (is_alnum(c)) return false;
  if ((c == '.' || c == ',') && is_digit(before(line, at - 1))) return false;
  return !(c == '.' && at >= 1);  // ".5" is read from the point on
}

bool ends_line(std::string_view line, size_t at) { return at + blanks_at(line, at) == line.size(); }

// The word that ends before the blanks before `at` ("Henry" for "VIII" in "Henry VIII").
std::string_view word_before(std::string_view line, size_t at) {
  size_t end = at;
  while (end > 0 && is_blank(line[end - 1])) --end;
  if (end == at) return {};
  size_t start = end;
  while (start > 0 && is_letter(line[start - 1])) --start;
  if (start > 0 && is_alnum(line[start - 1])) return {};
  return line.substr(start, end - start);
}

// The word after the blanks at `at`.
std::string_view word_after(std::string_view line, size_t at) {
  size_t start = at + blanks_at(line, at);
  if (start == at) return {};
  return line.substr(start, letters_at(line, start));
}

bool equals_any(std::string_view word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

// Capitalised words that begin sentences rather than name someone or somewhere.
bool is_capitalised_function_word(std::string_view word) {
  return equals_any(word, {"The", "A", "An", "It", "He", "She", "We", "They", "I", "You",
                           "This", "That", "These", "Those", "There", "Then", "In", "On",
                           "At", "But", "And", "So", "If", "When", "His", "Her", "Our",
                           "My", "Its", "Their", "As", "For", "To", "Of", "By", "With"});
}

bool is_capitalised(std::string_view word) {
  if (word.size() < 2 || !is_upper(word[0])) return false;
  for (size_t i = 1; i < word.size(); ++i)
    if (!is_lower(word[i])) return false;
  return true;
}

// A capitalised word that can be a name: "Smith", "Baker", not "The".
bool is_name(std::string_view word) {
  return is_capitalised(word) && !is_capitalised_function_word(word);
}

// Whether the word before `at` begins its sentence: a capital there is no sign of a name.
bool begins_sentence(std::string_view line, std::string_view word) {
  size_t start = static_cast<size_t>(word.data() - line.data());
  while (start > 0 && is_blank(line[start - 1])) --start;
  return start == 0 || one_of(line[start - 1], ".!?\"(");
}

// ---------------------------------------------------------------- numbers as spoken

std::string digit_by_digit(std::string_view digits, const char* zero) {
  std::string spoken;
  for (char d : digits) {
    if (!spoken.empty()) spoken += ' ';
    if (d == '0') {
      spoken += zero;
    } else {
      spoken += d;
    }
  }
  return spoken;
}

// A written number: its whole part without separators, and the digits after its point.
struct Number {
  size_t length = 0;
  std::string whole;
  std::string fraction;  // empty: no decimal point
};

// "1,200" and "1,000,000": groups of three after a first of one to three.
size_t separated_whole(std::string_view line, size_t at, std::string* whole) {
  size_t first = digits_at(line, at);
  if (first == 0) return at;
  size_t end = at + first;
  *whole = std::string(line.substr(at, first));
  if (first > 3) return end;
  while (at_or_nul(line, end) == ',' && digits_at(line, end + 1) == 3) {
    *whole += line.substr(end + 1, 3);
    end += 4;
  }
  return end;
}

// A number with an optional decimal point; none when a second point follows (a version or
// an address, read by their own rules) or when it does not start a number.
Number number_at(std::string_view line, size_t at) {
  Number number;
  if (!starts_number(line, at)) return number;
  size_t end = separated_whole(line, at, &number.whole);
  if (end == at) return number;
  if (at_or_nul(line, end) == '.' && is_digit(at_or_nul(line, end + 1))) {
    size_t fraction = digits_at(line, end + 1);
    number.fraction = std::string(line.substr(end + 1, fraction));
    end += 1 + fraction;
    if (at_or_nul(line, end) == '.' && is_digit(at_or_nul(line, end + 1))) return Number();
  }
  if (at_or_nul(line, end) == ',' && is_digit(at_or_nul(line, end + 1))) return Number();
  number.length = end - at;
  return number;
}

// "4 point 5", "3 point 1 4 1 5 9": the digits after the point one by one.
std::string spoken_number(const Number& number) {
  if (number.fraction.empty()) return number.whole;
  return number.whole + " point " + digit_by_digit(number.fraction, "0");
}

bool is_one(const Number& number) { return number.whole == "1" && number.fraction.empty(); }

std::string ordinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

int value_of(std::string_view digits) {
  int value = 0;
  for (char d : digits) value = value * 10 + (d - '0');
  return value;
}

// ---------------------------------------------------------------- line-start bullets

bool bullet_sign(char c) { return c == '*' || c == '-' || c == ','; }

// "* tea", "- milk" and "• sugar" (which the UTF-8 layer makes ", sugar") at a line start.
Rewrite bullet(std::string_view line, size_t at) {
  if (blanks_at(line, 0) != at) return {};
  size_t blanks = blanks_at(line, at + 1);
  if (blanks == 0 || at + 1 + blanks == line.size()) return {};
  return {1 + blanks, ""};
}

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
    size_t word = run_of(address, at, is_letter_or_digit);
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

// Whether the word at `at` runs on into an address ("jane.", "jane@", "https:"): most words
// end in a blank or a comma, which tells at once that no address starts there.
bool runs_into_address(std::string_view line, size_t at) {
  switch (at_or_nul(line, at + run_of(line, at, is_alnum))) {
    case '.': case '-': case '_': case '%': case '+': case '@': case ':':
      return true;
  }
  return false;
}

Rewrite mail_address(std::string_view line, size_t at) {
  if (!runs_into_address(line, at) || !starts_word(line, at) || before(line, at) == '@' ||
      before(line, at) == '.')
    return {};
  size_t name = run_of(line, at, in_mail_name);
  if (at_or_nul(line, at + name) != '@' || line[at + name - 1] == '.') return {};
  size_t host = host_at(line, at + name + 1);
  if (host == 0) return {};
  size_t length = name + 1 + host;
  if (is_alnum(at_or_nul(line, at + length))) return {};
  return {length, spoken_address(line.substr(at, length))};
}

// "https://www.example.org/news", "www.example.org", "example.com/about": the scheme is
// left unspoken, and a full stop after the address still ends the sentence.
Rewrite web_address(std::string_view line, size_t at) {
  if (!runs_into_address(line, at) || !starts_word(line, at)) return {};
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
  return {end - at, spoken_address(path)};
}

// ---------------------------------------------------------------- dates and times

constexpr const char* kMonths[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};

std::string spoken_date(int day, int month, std::string_view year) {
  return "the " + ordinal(day) + " of " + kMonths[month - 1] + " " + std::string(year);
}

bool is_date(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

// 2027-01-02.
Rewrite iso_date(std::string_view line, size_t at) {
  if (!starts_number(line, at) || before(line, at) == '-' || digits_at(line, at) != 4 ||
      at_or_nul(line, at + 4) != '-' || digits_at(line, at + 5) != 2 ||
      at_or_nul(line, at + 7) != '-' || digits_at(line, at + 8) != 2 || !ends_word(line, at + 10) ||
      at_or_nul(line, at + 10) == '-')
    return {};
  int month = value_of(line.substr(at + 5, 2));
  int day = value_of(line.substr(at + 8, 2));
  if (!is_date(day, month)) return {};
  return {10, spoken_date(day, month, line.substr(at, 4))};
}

// 2/1/2027 and 02/01/2027, day first as in Britain.
Rewrite slashed_date(std::string_view line, size_t at) {
  if (!starts_number(line, at) || before(line, at) == '/') return {};
  size_t day = digits_at(line, at);
  size_t month_at = at + day + 1;
  size_t month = digits_at(line, month_at);
  size_t year_at = month_at + month + 1;
  if (day < 1 || day > 2 || at_or_nul(line, at + day) != '/' || month < 1 || month > 2 ||
      at_or_nul(line, month_at + month) != '/' || digits_at(line, year_at) != 4 ||
      !ends_word(line, year_at + 4) || at_or_nul(line, year_at + 4) == '/')
    return {};
  int d = value_of(line.substr(at, day));
  int m = value_of(line.substr(month_at, month));
  if (!is_date(d, m)) return {};
  return {year_at + 4 - at, spoken_date(d, m, line.substr(year_at, 4))};
}

// Whether "am" or "pm" follows, as in "10:30am", which the engine reads well ("a.m." is
// read by the abbreviations).
bool before_am_or_pm(std::string_view line, size_t at) {
  at += blanks_at(line, at);
  char a = at_or_nul(line, at);
  char m = at_or_nul(line, at + 1);
  return (a == 'a' || a == 'p' || a == 'A' || a == 'P') && (m == 'm' || m == 'M') &&
         ends_word(line, at + 2);
}

// 14:45 → "14 45", 9:05 → "9 oh 5", 14:00 → "14 hundred", 9:00 → "9 o'clock".
Rewrite clock_time(std::string_view line, size_t at) {
  if (!starts_number(line, at) || before(line, at) == ':') return {};
  size_t hour = digits_at(line, at);
  if (hour < 1 || hour > 2 || at_or_nul(line, at + hour) != ':' ||
      digits_at(line, at + hour + 1) != 2)
    return {};
  size_t end = at + hour + 3;
  if (!ends_word(line, end) || at_or_nul(line, end) == ':' || before_am_or_pm(line, end))
    return {};
  std::string_view h = line.substr(at, hour);
  std::string_view m = line.substr(at + hour + 1, 2);
  if (value_of(h) > 23 || value_of(m) > 59) return {};
  std::string spoken = h[0] == '0' ? digit_by_digit(h, "oh") : std::string(h);
  if (m == "00") {
    spoken += value_of(h) <= 12 && h[0] != '0' ? " o'clock" : " hundred";
  } else if (m[0] == '0') {
    spoken += " oh " + std::string(m.substr(1));
  } else {
    spoken += " " + std::string(m);
  }
  return {end - at, spoken};
}

// ---------------------------------------------------------------- telephone numbers

bool starts_phone(char c) { return is_digit(c) || c == '+'; }

// "020 7946 0958", "07700 900123", "+44 20 7946 0958": digit by digit, "oh" for 0, a
// short pause between the groups.
Rewrite phone_number(std::string_view line, size_t at) {
  if (!starts_number(line, at) && !(line[at] == '+' && starts_word(line, at))) return {};
  bool international = line[at] == '+';
  size_t start = at + (international ? 1 : 0);
  std::string spoken = international ? "plus " : "";
  size_t end = start;
  size_t digits = 0;
  int groups = 0;
  while (true) {
    size_t group = digits_at(line, end);
    if (group == 0) break;
    bool first = groups == 0;
    if (first && !international && (line[end] != '0' || group < 2)) return {};
    if (!first && (group < 2 || group > 6)) break;
    if (groups > 0) spoken += ", ";
    spoken += digit_by_digit(line.substr(end, group), "oh");
    digits += group;
    end += group;
    ++groups;
    char gap = at_or_nul(line, end);
    if ((gap != ' ' && gap != '-') || !is_digit(at_or_nul(line, end + 1))) break;
    size_t next = digits_at(line, end + 1);
    if (next < 2 || next > 6) break;
    ++end;
  }
  if (!ends_word(line, end) || digits < 10 || digits > 15 || (groups == 1 && international))
    return {};
  if (at_or_nul(line, end) == '.' && is_digit(at_or_nul(line, end + 1))) return {};
  return {end - at, spoken};
}

// ---------------------------------------------------------------- versions

bool starts_version(char c) { return c == 'v' || c == 'V' || is_digit(c); }

// "v2.1.3" → "version 2 point 1 point 3"; "2.1.3" → "2 point 1 point 3". Each part is a
// number of its own ("2.10" of a version is "2 point 10").
Rewrite version_number(std::string_view line, size_t at) {
  bool named = !is_digit(line[at]);
  if (named ? !starts_word(line, at) : !starts_number(line, at)) return {};
  size_t end = at + (named ? 1 : 0);
  std::string spoken = named ? "version " : "";
  int parts = 0;
  while (size_t part = digits_at(line, end)) {
    if (parts > 0) spoken += " point ";
    spoken += line.substr(end, part);
    end += part;
    ++parts;
    if (at_or_nul(line, end) != '.' || !is_digit(at_or_nul(line, end + 1))) break;
    ++end;
  }
  if (parts == 0 || (!named && parts < 3) || !ends_word(line, end)) return {};
  return {end - at, spoken};
}

// ---------------------------------------------------------------- money, units and numbers

bool starts_money(char c) { return c == '$' || is_digit(c); }

struct Scale {
  const char* written;
  const char* spoken;
};

constexpr Scale kScales[] = {{"bn", " billion"}, {"m", " million"}, {"k", " thousand"}};

// "$3.50", "$1,200", "$1.5m"; and what the UTF-8 layer makes of "£3.50", "3.50 pounds".
struct Currency {
  const char* one;
  const char* many;
  const char* hundredth;  // "50 pence"
};

constexpr Currency kDollar = {"dollar", "dollars", "cents"};
constexpr Currency kAfterAmount[] = {
    {"pound", "pounds", "pence"}, {"euro", "euros", "cents"}, {"dollar", "dollars", "cents"}};

std::string spoken_amount(const Number& amount, const Currency& currency) {
  if (amount.fraction.size() != 2) {
    return spoken_number(amount) + " " + (is_one(amount) ? currency.one : currency.many);
  }
  std::string hundredths = amount.fraction[0] == '0' ? amount.fraction.substr(1) : amount.fraction;
  if (amount.whole == "0") return hundredths + " " + currency.hundredth;
  std::string whole = amount.whole + " " + (amount.whole == "1" ? currency.one : currency.many);
  return amount.fraction == "00" ? whole : whole + " " + hundredths;
}

Rewrite dollars(std::string_view line, size_t at) {
  if (line[at] != '$' || is_alnum(before(line, at))) return {};
  Number amount = number_at(line, at + 1);
  if (amount.length == 0) return {};
  size_t end = at + 1 + amount.length;
  for (const Scale& scale : kScales) {
    size_t length = std::strlen(scale.written);
    if (line.compare(end, length, scale.written) == 0 && ends_word(line, end + length))
      return {end + length - at, spoken_number(amount) + scale.spoken + " dollars"};
  }
  if (!ends_word(line, end)) return {};
  return {end - at, spoken_amount(amount, kDollar)};
}

Rewrite amount_before_currency(std::string_view line, size_t at) {
  Number amount = number_at(line, at);
  if (amount.fraction.size() != 2) return {};
  size_t end = at + amount.length;
  if (at_or_nul(line, end) != ' ') return {};
  for (const Currency& currency : kAfterAmount) {
    size_t length = std::strlen(currency.many);
    if (line.compare(end + 1, length, currency.many) == 0 && ends_word(line, end + 1 + length))
      return {amount.length + 1 + length, spoken_amount(amount, currency)};
  }
  return {};
}

Rewrite money(std::string_view line, size_t at) {
  return line[at] == '$' ? dollars(line, at) : amount_before_currency(line, at);
}

struct Unit {
  const char* written;
  const char* one;
  const char* many;
};

// Longer forms first: "km/h" before "km", "mph" before "m". Written as they are, in case.
constexpr Unit kUnits[] = {
    {"km/h", "kilometre per hour", "kilometres per hour"},
    {"mph", "mile per hour", "miles per hour"},
    {"km", "kilometre", "kilometres"},
    {"cm", "centimetre", "centimetres"},
    {"mm", "millimetre", "millimetres"},
    {"kg", "kilogram", "kilograms"},
    {"mg", "milligram", "milligrams"},
    {"ml", "millilitre", "millilitres"},
    {"kHz", "kilohertz", "kilohertz"},
    {"MHz", "megahertz", "megahertz"},
    {"GHz", "gigahertz", "gigahertz"},
    {"Hz", "hertz", "hertz"},
    {"KB", "kilobyte", "kilobytes"},
    {"kB", "kilobyte", "kilobytes"},
    {"MB", "megabyte", "megabytes"},
    {"GB", "gigabyte", "gigabytes"},
    {"TB", "terabyte", "terabytes"},
    {"ft", "foot", "feet"},
    {"in", "inch", "inches"},
    {"m", "metre", "metres"},
    {"g", "gram", "grams"},
    {"l", "litre", "litres"},
    {"%", "percent", "percent"},
};

// "in" after a number is a unit only written on to it ("12in") or at a phrase's end ("12
// in."): "5 in the morning" is not five inches.
bool unit_may_end_here(const Unit& unit, std::string_view line, size_t end, bool spaced) {
  if (unit.written[0] == '%') return true;
  if (!ends_word(line, end) || at_or_nul(line, end) == '\'') return false;
  if (std::strcmp(unit.written, "in") != 0 || !spaced) return true;
  char next = at_or_nul(line, end);
  return next == '\0' || one_of(next, ".,;:)!?");
}

// "5 km", "20kg", "3.5GHz", "4.5%".
Rewrite unit_after_number(std::string_view line, size_t at) {
  Number amount = number_at(line, at);
  if (amount.length == 0) return {};
  size_t unit_at = at + amount.length;
  bool spaced = at_or_nul(line, unit_at) == ' ';
  if (spaced) ++unit_at;
  for (const Unit& unit : kUnits) {
    size_t length = std::strlen(unit.written);
    if (line.compare(unit_at, length, unit.written) != 0 ||
        !unit_may_end_here(unit, line, unit_at + length, spaced))
      continue;
    return {unit_at + length - at,
            spoken_number(amount) + " " + (is_one(amount) ? unit.one : unit.many)};
  }
  return {};
}

// "10-20", "1990-95", "5 - 9" (a long dash, which the UTF-8 layer spaces) → "to".
Rewrite number_range(std::string_view line, size_t at) {
  if (before(line, at) == '-') return {};
  Number from = number_at(line, at);
  // "02110-1301" is a code, not a range.
  if (from.length == 0 || (from.whole.size() > 1 && from.whole[0] == '0')) return {};
  size_t dash = at + from.length;
  bool spaced = at_or_nul(line, dash) == ' ';
  if (at_or_nul(line, dash + spaced) != '-' || (spaced && at_or_nul(line, dash + 2) != ' '))
    return {};
  size_t to_at = dash + 1 + 2 * spaced;
  Number to = number_at(line, to_at);
  if (to.length == 0 || to_at - dash > 3 || at_or_nul(line, to_at + to.length) == '-') return {};
  if (!to.fraction.empty() && to.fraction.size() > 3) return {};
  return {to_at + to.length - at, spoken_number(from) + " to " + spoken_number(to)};
}

bool starts_negative(char c) { return c == '-'; }

// "-5" and "-4.5" where a word may start: "minus".
Rewrite negative_number(std::string_view line, size_t at) {
  char c = before(line, at);
  if (!(c == '\0' || is_blank(c) || c == '(' || c == '[')) return {};
  Number number = number_at(line, at + 1);
  if (number.length == 0 || !ends_word(line, at + 1 + number.length)) return {};
  return {1 + number.length, "minus " + spoken_number(number)};
}

// "4.5", "3.14159", "1,200", "1,000,000.25".
Rewrite written_number(std::string_view line, size_t at) {
  Number number = number_at(line, at);
  if (number.length == 0 || (number.fraction.empty() && number.whole.size() == number.length))
    return {};
  if (!ends_word(line, at + number.length)) {
    // "2nd", "1,000th": ordinals as the engine reads them, without the separators.
    if (!number.fraction.empty()) return {};
  }
  return {number.length, spoken_number(number)};
}

// ".5" is "point 5".
bool starts_point(char c) { return c == '.'; }

Rewrite point_number(std::string_view line, size_t at) {
  char c = before(line, at);
  if (!(c == '\0' || is_blank(c)) || !is_digit(at_or_nul(line, at + 1))) return {};
  size_t digits = digits_at(line, at + 1);
  if (!ends_word(line, at + 1 + digits) || at_or_nul(line, at + 1 + digits) == '.') return {};
  return {1 + digits, "point " + digit_by_digit(line.substr(at + 1, digits), "0")};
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

// Dr and St come twice: after a name they are the street, before one the person.
constexpr Abbreviation kAbbreviations[] = {
    {"Dr", "Drive", Place::kAfterName, false},
    {"St", "Street", Place::kAfterName, false},
    {"Rd", "Road", Place::kAfterName, false},
    {"Ave", "Avenue", Place::kAfterName, false},
    {"Dr", "Doctor", Place::kBeforeName, false},
    {"St", "Saint", Place::kBeforeName, false},
    {"Mr", "Mister", Place::kBeforeName, false},
    {"Mrs", "Mrs", Place::kBeforeName, false},
    {"Ms", "Ms", Place::kBeforeName, false},
    {"Prof", "Professor", Place::kBeforeName, false},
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
         (abbreviation.place == Place::kAfterName || !is_name(next) ||
          is_capitalised_function_word(next));
}

bool starts_abbreviation(char c) {
  for (const Abbreviation& abbreviation : kAbbreviations)
    if (abbreviation.written[0] == c) return true;
  return false;
}

// The longest abbreviation's letters before a full stop or its end ("approx").
constexpr size_t kLongestAbbreviation = 6;

Rewrite abbreviation(std::string_view line, size_t at) {
  if (!starts_word(line, at) || before(line, at) == '.' ||
      letters_at(line, at) > kLongestAbbreviation)
    return {};
  for (const Abbreviation& abbreviation : kAbbreviations) {
    size_t length = abbreviation.written.size();
    if (abbreviation.written[0] != line[at] || line.compare(at, length, abbreviation.written) != 0)
      continue;
    size_t end = at + length;
    bool stop = at_or_nul(line, end) == '.';
    if (!ends_word(line, end) || (abbreviation.needs_stop && !stop)) continue;
    size_t after = end + (stop ? 1 : 0);
    if (stop && is_alnum(at_or_nul(line, after))) continue;
    if (!stands_in_place(abbreviation, line, at, after)) continue;
    bool keeps_stop = stop && stop_ends_sentence(abbreviation, line, after);
    return {after - at, std::string(abbreviation.spoken) + (keeps_stop ? "." : "")};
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
Rewrite roman_numeral(std::string_view line, size_t at) {
  if (!starts_word(line, at) || !is_blank(before(line, at))) return {};
  size_t length = run_of(line, at, starts_roman);
  if (!ends_word(line, at + length) || at_or_nul(line, at + length) == '\'') return {};
  std::string_view numeral = line.substr(at, length);
  int value = roman_value(numeral);
  if (value == 0) return {};
  std::string_view word = word_before(line, at);
  if (is_counting_word(word)) {
    // "Act I" yes, "Part I think" no.
    if (numeral == "I" && !word_after(line, at + 1).empty()) return {};
    return {length, std::to_string(value)};
  }
  if (!is_name(word) || length < 2) return {};
  return {length, "the " + ordinal(value)};
}

// ---------------------------------------------------------------- symbols in prose

bool starts_ampersand(char c) { return c == '&'; }

// "Tom & Jerry", "R&D".
Rewrite ampersand(std::string_view line, size_t at) {
  std::string words = "and";
  if (!is_blank(before(line, at)) && at > 0) words = " " + words;
  if (!is_blank(at_or_nul(line, at + 1)) && at + 1 < line.size()) words += " ";
  return {1, words};
}

bool starts_quote(char c) { return c == '"' || c == '\''; }

// Whether a quotation mark at `at` can open a quotation: nothing but a blank or an opening
// bracket before it, a word after it.
bool can_open(std::string_view line, size_t at) {
  char c = before(line, at);
  return (c == '\0' || is_blank(c) || one_of(c, "([{\"'")) &&
         is_alnum(at_or_nul(line, at + 1));
}

bool can_close(std::string_view line, size_t at) {
  char c = before(line, at);
  char next = at_or_nul(line, at + 1);
  return (is_alnum(c) || one_of(c, ".,!?;:)")) && !is_alnum(next);
}

// The single quote that closes the one opening at `open`, or npos: an apostrophe such as
// "don't" or "the boys' toys" neither opens nor closes.
size_t closing_single_quote(std::string_view line, size_t open) {
  for (size_t at = line.find('\'', open + 1); at != line.npos; at = line.find('\'', at + 1)) {
    if (can_close(line, at)) return at;
  }
  return line.npos;
}

bool closes_single_quote(std::string_view line, size_t at) {
  for (size_t open = line.rfind('\'', at - 1); open != line.npos && open < at;
       open = open == 0 ? line.npos : line.rfind('\'', open - 1)) {
    if (can_open(line, open) && closing_single_quote(line, open) == at) return true;
  }
  return false;
}

// Words that lean on what follows them: no pause between "the" and a quoted name.
bool leans_forward(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
  return equals_any(lower, {"a", "an", "the", "as", "of", "to", "in", "on", "for", "by",
                            "with", "and", "or", "from", "at", "this", "that", "its", "his",
                            "her", "their", "our", "your", "my", "is", "are", "be", "was",
                            "were", "called", "so-called"});
}

// A word before an opening mark that a pause may follow.
bool word_before_mark(std::string_view line, size_t at) {
  while (at > 0 && is_blank(line[at - 1])) --at;
  if (at == 0 || !is_alnum(line[at - 1])) return false;
  size_t start = at;
  while (start > 0 && (is_alnum(line[start - 1]) || line[start - 1] == '-')) --start;
  return !leans_forward(line.substr(start, at - start));
}

bool word_after_mark(std::string_view line, size_t at) {
  return is_alnum(at_or_nul(line, at + 1 + blanks_at(line, at + 1)));
}

// Quotation marks are not read out; a comma keeps the short pause where one opens or closes
// a phrase in mid-sentence (He said "hello" at noon → He said, hello, at noon). A double
// quote just after a number that opens nothing is left: it may be inches or seconds.
Rewrite quotation_mark(std::string_view line, size_t at) {
  bool opens = can_open(line, at);
  bool closes = !opens && can_close(line, at);
  if (line[at] == '\'') {
    if (opens ? closing_single_quote(line, at) == line.npos : !closes || !closes_single_quote(line, at))
      return {};
  } else if (!opens) {
    size_t quotes_before = 0;
    for (size_t i = 0; i < at; ++i) quotes_before += line[i] == '"';
    if (quotes_before % 2 == 0 && is_digit(before(line, at))) return {};
  }
  if (opens && word_before_mark(line, at)) return {1, ", ", true};
  if (closes && is_alnum(before(line, at)) && word_after_mark(line, at)) return {1, ","};
  return {1, ""};
}

bool starts_slash(char c) { return c == '/'; }

bool all_capitals(std::string_view word) {
  for (char c : word)
    if (!is_upper(c)) return false;
  return !word.empty();
}

// "his/her" → "his or her"; "and/or", "TCP/IP" and "input/output" are said without the
// "or" only where one side is "and" or "or", or both are letters in capitals.
Rewrite slash_between_words(std::string_view line, size_t at) {
  size_t left_start = at;
  while (left_start > 0 && is_letter(line[left_start - 1])) --left_start;
  std::string_view left = line.substr(left_start, at - left_start);
  std::string_view right = line.substr(at + 1, letters_at(line, at + 1));
  if (left.empty() || right.empty() || !ends_word(line, at + 1 + right.size()) ||
      !starts_word(line, left_start) || at_or_nul(line, at + 1 + right.size()) == '/' ||
      before(line, left_start) == '/')
    return {};
  bool bare = equals_any(left, {"and", "or"}) || equals_any(right, {"and", "or"}) ||
              (all_capitals(left) && all_capitals(right));
  return {1, bare ? " " : " or "};
}

bool starts_operator(char c) { return c == '=' || c == '+'; }

// "2+2=4", "x = y + 1": between numbers or names.
Rewrite operator_sign(std::string_view line, size_t at) {
  size_t left = at;
  while (left > 0 && is_blank(line[left - 1])) --left;
  size_t right = at + 1 + blanks_at(line, at + 1);
  if (left == 0 || !is_alnum(line[left - 1]) || !is_alnum(at_or_nul(line, right))) return {};
  if ((at - left) != (right - at - 1)) return {};  // "a= b" is no sum
  const char* words = line[at] == '=' ? "equals" : "plus";
  std::string spaced = at == left ? std::string(" ") + words + " " : words;
  return {1, spaced};
}

// ---------------------------------------------------------------- the table

const std::vector<ReadingRule> kRules = {
    {"bullet", bullet_sign, bullet},
    {"mail address", starts_mail_or_web, mail_address},
    {"web address", starts_mail_or_web, web_address},
    {"ISO date", is_digit, iso_date},
    {"slashed date", is_digit, slashed_date},
    {"time", is_digit, clock_time},
    {"telephone number", starts_phone, phone_number},
    {"version", starts_version, version_number},
    {"money", starts_money, money},
    {"unit", is_digit, unit_after_number},
    {"range", is_digit, number_range},
    {"negative number", starts_negative, negative_number},
    {"number", is_digit, written_number},
    {"decimal without whole", starts_point, point_number},
    {"abbreviation", starts_abbreviation, abbreviation},
    {"Roman numeral", starts_roman, roman_numeral},
    {"ampersand", starts_ampersand, ampersand},
    {"quotation mark", starts_quote, quotation_mark},
    {"slash", starts_slash, slash_between_words},
    {"equals and plus", starts_operator, operator_sign},
};

// For each byte, the rules that may start at it, as bits of the table's order.
using RuleSet = uint32_t;

std::array<RuleSet, 256> rules_by_first_byte() {
  static_assert(sizeof(RuleSet) * 8 >= 20, "a bit for each rule");
  std::array<RuleSet, 256> table{};
  for (int c = 1; c < 256; ++c)
    for (size_t rule = 0; rule < kRules.size(); ++rule)
      if (kRules[rule].starts_at(static_cast<char>(c))) table[c] |= RuleSet{1} << rule;
  return table;
}

const std::array<RuleSet, 256> kRulesByFirstByte = rules_by_first_byte();

}  // namespace

const std::vector<ReadingRule>& reading_rules() { return kRules; }

void read_line_as_spoken(std::string_view line, std::string& out,
                         std::vector<Rewritten>* rewritten) {
  size_t copied = 0;
  for (size_t at = 0; at < line.size();) {
    RuleSet candidates = kRulesByFirstByte[static_cast<unsigned char>(line[at])];
    if (candidates == 0) {
      ++at;
      continue;
    }
    Rewrite rewrite;
    size_t rule = 0;
    for (; candidates != 0; ++rule, candidates >>= 1) {
      if ((candidates & 1) && (rewrite = kRules[rule].rewrite(line, at)).length > 0) break;
    }
    if (rewrite.length == 0) {
      // No rule starts inside a word or a number: "5km" is read from the 5 on.
      at += is_alnum(line[at]) ? run_of(line, at, is_alnum) : 1;
      continue;
    }
    if (rewritten != nullptr) rewritten->push_back({&kRules[rule], at, rewrite.length});
    out.append(line.data() + copied, at - copied);
    if (rewrite.joins_word_before) {
      while (!out.empty() && is_blank(out.back())) out.pop_back();
    }
    out += rewrite.words;
    at += rewrite.length;
    copied = at;
  }
  out.append(line.data() + copied, line.size() - copied);
}

std::string read_as_spoken(std::string_view ascii) {
  std::string out;
  out.reserve(ascii.size() + ascii.size() / 16);
  while (!ascii.empty()) {
    size_t end = ascii.find('\n');
    read_line_as_spoken(ascii.substr(0, end), out);
    if (end == ascii.npos) break;
    out += '\n';
    ascii.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace sayrel::textinput
