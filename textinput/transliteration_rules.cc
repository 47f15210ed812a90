#include "textinput/transliteration_rules.h"

namespace sayrel::textinput {

namespace {

// A sign whose amount is spoken before it: "£5" is read "5 pounds".
struct Currency {
  const char* sign;
  const char* one;
  const char* many;
};

constexpr Currency kCurrencies[] = {
    {"£", "pound", "pounds"}, {"€", "euro", "euros"}, {"¥", "yen", "yen"}, {"¢", "cent", "cents"}};

// How news text writes large amounts: "£5m", "€2.5bn", "£3 million".
struct Scale {
  const char* written;
  const char* spoken;
};

constexpr Scale kScales[] = {{"m", " million"},          {"bn", " billion"},
                             {" million", " million"},   {" billion", " billion"},
                             {" trillion", " trillion"}, {" thousand", " thousand"}};

struct Fraction {
  const char* sign;
  const char* after_whole;  // "1½" is "1 and a half"
  const char* alone;
};

constexpr Fraction kFractions[] = {{"½", "and a half", "one half"},
                                   {"¼", "and a quarter", "one quarter"},
                                   {"¾", "and three quarters", "three quarters"},
                                   {"⅓", "and a third", "one third"},
                                   {"⅔", "and two thirds", "two thirds"}};

struct SymbolWords {
  const char* symbol;
  const char* words;
};

// Longer symbols first: a rule set takes the first rule that matches.
constexpr SymbolWords kSymbols[] = {{"°C", " degrees Celsius "},
                                    {"°F", " degrees Fahrenheit "},
                                    {"°", " degrees "},
                                    {"©", " copyright "},
                                    {"®", " registered "},
                                    {"™", " trade mark "},
                                    {"×", " times "},
                                    {"±", " plus or minus "},
                                    {"≈", " about "},
                                    {"≤", " at most "},
                                    {"≥", " at least "}};

// Where Latin-ASCII would write something else: spaced dashes read as a pause
// rather than joining two words; "«" would be "<<" ("less than"), "„" two
// commas, a soft hyphen a hyphen. Character sets, and replacements in the
// rules' own quoting; format characters (soft hyphen, zero-width space and
// joiner, byte order mark) go without a trace.
struct MarkRule {
  const char* marks;
  const char* replacement;
};

constexpr MarkRule kPunctuation[] = {
    {"[–—―]", "' - '"}, {"[„«»‹›]", "'\"'"}, {"[´‚]", "\\'"}, {"[•·]", "','"}, {"[:Cf:]", ""}};

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The ends an abbreviated scale may have: "£5m" but not "£5mph".
constexpr const char* kWordEnds[] = {"} [^a-zA-Z]", "} $"};
// The ends of an amount of exactly one: "£1" and "£1." but not "£1.50".
constexpr const char* kOneEnds[] = {"} [^0-9.,]", "} [.,] [^0-9]", "} $"};

std::string currency_rules(const Currency& currency) {
  std::string sign = quoted(currency.sign) + " ' '? ";
  std::string rules;
  for (const Scale& scale : kScales)
    for (const char* end : kWordEnds)
      rules += sign + "( $amount ) " + quoted(scale.written) + " " + end + " > $1 " +
               quoted(std::string(scale.spoken) + " " + currency.many) + " ;\n";
  for (const char* end : kOneEnds)
    rules += sign + "1 " + end + " > " + quoted(std::string("1 ") + currency.one) + " ;\n";
  rules += sign + "( $amount ) > $1 " + quoted(std::string(" ") + currency.many) + " ;\n";
  // A sign after its amount ("5€"), or on its own.
  rules += quoted(currency.sign) + " > " + quoted(std::string(" ") + currency.many + " ") + " ;\n";
  return rules;
}

std::string fraction_rules(const Fraction& fraction) {
  return "[0-9] { " + quoted(fraction.sign) + " > " +
         quoted(std::string(" ") + fraction.after_whole + " ") + " ;\n" + quoted(fraction.sign) +
         " > " + quoted(std::string(" ") + fraction.alone + " ") + " ;\n";
}

}  // namespace

std::string engine_text_rules() {
  std::string rules = "::NFC ;\n$amount = [0-9]+ ([,.] [0-9]+)* ;\n";
  for (const Currency& currency : kCurrencies) rules += currency_rules(currency);
  for (const Fraction& fraction : kFractions) rules += fraction_rules(fraction);
  for (const SymbolWords& symbol : kSymbols)
    rules += quoted(symbol.symbol) + " > " + quoted(symbol.words) + " ;\n";
  for (const MarkRule& mark : kPunctuation)
    rules += std::string(mark.marks) + " > " + mark.replacement + " ;\n";
  // Latin-ASCII sees only what is outside ASCII, which is all it changes: three times
  // faster on accented text. What it leaves there (other scripts, emoji) is dropped.
  return rules + ":: [:^ASCII:] Latin-ASCII ;\n[:^ASCII:] > ' ' ;\n";
}

}  // namespace sayrel::textinput
