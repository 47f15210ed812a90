// Collects the warnings of one play for MBR_LastError, keeping only the first few so that a
// text full of faults cannot make the report grow without end.
#ifndef SAYREL_PLAYER_WARNING_LIST_H
#define SAYREL_PLAYER_WARNING_LIST_H

#include <string>
#include <vector>

namespace sayrel::player {

class WarningList {
 public:
  void add(std::string warning);
  // Another list's warnings, as though each had been added here: its kept ones and its count.
  void add_all(const std::vector<std::string>& kept, size_t count);
  bool empty() const { return count_ == 0; }
  const std::vector<std::string>& kept() const { return kept_; }
  size_t count() const { return count_; }
  // The warnings one a line, then how many more there were.
  std::string text() const;

 private:
  static constexpr size_t kKept = 10;
  std::vector<std::string> kept_;
  size_t count_ = 0;
};

}  // namespace sayrel::player

#endif
