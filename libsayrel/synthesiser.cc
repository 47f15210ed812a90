#include "libsayrel/synthesiser.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "player/mbrplay.h"
#include "speechd/ssml_text.h"
#include "textinput/engine_text.h"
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

// Each sentence of ".pho" text ends with a line "#".
size_t sentences_in(const std::string& pho) {
  size_t count = 0;
  for (size_t at = 0; at < pho.size();) {
    size_t end = std::min(pho.find('\n', at), pho.size());
    if (pho.compare(at, end - at, "#") == 0) ++count;
    at = end + 1;
  }
  return count;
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

std::string Synthesiser::converted_pho(const std::string& text) {
  std::string pho;
  if (!engine_->TextToPhonemes(textinput::to_engine_text(text), pho))
    throw Failure{SAYREL_ERROR_SYNTHESIS, "the text cannot be converted: " + engine_->LastError()};
  return pho;
}

Transcription Synthesiser::transcribe(const std::string& text, unsigned flags) {
  Transcription transcription;
  if (!(flags & SAYREL_SSML)) {
    transcription.pho = converted_pho(text);
    return transcription;
  }
  std::vector<speechd::SsmlPiece> pieces;
  std::string error;
  if (!speechd::read_ssml(text, pieces, error)) throw Failure{SAYREL_ERROR_TEXT, error};
  for (const speechd::SsmlPiece& piece : pieces) {
    // Blanks around the marks would only add sentences of silence.
    size_t last = piece.text.find_last_not_of(" \t\r\n");
    if (last != std::string::npos)
      transcription.pho += converted_pho(piece.text.substr(0, last + 1));
    if (!piece.mark.empty())
      transcription.marks.push_back({sentences_in(transcription.pho), piece.mark});
  }
  return transcription;
}

sayrel_status Synthesiser::synthesize(const std::string& text, unsigned flags,
                                      sayrel_callback callback, void* user_data) {
  SoundDelivery delivery(callback, user_data);
  {
    std::lock_guard<std::mutex> lock(cancel_guard_);
    synthesising_ = true;
    cancelled_ = false;
  }
  struct Ending {
    Synthesiser& self;
    ~Ending() {
      std::lock_guard<std::mutex> lock(self.cancel_guard_);
      self.synthesising_ = false;
      self.delivery_ = nullptr;
    }
  } ending{*this};
  Transcription transcription = transcribe(text, flags);
  {
    std::lock_guard<std::mutex> lock(cancel_guard_);
    if (cancelled_) return SAYREL_STOPPED;
    delivery_ = &delivery;
  }
  std::string error;
  sayrel_status status = delivery.deliver(transcription.pho, transcription.marks, settings_, error);
  if (status != SAYREL_OK && status != SAYREL_STOPPED) throw Failure{status, error};
  return status;
}

void Synthesiser::cancel() {
  std::lock_guard<std::mutex> lock(cancel_guard_);
  if (!synthesising_) return;
  cancelled_ = true;
  if (delivery_ != nullptr) delivery_->cancel();
}

}  // namespace sayrel::api
