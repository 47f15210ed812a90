#include "tools/sound_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "platform/out_of_memory.h"
#include "platform/wav_header.h"
#include "platform/whole_files.h"

namespace sayrel::tools {

using platform::kWavHeaderBytes;
using platform::wav_header;

bool set_voice_controls(vkMbrola& speech, const TarvoxOptions& options) {
  return (options.voice.empty() || speech.SetDatabase(options.voice)) &&
         speech.SetDurationRatio(100.0f / options.rate) &&
         speech.SetPitchRatio(options.pitch / 100.0f) &&
         speech.SetVolumeRatio(options.volume / 100.0f);
}

namespace {

// The ".pho" writer ends every sentence with this line.
constexpr char kSentenceEnd[] = "#\n";

// Where the first complete sentence of `pho` ends, or 0.
size_t sentence_end(const std::string& pho, size_t from) {
  for (size_t at = pho.find(kSentenceEnd, from); at != std::string::npos;
       at = pho.find(kSentenceEnd, at + 1)) {
    if (at == 0 || pho[at - 1] == '\n') return at + 2;
  }
  return 0;
}

bool standard_output_is_a_file() {
  struct stat out;
  return fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode);
}

}  // namespace

SoundStream::SoundStream(Kind kind, const TarvoxOptions& options, std::FILE* out,
                         std::string out_name)
    : kind_(kind),
      options_(options),
      out_(out ? out : stdout),
      out_name_(std::move(out_name)),
      into_file_(out != nullptr || standard_output_is_a_file()) {}

SoundStream::~SoundStream() {
  if (phonemes_) std::fclose(phonemes_);
}

bool SoundStream::start(std::string& error) {
  if (started_) return true;
  started_ = true;
  bool ready = speech_.Init("") && set_voice_controls(speech_, options_) &&
               (kind_ != Kind::raw || speech_.SetVoiceFreq(kRawSampleRate));
  if (!ready) error = failure(speech_.LastError());
  return ready;
}

std::FILE* SoundStream::phonemes(std::FILE* copy, std::function<void()> on_failure) {
  copy_ = copy;
  on_failure_ = std::move(on_failure);
  cookie_io_functions_t functions{};
  functions.write = take_phonemes;
  phonemes_ = fopencookie(this, "w", functions);
  if (phonemes_ == nullptr) throw std::bad_alloc();
  // The engine flushes only standard output: each line comes at once, so that a sentence
  // is sounded as soon as its "#" line is written.
  std::setvbuf(phonemes_, nullptr, _IOLBF, 1 << 16);
  return phonemes_;
}

ssize_t SoundStream::take_phonemes(void* context, const char* bytes, size_t size) {
  auto* stream = static_cast<SoundStream*>(context);
  if (!stream->error_.empty()) return -1;
  size_t searched = stream->pending_.size() > 0 ? stream->pending_.size() - 1 : 0;
  stream->pending_.append(bytes, size);
  for (size_t end; (end = sentence_end(stream->pending_, searched)) > 0; searched = 0) {
    // A sentence is often all that is pending: taken whole rather than copied.
    std::string sentence;
    if (end == stream->pending_.size()) {
      sentence.swap(stream->pending_);
    } else {
      sentence = stream->pending_.substr(0, end);
      stream->pending_.erase(0, end);
    }
    bool added = false;
    try {
      added = stream->add(sentence, stream->error_);
    } catch (...) {
      stream->thrown_ = std::current_exception();
      stream->error_ = "tarvox: the sound failed";
    }
    if (!added) {
      if (stream->on_failure_) stream->on_failure_();
      return -1;
    }
  }
  return static_cast<ssize_t>(size);
}

bool SoundStream::add(const std::string& pho, std::string& error) {
  if (!start(error)) return false;
  if (copy_ && std::fwrite(pho.data(), 1, pho.size(), copy_) != pho.size()) {
    error = "tarvox: cannot write the transcription: " + std::string(std::strerror(errno));
    return false;
  }
  if (kind_ == Kind::card) {
    // Queued, so that the next sentence is read and converted while this one plays.
    if (speech_.PlayAlt(pho, false)) return true;
    error = failure(speech_.LastError());
    return false;
  }
  if (kind_ == Kind::wav && !header_written_) {
    auto header = wav_header(speech_.GetVoiceFreq(), 0xFFFFFFFFu);
    header_written_ = true;
    write_error_ = write_out(header.data(), header.size());
  }
  if (write_error_ == 0 && speech_.PlayToSink(pho, write_samples, this, true)) return true;
  // Told like memory running out anywhere else in tarvox.
  if (speech_.LastError().find("out of memory") != std::string::npos) throw std::bad_alloc();
  error = write_error_ != 0 ? write_failure() : failure(speech_.LastError());
  return false;
}

