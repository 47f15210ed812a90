// Collects the warnings of one play for MBR_LastError, keeping only the first few so that a
// text full of faults cannot make the report grow without end.
#ifndef SAYREL_PLAYER_WARNING_LIST_H
#define SAYREL_PLAYER_WARNING_LIST_H

#include <string>
#include <vector>

class WarningList {
 public:
  void add(std::string warning);
  bool empty() const { return count_ == 0; }
  // The warnings one a line, then how many more there were.
  std::string text() const;

 private:
  static constexpr size_t kKept = 10;
  std::vector<std::string> kept_;
  size_t count_ = 0;
};

#endif
