// The text-input layer on the pasted-text fixture (every line has characters
// outside ASCII) and on the same amount of ASCII, which passes unchanged, in
// bytes per second (build/bin/text_input_bench).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "textinput/engine_text.h"

using sayrel::textinput::to_engine_text;

namespace {

std::string pasted_text() {
  std::ifstream file(SAYREL_PASTED_TEXT, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

void convert(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(to_engine_text(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PastedText(benchmark::State& state) { convert(state, pasted_text()); }

void BM_AsciiText(benchmark::State& state) { convert(state, to_engine_text(pasted_text())); }

}  // namespace

BENCHMARK(BM_PastedText);
BENCHMARK(BM_AsciiText);
