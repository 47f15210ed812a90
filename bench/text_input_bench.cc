// The text-input layer on the pasted-text fixture (every line has characters
// outside ASCII) and on the same amount of ASCII, which passes unchanged, and the reading
// layer on the licence texts, in bytes per second (build/bin/text_input_bench).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "textinput/engine_text.h"
#include "textinput/reading_rules.h"

using sayrel::textinput::to_engine_text;

namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string pasted_text() { return file_text(SAYREL_PASTED_TEXT); }

// The licence texts of the system, as bench/compare reads them: prose with numbers, quotes
// and addresses here and there.
std::string licence_texts() {
  std::string texts;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses"))
    if (entry.is_regular_file()) texts += file_text(entry.path());
  return to_engine_text(texts);
}

void convert(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(to_engine_text(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PastedText(benchmark::State& state) { convert(state, pasted_text()); }

void BM_AsciiText(benchmark::State& state) { convert(state, to_engine_text(pasted_text())); }

void BM_ReadingLayerOnLicences(benchmark::State& state) {
  const std::string text = licence_texts();
  for (auto _ : state) benchmark::DoNotOptimize(sayrel::textinput::read_as_spoken(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_PastedText);
BENCHMARK(BM_AsciiText);
BENCHMARK(BM_ReadingLayerOnLicences);
