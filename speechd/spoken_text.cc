#include "speechd/spoken_text.h"

#include <array>
#include <cctype>
#include <cstring>

#include "speechd/engine_text.h"
#include "textinput/read_text.h"

namespace sayrel::speechd {

namespace {

struct SignName {
  char sign;
  const char* name;
};

constexpr SignName kSignNames[] = {
    {'!', "exclamation mark"}, {'"', "quote"},        {'#', "hash"},
    {'$', "dollar"},           {'%', "percent"},      {'&', "ampersand"},
    {'\'', "apostrophe"},      {'(', "left paren"},   {')', "right paren"},
    {'*', "star"},             {'+', "plus"},         {',', "comma"},
    {'-', "dash"},             {'.', "dot"},          {'/', "slash"},
    {':', "colon"},            {';', "semicolon"},    {'<', "less than"},
    {'=', "equals"},           {'>', "greater than"}, {'?', "question mark"},
    {'@', "at"},               {'[', "left bracket"}, {'\\', "backslash"},
    {']', "right bracket"},    {'^', "caret"},        {'_', "underscore"},
    {'`', "backtick"},         {'{', "left brace"},   {'|', "bar"},
    {'}', "right brace"},      {'~', "tilde"},        {' ', "space"},
};

// Signs that are only named from these modes on, unless the server gives its own lists.
constexpr const char* kSomeSigns = "#$%&*+/<=>@[\\]^_`{|}~";
constexpr const char* kMostSigns = "#$%&*+/<=>@[\\]^_`{|}~\"'()-:;";
// Signs that shape the speech as well, so they stay beside their names.
constexpr const char* kProsodySigns = ".,!?;:";

const char* sign_name(char sign) {
  for (const SignName& entry : kSignNames) {
    if (entry.sign == sign) return entry.name;
  }
  return nullptr;
}

bool named_in_mode(char sign, const ModuleSettings& settings) {
  switch (settings.punctuation) {
    case PunctuationMode::none:
      return false;
    case PunctuationMode::some: {
      // A list from the server replaces ours altogether. The conditional makes a temporary string,
      // which the reference keeps alive until the return.
      const std::string& signs =
          settings.punctuation_some.empty() ? kSomeSigns : settings.punctuation_some;
      return signs.find(sign) != std::string::npos;
    }
    case PunctuationMode::most: {
      const std::string& signs =
          settings.punctuation_most.empty() ? kMostSigns : settings.punctuation_most;
      return signs.find(sign) != std::string::npos;
    }
    case PunctuationMode::all:
      // True for letters as well; they stay as they are because sign_name has no entry for them.
      return sign != ' ';
  }
  return false;
}

// The bytes of the UTF-8 characters of text, one string each.
template <typename Each>
void for_each_character(const std::string& text, Each each) {
  for (size_t at = 0; at < text.size();) {
    size_t length = 1;
    unsigned char lead = static_cast<unsigned char>(text[at]);
    // The lead byte tells the length: 0xC3 means two bytes, 0xE2 three, 0xF0 four. A stray
    // continuation byte passes as a character of its own, and the next line shortens a character
    // that the text's end cuts off.
    if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    while (at + length > text.size()) --length;
    each(text.substr(at, length));
    at += length;
  }
}

bool is_capital(const std::string& character) {
  // Letters of more than one byte do not count as capitals. The cast is needed because isupper is
  // undefined for negative values other than EOF.
  return character.size() == 1 && std::isupper(static_cast<unsigned char>(character[0]));
}

bool is_blank(const std::string& character) {
  return character == " " || character == "\n" || character == "\t";
}

// Blanks at the ends and runs of them are what SSML tags and line ends leave, not blanks
// the user typed to be spelt: one "space" stands between words, none at the ends.
std::string spelt(const std::string& text, const ModuleSettings& settings) {
  std::string out;
  bool blank_before = false;
  for_each_character(text, [&](const std::string& character) {
    if (is_blank(character)) {
      blank_before = !out.empty();
      return;
    }
    if (blank_before) out += ", space";
    blank_before = false;
    if (!out.empty()) out += ", ";
    out += character_text(character, settings);
  });
  return out;
}

// Signs the engine says when it meets them in a word ("a#b" is "a number sign b"), or
// between words ("+", "="), once the reading layer has put into words those it reads.
constexpr const char* kSignsTheEngineSays = "\"#$%&*+/<=>@\\^_`|~";

// Whether the engine says the character as a sign: looked up in a table, since every
// character of a message is looked at before its first sound.
bool engine_says(char c) {
  static const std::array<bool, 256> signs = [] {
    std::array<bool, 256> table{};
    for (const char* sign = kSignsTheEngineSays; *sign != '\0'; ++sign)
      table[static_cast<unsigned char>(*sign)] = true;
    return table;
  }();
  return signs[static_cast<unsigned char>(c)];
}

// After the reading layer: each sign the engine would say is named if the mode names it,
// and is otherwise a blank, so that "none" speaks no sign's name at all.
std::string signs_as_the_mode_says(const std::string& text, const ModuleSettings& settings) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!engine_says(c)) {
      out += c;
    } else if (named_in_mode(c, settings)) {
      out += std::string(" ") + sign_name(c) + " ";
    } else {
      out += ' ';
    }
  }
  return out;
}

