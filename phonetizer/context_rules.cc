#include "phonetizer/context_rules.h"
#include "phonetizer/context_rules_testing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "regex/regex.h"

namespace tarvox {

ContextRule context_rules[] = {
    {"", nullptr, " ", "", nullptr, " "},
    {"s $", nullptr, "t", "^ [lwry]", nullptr, "_t_"},
    {"s $", nullptr, "p", "^ [lwry]", nullptr, "_p_"},
    {"s $", nullptr, "k", "^ [lwry]", nullptr, "_k_"},
    {"", nullptr, "k", "^ [lwry] [*~aeiou]", nullptr, "k_"},
    {"", nullptr, "p", "^ [lwry] [*~aeiou]", nullptr, "p_"},
    {"", nullptr, "s", "^ [ktplwry] [*~aeiou]", nullptr, "s_"},
    {"", nullptr, "t", "^ [lwry] [*~aeiou]", nullptr, "t_"},
    {"[kpt] $", nullptr, "r", "^ [*~aeiou]", nullptr, "_r"},
    {"[kpst] $", nullptr, "w", "^ [*~aeiou]", nullptr, "_w"},
    {"[kpst] $", nullptr, "y", "^ [*~aeiou]", nullptr, "_y"},
    {"[kpst] $", nullptr, "l", "^ [*~aeiou]", nullptr, "_l"},
    {"s $", nullptr, "p", "^ [*~aeiou]", nullptr, "_p"},
    {"s $", nullptr, "t", "^ [*~aeiou]", nullptr, "_t"},
    {"s $", nullptr, "k", "^ [*~aeiou]", nullptr, "_k"},
    {"", nullptr, "p", "^ [-\\.+|#] [*~aeiou]", nullptr, "p$"},
    {"", nullptr, "t", "^ [-\\.+|#] [*~aeiou]", nullptr, "t$"},
    {"", nullptr, "k", "^ [-\\.+|#] [*~aeiou]", nullptr, "k$"},
    {" $", nullptr, "i", "^ [-\\.+|#] [*~aeiouwy]", nullptr, "ee"},
    {" $", nullptr, "i", "^ (##|L|M|N)", nullptr, "ee"},
    {"", nullptr, "oo", "^ [-.+|#] [*~aeiou]", nullptr, "uu"},
    {"", nullptr, "oo", "^ (##|L|M|N)", nullptr, "uu"},
    {"", nullptr, "ai r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "air"},
    {"", nullptr, "ee r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "eer"},
    {"", nullptr, "uu r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "oor"},
    {"", nullptr, "ie r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "ie @"},
    {"", nullptr, "oa r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "oa @"},
    {"", nullptr, "oi r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "oi @"},
    {"", nullptr, "ou r", "^( [-\\.+|#])? [^*~aeiou]", nullptr, "ou @"},
    {" $", nullptr, "r ", "^([-\\.+|#] )?[^*~aeiou]", nullptr, ""},
    {" $", nullptr, "r ##", "", nullptr, "##"},
};

const int32_t n_context_rules = sizeof context_rules / sizeof context_rules[0];

namespace {

// Every engine's Config compiles and frees the table; the programs live from
// the first compile to the last free.
std::mutex table_lock;
int table_users = 0;

bool matches(const Regex* program, const char* subject) {
  RegexMatch match;
  return regex_search(program, subject, &match) == 1;
}

// The consumed input grows with the sentence, so matching the left pattern
// against all of it would make a sentence cost the square of its length. A
// left pattern with a tail width (such as "s $") can only match its last
// that-many characters and looks at nothing else, so matching those alone
// gives the same answer at a cost independent of the sentence's length. The
// consumed input is the text from `start` to `rest`.
bool left_fits(const ContextRule& rule, int tail_width, const char* start, const char* rest) {
  size_t consumed = rest - start;
  size_t looked_at = tail_width >= 0 ? std::min(consumed, static_cast<size_t>(tail_width)) : consumed;
  std::string subject(rest - looked_at, looked_at);
  return matches(rule.left_program, subject.c_str());
}

// What a rewrite reads of each rule at every position, worked out once per
// rewrite rather than once per rule and position. An empty pattern fits every
// context, so it is not matched at all; a left pattern that is a chain of byte
// tests is answered from its sets, and so is a right one anchored at the start,
// as the table's are, whose alternatives and optional parts are spelled out as
// a few chains; so the matcher runs only for other patterns.
struct RuleShape {
  int tail_width;
  size_t target_length;
  size_t replacement_length;
  bool any_left;
  bool any_right;
  bool left_is_chain;
  bool right_is_chains;
  RegexByteChain left_chain;
  RegexByteChains right_chains;
};

bool fits_anything(const char* pattern, const Regex* program) {
  return program != nullptr && pattern[0] == '\0';
}

RuleShape shape_of(const ContextRule& rule) {
  RuleShape shape{};
  shape.tail_width = regex_tail_width(rule.left_program);
  shape.target_length = std::strlen(rule.target);
  shape.replacement_length = std::strlen(rule.replacement);
  shape.any_left = fits_anything(rule.left_pattern, rule.left_program);
  shape.any_right = fits_anything(rule.right_pattern, rule.right_program);
  shape.left_is_chain = regex_byte_chain(rule.left_program, &shape.left_chain);
  shape.right_is_chains = regex_byte_chains(rule.right_program, &shape.right_chains);
  return shape;
}

// The consumed input, from `start` to `rest`, is the left chain's subject.
bool left_chain_fits(const RegexByteChain& chain, const char* start, const char* rest) {
  size_t consumed = rest - start;
  size_t width = chain.width;
  if (consumed < width || (chain.at_start && chain.at_end && consumed != width)) return false;
  return chain.fits(chain.at_end ? rest - width : start);
}

bool left_side_fits(const ContextRule& rule, const RuleShape& shape, const char* start,
                    const char* rest) {
  if (shape.any_left) return true;
  if (shape.left_is_chain) return left_chain_fits(shape.left_chain, start, rest);
  return left_fits(rule, shape.tail_width, start, rest);
}

bool right_side_fits(const ContextRule& rule, const RuleShape& shape, const char* subject) {
  if (shape.any_right) return true;
  if (shape.right_is_chains) return shape.right_chains.fit(subject);
  return matches(rule.right_program, subject);
}

// Rules whose sides are all chains of byte tests (the table's are) are tried all at once:
// each way through a rule (its left chain, its target and one of its right side's ways)
// is a bit, and for each place of a window around the position and each byte, a mask
// tells the ways that byte fits there; the ways that fit the position are the bits left
// after the masks of its window's bytes are joined, and the first in priority order is
// the rule to apply.
struct RuleWindow {
  static constexpr int kMostWays = 64;
  static constexpr int kMostBefore = 4;
  static constexpr int kMostFrom = 12;
  bool usable = false;
  int before = 0;  // bytes of consumed input the left chains read
  int from = 0;    // bytes from the position on that the targets and right chains read
  std::vector<std::array<uint64_t, 256>> fits;  // by place, from `before` bytes before on
  std::vector<int32_t> way_rules;                // the rule of each way, in priority order

  // Whether the window around `rest` lies within the text from `start` to `end`, whose NUL
  // may be read.
  bool covers(const char* start, const char* rest, const char* end) const {
    return rest - start >= before && end - rest >= from - 1;
  }

  // The first rule that fits at `rest`, -1 for none.
  int32_t first_rule(const char* rest) const {
    uint64_t ways = ~uint64_t{0};
    const unsigned char* window = reinterpret_cast<const unsigned char*>(rest) - before;
    for (int place = 0; place < before + from; ++place) ways &= fits[place][window[place]];
    return ways ? way_rules[__builtin_ctzll(ways)] : -1;
  }
};

bool in_set(const uint64_t* set, int byte) { return (set[byte >> 6] >> (byte & 63)) & 1; }

// The window of the rules, unusable when one of them is not made of chains that fit it.
RuleWindow window_of(const ContextRule* rules, const std::vector<RuleShape>& shapes) {
  RuleWindow window;
  int32_t count = static_cast<int32_t>(shapes.size());
  // Each way: its rule, its left chain (null: any) and its right chain (null: any).
  struct Way {
    int32_t rule;
    const RegexByteChain* left;
    const RegexByteChain* right;
  };
  std::vector<Way> ways;
  for (int32_t i = 0; i < count; ++i) {
    const RuleShape& shape = shapes[i];
    const RegexByteChain* left = nullptr;
    if (!shape.any_left) {
      if (!shape.left_is_chain || !shape.left_chain.at_end || shape.left_chain.at_start)
        return window;
      left = &shape.left_chain;
      window.before = std::max(window.before, left->width);
    }
    int target = static_cast<int>(shape.target_length);
    if (shape.any_right) {
      ways.push_back({i, left, nullptr});
      window.from = std::max(window.from, target);
      continue;
    }
    if (!shape.right_is_chains) return window;
    for (int w = 0; w < shape.right_chains.count; ++w) {
      const RegexByteChain& right = shape.right_chains.chains[w];
      ways.push_back({i, left, &right});
      window.from = std::max(window.from, target + right.width);
    }
  }
  if (ways.size() > RuleWindow::kMostWays || window.before > RuleWindow::kMostBefore ||
      window.from > RuleWindow::kMostFrom)
    return window;
  window.fits.assign(window.before + window.from, {});
  for (size_t w = 0; w < ways.size(); ++w) {
    const Way& way = ways[w];
    const ContextRule& rule = rules[way.rule];
    int target = static_cast<int>(shapes[way.rule].target_length);
    window.way_rules.push_back(way.rule);
    uint64_t bit = uint64_t{1} << w;
    for (int place = 0; place < window.before + window.from; ++place) {
      int offset = place - window.before;  // from the position
      for (int byte = 0; byte < 256; ++byte) {
        bool fits = true;
        if (offset < 0) {
          int from_end = -offset;  // the left chain's last byte is 1 before the position
          if (way.left && from_end <= way.left->width)
            fits = in_set(way.left->sets[way.left->width - from_end], byte);
        } else if (offset < target) {
          fits = byte == static_cast<unsigned char>(rule.target[offset]);
        } else if (way.right && offset - target < way.right->width) {
          fits = in_set(way.right->sets[offset - target], byte);
        }
        if (fits) window.fits[place][byte] |= bit;
      }
    }
  }
  window.usable = true;
  return window;
}

// The rules by the first byte of their target, each byte's in priority order:
// at a position only the rules of the byte there are tried.
struct RuleIndex {
  RuleWindow window;
  std::vector<RuleShape> shapes;
  std::vector<int32_t> rules;         // rule numbers, grouped by first byte
  std::array<int32_t, 257> starts{};  // byte b's rules: rules[starts[b]] to rules[starts[b + 1]]
  size_t growth = 1;                  // the most bytes of replacement for a byte of target
  // For each byte, the bytes that may follow it where one of its rules fits: a byte whose
  // first rule keeps it as it is in every context (as the table's first rule does with " "),
  // or that has no rules, has none. Most positions fail this one test, and are copied.
  std::array<std::array<uint64_t, 4>, 256> next_bytes{};

  bool may_rewrite(const char* at) const {
    return in_set(next_bytes[static_cast<unsigned char>(at[0])].data(),
                  static_cast<unsigned char>(at[1]));
  }
};

bool keeps_its_byte(const ContextRule& rule, const RuleShape& shape) {
  return shape.any_left && shape.any_right && shape.target_length == 1 &&
         std::strcmp(rule.replacement, rule.target) == 0;
}

// The bytes that may stand after the target's first where the rule fits: its second byte,
// or else the first of the right side's ways (any byte, NUL included, for an empty way or a
// side that is not spelled out).
void add_next_bytes(const ContextRule& rule, const RuleShape& shape, std::array<uint64_t, 4>* next) {
  if (shape.target_length > 1) {
    unsigned char byte = static_cast<unsigned char>(rule.target[1]);
    (*next)[byte >> 6] |= uint64_t{1} << (byte & 63);
    return;
  }
  bool spelled_out = !shape.any_right && shape.right_is_chains;
  for (int i = 0; spelled_out && i < shape.right_chains.count; ++i) {
    const RegexByteChain& way = shape.right_chains.chains[i];
    if (way.width == 0) spelled_out = false;
    for (int word = 0; spelled_out && word < 4; ++word) (*next)[word] |= way.sets[0][word];
  }
  if (!spelled_out) next->fill(~uint64_t{0});
}

RuleIndex index_of(const ContextRule* rules, int32_t count) {
  RuleIndex index;
  index.shapes.resize(count);
  for (int32_t i = 0; i < count; ++i) {
    index.shapes[i] = shape_of(rules[i]);
    const RuleShape& shape = index.shapes[i];
    index.growth = std::max(index.growth, (shape.replacement_length + shape.target_length - 1) /
                                              shape.target_length);
    ++index.starts[static_cast<unsigned char>(rules[i].target[0]) + 1];
  }
  for (int b = 0; b < 256; ++b) index.starts[b + 1] += index.starts[b];
  index.rules.resize(count);
  std::array<int32_t, 256> next;
  std::copy(index.starts.begin(), index.starts.end() - 1, next.begin());
  for (int32_t i = 0; i < count; ++i) index.rules[next[static_cast<unsigned char>(rules[i].target[0])]++] = i;
  index.window = window_of(rules, index.shapes);
  for (int b = 0; b < 256; ++b) {
    if (index.starts[b] == index.starts[b + 1]) continue;
    int32_t first = index.rules[index.starts[b]];
    if (keeps_its_byte(rules[first], index.shapes[first])) continue;
    for (int32_t at = index.starts[b]; at < index.starts[b + 1]; ++at) {
      int32_t i = index.rules[at];
      add_next_bytes(rules[i], index.shapes[i], &index.next_bytes[b]);
    }
  }
  return index;
}

// The shared table's index, made with its programs and released with them.
RuleIndex* table_index = nullptr;

// The targets are a few bytes long, and the index has matched their first.
bool target_fits(const ContextRule& rule, const char* rest) {
  const char* target = rule.target;
  while (*++target != '\0') {
    if (*++rest != *target) return false;
  }
  return true;
}

const ContextRule* first_fitting_rule(const ContextRule* rules, const RuleIndex& index,
                                      const char* start, const char* rest) {
  unsigned char byte = static_cast<unsigned char>(rest[0]);
  for (int32_t at = index.starts[byte]; at < index.starts[byte + 1]; ++at) {
    int32_t i = index.rules[at];
    const ContextRule& rule = rules[i];
    const RuleShape& shape = index.shapes[i];
    if (!target_fits(rule, rest)) continue;
    if (left_side_fits(rule, shape, start, rest) &&
        right_side_fits(rule, shape, rest + shape.target_length)) {
      return &rule;
    }
  }
  return nullptr;
}

}  // namespace

void compile_context_rules() {
  std::lock_guard<std::mutex> guard(table_lock);
  if (table_users++ > 0) return;
  for (ContextRule& rule : context_rules) {
    rule.left_program = regex_compile(rule.left_pattern);
    rule.right_program = regex_compile(rule.right_pattern);
  }
  table_index = new RuleIndex(index_of(context_rules, n_context_rules));
}

void free_context_rules() {
  std::lock_guard<std::mutex> guard(table_lock);
  if (table_users == 0 || --table_users > 0) return;
  delete table_index;
  table_index = nullptr;
  for (ContextRule& rule : context_rules) {
    regex_free(rule.left_program);
    regex_free(rule.right_program);
    rule.left_program = nullptr;
    rule.right_program = nullptr;
  }
}

namespace {

const RuleIndex& index_for(const ContextRule* rules, int32_t count, RuleIndex* own_index) {
  if (rules == context_rules && count == n_context_rules && table_index) return *table_index;
  *own_index = index_of(rules, count);
  return *own_index;
}

// The left context is the input consumed so far, never the output, so a
// replacement never changes what later rules see. `out` has room for the
// text's length times the index's growth, and a NUL; returns the rewrite's length.
size_t rewrite_into(const ContextRule* rules, const RuleIndex& index, const char* text,
                    size_t length, char* out) {
  char* at = out;
  const char* end = text + length;
  const char* copied = text;  // the text before this is in the output
  for (const char* rest = text; rest < end;) {
    const ContextRule* rule = nullptr;
    if (index.may_rewrite(rest)) {
      if (!index.window.usable || !index.window.covers(text, rest, end)) {
        rule = first_fitting_rule(rules, index, text, rest);
      } else if (int32_t fitting = index.window.first_rule(rest); fitting >= 0) {
        rule = &rules[fitting];
      }
    }
    if (!rule) {
      ++rest;
      continue;
    }
    const RuleShape& shape = index.shapes[rule - rules];
    std::memcpy(at, copied, rest - copied);
    at += rest - copied;
    std::memcpy(at, rule->replacement, shape.replacement_length);
    at += shape.replacement_length;
    rest += shape.target_length;
    copied = rest;
  }
  std::memcpy(at, copied, end - copied);
  at += end - copied;
  *at = '\0';
  return at - out;
}

void rewrite_with_index(const ContextRule* rules, const RuleIndex& index, std::string* text) {
  size_t length = std::strlen(text->c_str());
  std::string output(length * index.growth + 1, '\0');
  output.resize(rewrite_into(rules, index, text->c_str(), length, &output[0]));
  *text = std::move(output);
}

}  // namespace

void rewrite_with_rules(const ContextRule* rules, int32_t count, std::string* text) {
  RuleIndex own_index;
  rewrite_with_index(rules, index_for(rules, count, &own_index), text);
}

void rewrite_rule_by_rule(const ContextRule* rules, int32_t count, std::string* text) {
  RuleIndex index = index_of(rules, count);
  index.window.usable = false;
  rewrite_with_index(rules, index, text);
}

void apply_context_rules(PhoneString* phones) {
  size_t length = std::strlen(phones->text);
  size_t most = length * table_index->growth;
  char* out = phones_spare_text(static_cast<int32_t>(std::min<size_t>(most, INT32_MAX - 1)), phones);
  rewrite_into(context_rules, *table_index, phones->text, length, out);
  phones_swap_texts(phones);
}

}  // namespace tarvox
