#include "speechd/module_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace sayrel::speechd {

namespace {

TEST(ModuleSettings, TakesTheServersSettings) {
  ModuleSettings settings;
  std::string error;
  for (const char* line :
       {"rate=50", "pitch=-100", "pitch_range=100", "volume=-50", "punctuation_mode=most",
        "spelling_mode=on", "cap_let_recogn=icon", "voice=female1", "language=en-GB",
        "synthesis_voice=en1", "punctuation_some=#", "some_future_setting=3"}) {
    ASSERT_TRUE(apply_setting(line, settings, error)) << line << ": " << error;
  }
  EXPECT_EQ(settings.rate, 50);
  EXPECT_FLOAT_EQ(settings.duration_ratio(), 1 / std::sqrt(kFastest));
  EXPECT_FLOAT_EQ(settings.pitch_ratio(), 0.5f);
  EXPECT_DOUBLE_EQ(settings.pitch_range_ratio(), 2.0);
  EXPECT_FLOAT_EQ(settings.volume_ratio(), kModuleGain / 2);
  EXPECT_EQ(settings.punctuation, PunctuationMode::most);
  EXPECT_TRUE(settings.spelling);
  EXPECT_EQ(settings.capitals, CapitalMode::icon);
  EXPECT_EQ(settings.voice, "female1");
  EXPECT_EQ(settings.language, "en-GB");
  EXPECT_EQ(settings.synthesis_voice, "en1");
  EXPECT_EQ(settings.punctuation_some, "#");
  for (const char* line : {"synthesis_voice=NULL", "punctuation_mode=NULL", "spelling_mode=NULL"})
    ASSERT_TRUE(apply_setting(line, settings, error)) << line;
  EXPECT_EQ(settings.synthesis_voice, "");
  EXPECT_EQ(settings.punctuation, PunctuationMode::none);
  EXPECT_FALSE(settings.spelling);
}

// At 0 the voice as it is, but for the module's level.
TEST(ModuleSettings, NeutralSettingsLeaveTheVoiceAlone) {
  ModuleSettings settings;
  EXPECT_FLOAT_EQ(settings.duration_ratio(), 1);
  EXPECT_FLOAT_EQ(settings.pitch_ratio(), 1);
  EXPECT_DOUBLE_EQ(settings.pitch_range_ratio(), 1);
  EXPECT_FLOAT_EQ(settings.volume_ratio(), kModuleGain);
  std::string error;
  ASSERT_TRUE(apply_setting("rate=-100", settings, error));
  EXPECT_FLOAT_EQ(settings.duration_ratio(), 1 / kSlowest);
  ASSERT_TRUE(apply_setting("rate=100", settings, error));
  EXPECT_FLOAT_EQ(settings.duration_ratio(), 1 / kFastest);
}

const std::vector<std::string> kVoices = {"kal16", "slt"};

TEST(ModuleSettings, ALanguageOrVoiceTheModuleCannotFollowIsLogged) {
  struct Case {
    const char* line;
    const char* logged;  // empty: nothing
  };
  for (const Case& c : std::initializer_list<Case>{
           {"language=en", ""},
           {"language=en-GB", ""},
           {"language=EN_us", ""},
           {"language=NULL", ""},
           {"language=de", "cannot speak the language \"de\": English is spoken"},
           {"language=eng", "cannot speak the language \"eng\": English is spoken"},
           {"synthesis_voice=slt", ""},
           {"synthesis_voice=nosuchvoice",
            "no voice \"nosuchvoice\": the voice type's voice speaks"}}) {
    ModuleSettings before, after;
    std::string error;
    ASSERT_TRUE(apply_setting(c.line, after, error)) << c.line;
    std::vector<std::string> lines = unfollowed_requests(before, after, kVoices);
    if (*c.logged == '\0') {
      EXPECT_TRUE(lines.empty()) << c.line;
    } else {
      EXPECT_THAT(lines, ::testing::ElementsAre(c.logged)) << c.line;
    }
    EXPECT_TRUE(unfollowed_requests(after, after, kVoices).empty()) << "only a change is logged";
  }
}

TEST(ModuleSettings, RefusesMalformedLinesAndValues) {
  // No equals sign, no key, no value, no number, one past either limit, trailing letters,
  // overflow, unknown words; NULL clears a word setting but is refused for the rate.
  for (const char* line : {"rate", "=5", "rate=", "rate=abc", "rate=101", "pitch=-101",
                           "volume=5x", "rate=99999999999999999999", "punctuation_mode=loud",
                           "spelling_mode=yes", "cap_let_recogn=shout", "rate=NULL"}) {
    // New for each line, so the rate check below concerns that line alone.
    ModuleSettings settings;
    std::string error;
    EXPECT_FALSE(apply_setting(line, settings, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
    EXPECT_EQ(settings.rate, 0) << line;
  }
}

}  // namespace

}  // namespace sayrel::speechd
