#include "dictionary/entry_conversion.h"

#include <cstdlib>

#include "dictionary/phoneme_mapping.h"
#include "dictionary/stress_marks.h"
#include "phonetizer/allocation.h"
#include "phonetizer/syllables.h"

namespace sayrel::dictionary {

std::string convert_entry(const SourceEntry& entry, const tarvox::Config* config) {
  if (entry.phones.empty()) throw ConversionError("no phones for \"" + entry.headword + "\"");
  std::vector<Phone> phones = map_phones(entry.headword, entry.phones);
  // Stress marks would take part in the syllabification, so they go in after.
  char* syllabified = tarvox::syllabify(tarvox::checked_strdup(phone_text(phones).c_str()), config);
  std::string text(syllabified);
  // Freed by hand once copied into text.
  std::free(syllabified);
  return mark_primary_stress(phones, text);
}

}  // namespace sayrel::dictionary
