#include "speechd/ssml_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sayrel::speechd {

// gtest compares and prints the pieces inside a vector by argument-dependent lookup, which would
// not find these two functions in the anonymous namespace below.
bool operator==(const SsmlPiece& a, const SsmlPiece& b) {
  return a.text == b.text && a.mark == b.mark;
}
void PrintTo(const SsmlPiece& piece, std::ostream* out) {
  *out << "{\"" << piece.text << "\", \"" << piece.mark << "\"}";
}

namespace {

struct SsmlCase {
  // Ends the name of the generated test, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  const char* ssml;
  std::vector<SsmlPiece> pieces;
};

void PrintTo(const SsmlCase& c, std::ostream* out) { *out << c.name; }

class SsmlReading : public ::testing::TestWithParam<SsmlCase> {};

TEST_P(SsmlReading, DropsTagsDecodesEntitiesAndCutsAtMarks) {
  std::vector<SsmlPiece> pieces;
  std::string error;
  ASSERT_TRUE(read_ssml(GetParam().ssml, pieces, error)) << error;
  EXPECT_EQ(pieces, GetParam().pieces);
}

// A dropped tag leaves a blank, so the three tags between One and Two give three blanks. Marks and
// comments leave none: "a", a comment and "b" give "ab".
INSTANTIATE_TEST_SUITE_P(
    Texts, SsmlReading,
    ::testing::Values(
        SsmlCase{"Plain", "Hello world", {{"Hello world", ""}}},
        SsmlCase{"Empty", "", {{"", ""}}},
        SsmlCase{"Speak", "<speak>Hello</speak>", {{" Hello ", ""}}},
        SsmlCase{"Entities", "a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#65;&#x42;&#xe9;",
                 {{"a <b> & \"c\" 'd' AB\xc3\xa9", ""}}},
        SsmlCase{"Marks", "<speak>One <mark name=\"m1\"/>two<mark name='m 2' />three</speak>",
                 {{" One ", "m1"}, {"two", "m 2"}, {"three ", ""}}},
        SsmlCase{"MarkAtTheEnd", "Hi<mark name=\"__spd_id_0\"/>", {{"Hi", "__spd_id_0"}, {"", ""}}},
        SsmlCase{"MarkNameWithAnEntity", "<mark name=\"a&amp;b\"/>", {{"", "a&b"}, {"", ""}}},
        SsmlCase{"Comment", "a<!-- <mark name=\"x\"/> -->b", {{"ab", ""}}},
        SsmlCase{"OtherTags", "<s>One</s><break time=\"1s\"/><p>Two</p>",
                 {{" One   Two ", ""}}},
        SsmlCase{"MarkLikeTag", "<marker name=\"x\">a</marker>", {{" a ", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadSsml {
  const char* ssml;
  const char* error;
};

class BadSsmlReading : public ::testing::TestWithParam<BadSsml> {};

TEST_P(BadSsmlReading, IsRefusedWithTheReason) {
  std::vector<SsmlPiece> pieces;
  std::string error;
  EXPECT_FALSE(read_ssml(GetParam().ssml, pieces, error));
  EXPECT_THAT(error, ::testing::HasSubstr(GetParam().error));
}

// &#x110000; is one past the last Unicode code point, 0x10FFFF. &#10; is a line feed, so a mark's
// name must be checked for line ends after its entities are decoded.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadSsmlReading,
    ::testing::Values(BadSsml{"<speak>Hello", "<speak> is not closed"}, BadSsml{"a < b", "not closed"},
                      BadSsml{"a <!-- b", "comment"}, BadSsml{"Tom & Jerry", "entity"},
                      BadSsml{"&bogus;", "entity"}, BadSsml{"&#;", "entity"},
                      BadSsml{"&#x110000;", "entity"}, BadSsml{"&#0;", "entity"},
                      BadSsml{"&#12a;", "entity"}, BadSsml{"<mark/>", "without a name"},
                      BadSsml{"<mark id=\"x\"/>", "without a name"},
                      BadSsml{"<mark name=\"x/>", "not closed"},
                      BadSsml{"<mark name=\"\"/>", "empty name"},
                      BadSsml{"<mark name=\"&zz;\"/>", "entity"},
                      BadSsml{"<speak>a</p></speak>", "closes no open element"},
                      BadSsml{"</speak>", "closes no open element"},
                      BadSsml{"<mark name=\"a\nb\"/>", "spans lines"},
                      BadSsml{"<mark name=\"a&#10;b\"/>", "spans lines"}));

}  // namespace

}  // namespace sayrel::speechd
