#include "player/player_thread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <system_error>

#include "platform/out_of_memory.h"

#include "player/alsa_output.h"
#include "player/caller_output.h"
#include "player/last_error.h"
#include "player/volume.h"
#include "player/wav_file.h"

namespace sayrel::player {

namespace {

using Outcome = PlayJob::Outcome;

// Sends the one notification that fits the outcome, if the job asked for it.
void send_end(const PlayJob& job) {
  switch (job.outcome) {
    case Outcome::ended:
      job.notify(MBR_FLAG_NOTIFY_END, MBR_MSG_END);
      break;
    case Outcome::stopped:
      job.notify(MBR_FLAG_NOTIFY_STOPPED, MBR_MSG_STOPPED);
      break;
    case Outcome::failed:
      job.notify(MBR_FLAG_NOTIFY_FAILED, MBR_MSG_FAILED);
      break;
    case Outcome::pending:
      break;
  }
}

}  // namespace

PlayerThread& PlayerThread::instance() {
  // Never destroyed: its thread may still be waiting on it while the process ends.
  static PlayerThread* thread = new PlayerThread;
  return *thread;
}

PlayerThread::PlayerThread() {
  std::thread worker;
  try {
    worker = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No stack to be had for the thread: the address space or the memory ran out.
    throw std::bad_alloc();
  }
  id_ = worker.get_id();
  worker.detach();
  // Silences the sound and lets a file being written be finished or removed before the
  // libraries the thread uses are torn down.
  std::atexit([] { instance().stop(); });
}

int PlayerThread::play(std::shared_ptr<PlayJob> job, std::string& error) {
  // The player's thread would be waiting for a job that only it can perform.
  if (job->has(MBR_FLAG_WAIT) && on_this_thread()) {
    error = "a play that waits for its end cannot be started from a notification";
    return -1;
  }
  std::unique_lock<std::mutex> lock(guard_);
  job->sequence = submitted_++;
  // Cancels the jobs before this one but not this one: number 4 sets the mark to 4, which covers 0
  // to 3. The mark only ever rises, and it is changed under the lock so that two callers cannot
  // set it back.
  if (!job->has(MBR_FLAG_QUEUE) && cancel_below_ < job->sequence) cancel_below_ = job->sequence;
  queue_.push_back(job);
  work_ready_.notify_one();
  if (!job->has(MBR_FLAG_WAIT)) return 0;
  // Job 4 is done once finished_ reaches 5. The caller's shared pointer keeps the job alive for
  // reading its outcome.
  job_done_.wait(lock, [&] { return finished_ > job->sequence; });
  if (job->outcome == Outcome::ended) return 0;
  if (job->outcome == Outcome::stopped) error = "the play was stopped before its end";
  return -1;
}

void PlayerThread::stop() {
  std::unique_lock<std::mutex> lock(guard_);
  uint64_t queued = submitted_;
  if (cancel_below_ < queued) cancel_below_ = queued;
  // The job that sent the notification is counted only after the callback returns, so waiting here
  // would never end.
  if (on_this_thread()) return;
  job_done_.wait(lock, [&] { return finished_ >= queued; });
}

int PlayerThread::wait_for_end() {
  if (on_this_thread()) return -1;
  std::unique_lock<std::mutex> lock(guard_);
  job_done_.wait(lock, [&] { return finished_ == submitted_; });
  bool failed = unreported_failure_;
  // Cleared on reading, so a failure is reported to one waiter only.
  unreported_failure_ = false;
  return failed ? -1 : 0;
}

bool PlayerThread::playing() {
  std::lock_guard<std::mutex> lock(guard_);
  // True for jobs still in the queue as well as for the one sounding.
  return finished_ < submitted_;
}

void PlayerThread::run() {
  while (true) {
    std::shared_ptr<PlayJob> job;
    {
      std::unique_lock<std::mutex> lock(guard_);
      work_ready_.wait(lock, [&] { return !queue_.empty(); });
      job = queue_.front();
      queue_.pop_front();
    }
    perform(*job);
  }
}

void PlayerThread::perform(PlayJob& job) {
  // A stopped play silences what the card kept of the plays before it.
  if (cancelled(job)) card_.reset();
  try {
    job.outcome = cancelled(job) ? Outcome::stopped : sound(job);
  } catch (const std::bad_alloc&) {
    // Nothing may escape this thread: the play fails, and the caller learns why.
    set_last_error(platform::kOutOfMemory);
    job.outcome = Outcome::failed;
  }
  send_end(job);
  std::lock_guard<std::mutex> lock(guard_);
  ++finished_;
  if (job.outcome == Outcome::failed && !job.has(MBR_FLAG_WAIT)) unreported_failure_ = true;
  job_done_.notify_all();
}

// The card's sound is kept open for the next play when that one is already queued behind
// this one at the same rate, so that sentences queued one after another follow without a gap.
bool PlayerThread::card_continues(const PlayJob& job) {
  std::lock_guard<std::mutex> lock(guard_);
  if (queue_.empty()) return false;
  const PlayJob& next = *queue_.front();
  return next.has(MBR_FLAG_QUEUE) && next.sink.samples == nullptr && !next.has(MBR_FLAG_TO_FILE) &&
         next.settings.rate == job.settings.rate && !cancelled(next);
}

std::unique_ptr<SoundSink> PlayerThread::sink_for(const PlayJob& job, bool& open) {
  open = false;
  if (job.sink.samples != nullptr)
    return std::make_unique<CallerOutput>(job.sink.samples, job.sink.context, [this] { stop(); });
  if (job.has(MBR_FLAG_TO_FILE)) return std::make_unique<WavFile>(job.file);
  open = card_ != nullptr;
  if (card_) return std::move(card_);
  return std::make_unique<AlsaOutput>();
}

// The piece's samples at the play's volume: those the voice hands over as it makes them go
// to ready, and samples holds the rest.
void PlayerThread::render_piece(const PlayJob& job, const PlanPiece& piece,
                                std::vector<int16_t>& samples, WarningList& warnings,
                                const StopCheck& stopped, const SoundReady& ready) {
  std::vector<int16_t> made;
  size_t handed = 0;
  SoundReady at_volume = [&](const int16_t* from, size_t count) {
    made.assign(from, from + count);
    apply_volume(made, job.settings.volume_ratio);
    handed += count;
    return ready(made.data(), made.size());
  };
  voice_.render_kept(piece, job.settings.rate, samples, warnings, stopped,
                     ready ? at_volume : SoundReady());
  samples.erase(samples.begin(), samples.begin() + std::min(handed, samples.size()));
  apply_volume(samples, job.settings.volume_ratio);
}

PlayJob::Outcome PlayerThread::sound(PlayJob& job) {
  job.notify(MBR_FLAG_NOTIFY_START, MBR_MSG_START);
  StopCheck stopped = [this, &job] { return cancelled(job) || job.caller_stopped(); };
  bool open = false;
  std::unique_ptr<SoundSink> sink = sink_for(job, open);
  std::string error;
  WarningList warnings;
  std::vector<int16_t>& samples = samples_;
  bool good = voice_.select(*job.settings.database, error) &&
              (open || sink->open(job.settings.rate, error));
  int64_t first_sample = 0;  // of the sentence, in the play's sound
  // The lines that start in a piece, at their places in the play's sound.
  auto report_lines = [&](const std::vector<LineStart>& lines, size_t& reported, double until,
                          bool last) {
    for (; reported < lines.size() && (last || lines[reported].seconds < until); ++reported) {
      int64_t at = first_sample + std::llround(lines[reported].seconds * job.settings.rate);
      job.report_line(lines[reported].line, at);
    }
  };
  for (size_t i = 0; good && !stopped() && i < job.sentences.size(); ++i) {
    PlaySentence& sentence = job.sentences[i];
    job.notify(MBR_FLAG_NOTIFY_SENTENCE, MBR_MSG_SENTENCE);
    size_t reported = 0;
    // Renders the piece and sends its samples to the sink, those the voice hands over as it
    // makes them, after the lines that start in the piece; false once stopped or the sink fails.
    auto play_piece = [&](const PlanPiece& piece, const std::vector<LineStart>& lines, bool last) {
      bool written = false;  // some of the piece went out while it was made
      SoundReady write_early = [&](const int16_t* from, size_t count) {
        report_lines(lines, reported, piece.keep_end, last);
        good = sink->write(std::vector<int16_t>(from, from + count), stopped, error);
        written = true;
        return good;
      };
      render_piece(job, piece, samples, warnings, stopped, write_early);
      if (stopped() || !good) return false;
      report_lines(lines, reported, piece.keep_end, last);
      if (!written || !samples.empty()) good = sink->write(samples, stopped, error);
      return good && !stopped();
    };
    bool opened = false;  // the first piece is out, from the opening's plan
    if (!sentence.phonemes.empty()) {
      const PlaySettings& settings = job.settings;
      PlanPiece opening;
      std::vector<LineStart> lines;
      opened = plan_opening_piece(sentence.phonemes, settings.prosody, settings.database->choices,
                                  opening, lines);
      if (opened && !play_piece(opening, lines, false)) break;
      std::string unused;
      WarningList told;  // when the play was asked for
      plan_sentence(sentence.phonemes, settings.prosody, true, sentence.plan, unused, told,
                    settings.database->choices);
      sentence.phonemes = PhoSentence();
    }
    const SentencePlan& plan = sentence.plan;
    PlanCutter cutter(plan);
    PlanPiece piece;
    if (opened) cutter.next(piece);
    // A stop takes effect within the piece being made.
    while (good && !stopped() && cutter.next(piece)) {
      if (!play_piece(piece, plan.line_starts, piece.keep_end >= plan.seconds)) break;
    }
    first_sample += std::llround(plan.seconds * job.settings.rate);
  }
  Outcome outcome = Outcome::stopped;
  bool card = job.sink.samples == nullptr && !job.has(MBR_FLAG_TO_FILE);
  if (good && !stopped() && card && card_continues(job)) {
    card_ = std::move(sink);
    outcome = Outcome::ended;
  } else if (good && !stopped()) {
    bool cut_short = false;
    good = sink->finish(stopped, cut_short, error);
    outcome = cut_short ? Outcome::stopped : Outcome::ended;
  }
  if (!warnings.empty()) append_last_error(warnings.text());
  if (!good) {
    append_last_error(error);
    return Outcome::failed;
  }
  return outcome;
}

}  // namespace sayrel::player
