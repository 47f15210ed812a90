// libsayrel after its start against the tarvox program per sentence: one short sentence's
// text to samples through sayrel_synthesize, and the same sentence through `tarvox --raw`,
// start-up included, as a program that runs tarvox for each sentence has it. Then eight
// handles on eight threads at once, and the first sound of longer texts.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "include/sayrel/sayrel.h"

extern char** environ;

namespace {

const char kSentence[] = "The quick brown fox jumps over the lazy dog.";

int count_samples(void* user, const int16_t*, size_t count, const sayrel_event*, size_t) {
  *static_cast<size_t*>(user) += count;
  return 0;
}

void SentenceThroughSayrelSynthesize(benchmark::State& state) {
  sayrel_handle* handle = sayrel_new();
  size_t samples = 0;
  // The first synthesis loads the voice: start-up, which the tarvox runs below pay anew.
  if (sayrel_synthesize(handle, kSentence, 0, count_samples, &samples) != SAYREL_OK)
    state.SkipWithError(sayrel_last_error(handle));
  for (auto _ : state) {
    samples = 0;
    sayrel_synthesize(handle, kSentence, 0, count_samples, &samples);
    benchmark::DoNotOptimize(samples);
  }
  state.counters["samples"] = static_cast<double>(samples);
  state.SetItemsProcessed(state.iterations());
  sayrel_free(handle);
}
BENCHMARK(SentenceThroughSayrelSynthesize)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each thread with a handle of its own; items per second are the sentences of all eight.
BENCHMARK(SentenceThroughSayrelSynthesize)
    ->Unit(benchmark::kMillisecond)
    ->Threads(8)
    ->UseRealTime();

// The first sound of a text of that many sentences: sayrel_synthesize stopped at its first
// callback. A synthesis that spoke a sentence at a time takes as long for any length.
int stop_at_first(void*, const int16_t*, size_t, const sayrel_event*, size_t) { return 1; }

void FirstSoundOfALongerText(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += std::string(kSentence) + " ";
  sayrel_handle* handle = sayrel_new();
  size_t samples = 0;
  if (sayrel_synthesize(handle, kSentence, 0, count_samples, &samples) != SAYREL_OK)
    state.SkipWithError(sayrel_last_error(handle));
  for (auto _ : state) {
    if (sayrel_synthesize(handle, text.c_str(), 0, stop_at_first, nullptr) != SAYREL_STOPPED)
      state.SkipWithError("the synthesis was not stopped by its callback");
  }
  sayrel_free(handle);
}
BENCHMARK(FirstSoundOfALongerText)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000);

// tarvox --raw reading the sentence from a pipe and writing its samples into another.
size_t tarvox_raw_sentence() {
  int text[2], sound[2];
  if (pipe(text) != 0 || pipe(sound) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, text[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, sound[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, text[1]);
  posix_spawn_file_actions_addclose(&actions, sound[0]);
  const char* program = SAYREL_TARVOX;
  char* arguments[] = {const_cast<char*>(program), const_cast<char*>("--raw"), nullptr};
  pid_t child = 0;
  int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(text[0]);
  close(sound[1]);
  if (spawned == 0 && write(text[1], kSentence, sizeof kSentence - 1) < 0) spawned = -1;
  close(text[1]);
  size_t bytes = 0;
  char chunk[65536];
  for (ssize_t got; (got = read(sound[0], chunk, sizeof chunk)) > 0;) bytes += got;
  close(sound[0]);
  if (spawned == 0) waitpid(child, nullptr, 0);
  return bytes / 2;
}

void SentenceThroughTarvoxRaw(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    samples = tarvox_raw_sentence();
    benchmark::DoNotOptimize(samples);
  }
  if (samples == 0) state.SkipWithError("tarvox --raw gave no sound");
  state.counters["samples"] = static_cast<double>(samples);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SentenceThroughTarvoxRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
