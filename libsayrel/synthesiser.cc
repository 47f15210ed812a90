#include "libsayrel/synthesiser.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "facades/word_positions.h"
#include "player/mbrplay.h"
#include "textinput/engine_text.h"
#include "textinput/say_as.h"
#include "textinput/sentence_split.h"
#include "textinput/spoken_runs.h"
#include "textinput/ssml_pho.h"
#include "textinput/ssml_text.h"
#include "textinput/user_lexicon.h"

namespace sayrel::api {

namespace {

// The ranges of the header; the player's limits hold the rate as a duration ratio.
struct Range {
  double lowest, highest;
  const char* name;
};
constexpr Range kRate{0.125, 5, "rate"};
constexpr Range kPitch{0.2, 8, "pitch"};
constexpr Range kVolume{0, 8, "volume"};

double checked(double value, const Range& range) {
  if (!(value >= range.lowest && value <= range.highest)) {
    std::ostringstream reason;
    reason << "the " << range.name << " must lie from " << range.lowest << " to "
           << range.highest;
    throw Failure{SAYREL_ERROR_ARGUMENT, reason.str()};
  }
  return value;
}

// The words of the text in the places of the engine's words: one for one, as the text-input
// layer keeps words apart, but a word of several in the engine's text ("EUR3" for "€3")
// stands for each of them.
std::vector<facades::TextWord> engine_words_as_written(const std::string& text,
                                                       const std::string& engine_text) {
  std::vector<facades::TextWord> words = facades::words_of(text);
  if (text == engine_text) return words;
  std::vector<facades::TextWord> placed;
  for (const facades::TextWord& word : words) {
    size_t count = facades::words_of(textinput::to_engine_text(word.text)).size();
    placed.insert(placed.end(), count, word);
  }
  return placed;
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A run of the text to say, with the offset of its text: plain text is one run; SSML's runs
// count their offsets in their texts joined by line ends.
struct RunToSay {
  textinput::SpokenRun run;
  size_t offset;
};

std::vector<RunToSay> runs_to_say(const std::string& text, unsigned flags) {
  std::vector<RunToSay> runs;
  if (!(flags & SAYREL_SSML)) {
    runs.push_back({{}, 0});
    runs.back().run.text = text;
    return runs;
  }
  std::vector<textinput::SsmlPiece> pieces = textinput::read_ssml(text);
  for (textinput::SsmlPiece& piece : pieces) piece.text = textinput::said_as(piece);
  size_t offset = 0;
  for (textinput::SpokenRun& run : textinput::runs_of(pieces)) {
    size_t length = run.text.size();
    runs.push_back({std::move(run), offset});
    offset += length + 1;
  }
  return runs;
}

// The run's marks from next_mark on that stand before `end` in its text, each placed before
// the first of the piece's words at or after it (after them all when there is none).
void place_marks(const RunToSay& say, size_t end, size_t& next_mark, Transcription& piece) {
  const std::vector<textinput::MarkAt>& marks = say.run.marks;
  for (; next_mark < marks.size() && marks[next_mark].offset < end; ++next_mark) {
    size_t at = say.offset + marks[next_mark].offset;
    auto next = std::find_if(piece.words.begin(), piece.words.end(),
                             [&](const PlacedWord& word) { return word.offset >= at; });
    piece.marks.push_back({static_cast<size_t>(next - piece.words.begin()), marks[next_mark].name});
  }
}

bool dictionary_there(const std::string& base) {
  for (const char* extension : {".idx", ".key", ".dct"})
    if (access((base + extension).c_str(), R_OK) != 0) return false;
  return true;
}

}  // namespace

std::string default_dictionary() {
  if (dictionary_there(SAYREL_INSTALLED_DICTIONARY)) return SAYREL_INSTALLED_DICTIONARY;
  Dl_info library;
  if (dladdr(reinterpret_cast<void*>(&default_dictionary), &library) == 0 ||
      library.dli_fname == nullptr) {
    return SAYREL_INSTALLED_DICTIONARY;
  }
  std::string folder = library.dli_fname;
  folder.erase(folder.find_last_of('/') + 1);
  return folder + SAYREL_LIBRARY_DICTIONARY;
}

// Without the shipped dictionary, every word goes by the letter rules.
Synthesiser::Synthesiser() {
  try {
    set_dictionary(default_dictionary());
  } catch (const Failure&) {
    set_dictionary("");
  }
}

void Synthesiser::set_voice(const std::string& voice) {
  if (MBR_RegIdxGetDatabaseIndex(voice.c_str()) < 0)
    throw Failure{SAYREL_ERROR_VOICE, "there is no voice " + voice};
  settings_.voice = voice;
}

void Synthesiser::set_rate(double rate) { settings_.rate = checked(rate, kRate); }
void Synthesiser::set_pitch(double pitch) { settings_.pitch = checked(pitch, kPitch); }
void Synthesiser::set_volume(double volume) { settings_.volume = checked(volume, kVolume); }

void Synthesiser::set_dictionary(const std::string& base) {
  auto engine = std::make_unique<vkTarvox>(base);
  engine->Init();
  if (!base.empty() && !engine->HasDictionary())
    throw Failure{SAYREL_ERROR_FILE, engine->DictionaryProblem()};
  engine->SetLexicon(lexicon_.get());
  engine_ = std::move(engine);
  dictionary_ = base;
}

void Synthesiser::set_lexicon(const std::string& path) {
  if (path.empty()) {
    engine_->SetLexicon(nullptr);
    lexicon_.reset();
    return;
  }
  auto lexicon = std::make_unique<tarvox::Lexicon>();
  std::vector<std::string> problems;
  textinput::LexiconRead read = textinput::read_user_lexicon(path, lexicon.get(), &problems);
  if (read == textinput::LexiconRead::kMissing)
    throw Failure{SAYREL_ERROR_FILE, path + ": no such file"};
  if (!problems.empty()) throw Failure{SAYREL_ERROR_FILE, problems.front()};
  // The engine keeps what it made from the old lexicon: a new engine takes the new one.
  auto engine = std::make_unique<vkTarvox>(dictionary_);
  engine->Init();
  engine->SetLexicon(lexicon.get());
  engine_ = std::move(engine);
  lexicon_ = std::move(lexicon);
}

int Synthesiser::sample_rate() { return voice_sample_rate(settings_.voice); }

void Synthesiser::convert(const std::string& text, bool with_words, Transcription& transcription) {
  std::string engine_text = textinput::to_engine_text(text);
  std::string pho;
  std::vector<facades::WordPosition> positions;
  bool converted = with_words ? engine_->TextToPhonemes(engine_text, pho, positions)
                              : engine_->TextToPhonemes(engine_text, pho);
  if (!converted)
    throw Failure{SAYREL_ERROR_SYNTHESIS, "the text cannot be converted: " + engine_->LastError()};
  transcription.pho = std::move(pho);
  if (!with_words) return;
  std::vector<facades::TextWord> words = engine_words_as_written(text, engine_text);
  for (size_t i = 0; i < positions.size() && i < words.size(); ++i) {
    if (positions[i].line == 0) continue;  // a word without a sound of its own
    transcription.words.push_back({positions[i].line, words[i].offset, words[i].text.size()});
  }
}

void Synthesiser::convert_pieces(const std::string& text, unsigned flags, bool with_words,
                                 const std::function<bool(const Transcription&)>& take) {
  for (const RunToSay& say : runs_to_say(text, flags)) {
    const textinput::SpokenRun& run = say.run;
    std::vector<std::string_view> sentences =
        textinput::sentences_of(run.text, textinput::RunOn::whole);
    // The blanks after the last sentence go with it, so that the engine makes of them the
    // closing silence it makes of them in the whole run.
    if (sentences.size() > 1 && is_blank(sentences.back())) {
      sentences.pop_back();
      sentences.back() = std::string_view(run.text).substr(
          static_cast<size_t>(sentences.back().data() - run.text.data()));
    }
    size_t next_mark = 0;
    for (size_t i = 0; i < sentences.size(); ++i) {
      bool last = i + 1 == sentences.size();
      size_t offset = static_cast<size_t>(sentences[i].data() - run.text.data());
      Transcription piece;
      piece.volume = run.prosody.volume;
      // A run of blanks alone says nothing, not even the engine's silence.
      if (!is_blank(sentences[i])) {
        convert(std::string(sentences[i]), with_words, piece);
        piece.pho = textinput::run_pho(piece.pho, run, last);
      } else {
        piece.pho = textinput::pause_pho(run);
      }
      for (PlacedWord& word : piece.words) word.offset += say.offset + offset;
      // A mark after the sentence's text is reached as the next sentence's first word begins.
      place_marks(say, last ? std::string::npos : offset + sentences[i].size(), next_mark, piece);
      if (!take(piece)) return;
    }
  }
}

Transcription Synthesiser::transcribe(const std::string& text, unsigned flags) {
  Transcription whole;
  convert_pieces(text, flags, false, [&](const Transcription& piece) {
    whole.pho += piece.pho;
    return true;
  });
  return whole;
}

sayrel_status Synthesiser::synthesize(const std::string& text, unsigned flags,
                                      sayrel_callback callback, void* user_data) {
  SoundDelivery delivery(callback, user_data);
  {
    std::lock_guard<std::mutex> lock(cancel_guard_);
    delivery_ = &delivery;
  }
  struct Ending {
    Synthesiser& self;
    ~Ending() {
      std::lock_guard<std::mutex> lock(self.cancel_guard_);
      self.delivery_ = nullptr;
    }
  } ending{*this};
  // Each sentence is heard as soon as it is converted and made, while the rest waits.
  sayrel_status status = SAYREL_OK;
  std::string error;
  convert_pieces(text, flags, true, [&](const Transcription& piece) {
    status = delivery.deliver(piece, settings_, error);
    return status == SAYREL_OK;
  });
  if (status == SAYREL_OK) status = delivery.end();
  if (status != SAYREL_OK && status != SAYREL_STOPPED) throw Failure{status, error};
  return status;
}

void Synthesiser::cancel() {
  std::lock_guard<std::mutex> lock(cancel_guard_);
  if (delivery_ != nullptr) delivery_->cancel();
}

}  // namespace sayrel::api
