// An input of tarvox copied into an unnamed temporary file as the engine is to
// read it, so that a text of any size is converted without being held in
// memory. The copy ends at the input's first NUL, as the facade's text does; a UTF-16
// text, whose characters hold NUL bytes, is copied whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace sayrel::tools {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

struct InputCopy {
  File file;                        // at its start
  std::optional<uint64_t> nul_at;   // where the text was cut at its first NUL
  bool unreadable = false;          // the input, not the copy, failed
  std::string error;                // the cause of a failure
};

// Copies the file `name` ("-" is standard input). Text that is not ASCII goes
// through the text-input layer unless `as_bytes`. False on failure, with
// `unreadable` and `error` telling why.
bool copy_input(const std::string& name, bool as_bytes, InputCopy* copy);

// The whole copy in memory, for the sound, which takes its text whole.
bool read_copy(const InputCopy& copy, std::string* text);

}  // namespace sayrel::tools
