#include "textinput/spoken_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sayrel::textinput {

namespace {

// Each emphasised text, with the blank its closing tag leaves.
std::vector<std::string> emphasised(const SpokenRun& run) {
  std::vector<std::string> texts;
  for (const TextSpan& span : run.emphasis) texts.push_back(run.text.substr(span.begin, span.end - span.begin));
  return texts;
}

// Emphasis stays inside its run, so that the sentence around it is spoken whole; a prosody
// still starts a run of its own, and each run has only its own emphasis.
TEST(SpokenRuns, EmphasisIsASpanOfTheRunNotARunOfItsOwn) {
  std::vector<SpokenRun> runs = runs_of(read_ssml(
      "<speak>I said <emphasis>this</emphasis> one, <mark name=\"m\"/>not "
      "<emphasis level=\"strong\">that</emphasis>.<prosody rate=\"slow\">And <emphasis>so</emphasis> "
      "on.</prosody></speak>"));
  ASSERT_EQ(runs.size(), 3u);  // the last holds the blank after the prosody
  EXPECT_EQ(emphasised(runs[0]), (std::vector<std::string>{"this ", "that "}));
  ASSERT_EQ(runs[0].marks.size(), 1u);
  EXPECT_EQ(runs[0].text.substr(runs[0].marks[0].offset, 3), "not");
  EXPECT_EQ(emphasised(runs[1]), std::vector<std::string>{"so "});
  EXPECT_TRUE(runs[2].emphasis.empty());
}

}  // namespace

}  // namespace sayrel::textinput
