#include "textinput/sentence_split.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace sayrel::textinput {

namespace {

using ::testing::ElementsAre;

TEST(SentenceSplit, CutsAfterEachSentenceEndAndDropsTheBlankThatEndsIt) {
  EXPECT_THAT(sentences_of("Hello"), ElementsAre("Hello"));
  EXPECT_THAT(sentences_of(""), ElementsAre(""));
  EXPECT_THAT(sentences_of("One. Two!\nThree?  Four"), ElementsAre("One.", "Two!", "Three?", " Four"));
  EXPECT_THAT(sentences_of("Mr.Smith paid $3.50."), ElementsAre("Mr.Smith paid $3.50."));
  EXPECT_THAT(sentences_of("End.\n"), ElementsAre("End.", ""));
}

// Only a run-on sentence is cut: its opening clause first, then parts up to a clause mark or
// a blank, none longer than a run-on sentence; the blank at each cut is left out as at a
// sentence end, and nothing else is lost.
TEST(SentenceSplit, ARunOnSentenceIsSpokenInParts) {
  std::string clauses;
  while (clauses.size() <= 4 * kRunOnBytes) clauses += "the train was late again, and we waited ";
  std::string words;
  while (words.size() <= 4 * kRunOnBytes) words += "word ";
  const std::string unbroken(kRunOnBytes + 1, 'x');
  const std::string ordinary = clauses.substr(0, kRunOnBytes - 1) + ". Next";
  struct Case {
    const std::string& text;
    size_t opening;  // bytes of the first part
    char part_end;   // the last byte of each part but the last
  };
  for (const Case& c : {Case{clauses, 65, ','}, Case{words, 199, 'd'},
                        Case{unbroken, unbroken.size(), 0}, Case{ordinary, kRunOnBytes, 0}}) {
    std::vector<std::string_view> parts = sentences_of(c.text);
    EXPECT_EQ(parts.front().size(), c.opening) << c.text;
    size_t bytes = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      bytes += parts[i].size() + (i + 1 < parts.size() ? 1 : 0);
      if (c.part_end == 0) continue;
      EXPECT_LE(parts[i].size(), kRunOnBytes);
      if (i + 1 < parts.size()) {
        EXPECT_EQ(parts[i].back(), c.part_end);
      }
    }
    EXPECT_EQ(bytes, c.text.size());
    if (c.part_end != 0) {
      EXPECT_GT(parts.size(), 4u);
    }
  }
  EXPECT_THAT(sentences_of(clauses + ". Next", RunOn::whole), ElementsAre(clauses + ".", "Next"));
}

// The parts sentences_of makes, as RunOnInParts hands them on: a sentence's end keeps the
// blank after it, and the blank at a cut becomes an empty line.
std::string cut_as_sentences_of(const std::string& text) {
  std::vector<std::string_view> parts = sentences_of(text);
  std::string cut;
  for (size_t i = 0; i < parts.size(); ++i) {
    cut += parts[i];
    if (i + 1 == parts.size()) break;
    char last = parts[i].empty() ? ' ' : parts[i].back();
    bool sentence_end = last == '.' || last == '!' || last == '?';
    cut += sentence_end ? std::string(1, text[parts[i].data() + parts[i].size() - text.data()])
                        : "\n\n";
  }
  return cut;
}

// A text that comes in pieces is cut as the whole is, wherever the pieces fall; a part
// without a blank within reach goes on, and the next cut is sought after it.
TEST(RunOnInParts, CutsAsSentencesOfWhereverThePiecesFall) {
  std::string clauses;
  while (clauses.size() <= 3 * kRunOnBytes) clauses += "the train was late again, and we waited ";
  std::string words;
  while (words.size() <= 3 * kRunOnBytes) words += "word ";
  const std::string texts[] = {
      "",
      "Short. Sentences!\nOnly?",
      "First one. " + clauses + ". Then " + words + "! " + clauses,
      std::string(kRunOnBytes + 1, 'x') + " after it",
      words + std::string(2 * kRunOnBytes, 'x') + " " + words,
  };
  for (const std::string& text : texts) {
    for (size_t piece : {size_t{1}, size_t{7}, size_t{1000}, text.size() + 1}) {
      RunOnInParts parts;
      std::string out;
      for (size_t at = 0; at < text.size(); at += piece) parts.add(text.substr(at, piece), out);
      parts.finish(out);
      if (text.find(std::string(2 * kRunOnBytes, 'x')) == std::string::npos) {
        EXPECT_EQ(out, cut_as_sentences_of(text)) << text.substr(0, 40) << " in pieces of " << piece;
      }
      // Nothing but the cuts' blanks changes.
      std::string uncut = out;
      for (size_t at = 0; (at = uncut.find("\n\n", at)) != uncut.npos;) uncut.replace(at, 2, " ");
      EXPECT_EQ(uncut, text) << piece;
    }
  }
}

// An empty line ends a sentence for the engine, so what follows it opens a sentence anew.
TEST(RunOnInParts, AnEmptyLineEndsTheSentence) {
  std::string words;
  while (words.size() <= kRunOnBytes / 2) words += "word ";
  RunOnInParts parts;
  std::string out;
  const std::string text = words + "\n\n" + words;
  ASSERT_GT(text.size(), kRunOnBytes);
  parts.add(text, out);
  parts.finish(out);
  EXPECT_EQ(out, text);
}

}  // namespace

}  // namespace sayrel::textinput
