#include "phonetizer/sentence_cutter.h"

#include <cstdio>
#include <cstring>

#include "phonetizer/byte_classes.h"

namespace tarvox {

namespace {

constexpr int kPieceSize = 1024;

// Punctuation that is set apart as a word of its own.
constexpr ByteSet kSetApart("():,;[]{}");

// Each stage holds its sentence whole, at a few hundred bytes for each byte of
// text: a longer sentence (a log, a table, a book without full stops) is cut
// at the next blank, so that memory stays in proportion to this length.
constexpr int32_t kLongestSentence = 64 * 1024;

// Reads up to kPieceSize - 1 bytes, up to and including the next newline; the
// length is counted, not found by the first NUL, so stray NUL bytes cannot cut
// a piece short. A read error counts as end of input. The stream is locked once
// for the piece rather than once for each byte.
int read_piece(FILE* input, char* piece) {
  int length = 0;
  flockfile(input);
  while (length < kPieceSize - 1) {
    int c = getc_unlocked(input);
    if (c == EOF) break;
    piece[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  funlockfile(input);
  piece[length] = '\0';
  return length;
}

// Appends a piece's bytes to the sentence text, which has room for three bytes for each
// byte of the piece (a mark set apart), so that a byte costs no test of room; the text is
// ended with its NUL whenever it is read.
class SentenceWriter {
 public:
  explicit SentenceWriter(TextBuffer* text) : text_(text) {}

  void make_room(int32_t piece_length) { text_reserve(text_->length + 3 * piece_length + 1, text_); }
  void add(char c) { text_->chars[text_->length++] = c; }
  void set_apart(char c) {
    char* at = text_->chars + text_->length;
    at[0] = ' ';
    at[1] = c;
    at[2] = ' ';
    text_->length += 3;
  }
  void end_text() { text_->chars[text_->length] = '\0'; }
  int32_t length() const { return text_->length; }

 private:
  TextBuffer* text_;
};

void end(Config* config, SentenceAction end_sentence) {
  end_sentence(config);
  reset_sentence(&config->text, &config->words);
}

}  // namespace

void cut_sentences(Config* config, SentenceAction end_sentence) {
  char piece[kPieceSize];
  SentenceWriter text(&config->text);
  bool line_ended = true;
  bool cut_told = false;
  bool words_seen = false;  // blanks alone are no sentence to cut
  auto end_here = [&] {
    text.end_text();
    end(config, end_sentence);
    words_seen = false;
  };
  int length;
  while ((length = read_piece(config->input, piece)) > 0) {
    if (length == 1 && piece[0] == '\n' && line_ended) {
      end_here();
      continue;
    }
    text.make_room(length);
    for (int i = 0; i < length; ++i) {
      char c = piece[i];
      if (c == '.' || c == '!' || c == '?') {
        text.set_apart(c);
        char next = piece[i + 1];
        if (i + 1 < length && (next == ' ' || next == '\t' || next == '\n')) end_here();
      } else if (kSetApart.has(c)) {
        text.set_apart(c);
        words_seen = true;
      } else if (c == '\t' || c == '\n' || c == ' ') {
        text.add(' ');
        if (text.length() <= kLongestSentence || !words_seen) continue;
        if (!cut_told)
          std::fprintf(stderr, "Tarvox: a sentence longer than %d bytes is cut at a blank\n",
                       static_cast<int>(kLongestSentence));
        cut_told = true;
        end_here();
      } else {
        text.add(c);
        words_seen = true;
      }
    }
    text.end_text();
    line_ended = piece[length - 1] == '\n';
  }
  end_here();
}

}  // namespace tarvox
