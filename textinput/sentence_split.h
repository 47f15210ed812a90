// A message's text cut into its sentences, so that the first is heard while the others are
// still to be converted: each ends at ".", "!" or "?" before a blank, which the engine takes
// as the sentence's end and is left out, so the sentences sound as the whole text would.
// A run-on sentence of more than kRunOnBytes is spoken in parts, each up to a ",", ";" or
// ":" before a blank once it holds enough, else up to its last blank within reach: first its
// opening clause (kOpeningBytes to kLongestOpeningBytes), then parts of kRunOnBytes / 2 to
// kRunOnBytes. The engine converts a sentence whole before its first sound and holds it
// whole meanwhile, so a run-on sentence would be heard as a wait and held in memory whole.
#ifndef SAYREL_TEXTINPUT_SENTENCE_SPLIT_H
#define SAYREL_TEXTINPUT_SENTENCE_SPLIT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sayrel::textinput {

constexpr size_t kRunOnBytes = 1024;
constexpr size_t kOpeningBytes = 60;
constexpr size_t kLongestOpeningBytes = 200;

// What becomes of a run-on sentence: cut in parts as above (for a screen reader, whose
// module shortens the pause each part then ends in), or kept whole (the player renders a
// long sentence in pieces), so that the text sounds exactly as the whole text would.
enum class RunOn { in_parts, whole };

// Views into text, which must outlive them.
std::vector<std::string_view> sentences_of(std::string_view text,
                                           RunOn run_on = RunOn::in_parts);

// Where the next part of a run-on sentence ends (at its blank), the opening one or a later
// one, as sentences_of cuts it; npos where no blank lies within reach.
size_t run_on_part_end(std::string_view sentence, bool opening);

// A text that comes in pieces of any size, with its run-on sentences cut into the parts
// sentences_of makes, for the engine, which reads the text as one: the blank at each cut
// becomes an empty line, which ends the engine's sentence there, and an empty line ends a
// sentence here too, as it does there. The cuts depend on the text alone, not on where its
// pieces fall, and only a sentence's first kRunOnBytes + 1 bytes are held back.
class RunOnInParts {
 public:
  // Appends to `out` what of `text` can be handed on.
  void add(std::string_view text, std::string& out);
  // The rest, once the text has ended.
  void finish(std::string& out);

 private:
  void cut_part(std::string& out);

  std::string sentence_;  // the sentence begun, not yet handed on
  bool opening_ = true;   // no part of it has been cut yet
};

}  // namespace sayrel::textinput

#endif
