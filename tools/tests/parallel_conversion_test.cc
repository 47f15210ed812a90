#include "tools/parallel_conversion.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using sayrel::tools::Batch;
using sayrel::tools::BatchResult;

struct CutCase {
  const char* name;
  std::vector<std::string> texts;
  size_t least_bytes;
  std::vector<std::string> batches;  // each batch's text, in order
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class BatchCutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(BatchCutting, CutsOnlyBeforeTheLineFeedAfterASentenceEnd) {
  const CutCase& c = GetParam();
  std::vector<std::string> batches;
  for (const Batch& batch : sayrel::tools::cut_into_batches(c.texts, c.least_bytes))
    batches.push_back(c.texts[batch.input].substr(batch.begin, batch.end - batch.begin));
  EXPECT_EQ(batches, c.batches);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BatchCutting,
    ::testing::Values(
        CutCase{"EmptyText", {""}, 1, {""}},
        CutCase{"EverySentenceEnd", {"A.\nB?\nC!\n"}, 0, {"A.", "B?", "C!", ""}},
        CutCase{"NoEndInsideALine", {"A. B.\nC"}, 0, {"A. B.", "C"}},
        CutCase{"LineWithoutAnEnd", {"A b\nc.\nd"}, 0, {"A b\nc.", "d"}},
        CutCase{"AtLeastTheGivenBytes", {"A.\nB.\nC.\nD."}, 4, {"A.\nB.", "C.\nD."}},
        CutCase{"NeverAcrossTexts", {"A.\n", "B.\nC"}, 0, {"A.", "", "B.", "C"}}));

// Each worker says which batch it was given; a batch "fail" fails with its own message, and
// on a batch "die" the worker is killed, as the system's memory killer would.
bool echo(const std::string& text, BatchResult& result, std::string& error) {
  if (text == "die") raise(SIGKILL);
  if (text == "fail") {
    error = "failed on purpose";
    return false;
  }
  result.pho = "<" + text + ">";
  result.samples = std::string(text.size(), 's');
  result.rate = 16000;
  return true;
}

bool no_child_left() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

TEST(WorkerProcesses, ResultsComeInTheOrderOfTheText) {
  std::vector<std::string> texts{"One.\nTwo.\nThree.\nFour.\nFive.", "Six."};
  std::string joined, error;
  size_t samples = 0;
  auto take = [&](const BatchResult& result, std::string&) {
    joined += result.pho;
    samples += result.samples.size();
    return true;
  };
  for (int jobs : {1, 2, 3, 8}) {
    joined.clear();
    samples = 0;
    ASSERT_TRUE(sayrel::tools::convert_in_workers(
        jobs, texts, sayrel::tools::cut_into_batches(texts, 0), echo, take, error))
        << error;
    EXPECT_EQ(joined, "<One.><Two.><Three.><Four.><Five.><Six.>") << jobs << " jobs";
    EXPECT_EQ(samples, 28u);
    EXPECT_TRUE(no_child_left());
  }
}

TEST(WorkerProcesses, AFailureIsToldAndEndsEveryWorker) {
  std::vector<std::string> texts{"One.\nfail\nThree.\nFour."};
  std::vector<Batch> batches{{0, 0, 4}, {0, 5, 9}, {0, 10, 16}, {0, 17, 22}};
  std::string taken, error;
  auto take = [&](const BatchResult& result, std::string&) {
    taken += result.pho;
    return true;
  };
  EXPECT_FALSE(sayrel::tools::convert_in_workers(2, texts, batches, echo, take, error));
  EXPECT_EQ(error, "failed on purpose");
  EXPECT_EQ(taken, "<One.>");
  EXPECT_TRUE(no_child_left());

  auto refuse = [](const BatchResult&, std::string& refusal) {
    refusal = "cannot write";
    return false;
  };
  EXPECT_FALSE(sayrel::tools::convert_in_workers(3, texts, batches, echo, refuse, error));
  EXPECT_EQ(error, "cannot write");
  EXPECT_TRUE(no_child_left());

  std::vector<std::string> dying{"One.\ndie\nThree."};
  EXPECT_FALSE(sayrel::tools::convert_in_workers(
      2, dying, {{0, 0, 4}, {0, 5, 8}, {0, 9, 15}}, echo, take, error));
  EXPECT_EQ(error.rfind("tarvox: a worker process ended on ", 0), 0u) << error;
  EXPECT_TRUE(no_child_left());
}

}  // namespace
