#include "dictionary/stress_marks.h"

#include <sstream>

namespace sayrel::dictionary {

namespace {

class StressMarker {
 public:
  explicit StressMarker(const std::vector<Phone>& phones) : phones_(phones) {}

  void take(const std::string& token) {
    if (token == ".") {
      // Closing the syllable may insert a mark, so it comes before the dot is stored and before
      // the new start is taken from the size.
      end_syllable();
      tokens_.push_back(token);
      syllable_start_ = tokens_.size();
      return;
    }
    if (next_ == phones_.size() || phones_[next_].name != token) throw_mismatch();
    stressed_ = stressed_ || phones_[next_].primary;
    tokens_.push_back(token);
    ++next_;
  }

  std::string finish() {
    // Catches a text that ends before the phones do; the last syllable has no dot after it, so it
    // is closed here.
    if (next_ != phones_.size()) throw_mismatch();
    end_syllable();
    std::string text;
    for (const std::string& token : tokens_) text += (text.empty() ? "" : " ") + token;
    return text;
  }

 private:
  void end_syllable() {
    // For "h a . l oa" with oa stressed, syllable_start_ is 3 after the dot, which gives "h a . *
    // l oa".
    if (stressed_) tokens_.insert(tokens_.begin() + syllable_start_, "*");
    stressed_ = false;
  }

  [[noreturn]] void throw_mismatch() const {
    throw ConversionError("syllabification changed the phones \"" + phone_text(phones_) + "\"");
  }

  const std::vector<Phone>& phones_;
  std::vector<std::string> tokens_;
  size_t next_ = 0;
  size_t syllable_start_ = 0;
  bool stressed_ = false;
};

}  // namespace

std::string mark_primary_stress(const std::vector<Phone>& phones, const std::string& syllabified) {
  StressMarker marker(phones);
  std::istringstream tokens(syllabified);
  for (std::string token; tokens >> token;) marker.take(token);
  return marker.finish();
}

}  // namespace sayrel::dictionary
