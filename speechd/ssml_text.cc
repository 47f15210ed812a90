#include "speechd/ssml_text.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace sayrel::speechd {

namespace {

// Expects a code already checked by numeric_entity. The first byte carries the length and the
// highest bits, the others six bits each: 0xE9 becomes 0xC3 0xA9.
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
  // Eight digits fit an unsigned long even where it has 32 bits, so strtoul cannot overflow.
  if (digits.empty() || digits.size() > 8) return false;
  char* end = nullptr;
  unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
  // strtoul would skip leading blanks and accept a sign, so the first character is tested as well.
  // A hex letter in a decimal number passes that test but stops strtoul, and is refused by the
  // first one.
  if (*end != '\0' || !(std::isxdigit(static_cast<unsigned char>(digits[0])))) return false;
  // Zero, surrogates and codes beyond the Unicode range are refused.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  append_utf8(static_cast<uint32_t>(code), out);
  return true;
}

bool decode_entity(const std::string& name, std::string& out) {
  static const struct {
    const char* name;
    char character;
  } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& entity : kNamed) {
    if (name == entity.name) {
      out += entity.character;
      return true;
    }
  }
  return name.size() > 1 && name[0] == '#' && numeric_entity(name, out);
}

// Text with its entities decoded into out.
bool decode_text(const std::string& text, std::string& out, std::string& error) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '&') {
      out += text[at];
      continue;
    }
    size_t end = text.find(';', at);
    // The name between "&" and ";" may have at most 11 characters, so a bare "&" is an error even
    // if a semicolon comes much later.
    if (end == std::string::npos || end - at > 12 ||
        !decode_entity(text.substr(at + 1, end - at - 1), out)) {
      error = "unknown entity at \"" + text.substr(at, 12) + "\"";
      return false;
    }
    // Leaves at on the semicolon, which the loop's own step then passes.
    at = end;
  }
  return true;
}

bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' ||
         c == '.';
}

// The name attribute of a mark tag's inside ("mark name='x'/"), decoded.
bool mark_name(const std::string& tag, std::string& name, std::string& error) {
  // Starts behind "mark", so at - 1 is a valid index; at + 4 is at most the size, where a string
  // yields a null character. The loop skips longer words that contain "name", such as "filename"
  // or "names".
  size_t at = tag.find("name", 4);
  while (at != std::string::npos && (is_name_char(tag[at - 1]) || is_name_char(tag[at + 4]))) {
    at = tag.find("name", at + 4);
  }
  size_t equals = at == std::string::npos ? at : tag.find_first_not_of(" \t\n", at + 4);
  size_t quote = equals == std::string::npos || tag[equals] != '='
                     ? std::string::npos
                     : tag.find_first_not_of(" \t\n", equals + 1);
  if (quote == std::string::npos || (tag[quote] != '"' && tag[quote] != '\'')) {
    error = "a mark without a name";
    return false;
  }
  // The same kind of quote must close the name, so name="it's" is read whole.
  size_t close = tag.find(tag[quote], quote + 1);
  if (close == std::string::npos) {
    error = "a mark whose name is not closed";
    return false;
  }
  name.clear();
  // Decoding comes before the tests below, so a line break written as &#10; is caught too.
  if (!decode_text(tag.substr(quote + 1, close - quote - 1), name, error)) return false;
  if (name.empty()) {
    error = "a mark with an empty name";
    return false;
  }
  // The name goes back to the server on a line of its own.
  if (name.find_first_of("\r\n") != std::string::npos) {
    error = "a mark whose name spans lines";
    return false;
  }
  return true;
}

// The element's name at the start of a tag's inside, after any "/".
std::string element_name(const std::string& tag) {
  size_t start = tag.empty() || tag[0] != '/' ? 0 : 1;
  size_t end = start;
  while (end < tag.size() && is_name_char(tag[end])) ++end;
  return tag.substr(start, end - start);
}

// Keeps the open elements; false when a closing tag does not close the last one opened.
bool nest(const std::string& tag, std::vector<std::string>& open, std::string& error) {
  // Declarations, comments and self-closing tags open nothing, so the stack stays as it is.
  if (tag.empty() || tag[0] == '?' || tag[0] == '!' || tag.back() == '/') return true;
  std::string name = element_name(tag);
  if (tag[0] != '/') {
    open.push_back(name);
    return true;
  }
  // Elements must close in reverse order: in "<p><s></p>" the last one open is "s", so "</p>" is
  // refused.
  if (open.empty() || open.back() != name) {
    error = "</" + name + "> closes no open element";
    return false;
  }
  open.pop_back();
  return true;
}

bool is_mark_tag(const std::string& tag) {
  // "mark", "mark/" and "mark name=..." match, "marker" does not. Neither does "/mark", which
  // read_ssml turns into a blank like other tags.
  return tag.compare(0, 4, "mark") == 0 && (tag.size() == 4 || !is_name_char(tag[4]));
}

}  // namespace

bool read_ssml(const std::string& ssml, std::vector<SsmlPiece>& pieces, std::string& error) {
  // There is at least one piece from the start, so pieces.back() is valid throughout.
  // "<speak>One<mark name='a'/>two</speak>" gives " One" with mark a, then "two " with an empty
  // mark.
  pieces.assign(1, SsmlPiece());
  std::vector<std::string> open_elements;
  size_t at = 0;
  while (at < ssml.size()) {
    size_t open = ssml.find('<', at);
    // Without a further "<" the length is huge, and substr stops at the end of the text.
    if (!decode_text(ssml.substr(at, open - at), pieces.back().text, error)) return false;
    if (open == std::string::npos) break;
    // Tested before the search for ">", since a comment may contain one. Comments add no blank, so
    // a word around one stays whole.
    if (ssml.compare(open, 4, "<!--") == 0) {
      size_t end = ssml.find("-->", open + 4);
      if (end == std::string::npos) {
        error = "a comment that is not closed";
        return false;
      }
      at = end + 3;
      continue;
    }
    size_t close = ssml.find('>', open);
    if (close == std::string::npos) {
      error = "a tag that is not closed";
      return false;
    }
    std::string tag = ssml.substr(open + 1, close - open - 1);
    if (!nest(tag, open_elements, error)) return false;
    if (is_mark_tag(tag)) {
      std::string name;
      if (!mark_name(tag, name, error)) return false;
      pieces.back().mark = name;
      // The text after a mark goes into a new piece, which stays empty if nothing follows.
      pieces.emplace_back();
    } else {
      // Tags such as <s>, <p> and <break/> part words; a blank does that for all of them.
      pieces.back().text += ' ';
    }
    at = close + 1;
  }
  if (!open_elements.empty()) {
    error = "<" + open_elements.back() + "> is not closed";
    return false;
  }
  return true;
}

}  // namespace sayrel::speechd
