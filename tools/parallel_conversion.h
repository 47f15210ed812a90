// tarvox --jobs N: a text read whole is cut at sentence ends into batches, which N worker
// processes convert at once, and whose results are joined in order, so that the files are
// the same as one process would write. Each worker is forked from the caller with the engine
// already set up and converts batches k, k + N, k + 2N, ... of the texts it inherits; it
// renders its sound with a player of its own (the player renders on one thread a process).
#ifndef SAYREL_TOOLS_PARALLEL_CONVERSION_H
#define SAYREL_TOOLS_PARALLEL_CONVERSION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sayrel::tools {

// A piece of texts[input]: the bytes [begin, end), which convert exactly as they do within
// the whole text.
struct Batch {
  size_t input;
  size_t begin;
  size_t end;
};

// A text's line that ends in ".", "!" or "?" ends a sentence for the engine, and the line
// feed after it belongs to neither side: a batch ends before such a line feed once it holds
// at least `least_bytes`, and the next begins after it. Every text gives at least one batch
// (an empty one for an empty text), and none spans two texts.
std::vector<Batch> cut_into_batches(const std::vector<std::string>& texts, size_t least_bytes);

// What a worker made of one batch.
struct BatchResult {
  std::string pho;            // the ".pho" (or plain) text
  std::string samples;        // 16-bit little-endian samples; in the caller only their size
  uint64_t sample_bytes = 0;  // in the caller: how many bytes of samples the batch made
  int32_t rate = 0;           // of the samples
};

// In the worker: converts `text` into `result`; false with `error` (the whole message).
using BatchWork = std::function<bool(const std::string& text, BatchResult& result, std::string& error)>;
// In the caller: takes each batch's ".pho" text and the size of its samples in batch order,
// and says where in the output its samples go (`samples_at`); false with `error` stops the run.
using BatchTaker =
    std::function<bool(const BatchResult& result, uint64_t& samples_at, std::string& error)>;
// In the worker: writes a batch's samples where the caller said; false with `error`.
using SamplePlacer =
    std::function<bool(const std::string& samples, uint64_t at, std::string& error)>;

// Runs `work` on every batch in `jobs` worker processes and hands the results to `take` in
// order; each worker places its own samples, so that the sound never passes through the
// caller, and goes on with its next batch while the caller has yet to say where the last
// one goes. False with `error` on the first failure of a worker, of `take` or of `place`;
// the workers are then ended, and none is left behind in any case.
bool convert_in_workers(int jobs, const std::vector<std::string>& texts,
                        const std::vector<Batch>& batches, const BatchWork& work,
                        const BatchTaker& take, const SamplePlacer& place, std::string& error);

}  // namespace sayrel::tools

#endif
