#include "platform/whole_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool read_whole_stream(std::FILE* stream, std::string* content) {
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) content->append(chunk, got);
  // fread gives 0 both at the end and on an error; only ferror tells them apart.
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
  // The flush brings out errors that buffered writing would hide until later.
  return std::fwrite(data, 1, length, stream) == length && std::fflush(stream) == 0;
}

bool write_whole_file(const std::string& name, const std::string& content, std::string* error,
                      Sync sync) {
  ReplacingFile file(name, sync, Buffering::kStandard);
  if (!file.open(error)) return false;
  if (write_whole_stream(file.stream(), content.data(), content.size())) return file.commit(error);
  *error = std::strerror(errno);
  // Returning without a commit lets the destructor abandon the content.
  return false;
}

namespace {

// Writes through `put` (one write of what is left, at the bytes done so far) until all is
// written, again after a signal cut a write short.
template <typename Put>
bool put_all(const void* data, size_t size, Put put) {
  const char* at = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    ssize_t written = put(at + done, size - done, done);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool write_all(int fd, const void* data, size_t size) {
  return put_all(data, size, [&](const char* from, size_t left, size_t) {
    return ::write(fd, from, left);
  });
}

bool write_all_at(int fd, const void* data, size_t size, off_t offset) {
  return put_all(data, size, [&](const char* from, size_t left, size_t done) {
    return ::pwrite(fd, from, left, offset + static_cast<off_t>(done));
  });
}

}  // namespace platform
