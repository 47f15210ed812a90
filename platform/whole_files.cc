#include "platform/whole_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool read_whole_stream(std::FILE* stream, std::string* content) {
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) content->append(chunk, got);
  return !std::ferror(stream);
}

bool read_whole_file(const std::string& name, std::string* content) {
  std::FILE* file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!file) return false;
  bool read = read_whole_stream(file, content);
  if (file != stdin) std::fclose(file);
  return read;
}

bool write_whole_stream(std::FILE* stream, const char* data, size_t length) {
  return std::fwrite(data, 1, length, stream) == length && std::fflush(stream) == 0;
}

bool write_whole_file(const std::string& name, const std::string& content, std::string* error,
                      Sync sync) {
  ReplacingFile file(name, sync, Buffering::kStandard);
  if (!file.open(error)) return false;
  if (write_whole_stream(file.stream(), content.data(), content.size())) return file.commit(error);
  *error = std::strerror(errno);
  return false;
}

bool write_all(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    at += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace platform
