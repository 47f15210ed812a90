// Engines on different threads never meet: each of eight converts its own text
// over and over while the others do, and every result must equal the one the
// same conversion gives alone, in memory and in the files they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
  // Replaces the file with the transcription and reads it back.
  std::string ConvertToFile(const std::string& text, const std::string& file) {
    if (!tarvox_.TextToPhonemeFile(text, file)) return "(failed: " + tarvox_.LastError() + ")";
    return read(file);
  }
  static std::string read(const std::string& file) {
    std::ostringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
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

  // Each engine replaces a file of its own and, with all the others, one they share: every
  // replacement must succeed, and the shared file must always hold one whole result.
  char folder_template[] = "/tmp/engines-on-threads-XXXXXX";
  ASSERT_NE(mkdtemp(folder_template), nullptr);
  const std::string folder = folder_template;
  const std::string shared = folder + "/shared.pho";
  for (size_t i = 0; i < work.size(); ++i)
    std::ofstream(folder + "/" + std::to_string(i) + ".pho") << "old\n";
  std::ofstream(shared) << "old\n";

  std::atomic<int> ready{0};
  std::vector<std::vector<std::string>> results(work.size()), files(work.size());
  std::vector<std::vector<std::string>> shared_results(work.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < work.size(); ++i) {
    threads.emplace_back([&, i] {
      Engine engine(work[i], db.base());
      const std::string own = folder + "/" + std::to_string(i) + ".pho";
      // Start together, so the conversions overlap from the first round.
      ready.fetch_add(1);
      while (ready.load() < static_cast<int>(work.size())) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        results[i].push_back(engine.Convert(work[i].text));
        files[i].push_back(engine.ConvertToFile(work[i].text, own));
        shared_results[i].push_back(engine.ConvertToFile(work[i].text, shared));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (size_t i = 0; i < work.size(); ++i) {
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_EQ(results[i][round], alone[i]) << "engine " << i << ", round " << round;
      EXPECT_EQ(files[i][round], alone[i]) << "engine " << i << ", round " << round;
      EXPECT_NE(std::find(alone.begin(), alone.end(), shared_results[i][round]), alone.end())
          << "engine " << i << ", round " << round << ": " << shared_results[i][round];
    }
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"0.pho", "1.pho", "2.pho", "3.pho", "4.pho", "5.pho",
                                            "6.pho", "7.pho", "shared.pho"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
