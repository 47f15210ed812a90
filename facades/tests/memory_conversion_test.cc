#include "facades/memory_conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "facades/vkTarvox.h"

namespace {

using sayrel::facades::MemoryConversion;
using sayrel::facades::WordPosition;

// With the temporary directory pointing nowhere: a conversion in memory needs none, and
// one that made a file there would fail.
class MemoryConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("TMPDIR");
    if (before != nullptr) saved_ = before;
    had_ = before != nullptr;
    ASSERT_EQ(engine_.Init(), 1);
    ASSERT_TRUE(engine_.HasDictionary());
  }
  void TearDown() override {
    if (had_) setenv("TMPDIR", saved_.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  void without_temporary_directory() {
    setenv("TMPDIR", (std::filesystem::temp_directory_path() / "sayrel-no-such-directory").c_str(), 1);
  }

  vkTarvox engine_{SAYREL_BUILD_DIR "/share/sayrel/english"};
  bool had_ = false;
  std::string saved_;
};

std::string long_text() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "The morning train was late again, so we waited on the platform. ";
  return text;
}

// The ".pho" text and the word positions are TextToPhonemes's, byte for byte.
TEST_F(MemoryConversionTest, GivesWhatTextToPhonemesGives) {
  const std::string texts[] = {"Hello world.", "", "Two sentences. And a question?",
                               std::string("Up to\0 the first NUL.", 21), "  blanks  around  ",
                               long_text()};
  std::vector<std::string> from_files;
  std::vector<std::vector<WordPosition>> positions_from_files;
  for (const std::string& text : texts) {
    std::string pho;
    std::vector<WordPosition> positions;
    ASSERT_EQ(engine_.TextToPhonemes(text, pho, positions), 1) << text.substr(0, 40);
    from_files.push_back(pho);
    positions_from_files.push_back(positions);
  }
  without_temporary_directory();
  MemoryConversion conversion(engine_);
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i].substr(0, 40));
    std::string pho = "replaced";
    ASSERT_TRUE(conversion.convert(texts[i], pho));
    EXPECT_EQ(pho, from_files[i]);
    std::vector<WordPosition> positions;
    ASSERT_TRUE(conversion.convert(texts[i], pho, positions));
    EXPECT_EQ(pho, from_files[i]);
    ASSERT_EQ(positions.size(), positions_from_files[i].size());
    for (size_t w = 0; w < positions.size(); ++w) {
      EXPECT_EQ(positions[w].offset, positions_from_files[i][w].offset) << w;
      EXPECT_EQ(positions[w].line, positions_from_files[i][w].line) << w;
    }
  }
  std::string pho;
  EXPECT_EQ(engine_.TextToPhonemes("Hello.", pho), 0) << "the files need the directory";
}

}  // namespace
