#include "tools/parallel_conversion.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>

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

// Each worker says which batch it was given, and makes the batch's text its samples; a batch
// "fail" fails with its own message, and on a batch "die" the worker is killed, as the
// system's memory killer would.
bool echo(const std::string& text, BatchResult& result, std::string& error) {
  if (text == "die") raise(SIGKILL);
  if (text == "fail") {
    error = "failed on purpose";
    return false;
  }
  result.pho = "<" + text + ">";
  result.samples = text;
  result.rate = 16000;
  return true;
}

bool no_child_left() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// The samples the workers place, in a file they all write into, as the WAV file is.
class PlacedSamples {
 public:
  PlacedSamples() : file_(std::tmpfile()) {}
  ~PlacedSamples() { std::fclose(file_); }

  sayrel::tools::SamplePlacer placer(const std::string& refused = "") {
    int fd = fileno(file_);
    return [fd, refused](const std::string& samples, uint64_t at, std::string& error) {
      if (samples == refused) {
        error = "cannot place " + samples;
        return false;
      }
      return pwrite(fd, samples.data(), samples.size(), static_cast<off_t>(at)) ==
             static_cast<ssize_t>(samples.size());
    };
  }

  std::string contents() const {
    std::string text;
    char block[256];
    ssize_t got;
    for (off_t at = 0; (got = pread(fileno(file_), block, sizeof block, at)) > 0; at += got)
      text.append(block, static_cast<size_t>(got));
    return text;
  }

 private:
  std::FILE* file_;
};

// Takes the ".pho" texts in order and puts each batch's samples after the ones before.
struct Joined {
  std::string pho;
  uint64_t sample_bytes = 0;

  sayrel::tools::BatchTaker taker() {
    return [this](const BatchResult& result, uint64_t& samples_at, std::string&) {
      pho += result.pho;
      samples_at = sample_bytes;
      sample_bytes += result.sample_bytes;
      return true;
    };
  }
};

TEST(WorkerProcesses, ResultsAndSamplesComeInTheOrderOfTheText) {
  std::vector<std::string> texts{"One.\nTwo.\nThree.\nFour.\nFive.", "Six."};
  std::string error;
  for (int jobs : {1, 2, 3, 8}) {
    Joined joined;
    PlacedSamples placed;
    ASSERT_TRUE(sayrel::tools::convert_in_workers(jobs, texts,
                                                  sayrel::tools::cut_into_batches(texts, 0),
                                                  echo, joined.taker(), placed.placer(), error))
        << error;
    EXPECT_EQ(joined.pho, "<One.><Two.><Three.><Four.><Five.><Six.>") << jobs << " jobs";
    EXPECT_EQ(joined.sample_bytes, 28u);
    EXPECT_EQ(placed.contents(), "One.Two.Three.Four.Five.Six.") << jobs << " jobs";
    EXPECT_TRUE(no_child_left());
  }
}

TEST(WorkerProcesses, AFailureIsToldAndEndsEveryWorker) {
  std::vector<std::string> texts{"One.\nfail\nThree.\nFour."};
  std::vector<Batch> batches{{0, 0, 4}, {0, 5, 9}, {0, 10, 16}, {0, 17, 22}};
  std::string error;
  Joined joined;
  PlacedSamples placed;
  EXPECT_FALSE(sayrel::tools::convert_in_workers(2, texts, batches, echo, joined.taker(),
                                                 placed.placer(), error));
  EXPECT_EQ(error, "failed on purpose");
  EXPECT_EQ(joined.pho, "<One.>");
  EXPECT_TRUE(no_child_left());

  auto refuse = [](const BatchResult&, uint64_t&, std::string& refusal) {
    refusal = "cannot write";
    return false;
  };
  EXPECT_FALSE(sayrel::tools::convert_in_workers(3, texts, batches, echo, refuse,
                                                 placed.placer(), error));
  EXPECT_EQ(error, "cannot write");
  EXPECT_TRUE(no_child_left());

  // The samples of the last batch are placed after its result was taken: the failure is
  // still told, by the worker's last word.
  std::vector<std::string> good{"One.\nTwo.\nThree."};
  for (const char* refused : {"Two.", "Three."}) {
    EXPECT_FALSE(sayrel::tools::convert_in_workers(
        2, good, sayrel::tools::cut_into_batches(good, 0), echo, Joined().taker(),
        placed.placer(refused), error));
    EXPECT_EQ(error, std::string("cannot place ") + refused);
    EXPECT_TRUE(no_child_left());
  }

  std::vector<std::string> dying{"One.\ndie\nThree."};
  EXPECT_FALSE(sayrel::tools::convert_in_workers(2, dying, {{0, 0, 4}, {0, 5, 8}, {0, 9, 15}},
                                                 echo, Joined().taker(), placed.placer(), error));
  EXPECT_EQ(error.rfind("tarvox: a worker process ended on ", 0), 0u) << error;
  EXPECT_TRUE(no_child_left());
}

}  // namespace
