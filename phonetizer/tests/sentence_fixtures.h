// Hand-made sentence buffers for the tests of the prosody stages: a whole
// engine configuration, words with their pronunciations, phoneme strings,
// segment lists and an output stream kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "phonetizer/allocation.h"
#include "phonetizer/config.h"

namespace tarvox {

struct WordRow {
  const char* text;
  int32_t word_class;
  const char* pronunciation;
};

// set_segments stores the accent and tone pointers as they are, so their strings have to outlive
// the segment list; literals do.
struct SegmentRow {
  const char* name;
  int32_t group;
  int32_t duration;
  const char* accent;
  const char* boundary_tone;
};

struct TargetRow {
  int32_t phone;
  int32_t position;
  int32_t value;
  // Together with the output operator below, this lets gtest compare whole vectors of targets and
  // print those that differ.
  bool operator==(const TargetRow& other) const {
    return phone == other.phone && position == other.position && value == other.value;
  }
};

inline std::ostream& operator<<(std::ostream& out, const TargetRow& target) {
  return out << "(" << target.phone << ", " << target.position << ", " << target.value << ")";
}

// The stream an engine writes to, read back as one string.
class MemoryOutput {
 public:
  MemoryOutput() : stream_(open_memstream(&data_, &size_)) {}
  ~MemoryOutput() {
    // Closing comes first because the stream still writes to the buffer until then; afterwards the
    // buffer belongs to the caller and is freed here.
    if (stream_) std::fclose(stream_);
    std::free(data_);
  }
  FILE* stream() { return stream_; }
  std::string text() {
    // open_memstream brings data_ and size_ up to date only on a flush or close.
    std::fflush(stream_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  // Declared last on purpose: members are initialised in this order, and data_ and size_ would
  // otherwise be reset after open_memstream had set them.
  FILE* stream_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { config_init(&config); }
  void TearDown() override {
    reset_sentence(&config.text, &config.words);
    // The stream belongs to the test's MemoryOutput, so it is taken out before config_free.
    config.output = nullptr;
    config_free(&config);
  }

  void set_words(std::initializer_list<WordRow> rows) { set_words(std::vector<WordRow>(rows)); }
  void set_words(const std::vector<WordRow>& rows) {
    // Releases the strings of earlier words before their pointers are overwritten, which lets one
    // test set several sentences.
    reset_sentence(&config.text, &config.words);
    WordList* words = &config.words;
    // Grows as soon as the rows reach the capacity, so one slot stays spare: at a capacity of 100,
    // 100 rows resize the list to 200.
    if (static_cast<int32_t>(rows.size()) >= words->capacity)
      words_resize(2 * static_cast<int32_t>(rows.size()), words);
    words->count = 0;
    for (const WordRow& row : rows) {
      Word* word = words->items[words->count++];
      // Copied because reset_sentence releases the words' strings, which literals would not
      // survive.
      word->text = checked_strdup(row.text);
      word->word_class = row.word_class;
      word->pronunciation = checked_strdup(row.pronunciation);
    }
  }

  // Makes room for longer text but not for more entries, so the list given has to fit the entries
  // already there.
  void set_phone_string(const char* text, std::initializer_list<BoundaryEntry> entries) {
    PhoneString* phones = &config.phones;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length > phones->text_capacity) phones_resize(length, phones->entry_capacity, phones);
    std::strcpy(phones->text, text);
    phones->count = 0;
    for (const BoundaryEntry& entry : entries) phones->entries[phones->count++] = entry;
  }

  void set_segments(std::initializer_list<SegmentRow> rows) {
    set_segments(std::vector<SegmentRow>(rows));
  }
  void set_segments(const std::vector<SegmentRow>& rows) {
    Spl* spl = &config.spl;
    while (static_cast<int32_t>(rows.size()) > spl->capacity) spl_resize(2 * spl->capacity, spl);
    // Slots are reused from the first one, and each is cleared before filling so that no strengths
    // remain from earlier segments.
    spl->count = 0;
    for (const SegmentRow& row : rows) {
      SplEntry* entry = spl->items[spl->count++];
      *entry = SplEntry{};
      // Cuts a name that is too long to the size of the array and still ends it with a zero byte.
      std::snprintf(entry->name, sizeof entry->name, "%s", row.name);
      entry->group = row.group;
      entry->duration = row.duration;
      entry->accent = row.accent;
      entry->boundary_tone = row.boundary_tone;
    }
  }

  // Joins the three parallel target arrays into rows, so a test can compare them with one expected
  // list.
  std::vector<TargetRow> targets() const {
    std::vector<TargetRow> result;
    for (int32_t t = 0; t < config.spn.n_targets; ++t)
      result.push_back({config.spn.target_phone[t], config.spn.target_pos[t],
                        config.spn.target_value[t]});
    return result;
  }

  Config config;
};

}  // namespace tarvox
