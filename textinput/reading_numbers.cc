// Numbers as they are said: dates, times, telephone and version numbers, money, units,
// ranges, negative numbers and numbers with decimals or separators.
#include <cstring>
#include <optional>
#include <string>

#include "textinput/reading_rule_set.h"
#include "textinput/reading_scan.h"

namespace sayrel::textinput::reading {
namespace {

// ---------------------------------------------------------------- dates and times

constexpr const char* kMonths[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};

std::string spoken_date(int day, int month, std::string_view year) {
  return "the " + ordinal(day) + " of " + kMonths[month - 1] + " " + std::string(year);
}

bool is_date(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

// 2027-01-02.
std::optional<Rewrite> iso_date(std::string_view line, size_t at, size_t) {
  if (!starts_number(line, at) || before(line, at) == '-' || digits_at(line, at) != 4 ||
      at_or_nul(line, at + 4) != '-' || digits_at(line, at + 5) != 2 ||
      at_or_nul(line, at + 7) != '-' || digits_at(line, at + 8) != 2 || !ends_word(line, at + 10) ||
      at_or_nul(line, at + 10) == '-')
    return {};
  int month = value_of(line.substr(at + 5, 2));
  int day = value_of(line.substr(at + 8, 2));
  if (!is_date(day, month)) return {};
  return Rewrite{10, spoken_date(day, month, line.substr(at, 4))};
}

// 2/1/2027 and 02/01/2027, day first as in Britain.
std::optional<Rewrite> slashed_date(std::string_view line, size_t at, size_t) {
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
  return Rewrite{year_at + 4 - at, spoken_date(d, m, line.substr(year_at, 4))};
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
std::optional<Rewrite> clock_time(std::string_view line, size_t at, size_t) {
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
  return Rewrite{end - at, spoken};
}

// ---------------------------------------------------------------- telephone numbers

bool starts_phone(char c) { return is_digit(c) || c == '+'; }

// "020 7946 0958", "07700 900123", "+44 20 7946 0958": digit by digit, "oh" for 0, a
// short pause between the groups.
std::optional<Rewrite> phone_number(std::string_view line, size_t at, size_t) {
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
  return Rewrite{end - at, spoken};
}

// ---------------------------------------------------------------- versions

bool starts_version(char c) { return c == 'v' || c == 'V' || is_digit(c); }

// "v2.1.3" → "version 2 point 1 point 3"; "2.1.3" → "2 point 1 point 3". Each part is a
// number of its own ("2.10" of a version is "2 point 10").
std::optional<Rewrite> version_number(std::string_view line, size_t at, size_t) {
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
  return Rewrite{end - at, spoken};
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

std::optional<Rewrite> dollars(std::string_view line, size_t at) {
  if (line[at] != '$' || is_alnum(before(line, at))) return {};
  Number amount = number_at(line, at + 1);
  if (amount.length == 0) return {};
  size_t end = at + 1 + amount.length;
  for (const Scale& scale : kScales) {
    size_t length = std::strlen(scale.written);
    if (line.compare(end, length, scale.written) == 0 && ends_word(line, end + length))
      return Rewrite{end + length - at, spoken_number(amount) + scale.spoken + " dollars"};
  }
  if (!ends_word(line, end)) return {};
  return Rewrite{end - at, spoken_amount(amount, kDollar)};
}

std::optional<Rewrite> amount_before_currency(std::string_view line, size_t at) {
  Number amount = number_at(line, at);
  if (amount.fraction.size() != 2) return {};
  size_t end = at + amount.length;
  if (at_or_nul(line, end) != ' ') return {};
  for (const Currency& currency : kAfterAmount) {
    size_t length = std::strlen(currency.many);
    if (line.compare(end + 1, length, currency.many) == 0 && ends_word(line, end + 1 + length))
      return Rewrite{amount.length + 1 + length, spoken_amount(amount, currency)};
  }
  return {};
}

std::optional<Rewrite> money(std::string_view line, size_t at, size_t) {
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
std::optional<Rewrite> unit_after_number(std::string_view line, size_t at, size_t) {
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
    return Rewrite{unit_at + length - at,
            spoken_number(amount) + " " + (is_one(amount) ? unit.one : unit.many)};
  }
  return {};
}

// "10-20", "1990-95", "5 - 9" (a long dash, which the UTF-8 layer spaces) → "to".
std::optional<Rewrite> number_range(std::string_view line, size_t at, size_t) {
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
  return Rewrite{to_at + to.length - at, spoken_number(from) + " to " + spoken_number(to)};
}

bool starts_negative(char c) { return c == '-'; }

// "-5" and "-4.5" where a word may start: "minus".
std::optional<Rewrite> negative_number(std::string_view line, size_t at, size_t) {
  char c = before(line, at);
  if (!(c == '\0' || is_blank(c) || c == '(' || c == '[')) return {};
  Number number = number_at(line, at + 1);
  if (number.length == 0 || !ends_word(line, at + 1 + number.length)) return {};
  return Rewrite{1 + number.length, "minus " + spoken_number(number)};
}

// "4.5", "3.14159", "1,200", "1,000,000.25".
std::optional<Rewrite> written_number(std::string_view line, size_t at, size_t) {
  Number number = number_at(line, at);
  if (number.length == 0 || (number.fraction.empty() && number.whole.size() == number.length))
    return {};
  // "1,000th" loses its separators and stays an ordinal; "1.5x" is no decimal to read.
  if (!number.fraction.empty() && !ends_word(line, at + number.length)) return {};
  return Rewrite{number.length, spoken_number(number)};
}

// ".5" is "point 5".
bool starts_point(char c) { return c == '.'; }

std::optional<Rewrite> point_number(std::string_view line, size_t at, size_t) {
  char c = before(line, at);
  if (!(c == '\0' || is_blank(c)) || !is_digit(at_or_nul(line, at + 1))) return {};
  size_t digits = digits_at(line, at + 1);
  if (!ends_word(line, at + 1 + digits) || at_or_nul(line, at + 1 + digits) == '.') return {};
  return Rewrite{1 + digits, "point " + digit_by_digit(line.substr(at + 1, digits), "0")};
}

}  // namespace

const ReadingRule kIsoDateRule = {"ISO date", is_digit, iso_date};
const ReadingRule kSlashedDateRule = {"slashed date", is_digit, slashed_date};
const ReadingRule kTimeRule = {"time", is_digit, clock_time};
const ReadingRule kTelephoneNumberRule = {"telephone number", starts_phone, phone_number};
const ReadingRule kVersionRule = {"version", starts_version, version_number};
const ReadingRule kMoneyRule = {"money", starts_money, money};
const ReadingRule kUnitRule = {"unit", is_digit, unit_after_number};
const ReadingRule kRangeRule = {"range", is_digit, number_range};
const ReadingRule kNegativeNumberRule = {"negative number", starts_negative, negative_number};
const ReadingRule kNumberRule = {"number", is_digit, written_number};
const ReadingRule kDecimalWithoutWholeRule = {"decimal without whole", starts_point, point_number};

}  // namespace sayrel::textinput::reading
