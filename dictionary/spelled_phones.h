// A word's ARPAbet phones together with the letters of its headword that
// spell each, as the British rules read and rewrite them.
#pragma once

#include <string>
#include <vector>

#include "dictionary/spelling_alignment.h"

namespace sayrel::dictionary {

class SpelledPhones {
 public:
  // Works on the caller's phones, which must outlive it.
  SpelledPhones(const std::string& headword, std::vector<std::string>* phones)
      : headword_(headword), phones_(*phones) {}

  const std::string& headword() const { return headword_; }
  size_t size() const { return phones_.size(); }
  const std::string& phone(size_t i) const { return phones_[i]; }
  std::string base(size_t i) const;  // "" past the end
  char stress(size_t i) const;       // '\0' for a consonant or past the end
  bool vowel(size_t i) const { return stress(i) != '\0'; }
  bool stressed(size_t i) const { return stress(i) == '1' || stress(i) == '2'; }

  // The letters that spell phone i.
  std::string spelling(size_t i) const;
  // The letters after those of phone i ("" for a phone without letters).
  std::string letters_after(size_t i) const;
  LetterSpan span(size_t i) const { return spans()[i]; }

  // A new name for phone i keeps its letters; a phone put in or taken out
  // has the spelling aligned again.
  void set(size_t i, const std::string& phone) { phones_[i] = phone; }
  void insert(size_t i, const std::string& phone);
  void erase(size_t i);

 private:
  // Aligned when first asked for: most rules turn a word away on its phones alone.
  const std::vector<LetterSpan>& spans() const;

  const std::string& headword_;
  std::vector<std::string>& phones_;
  mutable std::vector<LetterSpan> spans_;
  mutable bool aligned_ = false;
};

}  // namespace sayrel::dictionary
