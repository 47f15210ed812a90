// The American source's pronunciations made British before they are mapped:
// each rule rewrites the ARPAbet phones of one word for one cause, deciding
// from the spelling aligned with the phones where the sound alone cannot.
//
// Besides ARPAbet the rules write four British vowels that it has no symbol
// for: OH (LOT, the vowel of hot, written where the spelling would not tell
// it), and EA, IA and UA (the vowels of square, near and cure where an r and
// a vowel follow, as in various, period and during).
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary/bath_stems.h"
#include "dictionary/spelled_phones.h"

namespace sayrel::dictionary {

struct BritishContext {
  BathStems bath_stems;
  std::unordered_set<std::string> headwords;  // every word of the source
};

using BritishRule = void (*)(SpelledPhones& word, const BritishContext& context);

// Rules in the order they run; later rules see the phones the earlier ones wrote.
void keep_t_unflapped(SpelledPhones&, const BritishContext&);
void keep_r_before_vowel(SpelledPhones&, const BritishContext&);
void broad_a_in_bath_words(SpelledPhones&, const BritishContext&);
void lot_after_w(SpelledPhones&, const BritishContext&);
void weak_ary_ory_ery(SpelledPhones&, const BritishContext&);
void lot_before_r_and_vowel(SpelledPhones&, const BritishContext&);
void yod_after_t_d_n(SpelledPhones&, const BritishContext&);
void centring_vowel_before_r(SpelledPhones&, const BritishContext&);
void no_yod_in_figure(SpelledPhones&, const BritishContext&);
void weak_i_for_schwa(SpelledPhones&, const BritishContext&);
void weak_ham_ending(SpelledPhones&, const BritishContext&);
void weak_ent_ending(SpelledPhones&, const BritishContext&);
void unstressed_final_er(SpelledPhones&, const BritishContext&);
void final_a_as_schwa(SpelledPhones&, const BritishContext&);
void full_vowel_in_un_and_up(SpelledPhones&, const BritishContext&);

// Every rule above, in order.
void apply_british_rules(const std::string& headword, std::vector<std::string>* phones,
                         const BritishContext& context);

}  // namespace sayrel::dictionary
