#include "player/warning_list.h"

namespace sayrel::player {

void WarningList::add(std::string warning) {
  if (kept_.size() < kKept) kept_.push_back(std::move(warning));
  ++count_;
}

void WarningList::add_all(const std::vector<std::string>& kept, size_t count) {
  for (const std::string& warning : kept) add(warning);
  // add has already counted the kept ones, so only the rest is added here; count must not be below
  // kept.size().
  count_ += count - kept.size();
}

std::string WarningList::text() const {
  std::string text;
  for (const std::string& warning : kept_) {
    if (!text.empty()) text += '\n';
    text += warning;
  }
  if (count_ > kept_.size()) {
    text += "\n(" + std::to_string(count_ - kept_.size()) + " more warnings)";
  }
  return text;
}

}  // namespace sayrel::player
