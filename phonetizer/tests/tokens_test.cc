#include "phonetizer/tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvox {

namespace {

// The tokens as split_tokens cuts them, after checking that next_token finds the same.
std::vector<std::string> tokens_of(const std::string& text) {
  char** tokens = split_tokens(text.c_str());
  std::vector<std::string> found;
  for (char** token = tokens; *token; ++token) found.push_back(*token);
  free_tokens(tokens);
  std::vector<std::string> in_place;
  const char* cursor = text.c_str();
  for (std::string_view token; next_token(&cursor, &token);) in_place.emplace_back(token);
  EXPECT_EQ(in_place, found);
  return found;
}

TEST(SplitTokens, SpacesSeparateAndNeverMakeEmptyTokens) {
  EXPECT_EQ(tokens_of(""), std::vector<std::string>{});
  EXPECT_EQ(tokens_of("    "), std::vector<std::string>{});
  EXPECT_EQ(tokens_of("  ## s  t * ee t ## "),
            (std::vector<std::string>{"##", "s", "t", "*", "ee", "t", "##"}));
}

// The array grows past its first 200 slots many times over; a sentence of
// millions of tokens must come out whole, in order, without a quadratic cost.
TEST(SplitTokens, KeepsEveryTokenOfAVeryLongText) {
  for (size_t count : {199, 200, 201, 401, 1000000}) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::to_string(i) + " ";
    std::vector<std::string> found = tokens_of(text);
    ASSERT_EQ(found.size(), count);
    for (size_t i = 0; i < count; i += count / 7 + 1) EXPECT_EQ(found[i], std::to_string(i));
    EXPECT_EQ(found.back(), std::to_string(count - 1));
  }
}

}  // namespace

}  // namespace tarvox
