#include "textinput/user_lexicon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/cmudict_line.h"
#include "dictionary/entry_conversion.h"
#include "phonetizer/config.h"
#include "textinput/tests/scratch_folder.h"

namespace sayrel::textinput {

using dictionary::SourceEntry;
using dictionary::convert_entry;
using dictionary::parse_cmudict_line;

namespace {

class UserLexicon : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    return scratch_.write(name, text);
  }

  ScratchFolder scratch_;
  // Members are built in the order they are declared, so scratch_ must stay above dir_, which
  // refers to the path inside it.
  const std::string& dir_ = scratch_.path();
  tarvox::Lexicon lexicon_;
  std::vector<std::string> problems_;
};

// What the dictionary converter makes of the same line of the CMU source,
// British vowels chosen by the spelling included.
std::string converted_as_dictionary(const std::string& line) {
  // The config must be set up before convert_entry uses it and freed after. The converted string
  // owns its characters and outlives it.
  SourceEntry entry;
  EXPECT_TRUE(parse_cmudict_line(line, &entry)) << line;
  tarvox::Config config;
  tarvox::config_init(&config);
  std::string converted = convert_entry(entry, &config);
  tarvox::config_free(&config);
  return converted;
}

// The expected pronunciations come from the converter instead of being written out, so a change to
// the conversion rules moves both sides and the test still checks only that they agree.
TEST_F(UserLexicon, EntriesAreConvertedAsTheDictionaryIs) {
  const std::vector<std::string> lines = {"dengler  D EH1 NG L ER0", "hot HH AA1 T",
                                          "father F AA1 DH ER0", "tomato T AH0 M EY1 T OW2",
                                          "air EH1 R"};
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  EXPECT_EQ(read_user_lexicon(write("lexicon.txt", text), &lexicon_, &problems_),
            LexiconRead::kRead);
  EXPECT_TRUE(problems_.empty());
  // Counted before the loop, because looking up a missing word with operator[] would add an empty
  // entry and hide the gap in the count.
  ASSERT_EQ(lexicon_.pronunciations.size(), lines.size());
  for (const std::string& line : lines) {
    std::string word = line.substr(0, line.find(' '));
    EXPECT_EQ(lexicon_.pronunciations[word], converted_as_dictionary(line)) << word;
  }
}

TEST_F(UserLexicon, MalformedLinesAreNamedAndSkipped) {
  std::string path = write("lexicon.txt",
                           "# my names\n"
                           "\n"
                           "Dengler D EH1 NG L ER0   # the maker\n"
                           "bad B XX1 D\n"
                           "lonely\n"
                           "noun N AW1 N\n"
                           "\xF0\x9F\x98\x80 S M AY1 L\n"
                           "stressless B AH3 T\n");
  EXPECT_EQ(read_user_lexicon(path, &lexicon_, &problems_), LexiconRead::kRead);
  EXPECT_EQ(problems_, (std::vector<std::string>{
                           path + ":4: unknown phone \"XX1\" in \"bad\"",
                           path + ":5: no pronunciation for \"lonely\"",
                           path + ":7: \"\xF0\x9F\x98\x80\" is not a word the engine reads",
                           path + ":8: unknown phone \"AH3\" in \"stressless\""}));
  EXPECT_EQ(lexicon_.pronunciations.size(), 2u);
  EXPECT_EQ(lexicon_.pronunciations.count("Dengler"), 1u);
  EXPECT_EQ(lexicon_.pronunciations.count("noun"), 1u);
}

// The engine reads "Zürich" as "Zurich", in a UTF-8 or a Windows-1252 file.
TEST_F(UserLexicon, HeadwordsAreReadAsTheEngineReadsTheText) {
  read_user_lexicon(write("utf8.txt", "Z\u00fcrich Z UH1 R IH0 K\n"), &lexicon_, &problems_);
  // The lone byte E9 is not valid UTF-8, which makes this file a legacy one.
  read_user_lexicon(write("legacy.txt", "caf\xe9 K AE1 F EY0\n"), &lexicon_, &problems_);
  EXPECT_TRUE(problems_.empty());
  EXPECT_EQ(lexicon_.pronunciations.count("Zurich"), 1u);
  EXPECT_EQ(lexicon_.pronunciations.count("cafe"), 1u);
}

