#include "textinput/ssml_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace sayrel::textinput {

namespace {

void append_utf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A character reference: digits only, and a code point that UTF-8 can carry.
bool numeric_entity(const std::string& name, std::string& out) {
  bool hex = name.size() > 2 && (name[1] == 'x' || name[1] == 'X');
  std::string digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return false;
  char* end = nullptr;
  unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
  if (*end != '\0' || !(std::isxdigit(static_cast<unsigned char>(digits[0])))) return false;
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  append_utf8(static_cast<uint32_t>(code), out);
  return true;
}

bool decode_entity(const std::string& name, std::string& out) {
  static const struct {
    const char* name;
    const char* text;
  } kNamed[] = {{"lt", "<"},  {"gt", ">"},         {"amp", "&"},
                {"quot", "\""}, {"apos", "'"},      {"nbsp", "\xc2\xa0"}};
  for (const auto& entity : kNamed) {
    if (name == entity.name) {
      out += entity.text;
      return true;
    }
  }
  return name.size() > 1 && name[0] == '#' && numeric_entity(name, out);
}

// Text with its entities decoded into out; one that is not known, or not ended by ";",
// stays as it was written.
void decode_text(std::string_view text, std::string& out) {
  constexpr size_t kLongestEntity = 12;
  size_t at = 0;
  while (at < text.size()) {
    // The text up to the next "&" as it is, at once: a message is mostly plain text.
    size_t sign = std::min(text.find('&', at), text.size());
    out.append(text.data() + at, sign - at);
    if (sign == text.size()) return;
    size_t end = text.find(';', sign);
    if (end != std::string_view::npos && end - sign <= kLongestEntity &&
        decode_entity(std::string(text.substr(sign + 1, end - sign - 1)), out)) {
      at = end + 1;
      continue;
    }
    out += '&';
    at = sign + 1;
  }
}

bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' ||
         c == '.';
}

// A tag's inside ("mark name='x'/"): its name, whether it closes or stands alone, and its
// attributes on request.
struct Tag {
  std::string name;
  bool closing = false;
  bool empty = false;  // ends in "/"
  std::string inside;

  // The decoded value of the attribute, or empty when there is none.
  std::string attribute(std::string_view wanted) const {
    size_t at = name.size() + (closing ? 1 : 0);
    while (at < inside.size()) {
      while (at < inside.size() && !is_name_char(inside[at])) ++at;
      size_t start = at;
      while (at < inside.size() && is_name_char(inside[at])) ++at;
      std::string_view attribute_name(inside.data() + start, at - start);
      while (at < inside.size() && std::isspace(static_cast<unsigned char>(inside[at]))) ++at;
      if (at >= inside.size() || inside[at] != '=') continue;
      ++at;
      while (at < inside.size() && std::isspace(static_cast<unsigned char>(inside[at]))) ++at;
      if (at >= inside.size()) break;
      size_t value_start = at;
      size_t value_end;
      if (inside[at] == '"' || inside[at] == '\'') {
        value_start = at + 1;
        value_end = inside.find(inside[at], value_start);
        if (value_end == std::string::npos) value_end = inside.size();
        at = value_end + 1;
      } else {
        while (at < inside.size() && !std::isspace(static_cast<unsigned char>(inside[at])) &&
               inside[at] != '/') {
          ++at;
        }
        value_end = at;
      }
      if (attribute_name == wanted) {
        std::string value;
        decode_text(std::string_view(inside).substr(value_start, value_end - value_start), value);
        return value;
      }
    }
    return "";
  }
};

Tag read_tag(const std::string& inside) {
  Tag tag;
  tag.inside = inside;
  tag.closing = !inside.empty() && inside[0] == '/';
  size_t start = tag.closing ? 1 : 0;
  size_t end = start;
  while (end < inside.size() && is_name_char(inside[end])) ++end;
  tag.name = inside.substr(start, end - start);
  size_t last = inside.find_last_not_of(" \t\r\n");
  tag.empty = last != std::string::npos && inside[last] == '/';
  return tag;
}

struct Level {
  const char* name;
  double value;
};