// "&", which the reading layer says as "and", is named instead where the mode names it.
std::string ampersands_named(const std::string& text, const ModuleSettings& settings) {
  if (!named_in_mode('&', settings)) return text;
  std::string out;
  for (char c : text) out += c == '&' ? std::string(" ") + sign_name('&') + " " : std::string(1, c);
  return out;
}

}  // namespace

std::string spoken_text(const std::string& text, const ModuleSettings& settings) {
  if (settings.spelling) return spelt(text, settings);
  std::string out;
  for (char c : text) {
    const char* name = named_in_mode(c, settings) ? sign_name(c) : nullptr;
    if (name == nullptr) {
      out += c;
    } else if (std::strchr(kProsodySigns, c) != nullptr) {
      // With all signs named, "no, wait" becomes "no comma,  wait": the comma stays behind its
      // name and still shapes the speech.
      out += std::string(" ") + name + c + " ";
    } else {
      // Blanks on both sides keep the name from running into its neighbours: "a+b" becomes "a plus
      // b".
      out += std::string(" ") + name + " ";
    }
  }
  return out;
}

std::string message_text(const std::string& text, const ModuleSettings& settings) {
  if (settings.spelling) return engine_text(spelt(text, settings));
  // With most and all signs named, the names go in first and the layer reads the rest: a
  // quotation mark is to be heard, not made a pause.
  if (settings.punctuation == PunctuationMode::most || settings.punctuation == PunctuationMode::all)
    return textinput::text_to_read(spoken_text(text, settings));
  return signs_as_the_mode_says(textinput::text_to_read(ampersands_named(text, settings)),
                                settings);
}

std::string character_text(const std::string& character, const ModuleSettings& settings) {
  // Characters of several bytes, and an empty string, go through unchanged.
  if (character.size() != 1) return character;
  char c = character[0];
  if (const char* name = sign_name(c)) return name;
  // Alone, "a" would be read as the article.
  std::string letter = std::tolower(static_cast<unsigned char>(c)) == 'a' ? "ay" : character;
  if (is_capital(character) && settings.capitals == CapitalMode::spell) {
    return "capital " + letter;
  }
  return letter;
}

bool wants_capital_icon(const std::string& character, const ModuleSettings& settings) {
  // In this mode character_text adds no "capital", so the icon alone marks the letter.
  return is_capital(character) && settings.capitals == CapitalMode::icon;
}

std::string key_text(const std::string& key, const ModuleSettings& settings) {
  // Must come before the splitting, which would take the key "_" for a separator and leave
  // nothing.
  if (key.size() == 1) return character_text(key, settings);
  std::string out;
  size_t at = 0;
  // After the last part at is one past the size, which ends the loop; a name ending in "_" gives
  // one more round with an empty part, skipped below.
  while (at <= key.size()) {
    size_t end = key.find('_', at);
    if (end == std::string::npos) end = key.size();
    std::string part = key.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    // "shift_a" becomes "shift ay", and "kp-enter", which has no underscore, falls through to
    // become "keypad enter".
    if (part.size() == 1) {
      out += character_text(part, settings);
      continue;
    }
    if (part.compare(0, 3, "kp-") == 0) {
      out += "keypad ";
      part = part.substr(3);
    }
    for (char c : part) out += c == '-' ? ' ' : c;
  }
  return out;
}

}  // namespace sayrel::speechd
