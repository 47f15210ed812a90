/*
 * Copies streams and files whole, counting a short write, a failed flush or a failed close as
 * failure.
 */
#include "facades/whole_files.h"

bool read_whole_stream(FILE* stream, std::string* content) {
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) content->append(chunk, got);
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  return !std::ferror(stream);
}

bool write_whole_file(const std::string& name, const char* data, size_t length) {
  FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(data, 1, length, file) == length && std::fflush(file) == 0;
  if (std::fclose(file) != 0) written = false;
  return written;
}
