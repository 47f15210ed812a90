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
// context, so it is not matched at all.
struct RuleShape {
  int tail_width;
  size_t target_length;
  size_t replacement_length;
  bool any_left;
  bool any_right;
};

bool fits_anything(const char* pattern, const Regex* program) {
  return program != nullptr && pattern[0] == '\0';
}

// The rules by the first byte of their target, each byte's in priority order:
// at a position only the rules of the byte there are tried.
struct RuleIndex {
  std::vector<RuleShape> shapes;
  std::vector<int32_t> rules;         // rule numbers, grouped by first byte
  std::array<int32_t, 257> starts{};  // byte b's rules: rules[starts[b]] to rules[starts[b + 1]]

  bool has_rules(char c) const {
    unsigned char byte = static_cast<unsigned char>(c);
    return starts[byte] != starts[byte + 1];
  }
};

RuleIndex index_of(const ContextRule* rules, int32_t count) {
  RuleIndex index;
  index.shapes.resize(count);
  for (int32_t i = 0; i < count; ++i) {
    const ContextRule& rule = rules[i];
    index.shapes[i] = {regex_tail_width(rule.left_program), std::strlen(rule.target),
                       std::strlen(rule.replacement),
                       fits_anything(rule.left_pattern, rule.left_program),
                       fits_anything(rule.right_pattern, rule.right_program)};
    ++index.starts[static_cast<unsigned char>(rule.target[0]) + 1];
  }
  for (int b = 0; b < 256; ++b) index.starts[b + 1] += index.starts[b];
  index.rules.resize(count);
  std::array<int32_t, 256> next;
  std::copy(index.starts.begin(), index.starts.end() - 1, next.begin());
  for (int32_t i = 0; i < count; ++i) index.rules[next[static_cast<unsigned char>(rules[i].target[0])]++] = i;
  return index;
}

// The shared table's index, made with its programs and released with them.
RuleIndex* table_index = nullptr;

bool target_fits(const ContextRule& rule, const RuleShape& shape, const char* rest) {
  return std::strncmp(rest, rule.target, shape.target_length) == 0;
}

const ContextRule* first_fitting_rule(const ContextRule* rules, const RuleIndex& index,
                                      const char* start, const char* rest) {
  unsigned char byte = static_cast<unsigned char>(rest[0]);
  for (int32_t at = index.starts[byte]; at < index.starts[byte + 1]; ++at) {
    int32_t i = index.rules[at];
    const ContextRule& rule = rules[i];
    const RuleShape& shape = index.shapes[i];
    if (!target_fits(rule, shape, rest)) continue;
    if ((shape.any_left || left_fits(rule, shape.tail_width, start, rest)) &&
        (shape.any_right || matches(rule.right_program, rest + shape.target_length))) {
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

// The left context is the input consumed so far, never the output, so a
// replacement never changes what later rules see.
void rewrite_with_rules(const ContextRule* rules, int32_t count, std::string* text) {
  RuleIndex own_index;
  const RuleIndex* shared = rules == context_rules && count == n_context_rules ? table_index : nullptr;
  if (!shared) own_index = index_of(rules, count);
  const RuleIndex& index = shared ? *shared : own_index;
  std::string output;
  output.reserve(text->size() + text->size() / 2);
  const char* start = text->c_str();
  const char* rest = start;
  while (*rest != '\0') {
    // A stretch of bytes that no rule's target begins with is copied whole.
    const char* stretch = rest;
    while (*rest != '\0' && !index.has_rules(*rest)) ++rest;
    if (rest != stretch) output.append(stretch, rest - stretch);
    if (*rest == '\0') break;
    if (const ContextRule* rule = first_fitting_rule(rules, index, start, rest)) {
      const RuleShape& shape = index.shapes[rule - rules];
      output.append(rule->replacement, shape.replacement_length);
      rest += shape.target_length;
    } else {
      output += *rest;
      ++rest;
    }
  }
  *text = std::move(output);
}

void apply_context_rules(PhoneString* phones) {
  std::string text = phones->text;
  rewrite_with_rules(context_rules, n_context_rules, &text);
  phones_reserve(static_cast<int32_t>(text.size()), 0, phones);
  std::memcpy(phones->text, text.c_str(), text.size() + 1);
}

}  // namespace tarvox
