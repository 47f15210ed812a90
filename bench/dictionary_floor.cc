// The floor under text to phonemes: reads a text file and looks each of its words up in
// the dictionary the way the engine does (as written, then in lower case), and nothing
// else. bench/compare prints tarvox's time against this one's.
//   dictionary_floor FILE [DICTIONARY_BASE]
#include <cstdio>
#include <string>

#include "phonetizer/dictionary.h"

namespace {

bool is_word_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
}

bool read_whole(const char* path, std::string* text) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char block[1 << 16];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text->append(block, got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: dictionary_floor FILE [DICTIONARY_BASE]\n");
    return 2;
  }
  std::string base = argc == 3 ? argv[2] : SAYREL_DICTIONARY_BASE;
  tarvox::Dictionary* dictionary = tarvox::dict_open(
      (base + ".idx").c_str(), (base + ".key").c_str(), (base + ".dct").c_str());
  std::string text;
  if (!dictionary || !read_whole(argv[1], &text)) {
    std::fprintf(stderr, "dictionary_floor: cannot read %s\n", dictionary ? argv[1] : base.c_str());
    return 2;
  }
  long words = 0, found = 0;
  std::string word;
  for (size_t i = 0; i < text.size();) {
    if (!is_word_byte(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    word.clear();
    while (i < text.size() && is_word_byte(static_cast<unsigned char>(text[i]))) word += text[i++];
    ++words;
    if (tarvox::dict_lookup(dictionary, word.c_str())) {
      ++found;
      continue;
    }
    for (char& c : word)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (tarvox::dict_lookup(dictionary, word.c_str())) ++found;
  }
  std::printf("%ld words, %ld in the dictionary\n", words, found);
  tarvox::dict_close(dictionary);
  return 0;
}
