#include "phonetizer/syllables.h"
#include "phonetizer/syllables_testing.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "phonetizer/allocation.h"
#include "phonetizer/diagnostics.h"
#include "phonetizer/table_lookup.h"
#include "phonetizer/tokens.h"

namespace tarvox {

const BroadCat broad_cats[] = {
    {"*", BC_STRESS},    {"+", BC_BOUNDARY},   {"-", BC_BOUNDARY},
    {".", BC_BOUNDARY},  {"a", BC_VOWEL},      {"aa", BC_VOWEL},
    {"ai", BC_VOWEL},    {"air", BC_VOWEL},    {"ar", BC_VOWEL},
    {"aw", BC_VOWEL},    {"b", BC_CONSONANT},  {"ch", BC_CONSONANT},
    {"d", BC_CONSONANT}, {"dh", BC_CONSONANT}, {"e", BC_VOWEL},
    {"ee", BC_VOWEL},    {"eer", BC_VOWEL},    {"er", BC_VOWEL},
    {"f", BC_CONSONANT}, {"g", BC_CONSONANT},  {"h", BC_CONSONANT},
    {"i", BC_VOWEL},     {"ie", BC_VOWEL},     {"j", BC_CONSONANT},
    {"k", BC_CONSONANT}, {"l", BC_CONSONANT},  {"m", BC_CONSONANT},
    {"n", BC_CONSONANT}, {"ng", BC_CONSONANT}, {"o", BC_VOWEL},
    {"oa", BC_VOWEL},    {"oi", BC_VOWEL},     {"oo", BC_VOWEL},
    {"oor", BC_VOWEL},   {"ou", BC_VOWEL},     {"p", BC_CONSONANT},
    {"r", BC_CONSONANT}, {"s", BC_CONSONANT},  {"sh", BC_CONSONANT},
    {"t", BC_CONSONANT}, {"th", BC_CONSONANT}, {"u", BC_VOWEL},
    {"uu", BC_VOWEL},    {"v", BC_CONSONANT},  {"w", BC_CONSONANT},
    {"y", BC_CONSONANT}, {"z", BC_CONSONANT},  {"zh", BC_CONSONANT},
    {"|", BC_BOUNDARY},  {"~", BC_STRESS},     {"", 0},
};

namespace {

constexpr size_t kMaxSyllabifiedTokens = 1024;

bool is_one_of(const char* token, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::strcmp(token, name) == 0) return true;
  return false;
}

// The broad category of each token, looked up once. A token the table lacks is
// looked up (and reported) each time it is asked about, as if nothing were kept.
class TokenCategories {
 public:
  TokenCategories(char** tokens, size_t count, const Config* config)
      : tokens_(tokens), config_(config), known_(count, 0) {}
  bool is(size_t i, int32_t category) {
    if (known_[i] != 0) return known_[i] == category;
    int32_t found = broad_category(tokens_[i], config_);
    if (found != BC_UNKNOWN) known_[i] = found;
    return found == category;
  }

