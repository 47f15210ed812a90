// Opening and closing the shipped pronunciation dictionary.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/sentence_pipeline.h"
#include "phonetizer/dictionary.h"

namespace sayrel::bench {

namespace {

// The three paths are built once, before the loop, so string work is not timed.
void BM_dict_open(benchmark::State& state) {
  std::string base = bench_dictionary_base();
  std::string index = base + ".idx", keys = base + ".key", pronunciations = base + ".dct";
  for (auto _ : state) {
    tarvox::Dictionary* dictionary =
        tarvox::dict_open(index.c_str(), keys.c_str(), pronunciations.c_str());
    // A failed open ends the benchmark here, so dict_close below gets a dictionary that did open,
    // once per iteration.
    if (!dictionary) {
      state.SkipWithError("the shipped dictionary cannot be opened");
      return;
    }
    tarvox::dict_close(dictionary);
  }
}
BENCHMARK(BM_dict_open)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sayrel::bench
