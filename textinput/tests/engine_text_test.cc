#include "textinput/engine_text.h"

#include <gtest/gtest.h>

#include <string>

namespace sayrel::textinput {

namespace {

using namespace std::string_literals;

// Both fields are C strings, which end at the first null byte. A text that contains one cannot be
// a row here and needs a std::string, as in AsciiIsUnchangedByteForByte.
struct Case {
  const char* written;
  const char* engine_text;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.written; }

class EngineTextTest : public testing::TestWithParam<Case> {};

TEST_P(EngineTextTest, BecomesWhatTheEngineReadsWell) {
  EXPECT_EQ(to_engine_text(GetParam().written), GetParam().engine_text);
}

// Dashes bring a blank on either side, while soft hyphens and zero-width characters vanish without
// one, so that a word they divide stays whole.
INSTANTIATE_TEST_SUITE_P(
    Punctuation, EngineTextTest,
    testing::Values(Case{"I don\u2019t \u2018know\u2019 \u201bit\u2032", "I don't 'know' 'it'"},
                    Case{"\u201cyes\u201d \u201eja\u201c 5\u2033 \u00abnon\u00bb \u2039oui\u203a",
                         "\"yes\" \"ja\" 5\" \"non\" \"oui\""},
                    Case{"one\u2013two\u2014three\u2015four", "one - two - three - four"},
                    Case{"wait\u2026", "wait..."},
                    Case{"a\u00a0b\u2009c\u202fd\u3000e", "a b c d e"},
                    Case{"co\u00adop\u200bera\u200dtion\ufeff", "cooperation"},
                    Case{"\u2022 tea \u00b7 milk", ", tea , milk"}, Case{"don\u00b4t", "don't"}));

INSTANTIATE_TEST_SUITE_P(
    Letters, EngineTextTest,
    testing::Values(Case{"caf\u00e9 na\u00efve Z\u00fcrich", "cafe naive Zurich"},
                    Case{"Stra\u00dfe \u00e6sthete \u00d8re \u0141\u00f3d\u017a",
                         "Strasse aesthete Ore Lodz"},
                    Case{"\ufb01sh \ufb02ow \u0153uvre", "fish flow oeuvre"},
                    // Accents typed as combining marks.
                    Case{"cafe\u0301 nai\u0308ve", "cafe naive"}));

INSTANTIATE_TEST_SUITE_P(
    Currency, EngineTextTest,
    testing::Values(Case{"costs \u00a35.", "costs 5 pounds."},
                    Case{"\u00a31 a day, \u00a31.", "1 pound a day, 1 pound."},
                    Case{"\u00a31.50 or \u00a31,000", "1.50 pounds or 1,000 pounds"},
                    Case{"\u00a35m and \u20ac2.5bn", "5 million pounds and 2.5 billion euros"},
                    Case{"\u00a33 million", "3 million pounds"}, Case{"\u00a35mph", "5 poundsmph"},
                    Case{"\u20ac5 or 5\u20ac or \u20ac 5", "5 euros or 5 euros  or 5 euros"},
                    Case{"\u00a51000 and 50\u00a2", "1000 yen and 50 cents "},
                    Case{"the \u00a3 sign", "the  pounds  sign"},
                    Case{"it was \u00a31", "it was 1 pound"}));

INSTANTIATE_TEST_SUITE_P(
    Symbols, EngineTextTest,
    testing::Values(
        Case{"20\u00b0C, 68\u00b0F, 90\u00b0 turn",
             "20 degrees Celsius , 68 degrees Fahrenheit , 90 degrees  turn"},
        Case{"\u00a9 Acme\u00ae Fizz\u2122", " copyright  Acme registered  Fizz trade mark "},
        Case{"1\u00bd cups, \u00bd cup", "1 and a half  cups,  one half  cup"},
        Case{"\u00bc \u00be 2\u00bc", " one quarter   three quarters  2 and a quarter "},
        Case{"3\u00d74 5\u00b12", "3 times 4 5 plus or minus 2"},
        Case{"\u20ac100 \u2248 \u00a386, \u2264 5, \u2265 6",
             "100 euros  about  86 pounds,  at most  5,  at least  6"},
        Case{"50% off", "50% off"}));

// Each unreadable character leaves its own blank: "Tokyo", a blank and two Han characters give
// "Tokyo" and three blanks.
INSTANTIATE_TEST_SUITE_P(
    Dropped, EngineTextTest,
    testing::Values(Case{"ok \U0001F44D!", "ok  !"}, Case{"Tokyo \u6771\u4eac", "Tokyo   "},
                    Case{"\u0391\u03b8\u03ae\u03bd\u03b1 Athens", "      Athens"},
                    // The family emoji: four people joined by zero-width joiners.
                    Case{"\U0001F468\u200d\U0001F469\u200d\U0001F467", "   "}));

// Legacy files: the same characters in their Windows-1252 bytes.
INSTANTIATE_TEST_SUITE_P(
    Windows1252, EngineTextTest,
    testing::Values(Case{"I don\x92t know \x97 caf\xe9 costs \xa3"
                         "5.",
                         "I don't know  -  cafe costs 5 pounds."},
                    Case{"\x93quoted\x94 \x85 \x80"
                         "5 \xb0",
                         "\"quoted\" ... 5 euros  degrees "},
                    // The five bytes Windows-1252 leaves unassigned.
                    Case{"a\x81\x8d\x8f\x90\x9d"
                         "b",
                         "a     b"},
                    // One byte that is not UTF-8 makes the whole text a legacy one.
                    Case{"caf\xc3\xa9 caf\xe9", "cafA copyright  cafe"}));

// A byte order mark names the encoding: UTF-16 in either order is decoded whole, a lone
// surrogate or an odd last byte reads as a space; after a UTF-8 mark a byte that is not
// UTF-8 does not make a legacy text.
TEST(EngineText, AByteOrderMarkNamesTheEncoding) {
  const struct {
    std::string bytes;
    const char* engine_text;
  } cases[] = {
      {"\xff\xfe" "c\0a\0f\0\xe9\0 \0\xa3\0" "5\0.\0\n\0" "O\0k\0"s, "cafe 5 pounds.\nOk"},
      {"\xfe\xff" "\0c\0a\0f\0\xe9\0 \0\xa3\0" "5\0.\0\n\0O\0k"s, "cafe 5 pounds.\nOk"},
      {"\xff\xfe" "=\xd8" "A\0"s, " A"},
      {"\xff\xfe" "A\0B"s, "A "},
      {"\xef\xbb\xbf" "caf\xc3\xa9"s, "cafe"},
      {"\xef\xbb\xbf" "caf\xe9"s, "caf "},
  };
  for (const auto& c : cases) EXPECT_EQ(to_engine_text(c.bytes), c.engine_text) << c.bytes;
}

TEST(EngineText, AsciiIsUnchangedByteForByte) {
  std::string every_ascii_byte;
  for (int byte = 0; byte < 0x80; ++byte) every_ascii_byte += static_cast<char>(byte);
  EXPECT_EQ(to_engine_text(every_ascii_byte), every_ascii_byte);
  // The accented letter sends the whole text through converted_engine_text, where its own line,
  // null byte included, is transliterated and the ASCII lines around it are copied. The s suffix
  // keeps the null byte from ending the literal.
  std::string mixed = "tab\there\r\n\0nul \u00e9\n"s + every_ascii_byte;
  EXPECT_EQ(to_engine_text(mixed), "tab\there\r\n\0nul e\n"s + every_ascii_byte);
}

// Read as Windows-1252, 0x80 is the euro sign and 0xA0 a no-break space.
TEST(EngineText, CutSequencesAndSurrogatesMakeALegacyText) {
  // E2 80 lacks its third byte. Read as Windows-1252, E2 is an accented a and 80 gives " euros ",
  // hence "enda euros ".
  EXPECT_EQ(to_engine_text("end\xe2\x80"), "enda euros ");
  // These bytes would encode the surrogate U+D800, which UTF-8 forbids. ED gives i, A0 a blank and
  // 80 " euros ", so two blanks meet.
  EXPECT_EQ(to_engine_text("\xed\xa0\x80"), "i  euros ");
  // An overlong form of the slash, also malformed: C0 is an accented A, and AF, a macron, becomes
  // a blank.
  EXPECT_EQ(to_engine_text("\xc0\xaf"), "A ");
}

// A line longer than the pieces the text is converted in is cut between
// words, or between characters where it has no blank.
TEST(EngineText, LongLinesAreCutBetweenWordsOrCharacters) {
  std::string words, spoken, letters, bare;
  for (int i = 0; i < 100000; ++i) {
    // One round is ten bytes of UTF-8, so the line is a million bytes long and is cut many times.
    // A cut after a blank never parts a pound sign from its amount, which would change the
    // reading.
    words += "caf\u00e9 \u00a35 ";
    spoken += "cafe 5 pounds ";
    letters += "\u00e9\u00df";
    bare += "ess";
  }
  EXPECT_EQ(to_engine_text(words), spoken);
  EXPECT_EQ(to_engine_text(letters), bare);
}

}  // namespace

}  // namespace sayrel::textinput
