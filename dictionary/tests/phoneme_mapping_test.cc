#include "dictionary/phoneme_mapping.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

struct MappingCase {
  // Matters to the result only where the spelling decides; "consonants" and "vowels" merely label
  // lists of phones.
  const char* headword;
  const char* arpabet;
  const char* names;
};

void PrintTo(const MappingCase& mapping_case, std::ostream* out) { *out << mapping_case.headword; }

class PhoneMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PhoneMappingTest, GivesInternalNames) {
  EXPECT_EQ(phone_text(map_phones(GetParam().headword, words_of(GetParam().arpabet))),
            GetParam().names);
}

// Each consonant keeps its name in lower case, apart from HH, which becomes h.
INSTANTIATE_TEST_SUITE_P(
    Consonants, PhoneMappingTest,
    ::testing::Values(MappingCase{"consonants",
                                  "B CH D DH F G HH JH K L M N NG P R S SH T TH V W Y Z ZH",
                                  "b ch d dh f g h j k l m n ng p r s sh t th v w y z zh"}));

// The stress digit picks the name for two of the vowels: AH0 is a, but AH1 (above) and AH2 (undo)
// are u; ER0 is a, but ER1 (bird) and ER2 (overt) are er.
INSTANTIATE_TEST_SUITE_P(
    Vowels, PhoneMappingTest,
    ::testing::Values(MappingCase{"vowels", "AE1 AW1 AY1 EY1 IY1 OW1 OY1 UW2",
                                  "aa ou ie ai ee oa oi uu"},
                      MappingCase{"bed", "B EH1 D", "b e d"}, MappingCase{"bit", "B IH1 T", "b i t"},
                      MappingCase{"book", "B UH1 K", "b oo k"},
                      MappingCase{"hello", "HH AH0 L OW1", "h a l oa"},
                      MappingCase{"above", "AH0 B AH1 V", "a b u v"},
                      MappingCase{"undo", "AH2 N D UW1", "u n d uu"},
                      MappingCase{"butter", "B AH1 T ER0", "b u t a"},
                      MappingCase{"bird", "B ER1 D", "b er d"},
                      MappingCase{"overt", "OW0 V ER2 T", "oa v er t"}));

// AA and AO have no fixed name. AA1 is o in hot, ar in father and aw in cause; before the same F
// it is o in cough and ar in laugh. AO1 is o in dog but aw in broad. Before R the next phone
// counts: EH1 is ai in care and cared, where no vowel follows, but e in very, and IH1 is ee in
// beer but i in spirit. Sorry gives ar here because its phones have not been through the British
// rules, which would write OH1.
INSTANTIATE_TEST_SUITE_P(
    BritishVowels, PhoneMappingTest,
    ::testing::Values(MappingCase{"hot", "HH AA1 T", "h o t"},
                      MappingCase{"body", "B AA1 D IY0", "b o d ee"},
                      MappingCase{"father", "F AA1 DH ER0", "f ar dh a"},
                      MappingCase{"calm", "K AA1 L M", "k ar l m"},
                      MappingCase{"car", "K AA1 R", "k ar r"},
                      MappingCase{"sorry", "S AA1 R IY0", "s ar r ee"},
                      MappingCase{"dog", "D AO1 G", "d o g"},
                      MappingCase{"long", "L AO1 NG", "l o ng"},
                      MappingCase{"off", "AO1 F", "o f"},
                      MappingCase{"thought", "TH AO1 T", "th aw t"},
                      MappingCase{"caught", "K AO1 T", "k aw t"},
                      MappingCase{"law", "L AO1", "l aw"},
                      MappingCase{"broad", "B R AO1 D", "b r aw d"},
                      MappingCase{"talk", "T AO1 K", "t aw k"},
                      MappingCase{"water", "W AO1 T ER0", "w aw t a"},
                      MappingCase{"more", "M AO1 R", "m aw r"},
                      MappingCase{"care", "K EH1 R", "k ai r"},
                      MappingCase{"cared", "K EH1 R D", "k ai r d"},
                      MappingCase{"beer", "B IH1 R", "b ee r"},
                      MappingCase{"tour", "T UH1 R", "t uu r"},
                      MappingCase{"very", "V EH1 R IY0", "v e r ee"},
                      MappingCase{"spirit", "S P IH1 R AH0 T", "s p i r a t"},
                      MappingCase{"cause", "K AA1 Z", "k aw z"},
                      MappingCase{"cough", "K AA1 F", "k o f"},
                      MappingCase{"laugh", "L AA1 F", "l ar f"},
                      MappingCase{"chicago", "SH AH0 K AA1 G OW2", "sh a k ar g oa"},
                      MappingCase{"almost", "AO1 L M OW2 S T", "aw l m oa s t"},
                      MappingCase{"gloucester", "G L AO1 S T ER0", "g l o s t a"},
                      MappingCase{"firewall", "F AY1 R W AA0 L", "f ie r w aw l"}));

// The vowels the British rules and the override list write.
INSTANTIATE_TEST_SUITE_P(
    WrittenBritishVowels, PhoneMappingTest,
    ::testing::Values(MappingCase{"because", "B IH0 K OH1 Z", "b i k o z"},
                      MappingCase{"various", "V EA1 R IY0 AH0 S", "v air r ee a s"},
                      MappingCase{"period", "P IA1 R IY0 AH0 D", "p eer r ee a d"},
                      MappingCase{"during", "D Y UA1 R IH0 NG", "d y oor r i ng"}));

TEST(PhoneMapping, MarksOnlyPrimaryStress) {
  // Both syllables carry stress, AH1 and EY2, but only the vowel with digit 1, the second of the
  // six phones, may be flagged.
  std::vector<Phone> phones = map_phones("cupcake", words_of("K AH1 P K EY2 K"));
  std::vector<bool> primary;
  for (const Phone& phone : phones) primary.push_back(phone.primary);
  EXPECT_EQ(primary, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST(PhoneMapping, RefusesWhatIsNotArpabet) {
  // In turn: an unknown phone, a vowel without its stress digit, a consonant with one, a digit
  // above 2 and a phone in lower case.
  for (const char* phones : {"K XX T", "K AH T", "K1 AE1 T", "K AE3 T", "K AE1 t"})
    EXPECT_THROW(map_phones("cat", words_of(phones)), ConversionError) << phones;
}

}  // namespace

}  // namespace sayrel::dictionary
