#include "textinput/reading_rules.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "textinput/reading_rule_set.h"
#include "textinput/reading_scan.h"

namespace sayrel::textinput {
namespace {

using reading::is_alnum;
using reading::is_blank;
using reading::run_of;

// In the order they are tried at one place: an address before the words and numbers in it,
// a date or a time before a range or a number ("2027-01-02" is no range), a telephone or
// version number before the numbers it is made of, money and units before a bare number, so
// that each reads its amount with it ("3.5GHz").
const std::vector<ReadingRule> kRules = {
    reading::kBulletRule,
    reading::kMailAddressRule,
    reading::kWebAddressRule,
    reading::kIsoDateRule,
    reading::kSlashedDateRule,
    reading::kTimeRule,
    reading::kTelephoneNumberRule,
    reading::kVersionRule,
    reading::kMoneyRule,
    reading::kUnitRule,
    reading::kRangeRule,
    reading::kNegativeNumberRule,
    reading::kNumberRule,
    reading::kDecimalWithoutWholeRule,
    reading::kAbbreviationRule,
    reading::kRomanNumeralRule,
    reading::kAmpersandRule,
    reading::kQuotationMarkRule,
    reading::kSlashRule,
    reading::kEqualsAndPlusRule,
};

// For each byte, the rules that may start at it, as bits of the table's order.
using RuleSet = uint32_t;

std::array<RuleSet, 256> rules_by_first_byte() {
  // A bit for each rule.
  if (kRules.size() > sizeof(RuleSet) * 8) throw std::logic_error("more reading rules than bits");
  std::array<RuleSet, 256> table{};
  for (int c = 1; c < 256; ++c)
    for (size_t rule = 0; rule < kRules.size(); ++rule)
      if (kRules[rule].starts_at(static_cast<char>(c))) table[c] |= RuleSet{1} << rule;
  return table;
}

const std::array<RuleSet, 256> kRulesByFirstByte = rules_by_first_byte();

// For each byte, the rules that may start at a word it follows.
std::array<RuleSet, 256> rules_by_byte_after_word() {
  std::array<RuleSet, 256> table{};
  for (int c = 0; c < 256; ++c)
    for (size_t rule = 0; rule < kRules.size(); ++rule)
      if (!kRules[rule].may_follow_word || kRules[rule].may_follow_word(static_cast<char>(c)))
        table[c] |= RuleSet{1} << rule;
  return table;
}

const std::array<RuleSet, 256> kRulesByByteAfterWord = rules_by_byte_after_word();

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
    size_t word_end = at + run_of(line, at, is_alnum);
    if (word_end > at) {
      unsigned char after = word_end < line.size() ? static_cast<unsigned char>(line[word_end]) : 0;
      candidates &= kRulesByByteAfterWord[after];
    }
    std::optional<Rewrite> rewrite;
    size_t rule = 0;
    for (; candidates != 0; candidates &= candidates - 1) {
      rule = static_cast<size_t>(__builtin_ctz(candidates));
      if ((rewrite = kRules[rule].rewrite(line, at, word_end))) break;
    }
    if (!rewrite) {
      // No rule starts inside a word or a number: "5km" is read from the 5 on.
      at = word_end > at ? word_end : at + 1;
      continue;
    }
    if (rewritten != nullptr) rewritten->push_back({&kRules[rule], at, rewrite->length});
    out.append(line.data() + copied, at - copied);
    if (rewrite->joins_word_before) {
      while (!out.empty() && is_blank(out.back())) out.pop_back();
    }
    out += rewrite->words;
    at += rewrite->length;
    copied = at;
  }
  out.append(line.data() + copied, line.size() - copied);
}

void read_as_spoken(std::string_view ascii, std::string& out) {
  out.reserve(out.size() + ascii.size() + ascii.size() / 16);
  while (!ascii.empty()) {
    size_t end = ascii.find('\n');
    std::string_view line = ascii.substr(0, end);
    // A CRLF line end is a line end: the engine would read the CR as a letter after a
    // sentence's mark, and end none of a Windows text's sentences at its line ends.
    if (end != ascii.npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    read_line_as_spoken(line, out);
    if (end == ascii.npos) break;
    out += '\n';
    ascii.remove_prefix(end + 1);
  }
}

std::string read_as_spoken(std::string_view ascii) {
  std::string out;
  read_as_spoken(ascii, out);
  return out;
}

}  // namespace sayrel::textinput
