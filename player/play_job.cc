#include "player/play_job.h"

#include "player/pho_text.h"

namespace sayrel::player {

namespace {

// A RIFF file counts its bytes in 32 bits; a sound longer than that cannot be written.
bool fits_in_wav(double seconds, int32_t rate) {
  // Worked out in double, so a long text cannot wrap the product. At 16000 Hz a second takes 32000
  // bytes, which allows about 134217 seconds.
  constexpr double kMostDataBytes = 4294967295.0 - 44;
  return seconds * rate * sizeof(int16_t) <= kMostDataBytes;
}

}  // namespace

void PlayJob::notify(uint32_t flag, uint32_t code) const {
  if (callback != nullptr && has(flag)) callback(code);
}

bool make_play_job(const char* text, uint32_t flags, const char* file, MBR_Callback callback,
                   const PlaySettings& settings, PlayJob& job, std::string& error,
                   WarningList& warnings) {
  job = PlayJob();
  job.flags = flags;
  job.settings = settings;
  job.callback = callback;
  if (job.has(MBR_FLAG_TO_FILE)) {
    if (file == nullptr || *file == '\0') {
      error = "no name for the WAV file";
      return false;
    }
    job.file = file;
  }
  std::vector<PhoSentence> sentences;
  if (!read_pho_text(text, sentences, error)) return false;
  double seconds = 0;
  bool lenient = job.has(MBR_FLAG_LENIENT);
  // A WAV file's play is planned whole, since its length must be known.
  bool later = !job.has(MBR_FLAG_TO_FILE);
  for (PhoSentence& sentence : sentences) {
    PlaySentence& play = job.sentences.emplace_back();
    if (later && sentence.size() > kWholePlanPhones) {
      if (!check_phoneme_names(sentence, lenient, error, warnings)) return false;
      play.phonemes = std::move(sentence);
      continue;
    }
    if (!plan_sentence(sentence, settings.prosody, lenient, play.plan, error, warnings,
                       settings.database->choices)) {
      return false;
    }
    seconds += play.plan.seconds;
  }
  if (job.has(MBR_FLAG_TO_FILE) && !fits_in_wav(seconds, settings.rate)) {
    error = "the text would sound for longer than a WAV file can hold";
    return false;
  }
  return true;
}

}  // namespace sayrel::player
