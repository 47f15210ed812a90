#include "phone_context.h"

#include <string_view>

namespace {

std::string_view name_at(const PhoSentence& sentence, size_t index, int offset) {
  size_t at = index + offset;
  return at < sentence.size() ? std::string_view(sentence[at].name) : std::string_view("_");
}

constexpr PhoneMapping kOpenA{"A:", "aa", nullptr, 1.0};
constexpr PhoneMapping kOr{"O:", "ao", "r", 0.6};

}  // namespace

const PhoneMapping* mapping_in_context(const PhoSentence& sentence, size_t index) {
  std::string_view name = sentence[index].name;
  std::string_view before = index == 0 ? std::string_view("_") : name_at(sentence, index, -1);
  std::string_view after = name_at(sentence, index, 1);
  if (name == "A:" && (before == "w" || after == "r")) return &kOpenA;
  if (name == "O:" && after != "l" && after != "k" && after != "z" && after != "t" && after != "r") return &kOr;
  return find_phone_mapping(name);
}
