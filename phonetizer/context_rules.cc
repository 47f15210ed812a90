#include "phonetizer/context_rules.h"
#include "phonetizer/context_rules_testing.h"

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
// gives the same answer at a cost independent of the sentence's length.
bool left_fits(const ContextRule& rule, int tail_width, const std::string& consumed) {
  const char* subject = consumed.c_str();
  if (tail_width >= 0 && consumed.size() > static_cast<size_t>(tail_width)) {
    subject += consumed.size() - tail_width;
  }
  return matches(rule.left_program, subject);
}

// What a rewrite reads of each rule at every position, worked out once per
// rewrite rather than once per rule and position.
struct RuleShape {
  int tail_width;
  size_t target_length;
};

std::vector<RuleShape> shapes_of(const ContextRule* rules, int32_t count) {
  std::vector<RuleShape> shapes(count);
  for (int32_t i = 0; i < count; ++i)
    shapes[i] = {regex_tail_width(rules[i].left_program), std::strlen(rules[i].target)};
  return shapes;
}

// The first-byte test turns away most rules before any call.
bool target_fits(const ContextRule& rule, const RuleShape& shape, const char* rest) {
  return rest[0] == rule.target[0] && std::strncmp(rest, rule.target, shape.target_length) == 0;
}

const ContextRule* first_fitting_rule(const ContextRule* rules, int32_t count,
                                      const std::vector<RuleShape>& shapes,
                                      const std::string& consumed, const char* rest) {
  for (int32_t i = 0; i < count; ++i) {
    const ContextRule& rule = rules[i];
    if (!target_fits(rule, shapes[i], rest)) continue;
    if (left_fits(rule, shapes[i].tail_width, consumed) &&
        matches(rule.right_program, rest + shapes[i].target_length)) {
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
}

void free_context_rules() {
  std::lock_guard<std::mutex> guard(table_lock);
  if (table_users == 0 || --table_users > 0) return;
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
  std::vector<RuleShape> shapes = shapes_of(rules, count);
  std::string consumed;
  std::string output;
  const char* rest = text->c_str();
  while (*rest != '\0') {
    if (const ContextRule* rule = first_fitting_rule(rules, count, shapes, consumed, rest)) {
      output += rule->replacement;
      consumed += rule->target;
      rest += std::strlen(rule->target);
    } else {
      output += *rest;
      consumed += *rest;
      ++rest;
    }
  }
  *text = std::move(output);
}

void apply_context_rules(PhoneString* phones) {
  std::string text = phones->text;
  rewrite_with_rules(context_rules, n_context_rules, &text);
  int64_t needed = static_cast<int64_t>(text.size());
  int64_t capacity = phones->text_capacity > 0 ? phones->text_capacity : 1;
  while (capacity < needed) capacity *= 2;
  if (capacity > phones->text_capacity) {
    phones_resize(static_cast<int32_t>(capacity), phones->entry_capacity, phones);
  }
  std::memcpy(phones->text, text.c_str(), text.size() + 1);
}

}  // namespace tarvox
