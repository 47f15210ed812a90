#include "facades/memory_conversion.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace sayrel::facades {

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// A stream over memory is refused, and written into in vain, only when memory runs out.
File checked(std::FILE* file) {
  if (file == nullptr) throw std::bad_alloc();
  return File(file);
}

std::string_view before_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

MemoryConversion::MemoryConversion(vkTarvox& engine)
    : engine_(engine), words_([this](const std::string& word, std::string& pho) {
        return convert(word, pho);
      }) {}

bool MemoryConversion::convert(std::string_view text, std::string& pho) {
  text = before_nul(text);
  // Read only; fmemopen's buffer is not const for the modes that write.
  static char nothing = '\0';
  char* read_from = text.empty() ? &nothing : const_cast<char*>(text.data());
  File input = checked(fmemopen(read_from, text.size(), "r"));
  char* written = nullptr;
  size_t size = 0;
  File output = checked(open_memstream(&written, &size));
  bool converted = engine_.FileToPhonemeStream(input.get(), output.get(), "memory") != 0;
  bool failed_writing = std::ferror(output.get()) != 0;
  output.reset();  // sets written and size for the last time
  std::unique_ptr<char, decltype(&std::free)> held(written, std::free);
  if (failed_writing) throw std::bad_alloc();
  if (converted) pho.assign(written, size);
  return converted;
}

bool MemoryConversion::convert(std::string_view text, std::string& pho,
                               std::vector<WordPosition>& positions) {
  positions.clear();
  if (!convert(text, pho)) return false;
  positions = word_positions(before_nul(text), pho, words_);
  return true;
}

}  // namespace sayrel::facades
