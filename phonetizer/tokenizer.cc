#include "phonetizer/tokenizer.h"

#include <cstring>

#include "phonetizer/table_lookup.h"

namespace tarvox {

// New words go in at their place in strcmp order, ahead of the empty name that ends the table.
const FunctionWord function_words[] = {
    {"a"},        {"about"},       {"above"},    {"across"},    {"after"},    {"ago"},
    {"all"},      {"along"},       {"although"}, {"am"},        {"among"},    {"an"},
    {"and"},      {"any"},         {"apart"},    {"are"},       {"aren't"},   {"around"},
    {"as"},       {"aside"},       {"at"},       {"away"},      {"back"},     {"be"},
    {"because"},  {"been"},        {"before"},   {"behind"},    {"below"},    {"between"},
    {"both"},     {"but"},         {"by"},       {"can"},       {"can't"},    {"could"},
    {"couldn't"}, {"down"},        {"each"},     {"either"},    {"every"},    {"few"},
    {"for"},      {"forever"},     {"forward"},  {"fro"},       {"from"},     {"has"},
    {"hasn't"},   {"have"},        {"haven't"},  {"he"},        {"her"},      {"here"},
    {"him"},      {"his"},         {"home"},     {"how"},       {"however"},  {"i"},
    {"if"},       {"immediately"}, {"in"},       {"inside"},    {"is"},       {"it"},
    {"its"},      {"least"},       {"less"},     {"like"},      {"little"},   {"many"},
    {"more"},     {"most"},        {"much"},     {"my"},        {"neither"},  {"no"},
    {"none"},     {"nor"},         {"not"},      {"now"},       {"of"},       {"off"},
    {"on"},       {"once"},        {"only"},     {"or"},        {"our"},      {"out"},
    {"outside"},  {"over"},        {"part"},     {"plenty"},    {"right"},    {"round"},
    {"several"},  {"she"},         {"should"},   {"shouldn't"}, {"since"},    {"so"},
    {"some"},     {"than"},        {"that"},     {"the"},       {"their"},    {"theirs"},
    {"then"},     {"there"},       {"these"},    {"they"},      {"this"},     {"those"},
    {"though"},   {"through"},     {"till"},     {"to"},        {"together"}, {"unless"},
    {"until"},    {"up"},          {"upon"},     {"was"},       {"wasn't"},   {"we"},
    {"were"},     {"weren't"},     {"what"},     {"whatever"},  {"when"},     {"where"},
    {"whereas"},  {"whether"},     {"which"},    {"while"},     {"who"},      {"whom"},
    {"whose"},    {"why"},         {"will"},     {"with"},      {"without"},  {"would"},
    {"wouldn't"}, {"yet"},         {"you"},      {"your"},      {"yours"},    {""},
};

namespace {

// Room for `used` words and at least one slot more.
void keep_a_free_slot(int32_t used, WordList* words) { words_reserve(used + 1, words); }

int32_t word_class_of(const char* token, const Config* config) {
  // This test has to come first: function words contain letters too and would otherwise be classed
  // as content.
  if (is_function_word(token, config)) return WC_FUNCTION;
  if (has_letter_or_digit(token)) return WC_CONTENT;
  return WC_BOUNDARY;
}

// Word i must have a successor, so callers keep i + 1 below the word count.
bool needs_break_after(const WordList* words, int32_t i) {
  return words->items[i]->word_class == WC_CONTENT &&
         words->items[i + 1]->word_class == WC_FUNCTION;
}

}  // namespace

// The sentence text is only read: each token is copied out of it.
void tokenize_sentence(Config* config, TextBuffer* text, WordList* words) {
  int32_t count = 0;
  for (const char* cursor = text->chars; *cursor;) {
    if (*cursor == ' ') {
      ++cursor;
      continue;
    }
    size_t length = std::strcspn(cursor, " ");
    Word* word = words->items[count++];
    word->text = words_copy_string(words, cursor, length, &word->text_room);
    keep_a_free_slot(count, words);
    cursor += length;
  }
  words->count = count;
  for (int32_t i = 0; i < count; ++i)
    words->items[i]->word_class = word_class_of(words->items[i]->text, config);
}

// Works from the end so that each word moves once, straight to its final slot.
void insert_phrase_breaks(WordList* words) {
  int32_t old_count = words->count;
  int32_t breaks = 0;
  for (int32_t j = 0; j + 1 < old_count; ++j)
    if (needs_break_after(words, j)) ++breaks;
  keep_a_free_slot(old_count + breaks, words);
  words->count = old_count + breaks;
  for (int32_t i = old_count - 1; i >= 1 && breaks > 0; --i) {
    Word* moved = words->items[i + breaks];
    moved->text = words->items[i]->text;
    moved->text_room = words->items[i]->text_room;
    moved->word_class = words->items[i]->word_class;
    moved->pronunciation = nullptr;
    moved->pronunciation_room = 0;
    if (needs_break_after(words, i - 1)) {
      --breaks;
      Word* pause = words->items[i + breaks];
      pause->text = words_copy_string(words, "", 0, &pause->text_room);
      pause->word_class = WC_BOUNDARY;
      pause->pronunciation = nullptr;
      pause->pronunciation_room = 0;
    }
  }
}

bool is_function_word(const char* token, const Config*) {
  // Built at the first call and reused from then on.
  static const ShortNameIndex<FunctionWord> index(function_words, count_entries(function_words));
  return index.find(token) != nullptr;
}

bool has_letter_or_digit(const char* token) {
  // Only the ASCII ranges count, whatever the locale, so a token made up of bytes above 127 has no
  // letter.
  for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(token); *byte; ++byte)
    if ((*byte >= '0' && *byte <= '9') || (*byte >= 'a' && *byte <= 'z') ||
        (*byte >= 'A' && *byte <= 'Z'))
      return true;
  return false;
}

}  // namespace tarvox
