#include "player/sentence_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "player/phone_map.h"
#include "player/sentence_plan_testing.h"

namespace sayrel::player {

namespace {

using ::testing::HasSubstr;

PhoSentence sentence_of(const char* text) {
  std::vector<PhoSentence> sentences;
  std::string error;
  EXPECT_TRUE(read_pho_text(text, sentences, error)) << error;
  // A text that gave no sentence has already failed the check above; the empty sentence lets the
  // caller go on without reading past the vector.
  return sentences.empty() ? PhoSentence() : sentences.front();
}

SentencePlan plan_of(const char* text, Prosody prosody = {}) {
  SentencePlan plan;
  std::string error;
  WarningList warnings;
  // The false asks for strict planning, so an unknown phoneme fails here instead of turning into
  // silence.
  EXPECT_TRUE(plan_sentence(sentence_of(text), prosody, false, plan, error, warnings)) << error;
  EXPECT_TRUE(warnings.empty());
  return plan;
}

std::vector<std::string> phones_of(const SentencePlan& plan) {
  std::vector<std::string> phones;
  for (const VoiceSegment& segment : plan.segments) phones.push_back(segment.phone);
  return phones;
}

TEST(SentencePlan, SpeaksTheHelloSentence) {
  SentencePlan plan = plan_of("_ 50 0 125\nh 56\ne 89\nl 65 0 100 30 130\n@U 174 99 80\n_ 1200 99 70\n");
  EXPECT_THAT(phones_of(plan), ::testing::ElementsAre("pau", "hh", "eh", "l", "ow", "pau"));
  // In milliseconds: 50 + 56 * 1.25 + 89 + 65 + 174 + 1200 = 1648.
  EXPECT_DOUBLE_EQ(plan.seconds, 1.648);  // the h lengthened as the onset
  EXPECT_DOUBLE_EQ(plan.segments[3].seconds, 0.065);
  ASSERT_EQ(plan.segments[3].targets.size(), 2u);
  // Targets are placed in seconds from the start of their own segment: 30 percent of 65 ms is 19.5
  // ms.
  EXPECT_DOUBLE_EQ(plan.segments[3].targets[1].seconds, 0.0195);
  EXPECT_DOUBLE_EQ(plan.segments[3].targets[1].hz, 130);
  EXPECT_TRUE(plan.voiced());
}

TEST(SentencePlan, RatiosScaleDurationsAndPitches) {
  // Prosody holds the pitch ratio first, then the duration ratio. The pauses become 0.2 s each and
  // the vowel 0.5 s, 0.9 s together; the 100 Hz target becomes 150 Hz.
  SentencePlan plan = plan_of("_ 100 50 100\ne 200 0 120\n_ 100 100 80\n", Prosody{1.5, 2.0});
  EXPECT_DOUBLE_EQ(plan.seconds, 0.9);
  EXPECT_DOUBLE_EQ(plan.segments[1].seconds, 0.5);  // the onset's 200 ms by 1.25, then 2
  EXPECT_DOUBLE_EQ(plan.segments[0].targets.back().seconds, 0.1);
  EXPECT_DOUBLE_EQ(plan.segments[0].targets.back().hz, 150);
  EXPECT_DOUBLE_EQ(plan.segments[2].targets.back().hz, 120);
}

TEST(SentencePlan, PitchStaysWhereTheVoiceCanRenderIt) {
  // 130 Hz times 8 is 1040 Hz, which is held at the upper limit; the 10 Hz in the second plan is
  // raised to the lower one.
  SentencePlan plan = plan_of("_ 100 0 100\n@ 100 50 130\n_ 100 100 10\n", Prosody{8.0, 1.0});
  EXPECT_DOUBLE_EQ(plan.segments[1].targets[0].hz, kMaxPitchHz);
  plan = plan_of("_ 100 0 100\n_ 100 100 10\n");
  EXPECT_DOUBLE_EQ(plan.segments.back().targets.back().hz, kMinPitchHz);
}

TEST(SentencePlan, RColouredVowelSharesItsDurationAndTargets) {
  SentencePlan plan = plan_of("_ 50 0 100\ne@ 100 20 110 90 120\n_ 50 100 90\n");
  EXPECT_THAT(phones_of(plan), ::testing::ElementsAre("pau", "eh", "r", "pau"));
  EXPECT_DOUBLE_EQ(plan.segments[1].seconds + plan.segments[2].seconds, 0.125);  // 100 ms, the onset
  EXPECT_GT(plan.segments[1].seconds, plan.segments[2].seconds);
  ASSERT_EQ(plan.segments[1].targets.size(), 1u);
  EXPECT_DOUBLE_EQ(plan.segments[1].targets[0].hz, 110);
  ASSERT_EQ(plan.segments[2].targets.size(), 1u);
  // Target places count from the start of the phoneme, so the one at 90 percent lies 112.5 ms into
  // the 125 ms. That falls in the r, and the time the eh takes is subtracted to place it within
  // its own segment.
  EXPECT_NEAR(plan.segments[2].targets[0].seconds, 0.1125 - plan.segments[1].seconds, 1e-12);
}

TEST(SentencePlan, PhonesFollowTheirNeighbours) {
  // The same A: gives "aa" alone before the z, but "aa" and "r" before the closing pause. The
  // added phone shares the 150 ms and does not lengthen the sentence.
  SentencePlan plan = plan_of("_ 50\nw 50\nA: 120\nz 60\nk 80\nA: 150\n_ 100\n");
  EXPECT_THAT(phones_of(plan), ::testing::ElementsAre("pau", "w", "aa", "z", "k", "aa", "r", "pau"));
  EXPECT_DOUBLE_EQ(plan.seconds, 0.6225);  // the w lengthened as the onset
}

TEST(SentencePlan, MarksTheFirstPhoneOfAnOnsetCluster) {
  SentencePlan plan = plan_of("_ 50\nD 25\n@ 45\nk 88 0 100 30 130\nl 50\ni: 91\nn 53\n_ 200\n");
  std::vector<bool> marked;
  for (const VoiceSegment& segment : plan.segments) marked.push_back(segment.opens_cluster_with_next);
  // The one mark is on the k, which has the l after it. The D also opens a syllable, but a vowel
  // follows it directly, so there is no cluster to mark.
  EXPECT_THAT(marked, ::testing::ElementsAre(false, false, false, true, false, false, false, false));
}

TEST(SentencePlan, OnsetLengthensTheFirstSoundOnly) {
  struct Onset {
    const char* pho;
    std::vector<double> seconds;  // of each segment, the closing pauses' 0 included
  };
  // A text that does not start or end with a pause gets one of zero length there, which is why the
  // lists hold an extra 0. In the third case the first k grows from 80 to 100 ms and the second
  // stays at 80. In the last, 160 ms become 200, split into 120 and 80.
  const Onset cases[] = {
      {"_ 50\nh 56\ne 80\n", {0.05, 0.07, 0.08, 0}},
      {"h 56\ne 80\n", {0, 0.07, 0.08, 0}},                      // no pause before it
      {"_ 50\n_ 30\nk 80\nk 80\n", {0.05, 0.03, 0.1, 0.08, 0}},  // after two pauses
      {"_ 50\ne@ 160\n", {0.05, 0.12, 0.08, 0}},                // both phones of its phoneme
  };
  for (const Onset& example : cases) {
    SentencePlan plan = plan_of(example.pho);
    ASSERT_EQ(plan.segments.size(), example.seconds.size()) << example.pho;
    for (size_t i = 0; i < plan.segments.size(); ++i) {
      EXPECT_NEAR(plan.segments[i].seconds, example.seconds[i], 1e-12) << example.pho << " " << i;
    }
  }
}

TEST(SentencePlan, ContourReachesBothEndsBetweenPauses) {
  // The single target sits in the middle of the vowel. Its 120 Hz is repeated at the start of the
  // first pause and at the end of the last, so the contour is defined over the whole sentence.
  SentencePlan plan = plan_of("h 50\ne 100 50 120\nl 50\n");
  EXPECT_THAT(phones_of(plan), ::testing::ElementsAre("pau", "hh", "eh", "l", "pau"));
  const VoiceSegment& first = plan.segments.front();
  const VoiceSegment& last = plan.segments.back();
  ASSERT_EQ(first.targets.size(), 1u);
  EXPECT_EQ(first.targets[0].seconds, 0);
  EXPECT_EQ(first.targets[0].hz, 120);
  ASSERT_EQ(last.targets.size(), 1u);
  EXPECT_EQ(last.targets[0].seconds, last.seconds);
  EXPECT_EQ(last.targets[0].hz, 120);
}

TEST(SentencePlan, SentenceWithoutTargetsGetsTheDefaultPitch) {
  SentencePlan plan = plan_of("_ 50\ne 100\n_ 50\n", Prosody{0.5, 1.0});
  ASSERT_EQ(plan.segments.front().targets.size(), 1u);
  // The pitch ratio applies to the default pitch as well.
  EXPECT_EQ(plan.segments.front().targets[0].hz, kDefaultPitchHz * 0.5);
  EXPECT_EQ(plan.segments.back().targets.back().hz, kDefaultPitchHz * 0.5);
}

TEST(SentencePlan, AllPauseIsNotVoiced) {
  EXPECT_FALSE(plan_of("_ 500 0 100\n").voiced());
}

TEST(SentencePlan, UnknownNameIsSilenceWhenLenientAndRefusedOtherwise) {
  PhoSentence sentence = sentence_of("_ 50\nxy 80 50 100\nzz 10\n");
  SentencePlan plan;
  std::string error;
  WarningList warnings;
  ASSERT_TRUE(plan_sentence(sentence, {}, true, plan, error, warnings));
  EXPECT_THAT(phones_of(plan), ::testing::ElementsAre("pau", "pau", "pau"));
  // 50 + 80 + 10 ms: unknown names count as pauses, so no sound is lengthened as the onset.
  EXPECT_DOUBLE_EQ(plan.seconds, 0.14);
  EXPECT_THAT(warnings.text(), HasSubstr("line 2: unknown phoneme \"xy\", spoken as silence"));
  EXPECT_THAT(warnings.text(), HasSubstr("line 3: unknown phoneme \"zz\""));

  EXPECT_FALSE(plan_sentence(sentence, {}, false, plan, error, warnings));
  EXPECT_EQ(error, "line 2: unknown phoneme \"xy\"");
}

TEST(WarningList, KeepsTheFirstTenAndCountsTheRest) {
  WarningList warnings;
  for (int i = 0; i < 25; ++i) warnings.add("w" + std::to_string(i));
  std::string text = warnings.text();
  // w0 to w9 fill the ten places; the other 15 are counted but their text is dropped.
  EXPECT_THAT(text, HasSubstr("w9\n(15 more warnings)"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("w10")));
}

}  // namespace

namespace {

// Words of two phones with a pause of `pause_seconds` after every fourth, and the targets
// at the ends that every plan has.
SentencePlan long_plan(size_t phones, double pause_seconds) {
  SentencePlan plan;
  plan.segments.push_back({kPausePhone, 0.05, {{0, 100}}});
  for (size_t i = 0; plan.segments.size() < phones; ++i) {
    plan.segments.push_back({"ae", 0.08, {{0.04, 100 + static_cast<double>(i % 50)}}});
    plan.segments.push_back({"t", 0.05, {}});
    if (i % 4 == 3) plan.segments.push_back({kPausePhone, pause_seconds, {}});
  }
  plan.segments.push_back({kPausePhone, 0.2, {{0.2, 90}}});
  for (const VoiceSegment& segment : plan.segments) plan.seconds += segment.seconds;
  return plan;
}

struct PiecesCase {
  const char* name;
  size_t phones;
  double pause_seconds;
  bool in_pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* out) { *out << c.name; }

class PlanPieces : public ::testing::TestWithParam<PiecesCase> {};

// The pieces' kept stretches follow each other without a gap and last as long as the plan;
// each piece is closed by pauses and targets, as the voice needs them.
TEST_P(PlanPieces, CoverThePlanAndAreCutInItsPauses) {
  SentencePlan plan = long_plan(GetParam().phones, GetParam().pause_seconds);
  std::vector<PlanPiece> pieces = plan_pieces(plan);
  EXPECT_EQ(pieces.size() > 1, GetParam().in_pieces);
  double at = 0;
  for (const PlanPiece& piece : pieces) {
    EXPECT_DOUBLE_EQ(piece.keep_start, at);
    EXPECT_LE(piece.start, piece.keep_start + 1e-9);
    EXPECT_GE(piece.end + 1e-9, piece.keep_end);
    EXPECT_NEAR(piece.end - piece.start, piece.plan.seconds, 1e-9);
    EXPECT_STREQ(piece.plan.segments.front().phone, kPausePhone);
    EXPECT_STREQ(piece.plan.segments.back().phone, kPausePhone);
    ASSERT_FALSE(piece.plan.segments.front().targets.empty());
    EXPECT_EQ(piece.plan.segments.front().targets.front().seconds, 0);
    ASSERT_FALSE(piece.plan.segments.back().targets.empty());
    EXPECT_DOUBLE_EQ(piece.plan.segments.back().targets.back().seconds,
                     piece.plan.segments.back().seconds);
    at = piece.keep_end;
  }
  EXPECT_DOUBLE_EQ(at, plan.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanPieces,
    ::testing::Values(PiecesCase{"ShortPlanIsWhole", 300, 0.2, false},
                      PiecesCase{"LongPlanIsCut", 3000, 0.2, true},
                      PiecesCase{"WithoutLongPausesCutAtPhones", 3000, 0.05, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a cut falls between two targets, both pieces carry the pitch the line between them
// has there, so the contour is the same on both sides.
TEST(PlanPieces, ACutKeepsThePitchOfTheContour) {
  SentencePlan plan = long_plan(3000, 0.2);
  std::vector<PlanPiece> pieces = plan_pieces(plan);
  ASSERT_GT(pieces.size(), 1u);
  double closing = pieces[0].plan.segments.back().targets.back().hz;
  double opening = pieces[1].plan.segments.front().targets.front().hz;
  EXPECT_DOUBLE_EQ(closing, opening);
  EXPECT_GT(closing, 90);
}

// The stretches between the pauses a long plan is cut at are the same whether or not they
// are cut at phones as well, so that a piece ending at such a pause is the same piece.
TEST(PlanPieces, PauseCutsDoNotDependOnPhoneCuts) {
  for (double pause : {0.2, 0.05}) {
    SentencePlan plan = long_plan(3000, pause);
    std::vector<double> cut_ends;
    for (const PlanPiece& piece : plan_pieces(plan)) cut_ends.push_back(piece.keep_end);
    for (const PlanPiece& stretch : plan_pieces(plan, PhoneCuts::none)) {
      EXPECT_NE(std::find(cut_ends.begin(), cut_ends.end(), stretch.keep_end), cut_ends.end())
          << pause << " s pauses: " << stretch.keep_end;
    }
  }
}

// Without pauses to cut at, the first piece is short, so that the first sound comes soon;
// the later ones grow to the longest.
TEST(PlanPieces, TheFirstPieceIsShort) {
  SentencePlan plan = long_plan(3000, 0.05);
  std::vector<PlanPiece> pieces = plan_pieces(plan);
  ASSERT_GT(pieces.size(), 5u);
  auto kept_phones = [](const PlanPiece& piece) {
    return (piece.keep_end - piece.keep_start) / 0.065;  // phones of 0.08 and 0.05 s
  };
  EXPECT_LE(kept_phones(pieces[0]), kFirstPiecePhones + 1);
  EXPECT_LE(pieces[0].plan.segments.size(), kFirstPiecePhones + kContextPhones + 3);
  EXPECT_GT(kept_phones(pieces[4]), kLongestPiecePhones * 0.8);
}

// "the cat sat" as the engine writes it, over and over, with a pause after every `every`
// words (0: none) and pitch targets on the accented vowels unless `pitched` is false.
PhoSentence repeated_words(size_t phonemes, size_t every, bool pitched) {
  PhoSentence sentence;
  int line = 1;
  auto add = [&](const char* name, double ms, std::vector<PhoTarget> targets) {
    sentence.push_back({name, ms, pitched ? targets : std::vector<PhoTarget>{}, line++});
  };
  add("_", 50, {{0, 120}});
  for (size_t word = 0; sentence.size() < phonemes; ++word) {
    add("D", 40, {});
    add("@", 50, {});
    add("k", 70, {});
    add("{", 110, {{10, 110}, {60, 130.0 + word % 7}});
    add("t", 60, {{95, 100}});
    if (every != 0 && word % every == every - 1) add("_", 150, {});
  }
  add("_", 300, {{99, 80}});
  return sentence;
}

// The first piece of a long sentence planned from its opening alone is the whole plan's
// first piece, and its lines those the whole plan reports there; where the opening cannot
// tell the piece (a sentence too short to be cut, or no pitch target after the piece in
// the opening) it is not planned so.
TEST(PlanOpening, IsTheWholePlansFirstPiece) {
  struct Case {
    const char* name;
    PhoSentence sentence;
    bool planned;
  };
  const Case cases[] = {
      {"pauses", repeated_words(2000, 5, true), true},
      {"no pauses", repeated_words(2000, 0, true), true},
      {"too short to cut", repeated_words(300, 5, true), false},
      {"no targets", repeated_words(2000, 0, false), false},
  };
  for (const Case& c : cases) {
    PlanPiece opening;
    std::vector<LineStart> lines;
    EXPECT_EQ(plan_opening_piece(c.sentence, {}, {}, opening, lines), c.planned) << c.name;
    if (!c.planned) continue;
    SentencePlan plan;
    std::string error;
    WarningList warnings;
    ASSERT_TRUE(plan_sentence(c.sentence, {}, false, plan, error, warnings)) << error;
    PlanPiece first;
    ASSERT_TRUE(PlanCutter(plan).next(first));
    EXPECT_TRUE(same_piece(opening, first)) << c.name;
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.back().seconds, first.keep_end);
    EXPECT_GE(plan.line_starts[lines.size()].seconds, first.keep_end) << c.name;
  }
}

}  // namespace

}  // namespace sayrel::player
