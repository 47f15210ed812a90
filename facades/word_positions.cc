#include "facades/word_positions.h"

#include <algorithm>
#include <climits>

namespace sayrel::facades {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The pause phoneme, which the aligning passes over.
constexpr std::string_view kPause = "_";

// For each of b's sounds, the index in a of the sound it stands for, or of the next one when
// it has none there: the fewest substitutions, insertions and deletions, searched within a
// band along the diagonal (the two sides differ only here and there, so a wide band holds
// the best path).
std::vector<size_t> align(const std::vector<PhoSound>& a, const std::vector<const std::string*>& b) {
  const size_t n = a.size();
  const size_t m = b.size();
  const long band = 48 + static_cast<long>(n > m ? n - m : m - n);
  const size_t width = static_cast<size_t>(2 * band + 1);
  auto centre = [&](size_t i) { return n == 0 ? 0L : static_cast<long>(i * m / n); };
  auto slot = [&](size_t i, size_t j) -> long { return static_cast<long>(j) - centre(i) + band; };
  constexpr int kFar = INT_MAX / 2;
  enum Step : unsigned char { kBoth, kOnlyA, kOnlyB };
  std::vector<int> cost((n + 1) * width, kFar);
  std::vector<unsigned char> step((n + 1) * width, kBoth);
  auto at = [&](size_t i, size_t j) -> int {
    long s = slot(i, j);
    return s < 0 || s >= static_cast<long>(width) ? kFar : cost[i * width + s];
  };
  for (size_t i = 0; i <= n; ++i) {
    size_t low = static_cast<size_t>(std::max(0L, centre(i) - band));
    size_t high = static_cast<size_t>(std::min(static_cast<long>(m), centre(i) + band));
    for (size_t j = low; j <= high; ++j) {
      int best = kFar;
      unsigned char how = kBoth;
      if (i == 0 && j == 0) best = 0;
      if (i > 0 && j > 0) {
        int both = at(i - 1, j - 1) + (a[i - 1].name == *b[j - 1] ? 0 : 1);
        if (both < best) best = both, how = kBoth;
      }
      if (i > 0 && at(i - 1, j) + 1 < best) best = at(i - 1, j) + 1, how = kOnlyA;
      if (j > 0 && at(i, j - 1) + 1 < best) best = at(i, j - 1) + 1, how = kOnlyB;
      size_t index = i * width + static_cast<size_t>(slot(i, j));
      cost[index] = best;
      step[index] = how;
    }
  }
  std::vector<size_t> place(m, n);
  size_t i = n, j = m;
  while (i > 0 || j > 0) {
    unsigned char how = step[i * width + static_cast<size_t>(slot(i, j))];
    if (i == 0) how = kOnlyB;
    if (j == 0) how = kOnlyA;
    if (how == kBoth) {
      place[--j] = --i;
    } else if (how == kOnlyA) {
      --i;
    } else {
      place[--j] = i;
    }
  }
  return place;
}

}  // namespace

std::vector<TextWord> words_of(std::string_view text) {
  std::vector<TextWord> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at > start) words.push_back({start, text.substr(start, at - start)});
  }
  return words;
}

std::vector<PhoSound> sounds_of(std::string_view pho) {
  std::vector<PhoSound> sounds;
  int32_t line = 0;
  size_t at = 0;
  while (at < pho.size()) {
    size_t end = pho.find('\n', at);
    if (end == std::string_view::npos) end = pho.size();
    ++line;
    std::string_view text = pho.substr(at, end - at);
    size_t start = text.find_first_not_of(" \t\r");
    if (start != std::string_view::npos && text[start] != '#' && text[start] != ';') {
      size_t stop = text.find_first_of(" \t\r", start);
      std::string_view name = text.substr(start, stop == std::string_view::npos ? stop : stop - start);
      if (name != kPause) sounds.push_back({line, std::string(name)});
    }
    at = end + 1;
  }
  return sounds;
}

const std::vector<std::string>& WordSounds::of(std::string_view word) {
  // Enough for a screen reader's vocabulary; beyond it the memory would only grow.
  constexpr size_t kMostKept = 50000;
  std::string key(word);
  auto found = known_.find(key);
  if (found != known_.end()) return found->second;
  if (known_.size() >= kMostKept) known_.clear();
  std::string pho;
  std::vector<std::string> names;
  if (convert_(key, pho)) {
    for (PhoSound& sound : sounds_of(pho)) names.push_back(std::move(sound.name));
  }
  return known_.emplace(std::move(key), std::move(names)).first->second;
}

std::vector<WordPosition> word_positions(std::string_view text, std::string_view pho,
                                         WordSounds& sounds) {
  std::vector<TextWord> words = words_of(text);
  std::vector<PhoSound> said = sounds_of(pho);
  std::vector<const std::string*> expected;
  std::vector<size_t> first(words.size());
  for (size_t k = 0; k < words.size(); ++k) {
    first[k] = expected.size();
    for (const std::string& name : sounds.of(words[k].text)) expected.push_back(&name);
  }
  std::vector<size_t> place = align(said, expected);
  std::vector<WordPosition> positions(words.size());
  for (size_t k = words.size(); k-- > 0;) {
    bool has_sounds = first[k] < (k + 1 < words.size() ? first[k + 1] : expected.size());
    int32_t line = 0;
    if (has_sounds) {
      size_t index = place[first[k]];
      line = index < said.size() ? said[index].line : 0;
    } else if (k + 1 < words.size()) {
      line = positions[k + 1].line;
    }
    positions[k] = {words[k].offset, line};
  }
  return positions;
}

}  // namespace sayrel::facades
