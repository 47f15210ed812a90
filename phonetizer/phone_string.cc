#include "phonetizer/phone_string.h"

#include <cstring>

#include "phonetizer/byte_classes.h"
#include "phonetizer/tokens.h"

namespace tarvox {

namespace {

struct Boundary {
  const char* mark;
  const char* tone;
  float strength;
  int32_t pause;  // milliseconds
};

// By the first character of a punctuation word; an empty text is a phrase
// break inserted between words.
Boundary boundary_for(const char* text) {
  switch (text[0]) {
    case '\0': return {" #", "L-H]", 0.2f, 0};
    case '-': return {" ##", "L-H]", 0.7f, 50};
    case ':': return {" ##", "L-H]", 0.7f, 750};
    case ';': return {" ##", "L-L]", 0.7f, 750};
    case '.': return {" ##", "L-L]", 1.0f, 1200};
    case '!': return {" ##", "L-L]", 1.0f, 1200};
    case '?': return {" ##", "L-H]", 1.0f, 1200};
    default: return {" ##", "L-H]", 0.7f, 200};
  }
}

// Appends to the phrase string, doubling the text whenever the next piece
// would not fit: spelled-out numbers can be far longer than the written word.
class PhraseWriter {
 public:
  explicit PhraseWriter(PhoneString* phones) : phones_(phones) { phones_->text[0] = '\0'; }

  void append(std::string_view piece) {
    char* at = room(piece.size());
    std::memcpy(at, piece.data(), piece.size());
  }

  // A blank and the token: the form of nearly every piece.
  void append_token(std::string_view token) {
    char* at = room(1 + token.size());
    *at = ' ';
    std::memcpy(at + 1, token.data(), token.size());
  }

  void add_boundary(const Boundary& boundary) {
    set_boundary_entry(next_entry_++, boundary.tone, boundary.strength, boundary.pause, phones_);
    append(boundary.mark);
  }

  bool ends_with_boundary() const { return length_ > 0 && phones_->text[length_ - 1] == '#'; }
  int32_t entries_used() const { return next_entry_; }

 private:
  // Where the next `size` bytes go, the text ended after them.
  char* room(size_t size) {
    int32_t needed = length_ + static_cast<int32_t>(size);
    phones_reserve(needed, 0, phones_);
    char* at = phones_->text + length_;
    phones_->text[needed] = '\0';
    length_ = needed;
    return at;
  }

  PhoneString* phones_;
  int32_t length_ = 0;
  int32_t next_entry_ = 0;
};

// The boundary marks a pronunciation may hold.
constexpr ByteSet kMarks(".-+|");
// The first bytes of the tokens that go into the phrase string as they are.
constexpr ByteSet kKeptTokens("abcdefghijklmnopqrstuvwxyz.-+|");

// Whether the token at `token` goes into the phrase string as it is: a stress mark does
// so only when it is one byte long, and only for a stressed word.
bool kept_as_it_is(const char* token, bool stressed) {
  if (kKeptTokens.has(*token)) return true;
  return stressed && (*token == '*' || *token == '~') && (token[1] == ' ' || token[1] == '\0');
}

// The length of the pronunciation when all of it goes into the phrase string as it is,
// after a blank: one blank between its tokens, none at either end, each token kept; else 0.
size_t kept_whole(const char* pronunciation, bool stressed) {
  const char* c = pronunciation;
  if (!kept_as_it_is(c, stressed)) return 0;
  for (++c; *c != '\0'; ++c)
    if (*c == ' ' && !kept_as_it_is(c + 1, stressed)) return 0;
  return c - pronunciation;
}

// Past the stress marks a function word's pronunciation begins with, as most do, each
// followed by one blank: they are dropped.
const char* after_leading_marks(const char* pronunciation) {
  const char* c = pronunciation;
  while (*c == '*' || *c == '~') {
    const char* end = c;
    while (*end != '\0' && *end != ' ') ++end;
    if (*end != ' ') break;
    c = end + 1;
  }
  return c;
}

// Function words are spoken without their stress marks. Most pronunciations are copied
// whole, but for a function word's leading stress marks; the others token by token.
void append_pronunciation(const Word& word, PhraseWriter* phrase) {
  if (!word.pronunciation) return;
  if (!phrase->ends_with_boundary()) phrase->append(" |");
  bool stressed = word.word_class == WC_CONTENT;
  const char* kept = stressed ? word.pronunciation : after_leading_marks(word.pronunciation);
  if (size_t length = kept_whole(kept, stressed)) {
    phrase->append_token(std::string_view(kept, length));
    return;
  }
  const char* cursor = word.pronunciation;
  for (std::string_view token; next_token(&cursor, &token);) {
    char first = token[0];
    if ((first >= 'a' && first <= 'z') || kMarks.has(first)) {
      phrase->append_token(token);
    } else if (first == '*' && stressed) {
      phrase->append(" *");
    } else if (first == '~' && stressed) {
      phrase->append(" ~");
    }
  }
}

}  // namespace

void set_boundary_entry(int32_t index, const char* tone, float strength, int32_t pause,
                        PhoneString* phones) {
  phones_reserve(0, index + 1, phones);
  phones->entries[index] = {tone, strength, pause};
}

void build_phone_string(const Config*, const WordList* words, PhoneString* phones) {
  PhraseWriter phrase(phones);
  phrase.add_boundary({"##", "H[", 1.0f, 50});
  for (int32_t i = 0; i < words->count; ++i) {
    const Word& word = *words->items[i];
    if (word.word_class == WC_BOUNDARY)
      phrase.add_boundary(boundary_for(word.text ? word.text : ""));
    else if (word.word_class == WC_FUNCTION || word.word_class == WC_CONTENT)
      append_pronunciation(word, &phrase);
  }
  if (!phrase.ends_with_boundary()) phrase.add_boundary({" ##", "", 0.0f, 1200});
  phones->count = phrase.entries_used();
}

}  // namespace tarvox
