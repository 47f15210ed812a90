// The BATH stems: words whose stressed "a" is the broad A: in British English
// (class, path, dance), and where a headword holds one.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace sayrel::dictionary {

struct BathStems {
  std::vector<std::string> stems;
};

// The letters [begin, end) of the headword that are a BATH stem, when the
// headword is such a stem with a derived ending (classes, dancing, masterly)
// or a compound of one with a word of the source (password, newcastle).
struct StemMatch {
  bool found = false;
  size_t begin = 0;
  size_t end = 0;
};
StemMatch find_bath_stem(const std::string& headword, const BathStems& stems,
                         const std::unordered_set<std::string>& headwords);

}  // namespace sayrel::dictionary
