#include "phonetizer/table_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "phonetizer/durations.h"
#include "phonetizer/syllables.h"
#include "phonetizer/tokenizer.h"
#include "phonetizer/writers.h"

namespace tarvox {

namespace {

struct Named {
  const char* name;
};

// Every name of the table, each cut short and made longer, and keys no table
// holds, looked up both ways.
template <class Entry>
void expect_same_answers(const Entry* table) {
  int32_t count = count_entries(table);
  ShortNameIndex<Entry> index(table, count);
  std::vector<std::string> keys = {"", "#", "_", "zz", "12345678", "123456789", "\xff"};
  for (int32_t i = 0; i < count; ++i) {
    std::string name = table[i].name;
    keys.insert(keys.end(), {name, name.substr(0, name.size() - 1), name + "a", name + "$"});
  }
  for (const std::string& key : keys) {
    const Entry* expected = find_entry(key.c_str(), table, count);
    EXPECT_EQ(index.find(key.c_str()), expected) << "'" << key << "'";
    if (key.size() > 7) continue;
    // In a buffer of eight whose bytes after the name's NUL are left over from a longer one.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    std::memcpy(buffer, key.c_str(), key.size() + 1);
    EXPECT_EQ(index.find_packed(packed_name<8>(buffer)), expected) << "packed '" << key << "'";
  }
}

TEST(ShortNameIndex, AnswersAsTheBisectionDoes) {
  expect_same_answers(pho_names);
  expect_same_answers(phoneme_durations);
  expect_same_answers(broad_cats);
  expect_same_answers(function_words);
  const Named names[] = {{"a"}, {"ab"}, {"abcdefgh"}, {"b"}, {"ba"}, {"\xe9t\xe9"}, {""}};
  expect_same_answers(names);
  const Named long_names[] = {{"a"}, {"abcdefghij"}, {"abd"}, {"b"}, {"ba"}, {""}};
  expect_same_answers(long_names);
  // Too many names for each to have a slot of its own, short and long ones.
  std::vector<std::string> many;
  for (int i = 0; i < 600; ++i) many.push_back((i % 2 ? "n" : "a long name ") + std::to_string(1000 + i));
  std::sort(many.begin(), many.end());
  std::vector<Named> crowded;
  for (const std::string& name : many) crowded.push_back({name.c_str()});
  crowded.push_back({""});
  expect_same_answers(crowded.data());
}

TEST(PackedName, EndsAtTheFirstNulOrTheBuffersEnd) {
  struct Case {
    const char* bytes;  // four of them
    const char* name;
  };
  for (const Case& c : {Case{"\0abc", ""}, Case{"a\0bc", "a"}, Case{"ab\0\0", "ab"},
                        Case{"abc\0", "abc"}, Case{"abcd", "abcd"}, Case{"\xff\x01\0\xff", "\xff\x01"}}) {
    char padded[8] = {};
    std::memcpy(padded, c.name, std::strlen(c.name));
    EXPECT_EQ(packed_name<4>(c.bytes), packed_name<8>(padded)) << "'" << c.name << "'";
  }
}

TEST(BeginsWith, AnswersAsStrncmpOverThePrefix) {
  // An empty prefix compares zero characters and so matches even the empty text.
  for (const char* text : {"", "A", "AB", "ABC", "B", "a"}) {
    for (const char* prefix : {"", "A", "AB", "ABC", "ABCD", "b"}) {
      EXPECT_EQ(begins_with(text, prefix), std::strncmp(text, prefix, std::strlen(prefix)) == 0)
          << "'" << text << "' '" << prefix << "'";
    }
  }
}

}  // namespace

}  // namespace tarvox