bool SoundStream::finish(std::string& error) {
  if (phonemes_ && std::fflush(phonemes_) != 0 && error_.empty())
    error_ = "tarvox: cannot hand on the transcription";
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  if (!pending_.empty() && !add(pending_, error)) return false;
  pending_.clear();
  if (!start(error)) return false;
  if (kind_ == Kind::card) {
    if (speech_.WaitForEnd()) return true;
    error = failure(speech_.LastError());
    return false;
  }
  if (kind_ == Kind::wav && !header_written_) {
    // No sentence at all: still a whole, empty WAV stream.
    auto header = wav_header(speech_.GetVoiceFreq(), 0);
    header_written_ = true;
    write_error_ = write_out(header.data(), header.size());
    if (write_error_ != 0) {
      error = write_failure();
      return false;
    }
  }
  if (std::fflush(out_) != 0) {
    error = write_failure();
    return false;
  }
  // A WAV stream into a file gets its true sizes; a pipe keeps the open-ended ones.
  if (kind_ == Kind::wav && into_file_ && data_bytes_ <= 0xFFFFFFFFu - kWavHeaderBytes) {
    long end = std::ftell(out_);
    long start = end - static_cast<long>(kWavHeaderBytes + data_bytes_);
    auto header = wav_header(speech_.GetVoiceFreq(), static_cast<uint32_t>(data_bytes_));
    bool sized = start >= 0 && std::fseek(out_, start, SEEK_SET) == 0 &&
                 std::fwrite(header.data(), 1, header.size(), out_) == header.size() &&
                 std::fseek(out_, end, SEEK_SET) == 0 && std::fflush(out_) == 0;
    if (start >= 0 && !sized) {
      error = write_failure();
      return false;
    }
  }
  return true;
}

int append_sample_bytes(void* context, const int16_t* samples, int32_t count, int32_t) {
  auto* bytes = static_cast<std::string*>(context);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The samples in memory are already the file's bytes.
  bytes->append(reinterpret_cast<const char*>(samples), static_cast<size_t>(count) * 2);
#else
  size_t at = bytes->size();
  bytes->resize(at + static_cast<size_t>(count) * 2);
  char* out = bytes->data() + at;
  for (int32_t i = 0; i < count; ++i) {
    uint16_t value = static_cast<uint16_t>(samples[i]);
    out[2 * i] = static_cast<char>(value & 0xFF);
    out[2 * i + 1] = static_cast<char>(value >> 8);
  }
#endif
  return 0;
}

int SoundStream::write_samples(void* context, const int16_t* samples, int32_t count,
                               [[maybe_unused]] int32_t rate) {
  auto* stream = static_cast<SoundStream*>(context);
  size_t size = static_cast<size_t>(count) * 2;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The samples in memory are already the file's bytes.
  stream->write_error_ = stream->write_out(samples, size);
#else
  std::string bytes;
  append_sample_bytes(&bytes, samples, count, rate);
  stream->write_error_ = stream->write_out(bytes.data(), size);
#endif
  if (stream->write_error_ != 0) return 1;
  stream->data_bytes_ += size;
  return 0;
}

// Each piece's samples go out at once.
int SoundStream::write_out(const void* data, size_t size) {
  if (std::fwrite(data, 1, size, out_) == size && std::fflush(out_) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

std::string SoundStream::failure(const std::string& reason) {
  std::string what = kind_ == Kind::card ? "speak" : "write " + out_name_;
  platform::throw_if_out_of_memory(reason);
  return "tarvox: cannot " + what + (reason.empty() ? "" : ": " + reason);
}

// The cause is the one kept where the write failed, as the player's calls since may have
// changed errno.
std::string SoundStream::write_failure() {
  int cause = write_error_ != 0 ? write_error_ : errno;
  return "tarvox: cannot write " + out_name_ + ": " + std::string(std::strerror(cause));
}

}  // namespace sayrel::tools
