#include "player/wav_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "facades/pending_files.h"
#include "player/wav_header.h"

namespace {

constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFu - kWavHeaderBytes;

// A new file beside path, with the permissions a plain new file gets.
int create_beside(const std::string& path, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
    int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) track_pending_file(name.c_str());
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Where the finished file goes: the end of the path's symbolic links, so that the links stay.
// False when that is no plain file (a device, a pipe, a folder), which the renamed file would
// replace or could not.
bool final_place(const std::string& path, std::string& place) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    place = path;
    return true;
  }
  if (!S_ISREG(info.st_mode)) return false;
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  place = resolved ? resolved.get() : path;
  return true;
}

}  // namespace

WavFile::~WavFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    remove_temporary();
  }
}

void WavFile::remove_temporary() const {
  std::remove(temporary_.c_str());
  untrack_pending_file(temporary_.c_str());
}

std::string WavFile::failure(const std::string& what) const {
  return "cannot " + what + " \"" + path_ + "\": " + std::strerror(errno);
}

bool WavFile::open(int32_t rate, std::string& error) {
  rate_ = rate;
  if (path_.empty()) {
    error = "no name for the WAV file";
    return false;
  }
  if (!final_place(path_, place_)) {
    error = "cannot write \"" + path_ + "\": a WAV file can only replace a plain file";
    return false;
  }
  int descriptor = create_beside(place_, temporary_);
  if (descriptor < 0) {
    error = failure("create a file beside");
    return false;
  }
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    error = failure("write");
    ::close(descriptor);
    remove_temporary();
    return false;
  }
  return write_header(error);
}

bool WavFile::write_header(std::string& error) {
  uint32_t data_bytes = static_cast<uint32_t>(samples_ * 2);
  auto header = wav_header(rate_, data_bytes);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    error = failure("write");
    return false;
  }
  return true;
}

bool WavFile::write(const std::vector<int16_t>& samples, const StopCheck&, std::string& error) {
  if (samples.empty()) return true;
  if ((samples_ + samples.size()) * 2 > kMaxDataBytes) {
    error = "the sound is too long for the WAV file \"" + path_ + "\"";
    return false;
  }
  std::vector<unsigned char> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint16_t value = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = value & 0xFF;
    bytes[2 * i + 1] = value >> 8;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error = failure("write");
    return false;
  }
  samples_ += samples.size();
  return true;
}

bool WavFile::finish(const StopCheck&, bool& cut_short, std::string& error) {
  cut_short = false;
  if (!write_header(error)) return false;
  if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) {
    error = failure("write");
    return false;
  }
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    error = failure("write");
    remove_temporary();
    return false;
  }
  if (std::rename(temporary_.c_str(), place_.c_str()) != 0) {
    error = failure("write");
    remove_temporary();
    return false;
  }
  untrack_pending_file(temporary_.c_str());
  return true;
}