// A value such as "fast", "+20%", "50%", "1.5", "-2st", "+6dB", "120Hz" as a ratio; plain
// words from levels; fallback for what cannot be read.
double prosody_ratio(const std::string& text, const Level* levels, size_t level_count,
                     double fallback) {
  for (size_t i = 0; i < level_count; ++i) {
    if (text == levels[i].name) return levels[i].value;
  }
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(number)) return fallback;
  std::string unit(end);
  bool relative = text[0] == '+' || text[0] == '-';
  if (unit == "%") return relative ? 1 + number / 100 : number / 100;
  if (unit == "st") return std::pow(2.0, number / 12);
  if (unit == "dB") return std::pow(10.0, number / 20);
  // The voice speaks at about 110 Hz.
  constexpr double kVoiceHz = 110;
  if (unit == "Hz") return relative ? 1 + number / kVoiceHz : number / kVoiceHz;
  if (unit.empty()) return relative ? 1 + number : number;
  return fallback;
}

SsmlProsody prosody_of(const Tag& tag, SsmlProsody prosody) {
  static constexpr Level kRates[] = {{"x-slow", 0.5}, {"slow", 0.75}, {"medium", 1},
                                     {"default", 1},  {"fast", 1.5},  {"x-fast", 2}};
  static constexpr Level kPitches[] = {{"x-low", 0.7}, {"low", 0.85}, {"medium", 1},
                                       {"default", 1}, {"high", 1.15}, {"x-high", 1.3}};
  static constexpr Level kVolumes[] = {{"silent", 0}, {"x-soft", 0.25}, {"soft", 0.5},
                                       {"medium", 1}, {"default", 1},   {"loud", 1.5},
                                       {"x-loud", 2}};
  std::string rate = tag.attribute("rate");
  std::string pitch = tag.attribute("pitch");
  std::string volume = tag.attribute("volume");
  if (!rate.empty()) prosody.rate *= std::clamp(prosody_ratio(rate, kRates, 6, 1), 0.2, 5.0);
  if (!pitch.empty()) prosody.pitch *= std::clamp(prosody_ratio(pitch, kPitches, 6, 1), 0.25, 4.0);
  if (!volume.empty()) {
    prosody.volume *= std::clamp(prosody_ratio(volume, kVolumes, 7, 1), 0.0, 4.0);
  }
  prosody.rate = std::clamp(prosody.rate, 0.2, 5.0);
  prosody.pitch = std::clamp(prosody.pitch, 0.25, 4.0);
  prosody.volume = std::clamp(prosody.volume, 0.0, 4.0);
  return prosody;
}

// <break time="2s"> or "300ms", else its strength; a plain <break/> is a medium one.
int break_milliseconds(const Tag& tag) {
  constexpr int kLongestBreak = 10000;
  std::string time = tag.attribute("time");
  if (!time.empty()) {
    char* end = nullptr;
    double number = std::strtod(time.c_str(), &end);
    std::string unit(end);
    if (end != time.c_str() && std::isfinite(number) && number >= 0 &&
        (unit == "s" || unit == "ms")) {
      return static_cast<int>(std::min(number * (unit == "s" ? 1000 : 1), double(kLongestBreak)));
    }
  }
  static constexpr Level kStrengths[] = {{"none", 0},    {"x-weak", 100}, {"weak", 200},
                                         {"medium", 400}, {"strong", 700}, {"x-strong", 1200}};
  std::string strength = tag.attribute("strength");
  for (const Level& level : kStrengths) {
    if (strength == level.name) return static_cast<int>(level.value);
  }
  return 400;
}

SayAs say_as_of(const std::string& interpret_as) {
  static const struct {
    const char* name;
    SayAs say_as;
  } kKinds[] = {{"characters", SayAs::characters}, {"spell-out", SayAs::characters},
                {"letters", SayAs::characters},    {"digits", SayAs::digits},
                {"telephone", SayAs::telephone},   {"date", SayAs::date}};
  for (const auto& kind : kKinds) {
    if (interpret_as == kind.name) return kind.say_as;
  }
  return SayAs::words;
}

// An open element and what it asks of the text inside it.
struct Open {
  std::string name;
  SsmlProsody prosody;
  SayAs say_as = SayAs::words;
  std::string format;
  bool emphasis = false;
};

class Reader {
 public:
  Reader() : pieces_(1) { open_.push_back({"", {}, SayAs::words, "", false}); }

  void text(std::string_view text) {
    if (skipping_ == 0) decode_text(text, pieces_.back().text);
  }
  // Character data, whose "&" is a character.
  void literal(std::string_view text) {
    if (skipping_ == 0) pieces_.back().text += text;
  }

