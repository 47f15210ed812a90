#include "tools/input_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/temp_files.h"
#include "platform/whole_files.h"
#include "textinput/byte_order_marks.h"
#include "textinput/engine_text.h"

namespace sayrel::tools {

using textinput::to_engine_text;

namespace {

constexpr size_t kChunk = 1 << 16;

bool is_ascii(const char* bytes, size_t length) {
  return std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool fail(InputCopy* copy, bool unreadable, const std::string& error) {
  copy->unreadable = unreadable;
  copy->error = error;
  copy->file.reset();
  return false;
}

// Copies `input` up to its first NUL into `copy` (all of a UTF-16 text, whose characters
// hold NUL bytes, unless `as_bytes`); false with errno set on a failed read
// (`*read_failed`) or write.
bool copy_text(std::FILE* input, bool as_bytes, InputCopy* copy, bool* ascii, bool* read_failed) {
  std::vector<char> chunk(kChunk);
  uint64_t copied = 0;
  size_t got;
  bool whole = false;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), input)) > 0) {
    // A full first chunk holds the whole mark: fread returns less only at the end.
    if (copied == 0 && !as_bytes)
      whole = textinput::starts_as_utf16(std::string_view(chunk.data(), got));
    char* nul = whole ? nullptr : static_cast<char*>(std::memchr(chunk.data(), '\0', got));
    size_t wanted = nul ? static_cast<size_t>(nul - chunk.data()) : got;
    *ascii = *ascii && is_ascii(chunk.data(), wanted);
    if (std::fwrite(chunk.data(), 1, wanted, copy->file.get()) != wanted) return false;
    copied += wanted;
    if (nul) {
      copy->nul_at = copied;
      return true;
    }
  }
  *read_failed = std::ferror(input) != 0;
  return !*read_failed;
}

// The copy's text through the text-input layer, written over it.
bool convert_copy(InputCopy* copy) {
  std::string text;
  if (!read_copy(*copy, &text)) return false;
  std::string converted = to_engine_text(text);
  text = std::string();
  std::FILE* file = copy->file.get();
  return std::fseek(file, 0, SEEK_SET) == 0 && ftruncate(fileno(file), 0) == 0 &&
         platform::write_whole_stream(file, converted.data(), converted.size());
}

}  // namespace

bool copy_input(const std::string& name, bool as_bytes, InputCopy* copy) {
  File opened(name == "-" ? nullptr : std::fopen(name.c_str(), "rb"));
  std::FILE* input = name == "-" ? stdin : opened.get();
  if (!input) return fail(copy, true, std::strerror(errno));
  std::string error;
  copy->file.reset(platform::open_unnamed_temp_file("phone", &error));
  if (!copy->file) return fail(copy, false, error);
  bool ascii = true;
  bool read_failed = false;
  bool copied = copy_text(input, as_bytes, copy, &ascii, &read_failed);
  if (!copied && read_failed) return fail(copy, true, std::strerror(errno));
  if (!copied || (!ascii && !as_bytes && !convert_copy(copy)) ||
      std::fflush(copy->file.get()) != 0 || std::fseek(copy->file.get(), 0, SEEK_SET) != 0) {
    return fail(copy, false,
                "cannot write the text in " + platform::temp_directory() + ": " + std::strerror(errno));
  }
  return true;
}

bool read_copy(const InputCopy& copy, std::string* text) {
  return std::fseek(copy.file.get(), 0, SEEK_SET) == 0 && platform::read_whole_stream(copy.file.get(), text);
}

}  // namespace sayrel::tools
