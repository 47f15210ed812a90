// Letter-to-sound rules: translates a word chunk (a blank, upper-case letters
// and apostrophes, a blank) into rule symbols by ordered context rules and
// speaks them into the caller's spoken result. The rule lists are constant;
// nothing here keeps state of its own.
#pragma once

#include <string>

namespace tarvox {

// Context patterns, one element per character: a letter, "'" or " " fits
// itself; "#" one or more vowel letters; ":" zero or more consonant letters;
// "^" one consonant letter; "." one voiced consonant; "+" one of E, I, Y;
// "%" (right contexts only) one of the suffixes E, ELY, ER, ES, ED, ING.
struct LetterRule {
  const char* left;    // read from its last element to its first; "" fits always
  const char* match;   // never empty; null in the end entry of a list
  const char* right;   // read from its first element to its last; "" fits always
  const char* output;  // rule symbols; "" makes the matched letters silent
};

constexpr int kLetterRuleListCount = 27;
// List 0 serves every character that is not an upper-case letter, lists 1 to
// 26 the letters A to Z. Each list ends with an entry whose match is null.
extern const LetterRule* const letter_rule_lists[kLetterRuleListCount];

// Speaks the outputs of the rules that translate the chunk, in order; the
// closing blank is translated too, the leading one only frames the word.
void apply_letter_rules(const char* chunk, std::string* spoken);

}  // namespace tarvox
