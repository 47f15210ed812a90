#include "dictionary/british_source.h"

#include <map>

#include "dictionary/british_rules.h"

namespace sayrel::dictionary {

namespace {

// Each headword's variants in the source, by variant number.
using Variants = std::map<std::string, std::map<int, const NumberedEntry*>>;

Variants variants_of(const std::vector<NumberedEntry>& source) {
  Variants variants;
  for (const NumberedEntry& numbered : source)
    variants[numbered.entry.headword].emplace(numbered.entry.variant, &numbered);
  return variants;
}

// A homograph's preferred number wins if the source has it: with 2 preferred but only 1 present,
// the result is variant 1.
const NumberedEntry* chosen_variant(const std::map<int, const NumberedEntry*>& variants,
                                    const Homographs& homographs, const std::string& headword) {
  auto preferred = homographs.find(headword);
  if (preferred != homographs.end()) {
    auto found = variants.find(preferred->second);
    if (found != variants.end()) return found->second;
  }
  auto first = variants.find(1);
  return first == variants.end() ? nullptr : first->second;
}

}  // namespace

std::vector<NumberedEntry> british_entries(const std::vector<NumberedEntry>& source, const BritishData& data) {
  BritishContext context{data.bath_stems, {}};
  for (const NumberedEntry& numbered : source) context.headwords.insert(numbered.entry.headword);
  // Override words must join before any rule runs, because rules look up parts of compounds here.
  for (const auto& [headword, phones] : data.overrides) context.headwords.insert(headword);

  Variants variants = variants_of(source);
  std::vector<NumberedEntry> kept;
  for (const NumberedEntry& numbered : source) {
    // Gives one entry per word in source order, and ensures that chosen_variant finds at least
    // variant 1.
    if (numbered.entry.variant != 1) continue;
    const std::string& headword = numbered.entry.headword;
    NumberedEntry chosen = *chosen_variant(variants[headword], data.homographs, headword);
    chosen.entry.variant = 1;
    auto override_phones = data.overrides.find(headword);
    if (override_phones != data.overrides.end())
      chosen.entry.phones = override_phones->second;
    else
      apply_british_rules(headword, &chosen.entry.phones, context);
    kept.push_back(chosen);
  }
  for (const auto& [headword, phones] : data.overrides)
    if (!variants.count(headword)) kept.push_back({{headword, phones, 1}, 0});
  return kept;
}

}  // namespace sayrel::dictionary
