// Opening and closing the shipped pronunciation dictionary.
#include <benchmark/benchmark.h>

#include <string>

#include "dictionary.h"
#include "sentence_pipeline.h"

namespace {

void BM_dict_open(benchmark::State& state) {
  std::string base = bench_dictionary_base();
  std::string index = base + ".idx", keys = base + ".key", pronunciations = base + ".dct";
  for (auto _ : state) {
    Dictionary* dictionary = dict_open(index.c_str(), keys.c_str(), pronunciations.c_str());
    if (!dictionary) {
      state.SkipWithError("the shipped dictionary cannot be opened");
      return;
    }
    dict_close(dictionary);
  }
}
BENCHMARK(BM_dict_open)->Unit(benchmark::kMillisecond);

}  // namespace
