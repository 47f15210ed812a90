#include "speechd/voice_choice.h"

#include <gtest/gtest.h>

namespace sayrel::speechd {

namespace {

const std::vector<VoiceInfo> kVoices = {{"en1", "kal16", "male", "American", "diphone"},
                                        {"slt", "slt", "female", "American", "statistical"},
                                        {"rms", "rms", "male", "American", "statistical"},
                                        {"awb", "awb", "male", "Scottish", "statistical"}};

TEST(VoiceChoice, TheNamedVoiceElseTheVoiceTypesElseKal16) {
  struct Case {
    const char* type;
    const char* named;
    const char* voice;
  } cases[] = {
      {"", "", "kal16"},          {"male1", "", "kal16"},        {"MALE2", "", "rms"},
      {"male3", "", "awb"},       {"female1", "", "slt"},        {"child_female", "", "slt"},
      {"robot", "", "kal16"},     {"male1", "slt", "slt"},       {"female1", "awb", "awb"},
      {"female1", "en1", "slt"},  {"male2", "nosuch", "rms"},    {"", "Slt", "kal16"},
  };
  for (const Case& c : cases) {
    ModuleSettings settings;
    settings.voice = c.type;
    settings.synthesis_voice = c.named;
    EXPECT_EQ(chosen_voice(settings, kVoices), c.voice) << c.type << " " << c.named;
  }
}

TEST(VoiceChoice, TheListNamesEachVoiceWithItsGender) {
  EXPECT_EQ(voice_list_reply(kVoices),
            "200-kal16\ten\tmale\n200-slt\ten\tfemale\n200-rms\ten\tmale\n200-awb\ten\tmale\n"
            "200 OK VOICE LIST SENT\n");
  EXPECT_EQ(voice_list_reply({}), "200 OK VOICE LIST SENT\n");
}

}  // namespace

}  // namespace sayrel::speechd