TEST_F(UserLexicon, ALaterEntryReplacesAnEarlierOne) {
  // The entries differ in the stressed vowel, EY1 against AA1, so the stored string shows which of
  // them was kept.
  read_user_lexicon(write("lexicon.txt", "tomato T AH0 M EY1 T OW2\ntomato T AH0 M AA1 T OW2\n"),
                    &lexicon_, &problems_);
  EXPECT_EQ(lexicon_.pronunciations["tomato"], converted_as_dictionary("tomato T AH0 M AA1 T OW2"));
}

TEST_F(UserLexicon, AMissingFileIsNoErrorAndAnUnreadableOneIsReported) {
  EXPECT_EQ(read_user_lexicon(dir_ + "/none.txt", &lexicon_, &problems_), LexiconRead::kMissing);
  // Here the folder is missing too, which counts as a missing file just the same.
  EXPECT_EQ(read_user_lexicon(dir_ + "/none/lexicon.txt", &lexicon_, &problems_),
            LexiconRead::kMissing);
  EXPECT_TRUE(problems_.empty());
  // The path exists but is a folder, so this failure is not an absence and must leave a message.
  EXPECT_EQ(read_user_lexicon(dir_, &lexicon_, &problems_), LexiconRead::kUnreadable);
  ASSERT_EQ(problems_.size(), 1u);
  // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
  // system's reason open.
  EXPECT_EQ(problems_[0].rfind("cannot read " + dir_ + ": ", 0), 0u) << problems_[0];
}

// The start-up reading as the programs do it: the usual place may lack the
// file, a file named on purpose may not.
TEST_F(UserLexicon, StartUpReadsTheUsualPlaceOrTheNamedFile) {
  // Moves the usual place into the scratch folder, so that a lexicon belonging to whoever runs the
  // tests is not read.
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  std::ostringstream messages;
  // An empty path asks for the usual place, where a missing file is silent and still a success.
  EXPECT_TRUE(read_lexicon_at_start_up("", "tarvox", &lexicon_, messages));
  EXPECT_EQ(messages.str(), "");
  EXPECT_FALSE(read_lexicon_at_start_up(dir_ + "/none.txt", "tarvox", &lexicon_, messages));
  EXPECT_EQ(messages.str(),
            "tarvox: cannot read " + dir_ + "/none.txt: No such file or directory\n");

  mkdir((dir_ + "/sayrel").c_str(), 0700);
  write("sayrel/lexicon.txt", "noun N AW1 N\nbad\n");
  // Empties the stream, so that the next comparison sees only the new message.
  messages.str("");
  // A malformed line is reported but does not make the start-up fail, and the good entry beside it
  // is kept.
  EXPECT_TRUE(read_lexicon_at_start_up("", "sayrel", &lexicon_, messages));
  EXPECT_EQ(messages.str(),
            "sayrel: " + dir_ + "/sayrel/lexicon.txt:2: no pronunciation for \"bad\"\n");
  EXPECT_EQ(lexicon_.pronunciations.count("noun"), 1u);
  unsetenv("XDG_CONFIG_HOME");
}

// Each step starts from the environment the one before it left. A relative XDG_CONFIG_HOME is
// ignored like an unset one, giving way to .config under HOME, and without HOME the path is empty.
TEST(DefaultLexiconPath, FollowsTheBaseDirectoryRules) {
  setenv("HOME", "/home/user", 1);
  setenv("XDG_CONFIG_HOME", "/etc/xdg-user", 1);
  EXPECT_EQ(default_lexicon_path(), "/etc/xdg-user/sayrel/lexicon.txt");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(default_lexicon_path(), "/home/user/.config/sayrel/lexicon.txt");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(default_lexicon_path(), "/home/user/.config/sayrel/lexicon.txt");
  unsetenv("HOME");
  EXPECT_EQ(default_lexicon_path(), "");
}

}  // namespace

}  // namespace sayrel::textinput
