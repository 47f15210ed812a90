// Each stage of the engine on the same fixed sentence, timed alone; the
// counters give words per second. Stages that rewrite their input in place
// get it back before each run, and that small copy is timed with them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/sentence_pipeline.h"
#include "phonetizer/context_rules.h"
#include "phonetizer/durations.h"
#include "phonetizer/phone_string.h"
#include "phonetizer/pitch_targets.h"
#include "phonetizer/pronounce.h"
#include "phonetizer/segments.h"
#include "phonetizer/tokenizer.h"
#include "phonetizer/writers.h"

namespace sayrel::bench {

namespace {

// Call it after the loop, when the iteration count is final: 1000 iterations of the 38-word
// sentence give 38000 items. The words are counted from the text and not from the word list, so
// the result holds even after release_words has emptied that list.
void count_words(benchmark::State& state, const SentencePipeline& pipeline) {
  state.SetItemsProcessed(state.iterations() * pipeline.word_count());
}

void BM_tokenize_sentence(benchmark::State& state) {
  SentencePipeline pipeline(kBenchSentence, false);
  tarvox::Config* c = &pipeline.config;
  for (auto _ : state) {
    tarvox::tokenize_sentence(c, &c->text, &c->words);
    // Frees this iteration's strings and empties the list before the next tokenizing; the freeing
    // is timed too.
    pipeline.release_words();
  }
  count_words(state, pipeline);
}
BENCHMARK(BM_tokenize_sentence);

void pronounce_words_bench(benchmark::State& state, bool with_dictionary) {
  SentencePipeline pipeline(kBenchSentence, with_dictionary);
  if (!pipeline.ready()) {
    state.SkipWithError("the shipped dictionary cannot be opened");
    return;
  }
  // Tokenizing happens once, outside the timed loop, because pronounce_words needs a filled word
  // list.
  pipeline.run(Stage::kNone, Stage::kTokenized);
  tarvox::Config* c = &pipeline.config;
  for (auto _ : state) {
    tarvox::pronounce_words(c, &c->words);
    // Only the pronunciations go. The words' text has to stay, since the next iteration pronounces
    // the same words again.
    pipeline.release_pronunciations();
  }
  count_words(state, pipeline);
}

void BM_pronounce_words_rules_only(benchmark::State& state) { pronounce_words_bench(state, false); }
BENCHMARK(BM_pronounce_words_rules_only);

void BM_pronounce_words_with_dictionary(benchmark::State& state) {
  pronounce_words_bench(state, true);
}
BENCHMARK(BM_pronounce_words_with_dictionary);

// Times `stage` on the sentence carried through the stages up to `before`.
template <class StageCall>
void time_stage(benchmark::State& state, Stage before, StageCall stage) {
  // Without a dictionary the setup cannot fail on a missing file, so ready() needs no check here.
  // The stage is handed the pipeline as well as its configuration because the context rules need
  // restore_phone_string.
  SentencePipeline pipeline(kBenchSentence, false);
  pipeline.run(Stage::kNone, before);
  for (auto _ : state) stage(&pipeline, &pipeline.config);
  count_words(state, pipeline);
}

void BM_build_phone_string(benchmark::State& state) {
  time_stage(state, Stage::kPronounced, [](SentencePipeline*, tarvox::Config* c) {
    tarvox::build_phone_string(c, &c->words, &c->phones);
  });
}
BENCHMARK(BM_build_phone_string);

void BM_apply_context_rules(benchmark::State& state) {
  time_stage(state, Stage::kPhoneString, [](SentencePipeline* pipeline, tarvox::Config* c) {
    // Without this the second iteration would work on phones the first had already rewritten. The
    // setup has to reach kPhoneString, since that is where the copy is saved.
    pipeline->restore_phone_string();
    tarvox::apply_context_rules(&c->phones);
  });
}
BENCHMARK(BM_apply_context_rules);

void BM_build_segments(benchmark::State& state) {
  time_stage(state, Stage::kContextRules, [](SentencePipeline*, tarvox::Config* c) {
    tarvox::build_segments(c, &c->phones, &c->spl);
  });
}
BENCHMARK(BM_build_segments);

void BM_assign_durations(benchmark::State& state) {
  time_stage(state, Stage::kSegments,
             [](SentencePipeline*, tarvox::Config* c) { tarvox::assign_durations(c, &c->spl); });
}
BENCHMARK(BM_assign_durations);

void BM_build_pitch_targets(benchmark::State& state) {
  time_stage(state, Stage::kDurations, [](SentencePipeline*, tarvox::Config* c) {
    tarvox::build_pitch_targets(&c->spl, &c->spn);
  });
}
BENCHMARK(BM_build_pitch_targets);

void BM_write_pho(benchmark::State& state) {
  SentencePipeline pipeline(kBenchSentence, false);
  // Writing is not one of the Stage values, so the setup runs them all and the loop calls
  // write_pho itself.
  pipeline.run(Stage::kNone, Stage::kPitchTargets);
  tarvox::Config* c = &pipeline.config;
  // The output must be set before the first write_pho; the null device discards the text, so no
  // disk is timed.
  c->output = std::fopen("/dev/null", "w");
  if (!c->output) {
    state.SkipWithError("/dev/null cannot be opened");
    return;
  }
  for (auto _ : state) tarvox::write_pho(c, &c->spn);
  count_words(state, pipeline);
}
BENCHMARK(BM_write_pho);

// The whole sentence, all stages, by sentence length in words: the time per
// word should not grow with the length.
void BM_all_stages_unpunctuated(benchmark::State& state) {
  SentencePipeline pipeline(unpunctuated_sentence(static_cast<int32_t>(state.range(0))), false);
  for (auto _ : state) {
    pipeline.run(Stage::kNone, Stage::kPitchTargets);
    // The next pass tokenizes from the start, so this one's words must be released first.
    pipeline.release_words();
  }
  count_words(state, pipeline);
}
// The arguments are word counts. 2000 words are 200 times the work of 10, so at a steady cost per
// word both report about the same items per second.
BENCHMARK(BM_all_stages_unpunctuated)->Arg(10)->Arg(2000);

}  // namespace

}  // namespace sayrel::bench
