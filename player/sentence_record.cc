/*
 * Packs a rendered sentence into one string of bytes and unpacks it at the other end. Both
 * directions walk the same order: length, index, sample count, samples, warning count, kept count,
 * then each kept warning behind its own size. Every number takes eight bytes, so a field added or
 * moved in one function must change in the other too.
 */
#include "player/sentence_record.h"

#include <cstring>

namespace {

void put_size(std::string& record, uint64_t value) {
  record.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads a size at `at`, moving past it; false when the record ends first.
bool get_size(const std::string& record, size_t& at, uint64_t& value) {
  if (record.size() - at < sizeof value) return false;
  std::memcpy(&value, record.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

}  // namespace

std::string encode_sentence(size_t index, const std::vector<int16_t>& samples,
                            const WarningList& warnings) {
  std::string record;
  put_size(record, 0);  // the length, known at the end
  put_size(record, index);
  put_size(record, samples.size());
  if (!samples.empty()) {
    record.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
  }
  put_size(record, warnings.count());
  put_size(record, warnings.kept().size());
  for (const std::string& warning : warnings.kept()) {
    put_size(record, warning.size());
    record += warning;
  }
  // The length leaves out its own eight bytes: a record without samples or warnings is 40 bytes
  // long and says 32.
  uint64_t length = record.size() - sizeof length;
  std::memcpy(record.data(), &length, sizeof length);
  return record;
}

bool take_sentence(std::string& inbox, RenderedSentence& sentence) {
  size_t at = 0;
  uint64_t length = 0;
  // Until the whole record has arrived, both inbox and sentence stay untouched, so the caller can
  // append more bytes and ask again.
  if (!get_size(inbox, at, length) || inbox.size() - at < length) return false;
  uint64_t index = 0, samples = 0, count = 0, kept = 0;
  get_size(inbox, at, index);
  sentence.index = index;
  get_size(inbox, at, samples);
  sentence.samples.resize(samples);
  if (samples > 0) {
    std::memcpy(sentence.samples.data(), inbox.data() + at, samples * sizeof(int16_t));
  }
  at += samples * sizeof(int16_t);
  get_size(inbox, at, count);
  get_size(inbox, at, kept);
  sentence.warning_count = count;
  sentence.warnings.clear();
  for (uint64_t i = 0; i < kept; ++i) {
    uint64_t size = 0;
    get_size(inbox, at, size);
    sentence.warnings.emplace_back(inbox, at, size);
    at += size;
  }
  // Bytes past this record stay, as they may begin the next one.
  inbox.erase(0, sizeof length + length);
  return true;
}
