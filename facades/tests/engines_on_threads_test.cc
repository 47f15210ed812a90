// Engines on different threads never meet: each of eight converts its own text
// over and over while the others do, and every result must equal the one the
// same conversion gives alone.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "facades/vkTarvox.h"
#include "phonetizer/tests/diphone_fixture.h"

namespace {

const std::string kShippedDictionary = SAYREL_BUILD_DIR "/share/sayrel/english";
constexpr int kRounds = 8;

// One engine's work: its text and how it is set up. The texts take the paths
// that once kept state of the process: numbers, rules, spelled runs, long
// letter runs, the plain listing and the diphone synthesis.
struct Job {
  std::string text;
  int32_t output_type = 7;
  std::string mode = "high_level";
};

std::vector<Job> jobs() {
  return {
      {"The quick brown fox jumps over the lazy dog on the 21st of March, 1999."},
      {"Blorfengast wugglesnort! Zqwrtk and xylophonic gribbles go by the rules."},
      {"$1,234.56 buys 42 apples; 1000000 stars shine at 10am and the 3rd hour."},
      {std::string(300, 'q') + "uack 7 " + std::string(130, 'z') + "zz."},
      {"AT&T, R2-D2 and C-3PO met Dr. Smith at 221B Baker St. on 4/5/2026."},
      {"Hello world. How are you today? I am fine, thank you; and you?"},
      {"The plain listing of a sentence with 12 words and a name, Ezekiel.", 6},
      {"Sing a song of sixpence.", 7, "synthesis"},
  };
}

class Engine {
 public:
  Engine(const Job& job, const std::string& diphone_db) : tarvox_(kShippedDictionary) {
    tarvox_.Init();
    tarvox_.SetOutputType(job.output_type);
    tarvox_.SetMode(job.mode);
    tarvox_.SetDiphoneDb(diphone_db);
  }
  std::string Convert(const std::string& text) {
    std::string result;
    if (!tarvox_.TextToPhonemes(text, result)) return "(failed)";
    return result;
  }

 private:
  vkTarvox tarvox_;
};

TEST(EnginesOnThreads, EightAtOnceGiveWhatEachGivesAlone) {
  // Every diphone of the synthesis job's text, sorted by name.
  tarvox::TempDiphoneDb db(
      "#-s 1 2 3\n_p-e 4 5 6\na-s 1 2 3\ne-n 4 5 6\ni-k 1 2 3\ni-ng 4 5 6\nk-s_ 1 2 3\n"
      "n-s 4 5 6\nng-a 1 2 3\nng-u 4 5 6\no-ng 1 2 3\ns-# 4 5 6\ns-i 1 2 3\ns-o 4 5 6\n"
      "s_-_p 1 2 3\nu-v 4 5 6\nv-s 1 2 3\n");
  const std::vector<Job> work = jobs();

  std::vector<std::string> alone;
  for (const Job& job : work) alone.push_back(Engine(job, db.base()).Convert(job.text));
  for (size_t i = 0; i < alone.size(); ++i) {
    ASSERT_NE(alone[i], "(failed)") << i;
    ASSERT_FALSE(alone[i].empty()) << i;
  }

  std::atomic<int> ready{0};
  std::vector<std::vector<std::string>> results(work.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < work.size(); ++i) {
    threads.emplace_back([&, i] {
      Engine engine(work[i], db.base());
      // Start together, so the conversions overlap from the first round.
      ready.fetch_add(1);
      while (ready.load() < static_cast<int>(work.size())) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round)
        results[i].push_back(engine.Convert(work[i].text));
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (size_t i = 0; i < work.size(); ++i)
    for (int round = 0; round < kRounds; ++round)
      EXPECT_EQ(results[i][round], alone[i]) << "engine " << i << ", round " << round;
}

}  // namespace
