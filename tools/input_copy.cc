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
#include "textinput/read_text.h"

namespace sayrel::tools {

using textinput::LinesToRead;
using textinput::whole_text_to_read;
using textinput::to_engine_text;

namespace {

constexpr size_t kChunk = 1 << 16;

bool is_ascii(const char* bytes, size_t length) {
  return std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Returns false so that a caller can fail in one statement. The message is built from errno before
// the call, so closing the file here cannot change it.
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

bool rewind_and_empty(std::FILE* file) {
  return std::fseek(file, 0, SEEK_SET) == 0 && ftruncate(fileno(file), 0) == 0;
}

// Text that is not all ASCII through the layers, in memory: a byte order mark goes for the
// whole text.
bool convert_copy_whole(InputCopy* copy, std::string (*convert)(std::string_view)) {
  std::string text;
  if (!read_copy(*copy, &text)) return false;
  std::string converted = convert(text);
  text = std::string();
  std::FILE* file = copy->file.get();
  return rewind_and_empty(file) &&
         platform::write_whole_stream(file, converted.data(), converted.size());
}

// ASCII text through the reading layer a line at a time into a second copy, which replaces
// the first: a text of any size is read without being held.
bool convert_copy_by_lines(InputCopy* copy, std::string* error) {
  File converted(platform::open_unnamed_temp_file("phone", error));
  if (!converted || std::fseek(copy->file.get(), 0, SEEK_SET) != 0) return false;
  LinesToRead lines;
  std::vector<char> chunk(kChunk);
  std::string out;
  size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), copy->file.get())) > 0) {
    out.clear();
    lines.add(std::string_view(chunk.data(), got), out);
    if (!platform::write_whole_stream(converted.get(), out.data(), out.size())) return false;
  }
  if (std::ferror(copy->file.get())) return false;
  out.clear();
  lines.finish(out);
  if (!platform::write_whole_stream(converted.get(), out.data(), out.size())) return false;
  copy->file = std::move(converted);
  return true;
}

bool convert_copy(InputCopy* copy, Layers layers, bool ascii, std::string* error) {
  switch (layers) {
    case Layers::kNone:
      return true;
    case Layers::kTextInput:
      return ascii || convert_copy_whole(copy, to_engine_text);
    case Layers::kTextInputAndReading:
      return ascii ? convert_copy_by_lines(copy, error)
                   : convert_copy_whole(copy, whole_text_to_read);
  }
  return false;
}

}  // namespace

bool copy_input(const std::string& name, Layers layers, InputCopy* copy) {
  File opened(name == "-" ? nullptr : std::fopen(name.c_str(), "rb"));
  std::FILE* input = name == "-" ? stdin : opened.get();
  if (!input) return fail(copy, true, std::strerror(errno));
  std::string error;
  copy->file.reset(platform::open_unnamed_temp_file("phone", &error));
  if (!copy->file) return fail(copy, false, error);
  bool ascii = true;
  bool read_failed = false;
  bool copied = copy_text(input, layers == Layers::kNone, copy, &ascii, &read_failed);
  if (!copied && read_failed) return fail(copy, true, std::strerror(errno));
  if (!copied || !convert_copy(copy, layers, ascii, &error) ||
      std::fflush(copy->file.get()) != 0 || std::fseek(copy->file.get(), 0, SEEK_SET) != 0) {
    return fail(copy, false,
                error.empty() ? "cannot write the text in " + platform::temp_directory() + ": " +
                                    std::strerror(errno)
                              : error);
  }
  return true;
}

// The seek is needed between writing and reading one stream, and makes repeated reads start at the
// beginning.
bool read_copy(const InputCopy& copy, std::string* text) {
  return std::fseek(copy.file.get(), 0, SEEK_SET) == 0 && platform::read_whole_stream(copy.file.get(), text);
}

}  // namespace sayrel::tools