  void tag(const Tag& tag) {
    if (tag.name.empty()) return;
    if (tag.closing) {
      close(tag.name);
      return;
    }
    if (skipping_ > 0) {
      if (tag.name == "sub" && !tag.empty) ++skipping_;
      return;
    }
    if (tag.name == "mark") {
      std::string name = tag.attribute("name");
      // The name goes back to the server on a line of its own.
      if (name.empty() || name.find_first_of("\r\n") != std::string::npos) return;
      pieces_.back().mark = name;
      next_piece();
    } else if (tag.name == "break") {
      pieces_.back().pause_ms += break_milliseconds(tag);
      next_piece();
    } else if (tag.name == "s" || tag.name == "p") {
      end_sentence();
    } else if (tag.name == "sub") {
      decode_text(" " + tag.attribute("alias") + " ", pieces_.back().text);
      if (!tag.empty) skipping_ = 1;
    }
    if (tag.empty || tag.name == "mark" || tag.name == "break" || tag.name == "sub") return;
    Open element = open_.back();
    element.name = tag.name;
    if (tag.name == "prosody") element.prosody = prosody_of(tag, element.prosody);
    if (tag.name == "emphasis") {
      std::string level = tag.attribute("level");
      element.emphasis = level != "none" && level != "reduced";
    }
    if (tag.name == "say-as") {
      element.say_as = say_as_of(tag.attribute("interpret-as"));
      element.format = tag.attribute("format");
    }
    open_.push_back(element);
    restyle();
  }

  std::vector<SsmlPiece> finish() { return std::move(pieces_); }

 private:
  // A closing tag closes its element and those opened inside it; one that closes nothing
  // open is passed over.
  void close(const std::string& name) {
    if (skipping_ > 0) {
      if (name == "sub") --skipping_;
      return;
    }
    auto found = std::find_if(open_.rbegin(), open_.rend() - 1,
                              [&](const Open& element) { return element.name == name; });
    if (found == open_.rend() - 1) return;
    open_.erase(std::next(found).base(), open_.end());
    if (name == "s" || name == "p") end_sentence();
    restyle();
  }

  void end_sentence() {
    if (pieces_.back().text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    pieces_.back().ends_sentence = true;
    next_piece();
  }

  // Text from here on is read as the innermost open element asks.
  void restyle() {
    const Open& style = open_.back();
    SsmlPiece& last = pieces_.back();
    if (last.prosody == style.prosody && last.say_as == style.say_as &&
        last.say_as_format == style.format && last.emphasis == style.emphasis) {
      return;
    }
    if (!last.text.empty()) next_piece();
    take_style(pieces_.back());
  }

  void next_piece() { take_style(pieces_.emplace_back()); }

  void take_style(SsmlPiece& piece) const {
    const Open& style = open_.back();
    piece.prosody = style.prosody;
    piece.say_as = style.say_as;
    piece.say_as_format = style.format;
    piece.emphasis = style.emphasis;
  }

  std::vector<SsmlPiece> pieces_;
  std::vector<Open> open_;  // the first stands for the message itself
  int skipping_ = 0;        // inside <sub>, whose alias was spoken instead
};

bool opens_tag(const std::string& ssml, size_t at) {
  if (at + 1 >= ssml.size()) return false;
  char next = ssml[at + 1];
  return std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' ||
         next == '?' || next == '_' || next == ':';
}

}  // namespace

std::vector<SsmlPiece> read_ssml(const std::string& ssml) {
  Reader reader;
  size_t at = 0;
  while (at < ssml.size()) {
    size_t open = ssml.find('<', at);
    while (open != std::string::npos && !opens_tag(ssml, open)) open = ssml.find('<', open + 1);
    reader.text(std::string_view(ssml).substr(at, open == std::string::npos ? open : open - at));
    if (open == std::string::npos) break;
    if (ssml.compare(open, 4, "<!--") == 0) {
      // A comment that is not closed runs to the end.
      size_t end = ssml.find("-->", open + 4);
      at = end == std::string::npos ? ssml.size() : end + 3;
      continue;
    }
    if (ssml.compare(open, 9, "<![CDATA[") == 0) {
      size_t end = ssml.find("]]>", open + 9);
      reader.literal(std::string_view(ssml).substr(
          open + 9, end == std::string::npos ? end : end - open - 9));
      at = end == std::string::npos ? ssml.size() : end + 3;
      continue;
    }
    // A tag that is not closed is dropped with the rest of the text.
    size_t close = ssml.find('>', open);
    if (close == std::string::npos) break;
    Tag tag = read_tag(ssml.substr(open + 1, close - open - 1));
    // A blank keeps apart the words on either side of a tag; a mark stands between words.
    if (tag.name != "mark") reader.text(" ");
    reader.tag(tag);
    at = close + 1;
  }
  return reader.finish();
}

}  // namespace sayrel::textinput
