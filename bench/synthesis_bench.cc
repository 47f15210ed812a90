// The player after its start: how long a ten-word sentence's ".pho" takes to
// become sound, into a WAV file and into the (null) sound card.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "facades/vkTarvox.h"
#include "player/mbrplay.h"

namespace {

const char kSentence[] = "The quick brown fox jumps over the lazy sleeping dog.";

std::string sentence_pho() {
  vkTarvox tarvox(SAYREL_DICTIONARY_BASE);
  tarvox.Init();
  std::string pho;
  tarvox.TextToPhonemes(kSentence, pho);
  return pho;
}

void SynthesiseTenWordsToWav(benchmark::State& state) {
  std::string pho = sentence_pho();
  std::string wav = "/tmp/sayrel_bench_" + std::to_string(getpid()) + ".wav";
  uint32_t flags = MBR_FLAG_WAIT | MBR_FLAG_TO_FILE;
  // The first play loads the voice, which Init-time work covers.
  if (MBR_Play(pho.c_str(), flags, wav.c_str(), nullptr) != 0) state.SkipWithError("no voice");
  for (auto _ : state) benchmark::DoNotOptimize(MBR_Play(pho.c_str(), flags, wav.c_str(), nullptr));
  std::remove(wav.c_str());
}
BENCHMARK(SynthesiseTenWordsToWav)->Unit(benchmark::kMillisecond);

}  // namespace
