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
    bool noted;
  } cases[] = {
      {"", "", "kal16", false},          {"male1", "", "kal16", false},
      {"MALE2", "", "rms", false},       {"male3", "", "awb", false},
      {"female1", "", "slt", false},     {"child_female", "", "slt", false},
      {"robot", "", "kal16", false},     {"male1", "slt", "slt", false},
      {"female1", "awb", "awb", false},  {"female1", "en1", "slt", true},
      {"", "Slt", "kal16", true},
  };
  for (const Case& c : cases) {
    ModuleSettings settings;
    settings.voice = c.type;
    settings.synthesis_voice = c.named;
    std::string note;
    EXPECT_EQ(chosen_voice(settings, kVoices, note), c.voice) << c.type << " " << c.named;
    EXPECT_EQ(!note.empty(), c.noted) << c.type << " " << c.named;
  }
}

TEST(VoiceChoice, AFallbackIsNotedWithTheVoiceTaken) {
  ModuleSettings settings;
  settings.voice = "male2";
  settings.synthesis_voice = "nosuch";
  std::string note;
  chosen_voice(settings, kVoices, note);
  EXPECT_EQ(note, "unknown voice \"nosuch\", speaking with rms");
}

TEST(VoiceChoice, TheListNamesEachVoiceWithItsGender) {
  EXPECT_EQ(voice_list_reply(kVoices),
            "200-kal16\ten\tmale\n200-slt\ten\tfemale\n200-rms\ten\tmale\n200-awb\ten\tmale\n"
            "200 OK VOICE LIST SENT\n");
  EXPECT_EQ(voice_list_reply({}), "200 OK VOICE LIST SENT\n");
}

}  // namespace

}  // namespace sayrel::speechd
