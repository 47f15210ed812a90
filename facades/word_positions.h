// Where each word of a text begins in the ".pho" text the engine made of it, found beside the
// engine rather than inside it: each word is converted alone (and kept for the next time),
// and the sentence's phonemes are aligned with the words' in turn by the fewest changes,
// which the engine's rules in context make few and local. Pauses take no part, so a word
// begins where its first sound does.
#ifndef SAYREL_FACADES_WORD_POSITIONS_H
#define SAYREL_FACADES_WORD_POSITIONS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sayrel::facades {

struct WordPosition {
  size_t offset;  // of the word's first byte in the text
  int32_t line;   // of its first phoneme in the ".pho" text, from 1; 0 when it has none
};

// The words of a text: its runs of bytes other than blanks, with their offsets.
struct TextWord {
  size_t offset;
  std::string_view text;
};
std::vector<TextWord> words_of(std::string_view text);

// A phoneme line of ".pho" text: its number (from 1) and the phoneme's name. Pauses, "#" and
// comment lines are left out.
struct PhoSound {
  int32_t line;
  std::string name;
};
std::vector<PhoSound> sounds_of(std::string_view pho);

// The phoneme names of each word alone, made on request by convert (the word's ".pho" text,
// false when it failed) and remembered.
class WordSounds {
 public:
  using Converter = std::function<bool(const std::string& word, std::string& pho)>;
  explicit WordSounds(Converter convert) : convert_(std::move(convert)) {}
  const std::vector<std::string>& of(std::string_view word);

 private:
  Converter convert_;
  std::unordered_map<std::string, std::vector<std::string>> known_;
};

// Each word of text with the line where its sounds begin in pho: a word whose sounds were
// all changed away begins where the next one does; one with no sound after it gets line 0.
std::vector<WordPosition> word_positions(std::string_view text, std::string_view pho,
                                         WordSounds& sounds);

}  // namespace sayrel::facades

#endif
