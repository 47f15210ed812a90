#include "dictionary/spelled_phones.h"

#include <cstddef>

#include "dictionary/arpabet_phone.h"

namespace sayrel::dictionary {

std::string SpelledPhones::base(size_t i) const { return i < phones_.size() ? split_phone(phones_[i]).base : ""; }

char SpelledPhones::stress(size_t i) const { return i < phones_.size() ? split_phone(phones_[i]).stress : '\0'; }

// Needs i below size(), unlike base and stress, which accept any index.
std::string SpelledPhones::spelling(size_t i) const {
  LetterSpan letters = spans()[i];
  return headword_.substr(letters.begin, letters.end - letters.begin);
}

// For the AE of "laugh" (L AE F) the span is "au", so this gives "gh".
std::string SpelledPhones::letters_after(size_t i) const {
  LetterSpan letters = spans()[i];
  return letters.empty() ? "" : headword_.substr(letters.end);
}

void SpelledPhones::insert(size_t i, const std::string& phone) {
  phones_.insert(phones_.begin() + static_cast<std::ptrdiff_t>(i), phone);
  aligned_ = false;
}

void SpelledPhones::erase(size_t i) {
  phones_.erase(phones_.begin() + static_cast<std::ptrdiff_t>(i));
  aligned_ = false;
}

const std::vector<LetterSpan>& SpelledPhones::spans() const {
  if (!aligned_) {
    spans_ = align_spelling(headword_, phones_);
    aligned_ = true;
  }
  return spans_;
}

}  // namespace sayrel::dictionary
