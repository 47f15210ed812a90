/*
 * Checks the text that write_pho and write_plain produce from a phoneme list. Tests fill
 * config.spn by hand through set_phonemes or set_hello, and the fixture points config.output at a
 * memory stream whose accumulated text is then compared. write_pho translates names and ends with
 * a "#" line, while write_plain keeps the names, puts targets in parentheses and adds no closing
 * line.
 */
#include "phonetizer/writers.h"

#include <cstring>
#include <string>
#include <vector>

#include "phonetizer/table_lookup.h"
#include "phonetizer/tests/sentence_fixtures.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

struct PhonemeRow {
  const char* name;
  int32_t duration;  // tenths of a millisecond
};

class WriterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config.output = output.stream();
  }

  // Writes straight into the arrays of config.spn without growing them, so the rows have to fit.
  void set_phonemes(const std::vector<PhonemeRow>& phonemes,
                    const std::vector<TargetRow>& targets) {
    SpnList* spn = &config.spn;
    spn->n_phones = 0;
    for (const PhonemeRow& phoneme : phonemes) {
      std::strcpy(spn->names[spn->n_phones], phoneme.name);
      spn->durations[spn->n_phones++] = phoneme.duration;
    }
    spn->n_targets = 0;
    for (const TargetRow& target : targets) {
      spn->target_phone[spn->n_targets] = target.phone;
      spn->target_pos[spn->n_targets] = target.position;
      spn->target_value[spn->n_targets++] = target.value;
    }
  }

  void set_hello() {
    // Durations are in tenths, so 560 is printed as 56. Phonemes 1 and 2 have no target and
    // phoneme 3 has two, which go on the same line.
    set_phonemes({{"#", 500}, {"h", 560}, {"e", 890}, {"l", 650}, {"oa", 1740}, {"#", 12000}},
                 {{0, 0, 125}, {3, 0, 100}, {3, 30, 130}, {4, 99, 80}, {5, 99, 70}});
  }

  MemoryOutput output;
};

TEST_F(WriterTest, NameMapIsSortedForBisection) {
  ASSERT_EQ(count_entries(pho_names), 62);
  for (int32_t i = 1; i < count_entries(pho_names); ++i)
    EXPECT_LT(std::strcmp(pho_names[i - 1].name, pho_names[i].name), 0) << pho_names[i].name;
}

TEST_F(WriterTest, WritesPhoLines) {
  set_hello();
  write_pho(&config, &config.spn);
  EXPECT_EQ(output.text(),
            "_\t50\t0 125\n"
            "h\t56\n"
            "e\t89\n"
            "l\t65\t0 100\t30 130\n"
            "@U\t174\t99 80\n"
            "_\t1200\t99 70\n"
            "#\n");
}

TEST_F(WriterTest, WritesPlainLines) {
  set_hello();
  write_plain(&config, &config.spn);
  EXPECT_EQ(output.text(),
            "#\t50\t(0,125)\n"
            "h\t56\n"
            "e\t89\n"
            "l\t65\t(0,100)\t(30,130)\n"
            "oa\t174\t(99,80)\n"
            "#\t1200\t(99,70)\n");
}

TEST_F(WriterTest, EmptySentence) {
  set_phonemes({}, {});
  write_plain(&config, &config.spn);
  EXPECT_EQ(output.text(), "");
  // The output accumulates across calls, but write_plain added nothing, so the closing line is
  // from write_pho alone.
  write_pho(&config, &config.spn);
  EXPECT_EQ(output.text(), "#\n");
}

TEST_F(WriterTest, TranslatesNamesAndTruncatesDurations) {
  // Going from tenths to whole milliseconds drops the remainder: 1749 becomes 174 and 9 becomes 0.
  set_phonemes({{"a", 1749}, {"aa", 9}, {"_y", 390}, {"k$", 880}, {"eer", 1300}}, {});
  write_pho(&config, &config.spn);
  EXPECT_EQ(output.text(), "@\t174\n{\t0\nj\t39\nk\t88\nI@\t130\n#\n");
}

TEST_F(WriterTest, UnknownNameIsSpokenAsSilence) {
  // The duration and the target of the unknown phoneme are kept; only its name is replaced.
  set_phonemes({{"x", 1000}}, {{0, 50, 100}});
  CaptureStderr();
  write_pho(&config, &config.spn);
  EXPECT_EQ(GetCapturedStderr(), "Unrecognized phoneme: x\n");
  EXPECT_EQ(output.text(), "_\t100\t50 100\n#\n");
}

// Targets after one that steps back to an earlier phoneme are never printed.
TEST_F(WriterTest, TargetCursorNeverMovesBack) {
  // Once phoneme 2 has taken its target, the cursor waits on the one for phoneme 1, which has
  // already been passed, so phoneme 3 is printed without its 99 and 70.
  set_phonemes({{"k", 880}, {"a", 450}, {"t", 640}, {"#", 500}},
               {{0, 0, 125}, {2, 30, 130}, {1, 0, 100}, {3, 99, 70}});
  write_pho(&config, &config.spn);
  write_plain(&config, &config.spn);
  EXPECT_EQ(output.text(),
            "k\t88\t0 125\n@\t45\nt\t64\t30 130\n_\t50\n#\n"
            "k\t88\t(0,125)\na\t45\nt\t64\t(30,130)\n#\t50\n");
}

TEST_F(WriterTest, WritesNothingWithoutAnOutputStream) {
  set_hello();
  config.output = nullptr;
  write_pho(&config, &config.spn);
  write_plain(&config, &config.spn);
  EXPECT_EQ(output.text(), "");
}

}  // namespace

}  // namespace tarvox
