#include "player/phone_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "phonetizer/writers.h"

namespace sayrel::player {

namespace {

// The phone set of the diphone voice.
const std::set<std::string> kVoicePhones = {
    "aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "b",  "ch", "d",  "dh", "dx", "eh", "el",
    "em", "en", "er", "ey", "f",  "g",  "hh", "hv", "ih", "iy", "jh", "k",  "l",  "m",  "n",
    "nx", "ng", "ow", "oy", "p",  "r",  "s",  "sh", "t",  "th", "uh", "uw", "v",  "w",  "y",
    "z",  "zh", "pau"};

// Every name the engine's ".pho" writer can produce, read from its own table.
TEST(PhoneMap, EveryEngineNameIsSpokenWithPhonesOfTheVoice) {
  // An entry with an empty name ends the table; the lookup itself uses the other field, pho.
  for (const tarvox::PhoName* entry = tarvox::pho_names; entry->name[0] != '\0'; ++entry) {
    const char* name = entry->pho;
    const PhoneMapping* mapping = find_phone_mapping(name);
    ASSERT_NE(mapping, nullptr) << name;
    EXPECT_EQ(kVoicePhones.count(mapping->first), 1u) << name;
    // A null second means one phone speaks the whole name. With two, the share lies strictly
    // between 0 and 1, so neither phone is left with nothing.
    if (mapping->second != nullptr) {
      EXPECT_EQ(kVoicePhones.count(mapping->second), 1u) << name;
      EXPECT_GT(mapping->first_share, 0.0) << name;
      EXPECT_LT(mapping->first_share, 1.0) << name;
    }
  }
}

TEST(PhoneMap, CentringDiphthongsKeepTheirR) {
  for (const char* name : {"e@", "I@", "U@"}) {
    const PhoneMapping* mapping = find_phone_mapping(name);
    ASSERT_NE(mapping, nullptr);
    ASSERT_NE(mapping->second, nullptr) << name;
    EXPECT_STREQ(mapping->second, "r");
  }
}

TEST(PhoneMap, SilenceIsThePauseAndStrangersAreUnknown) {
  EXPECT_STREQ(find_phone_mapping("_")->first, kPausePhone);
  EXPECT_EQ(find_phone_mapping("xx"), nullptr);
  EXPECT_EQ(find_phone_mapping(""), nullptr);
}

}  // namespace

}  // namespace sayrel::player