 private:
  char** tokens_;
  const Config* config_;
  std::vector<int32_t> known_;  // 0 until known
};

size_t count_tokens(char** tokens) {
  size_t count = 0;
  while (tokens[count]) ++count;
  return count;
}

// The tokens to syllabify, at most kMaxSyllabifiedTokens of them; a longer
// pronunciation is reported before it is released.
size_t take_tokens(char** tokens, const char* pronunciation) {
  size_t count = count_tokens(tokens);
  if (count >= kMaxSyllabifiedTokens) {
    diagnose("Truncating syllabification of %s\n", pronunciation);
    count = kMaxSyllabifiedTokens;
  }
  return count;
}

// Right to left: a token ends a syllable when the syllable after it starts
// with a vowel, or with an onset it cannot join.
void mark_syllable_ends(char** tokens, size_t count, std::vector<bool>* ends,
                        TokenCategories* categories) {
  bool onset = categories->is(count - 1, BC_VOWEL);
  for (size_t i = count - 1; i-- > 0;) {
    if (categories->is(i, BC_BOUNDARY)) {
      onset = false;
    } else if (categories->is(i, BC_VOWEL)) {
      if (onset) (*ends)[i] = true;
      onset = true;
    } else if (onset && !legal_onset_pair(tokens[i], tokens[i + 1])) {
      (*ends)[i] = true;
      onset = false;
    }
  }
}

// Left to right: nothing before the first vowel of a word, or of the stretch
// after a boundary mark, ends a syllable.
void clear_initial_ends(size_t count, std::vector<bool>* ends, TokenCategories* categories) {
  bool initial = true;
  for (size_t i = 0; i < count; ++i) {
    if (categories->is(i, BC_BOUNDARY))
      initial = true;
    else if (categories->is(i, BC_VOWEL))
      initial = false;
    else if (initial)
      (*ends)[i] = false;
  }
}

// Stress flags by the weight of each part's final token, scanning each part
// from its end.
std::vector<bool> find_stressed(char** tokens, size_t count) {
  enum class Phase { kStartOfPart, kLooking, kDone };
  std::vector<bool> stressed(count, false);
  Phase phase = Phase::kStartOfPart;
  bool heavy = false;
  size_t candidate = count;  // count means none
  for (size_t i = count; i-- > 0;) {
    const char* token = tokens[i];
    if (std::strcmp(token, "|") == 0) {
      if (candidate < count) stressed[candidate] = true;
      candidate = count;
      phase = Phase::kStartOfPart;
      continue;
    }
    if (phase == Phase::kStartOfPart) {
      heavy = is_heavy_final(token);
      phase = Phase::kLooking;
    }
    if (phase != Phase::kLooking || !is_vowel_token(token)) continue;
    if (heavy || candidate < count) {
      stressed[i] = true;
      candidate = count;
      phase = Phase::kDone;
    } else {
      candidate = i;
    }
  }
  if (candidate < count) stressed[candidate] = true;
  return stressed;
}

}  // namespace

int32_t broad_category(const char* token, const Config*) {
  static const ShortNameIndex<BroadCat> index(broad_cats, count_entries(broad_cats));
  const BroadCat* entry = index.find(token);
  if (entry) return entry->category;
  diagnose("Something gone wrong with broad_cats\n");
  return BC_UNKNOWN;
}

bool legal_onset_pair(const char* first, const char* second) {
  if (is_vowel_token(first) || is_vowel_token(second)) return true;
  if (std::strcmp(second, "r") == 0)
    return is_one_of(first, {"p", "t", "k", "b", "d", "g", "th", "sh", "f"});
  if (std::strcmp(second, "y") == 0) return is_one_of(first, {"p", "t", "k", "b", "d", "s", "f"});
  if (std::strcmp(second, "l") == 0) return is_one_of(first, {"p", "k", "b", "g", "s", "f"});
  if (std::strcmp(second, "w") == 0) return is_one_of(first, {"t", "k", "th"});
  if (is_one_of(second, {"p", "t", "k", "m", "n"})) return std::strcmp(first, "s") == 0;
  return false;
}

bool is_heavy_final(const char* token) {
  return !is_vowel_token(token) ||
         is_one_of(token, {"ai", "ie", "oi", "oa", "ou", "eer", "air", "oor"});
}

// Each token is copied once into the result, which is sized before it is made:
// at most the tokens, a blank between them and a " ." after each.
char* syllabify(char* pronunciation, const Config* config) {
  char** tokens = split_tokens(pronunciation);
  size_t count = take_tokens(tokens, pronunciation);
  size_t longest = std::strlen(pronunciation) + 3 * count + 1;
  std::free(pronunciation);
  char* result = static_cast<char*>(checked_realloc(nullptr, longest, 1));
  char* at = result;
  if (count > 0) {
    std::vector<bool> ends(count, false);
    TokenCategories categories(tokens, count, config);
    mark_syllable_ends(tokens, count, &ends, &categories);
    clear_initial_ends(count, &ends, &categories);
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) *at++ = ' ';
      size_t length = std::strlen(tokens[i]);
      std::memcpy(at, tokens[i], length);
      at += length;
      if (ends[i]) {
        *at++ = ' ';
        *at++ = '.';
      }
    }
  }
  *at = '\0';
  free_tokens(tokens);
  return result;
}

char* assign_stress(char* syllabified) {
  char** tokens = split_tokens(syllabified);
  std::free(syllabified);
  size_t count = count_tokens(tokens);
  std::vector<bool> stressed = find_stressed(tokens, count);
  std::string result;
  for (size_t i = 0; i < count; ++i) {
    if (stressed[i]) result += "* ";
    result += tokens[i];
    result += ' ';
  }
  free_tokens(tokens);
  return checked_strdup(result.c_str());
}

}  // namespace tarvox
