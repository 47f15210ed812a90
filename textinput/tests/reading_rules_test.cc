// The reading layer on lines of real text of our own writing, grouped by the rule that reads
// them; a case whose text stays as it is shows where its rule must not apply.
#include "textinput/reading_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "textinput/read_text.h"

namespace sayrel::textinput {
namespace {

struct Case {
  const char* rule;  // "unchanged": no rule applies
  const char* written;
  const char* read;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.rule << ": " << c.written; }

constexpr Case kCases[] = {
    // bullet
    {"bullet", "* Tea and cakes", "Tea and cakes"},
    {"bullet", "- Milk, please", "Milk, please"},
    {"bullet", ", Sugar", "Sugar"},
    {"bullet", "  * an indented item", "  an indented item"},
    {"bullet", "\t- a tabbed item", "\ta tabbed item"},
    {"bullet", "*bold* words", "*bold* words"},
    {"bullet", "- ", "- "},
    {"bullet", "Text - with a dash", "Text - with a dash"},
    {"bullet", "1. First of all", "1. First of all"},
    {"negative number", "-5 degrees", "minus 5 degrees"},
    // mail address
    {"mail address", "jane.doe@example.com", "jane dot doe at example dot com"},
    {"mail address", "Write to info@sayrel.org today.", "Write to info at sayrel dot org today."},
    {"mail address", "bob_smith+news@mail.example.co.uk",
     "bob underscore smith plus news at mail dot example dot co dot u k"},
    {"mail address", "first-last@uni.ac.uk", "first dash last at uni dot a c dot u k"},
    {"mail address", "Mail me at j.doe@example.com.", "Mail me at j dot doe at example dot com."},
    {"mail address", "<ann@example.net>", "<ann at example dot net>"},
    {"mail address", "the @ sign alone", "the @ sign alone"},
    {"mail address", "user@localhost", "user@localhost"},
    {"mail address", "A@B.com", "A at B dot com"},
    {"mail address", "Ask sales@shop.example.ie, or call.",
     "Ask sales at shop dot example dot i e, or call."},
    // web address
    {"web address", "https://www.example.org/news", "w w w dot example dot org slash news"},
    {"web address", "http://example.com", "example dot com"},
    {"web address", "www.bbc.co.uk", "w w w dot bbc dot co dot u k"},
    {"web address", "Visit example.com/about today.", "Visit example dot com slash about today."},
    {"web address", "See https://www.gnu.org/licenses/.",
     "See w w w dot gnu dot org slash licenses."},
    {"web address", "ftp://files.example.net/pub/readme.txt",
     "files dot example dot net slash pub slash readme dot txt"},
    {"web address", "https://example.org/search?q=tea&lang=en",
     "example dot org slash search question mark q equals tea and lang equals e n"},
    {"web address", "https://en.wikipedia.org/wiki/Tea_party",
     "e n dot wikipedia dot org slash wiki slash Tea underscore party"},
    {"web address", "sayrel.io", "sayrel dot i o"},
    {"web address", "file.txt", "file.txt"},
    {"web address", "index.html", "index.html"},
    {"web address", "version.h", "version.h"},
    {"web address", "https://example.org:8080/", "example dot org colon 8080"},
    {"web address", "www.example.org/a-b", "w w w dot example dot org slash a dash b"},
    {"web address", "(see www.example.org)", "(see w w w dot example dot org)"},
    // ISO date
    {"ISO date", "2027-01-02", "the 2nd of January 2027"},
    {"ISO date", "On 2027-12-31 we close.", "On the 31st of December 2027 we close."},
    {"ISO date", "1999-02-28", "the 28th of February 1999"},
    {"ISO date", "2027-13-01", "2027-13-01"},
    {"ISO date", "2027-01-32", "2027-01-32"},
    {"ISO date", "20270102", "20270102"},
    {"ISO date", "2027-1-2", "2027-1-2"},
    {"ISO date", "from 2027-01-02 to 2027-01-09",
     "from the 2nd of January 2027 to the 9th of January 2027"},
    {"ISO date", "(2027-03-04)", "(the 4th of March 2027)"},
    {"ISO date", "2027-01-21, 2027-02-22 and 2027-03-23",
     "the 21st of January 2027, the 22nd of February 2027 and the 23rd of March 2027"},
    // slashed date
    {"slashed date", "02/01/2027", "the 2nd of January 2027"},
    {"slashed date", "2/1/2027", "the 2nd of January 2027"},
    {"slashed date", "31/12/1999", "the 31st of December 1999"},
    {"slashed date", "On 5/11/2027, fireworks.", "On the 5th of November 2027, fireworks."},
    {"slashed date", "13/13/2027", "13/13/2027"},
    {"slashed date", "1/2", "1/2"},
    {"slashed date", "24/7", "24/7"},
    {"slashed date", "12/25/2027", "12/25/2027"},
    {"slashed date", "01/02/27", "01/02/27"},
    {"slashed date", "2027/01/02", "2027/01/02"},
    {"slashed date", "22/03/2027 or 23/4/2027", "the 22nd of March 2027 or the 23rd of April 2027"},
    // time
    {"time", "14:45", "14 45"},
    {"time", "9:05", "9 oh 5"},
    {"time", "14:00", "14 hundred"},
    {"time", "9:00", "9 o'clock"},
    {"time", "09:05", "oh 9 oh 5"},
    {"time", "00:30", "oh oh 30"},
    {"time", "23:59", "23 59"},
    {"time", "10:30am", "10:30am"},
    {"time", "10:30 pm", "10:30 pm"},
    {"time", "7:15 a.m.", "7 15 ay em."},
    {"time", "24:00", "24:00"},
    {"time", "12:60", "12:60"},
    {"time", "14:45:30", "14:45:30"},
    {"time", "John 3:16", "John 3 16"},
    {"time", "We met at 7:15.", "We met at 7 15."},
    {"time", "ratio 16:9", "ratio 16:9"},
    // telephone number
    {"telephone number", "020 7946 0958", "oh 2 oh, 7 9 4 6, oh 9 5 8"},
    {"telephone number", "07700 900123", "oh 7 7 oh oh, 9 oh oh 1 2 3"},
    {"telephone number", "+44 20 7946 0958", "plus 4 4, 2 oh, 7 9 4 6, oh 9 5 8"},
    {"telephone number", "0161 496 0000", "oh 1 6 1, 4 9 6, oh oh oh oh"},
    {"telephone number", "0800-123-4567", "oh 8 oh oh, 1 2 3, 4 5 6 7"},
    {"telephone number", "Call 01632 960001 now.", "Call oh 1 6 3 2, 9 6 oh oh oh 1 now."},
    {"telephone number", "07700900123", "oh 7 7 oh oh 9 oh oh 1 2 3"},
    {"telephone number", "02110-1301", "02110-1301"},
    {"telephone number", "007", "007"},
    {"telephone number", "+1 202 555 0100", "plus 1, 2 oh 2, 5 5 5, oh 1 oh oh"},
    {"telephone number", "Tel: 0113 496 0000.", "Tel: oh 1 1 3, 4 9 6, oh oh oh oh."},
    {"telephone number", "0 1 2", "0 1 2"},
    // version
    {"version", "v2.1.3", "version 2 point 1 point 3"},
    {"version", "V10.0", "version 10 point 0"},
    {"version", "v2", "version 2"},
    {"version", "Python 3.11.4", "Python 3 point 11 point 4"},
    {"number", "version 2.1", "version 2 point 1"},
    {"version", "1.2.3.4", "1 point 2 point 3 point 4"},
    {"version", "v1.2.3-beta", "version 1 point 2 point 3-beta"},
    {"version", "vitamin", "vitamin"},
    {"version", "v.2", "v.2"},
    {"version", "Upgrade to v3.0 now.", "Upgrade to version 3 point 0 now."},
    {"version", "libfoo 2.10.1", "libfoo 2 point 10 point 1"},
    // money
    {"money", "$3.50", "3 dollars 50"},
    {"money", "$1,200", "1200 dollars"},
    {"money", "$0.50", "50 cents"},
    {"money", "$1.5m", "1 point 5 million dollars"},
    {"money", "$5", "5 dollars"},
    {"money", "$1", "1 dollar"},
    {"money", "$2bn", "2 billion dollars"},
    {"money", "3.50 pounds", "3 pounds 50"},
    {"money", "0.75 pounds", "75 pence"},
    {"money", "1.01 pounds", "1 pound 1"},
    {"money", "2.00 euros", "2 euros"},
    {"money", "10.99 dollars", "10 dollars 99"},
    {"money", "$5.00", "5 dollars"},
    {"money", "the $ sign", "the $ sign"},
    {"money", "$10k", "10 thousand dollars"},
    {"money", "It cost $4.99.", "It cost 4 dollars 99."},
    // unit
    {"unit", "5 km", "5 kilometres"},
    {"unit", "20kg", "20 kilograms"},
    {"unit", "3.5GHz", "3 point 5 gigahertz"},
    {"unit", "1 km", "1 kilometre"},
    {"unit", "100 m", "100 metres"},
    {"unit", "2.5 l", "2 point 5 litres"},
    {"unit", "250 ml", "250 millilitres"},
    {"unit", "5 cm", "5 centimetres"},
    {"unit", "12 mm", "12 millimetres"},
    {"unit", "1 kg", "1 kilogram"},
    {"unit", "500 g", "500 grams"},
    {"unit", "5 mg", "5 milligrams"},
    {"unit", "50 Hz", "50 hertz"},
    {"unit", "2.4 GHz", "2 point 4 gigahertz"},
    {"unit", "16 GB", "16 gigabytes"},
    {"unit", "512 KB", "512 kilobytes"},
    {"unit", "2 TB", "2 terabytes"},
    {"unit", "30 mph", "30 miles per hour"},
    {"unit", "50 km/h", "50 kilometres per hour"},
    {"unit", "6 ft", "6 feet"},
    {"unit", "1 ft", "1 foot"},
    {"unit", "12in", "12 inches"},
    {"unit", "It is 12 in.", "It is 12 inches."},
    {"unit", "5 in the morning", "5 in the morning"},
    {"unit", "4.5%", "4 point 5 percent"},
    {"unit", "100%", "100 percent"},
    {"unit", "5 %", "5 percent"},
    {"unit", "5G phones", "5G phones"},
    {"unit", "3 men", "3 men"},
    {"unit", "2 go", "2 go"},
    {"unit", "a 1,500 m race", "a 1500 metres race"},
    {"unit", "8kHz and 16 MHz", "8 kilohertz and 16 megahertz"},
    // range
    {"range", "10-20", "10 to 20"},
    {"range", "1990-95", "1990 to 95"},
    {"range", "pages 5 - 9", "pages 5 to 9"},
    {"range", "5-10 minutes", "5 to 10 minutes"},
    {"range", "1,000-2,000", "1000 to 2000"},
    {"range", "ages 18-25", "ages 18 to 25"},
    {"range", "pp. 12-15", "pp. 12 to 15"},
    {"range", "10-20-30", "10-20-30"},
    {"range", "10--20", "10--20"},
    {"range", "1.5-2.5 litres", "1 point 5 to 2 point 5 litres"},
    // negative number
    {"negative number", "-5", "minus 5"},
    {"negative number", "-4.5", "minus 4 point 5"},
    {"negative number", "It was -3 outside.", "It was minus 3 outside."},
    {"negative number", "(-2)", "(minus 2)"},
    {"negative number", "[-1]", "[minus 1]"},
    {"negative number", "x-5", "x-5"},
    {"negative number", "--5", "--5"},
    {"negative number", "a - 5", "a - 5"},
    {"negative number", "from -10 to -20", "from minus 10 to minus 20"},
    // number
    {"number", "4.5", "4 point 5"},
    {"number", "3.14159", "3 point 1 4 1 5 9"},
    {"number", "0.5", "0 point 5"},
    {"number", "1,200", "1200"},
    {"number", "1,000,000", "1000000"},
    {"number", "12,345.67", "12345 point 6 7"},
    {"number", "1,2", "1,2"},
    {"number", "1,20", "1,20"},
    {"number", "(0,100) and 0,5", "(0,100) and 0,5"},
    {"number", "2,000th", "2000th"},
    {"number", "10.0", "10 point 0"},
    {"number", "99.99", "99 point 9 9"},
    {"number", "100", "100"},
    {"number", "2027", "2027"},
    {"number", "In 1990, 2000 people came.", "In 1990, 2000 people came."},
    {"number", "Section 4.2", "Section 4 point 2"},
    {"unit", "3.5mm", "3 point 5 millimetres"},
    {"number", "1, 2, 3", "1, 2, 3"},
    {"number", "Prices rose by 4.5 points.", "Prices rose by 4 point 5 points."},
    {"number", "The 1,000,000th visitor", "The 1000000th visitor"},
    {"unit", "Prices rose by 4.5% last year.", "Prices rose by 4 point 5 percent last year."},
    {"number", "1,000,000 fans", "1000000 fans"},
    // decimal without whole
    {"decimal without whole", ".5", "point 5"},
    {"decimal without whole", "a .22 rifle", "a point 2 2 rifle"},
    {"decimal without whole", "and .75 more", "and point 7 5 more"},
    {"decimal without whole", "file .txt", "file .txt"},
    {"decimal without whole", ".5.3", ".5.3"},
    // abbreviation
    {"abbreviation", "Dr. Smith", "Doctor Smith"},
    {"abbreviation", "Dr Smith", "Doctor Smith"},
    {"abbreviation", "We saw Dr. Brown.", "We saw Doctor Brown."},
    {"abbreviation", "Yesterday Dr. Jones came.", "Yesterday Doctor Jones came."},
    {"abbreviation", "Park Dr.", "Park Drive."},
    {"abbreviation", "Mulholland Dr. was busy.", "Mulholland Drive was busy."},
    {"abbreviation", "Baker St.", "Baker Street."},
    {"abbreviation", "51 Franklin St, Fifth Floor", "51 Franklin Street, Fifth Floor"},
    {"abbreviation", "St. Paul", "Saint Paul"},
    {"abbreviation", "St Ives", "Saint Ives"},
    {"abbreviation", "Mr. Brown", "Mister Brown"},
    {"abbreviation", "Mrs. Green", "Mrs Green"},
    {"abbreviation", "Mr. and Mrs. Smith", "Mister and Mrs Smith"},
    {"abbreviation", "Ms. White", "Ms White"},
    {"abbreviation", "Prof. Black", "Professor Black"},
    {"abbreviation", "Prof Black", "Professor Black"},
    {"abbreviation", "Mt. Everest", "Mount Everest"},
    {"abbreviation", "Abbey Rd.", "Abbey Road."},
    {"abbreviation", "Fifth Ave.", "Fifth Avenue."},
    {"abbreviation", "No. 5", "Number 5"},
    {"abbreviation", "no. 10", "number 10"},
    {"abbreviation", "No. That is wrong.", "No. That is wrong."},
    {"abbreviation", "e.g. tea", "for example tea"},
    {"abbreviation", "i.e. now", "that is now"},
    {"abbreviation", "etc.", "et cetera."},
    {"abbreviation", "and so on, etc. The end.", "and so on, et cetera. The end."},
    {"abbreviation", "tea vs. coffee", "tea versus coffee"},
    {"abbreviation", "England vs France", "England versus France"},
    {"abbreviation", "approx. 5", "approximately 5"},
    {"abbreviation", "incl. tax", "including tax"},
    {"abbreviation", "at 10 a.m.", "at 10 ay em."},
    {"abbreviation", "at 2 p.m. we ate", "at 2 p m we ate"},
    {"abbreviation", "Jan. 5", "January 5"},
    {"abbreviation", "5 Sept. 2027", "5 September 2027"},
    {"abbreviation", "Mon. to Fri.", "Monday to Friday."},
    {"abbreviation", "Jan 5", "Jan 5"},
    {"abbreviation", "The Sun. It rises.", "The Sun. It rises."},
    {"abbreviation", "St is a word.", "St is a word."},
    {"abbreviation", "the St key", "the St key"},
    {"abbreviation", "Dr", "Dr"},
    {"abbreviation", "E.g. this", "For example this"},
    {"abbreviation", "Open Tue. and Thurs.", "Open Tuesday and Thursday."},
    {"abbreviation", "Dr. Smith said hello.", "Doctor Smith said hello."},
    // Roman numeral
    {"Roman numeral", "Chapter IV", "Chapter 4"},
    {"Roman numeral", "Henry VIII", "Henry the 8th"},
    {"Roman numeral", "World War II", "World War 2"},
    {"Roman numeral", "Elizabeth II", "Elizabeth the 2nd"},
    {"Roman numeral", "Louis XIV", "Louis the 14th"},
    {"Roman numeral", "Part I", "Part 1"},
    {"Roman numeral", "Act I, Scene II", "Act 1, Scene 2"},
    {"Roman numeral", "Book I is long.", "Book I is long."},
    {"Roman numeral", "Volume III", "Volume 3"},
    {"Roman numeral", "Malcolm X", "Malcolm X"},
    {"Roman numeral", "I am here.", "I am here."},
    {"Roman numeral", "Henry I", "Henry I"},
    {"Roman numeral", "Part I think", "Part I think"},
    {"Roman numeral", "George V", "George V"},
    {"Roman numeral", "Super Bowl LVII", "Super Bowl LVII"},
    {"Roman numeral", "Appendix C", "Appendix C"},
    {"Roman numeral", "Pope John Paul II", "Pope John Paul the 2nd"},
    {"Roman numeral", "Chapter XII.", "Chapter 12."},
    {"Roman numeral", "MIX it", "MIX it"},
    // ampersand
    {"ampersand", "Tom & Jerry", "Tom and Jerry"},
    {"ampersand", "R&D", "R and D"},
    {"ampersand", "AT&T", "AT and T"},
    {"ampersand", "Marks & Spencer", "Marks and Spencer"},
    {"ampersand", "&", "and"},
    {"ampersand", "fish&chips", "fish and chips"},
    {"ampersand", "& so on", "and so on"},
    {"ampersand", "Q&A", "Q and A"},
    // quotation mark
    {"quotation mark", "He said \"hello\" to me.", "He said, hello, to me."},
    {"quotation mark", "\"Hello,\" she said.", "Hello, she said."},
    {"quotation mark", "'hello' in single quotes", "hello, in single quotes"},
    {"quotation mark", "don't", "don't"},
    {"quotation mark", "the boys' toys", "the boys' toys"},
    {"quotation mark", "'tis the season", "'tis the season"},
    {"quotation mark", "He said 'no' twice.", "He said, no, twice."},
    {"quotation mark", "a \"quoted phrase\" here", "a quoted phrase, here"},
    {"quotation mark", "the \"NOTICE\" file", "the NOTICE, file"},
    {"quotation mark", "a 12\" ruler", "a 12\" ruler"},
    {"quotation mark", "\"Room 5\" is free.", "Room 5, is free."},
    {"quotation mark", "She said: \"Go.\"", "She said: Go."},
    {"quotation mark", "\"Yes\"", "Yes"},
    {"quotation mark", "(\"quoted\")", "(quoted)"},
    {"quotation mark", "It's \"fine\".", "It's, fine."},
    {"quotation mark", "the so-called \"undump\" way", "the so-called undump, way"},
    // slash
    {"slash", "his/her", "his or her"},
    {"slash", "and/or", "and or"},
    {"slash", "yes/no", "yes or no"},
    {"slash", "TCP/IP", "TCP IP"},
    {"slash", "input/output", "input or output"},
    {"slash", "1/2", "1/2"},
    {"slash", "/usr/bin", "/usr/bin"},
    {"slash", "a/b/c", "a/b/c"},
    {"slash", "either/or", "either or"},
    // equals and plus
    {"equals and plus", "2+2=4", "2 plus 2 equals 4"},
    {"equals and plus", "x = y + 1", "x equals y plus 1"},
    {"equals and plus", "a=b", "a equals b"},
    {"equals and plus", "C++", "C++"},
    {"equals and plus", "1 + 1 = 2", "1 plus 1 equals 2"},
    {"equals and plus", "a= b", "a= b"},
    {"equals and plus", "++i", "++i"},
    {"equals and plus", "+5", "+5"},
    {"equals and plus", "3 + x", "3 plus x"},
    // unchanged
    {"unchanged", "The cat sat on the mat.", "The cat sat on the mat."},
    {"unchanged", "I", "I"},
    {"unchanged", "I think so.", "I think so."},
    {"unchanged", "In 2027 we grew.", "In 2027 we grew."},
    {"unchanged", "2027", "2027"},
    {"unchanged", "St", "St"},
    {"unchanged", "It costs five pounds.", "It costs five pounds."},
    {"unchanged", "Hello, world!", "Hello, world!"},
    {"unchanged", "don't stop", "don't stop"},
    {"unchanged", "Section 5 says so.", "Section 5 says so."},
    {"unchanged", "(a) first", "(a) first"},
    {"unchanged", "He is 5 foot tall.", "He is 5 foot tall."},
    {"unchanged", "Stand still.", "Stand still."},
    {"unchanged", "Drive on.", "Drive on."},
    {"unchanged", "A mix of things.", "A mix of things."},
    {"unchanged", "WWII", "WWII"},
    {"unchanged", "page 10", "page 10"},
    {"unchanged", "5th", "5th"},
    {"unchanged", "the 21st century", "the 21st century"},
    {"unchanged", "100 people", "100 people"},
    {"unchanged", "Call me.", "Call me."},
    {"unchanged", "v", "v"},
    {"unchanged", "X marks the spot", "X marks the spot"},
    {"unchanged", "rock-solid", "rock-solid"},
    {"unchanged", "so-called", "so-called"},
    {"unchanged", "e-mail", "e-mail"},
    {"unchanged", "Is it? Yes!", "Is it? Yes!"},
    {"unchanged", "Mr", "Mr"},
    {"unchanged", "Mr Brown and Mrs Green", "Mr Brown and Mrs Green"},
    {"unchanged", "ISBN", "ISBN"},
    {"unchanged", "a.b", "a.b"},
    {"unchanged", "", ""},
};

std::vector<std::string> rules_applied(std::string_view line, std::string* read) {
  std::vector<Rewritten> rewritten;
  read_line_as_spoken(line, *read, &rewritten);
  std::vector<std::string> names;
  for (const Rewritten& each : rewritten) names.push_back(each.rule->name);
  return names;
}

class ReadingRulesTest : public testing::TestWithParam<Case> {};

TEST_P(ReadingRulesTest, ReadsAsABritishReaderSaysIt) {
  const Case& c = GetParam();
  std::string read;
  std::vector<std::string> applied = rules_applied(c.written, &read);
  EXPECT_EQ(read, c.read);
  if (std::string(c.written) == c.read) {
    EXPECT_EQ(applied, std::vector<std::string>{});
  } else {
    EXPECT_NE(std::find(applied.begin(), applied.end(), c.rule), applied.end())
        << c.rule << " did not apply";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingRulesTest, testing::ValuesIn(kCases));

TEST(ReadingRules, EachRuleHasCasesThatItChanges) {
  EXPECT_GE(std::size(kCases), 300u);
  std::set<std::string> changed;
  for (const Case& c : kCases)
    if (std::string(c.written) != c.read) changed.insert(c.rule);
  for (const ReadingRule& rule : reading_rules())
    EXPECT_EQ(changed.count(rule.name), 1u) << rule.name;
  EXPECT_EQ(changed.size(), reading_rules().size());
}

// Through both layers, as the programs read: what the UTF-8 layer makes of signs outside
// ASCII is read on by the rules.
TEST(ReadingRules, TextOutsideAsciiIsReadAfterTheUtf8Layer) {
  const std::pair<const char*, const char*> kBoth[] = {
      {"Prices rose by 4.5% to \u00a31,200 on 2027-01-02. Dr. Smith said \"hello\" at 14:45.\n",
       "Prices rose by 4 point 5 percent to 1200 pounds on the 2nd of January 2027. Doctor "
       "Smith said, hello, at 14 45.\n"},
      {"It costs \u00a33.50, or \u20ac0.20 less.", "It costs 3 pounds 50, or 20 cents less."},
      {"pages 5\u20139", "pages 5 to 9"},
      {"He said \u201chello\u201d and \u2018bye\u2019 to me.", "He said, hello, and bye, to me."},
      {"\u2022 Tea\n\u2022 Caf\u00e9\n", "Tea\nCafe\n"},
  };
  for (const auto& [written, read] : kBoth) EXPECT_EQ(text_to_read(written), read) << written;
}

// The rules see one line at a time, so a text read in pieces of any size, cut anywhere, reads
// as the whole does; a long line without a line end is read in parts cut at blanks.
TEST(ReadingRules, PiecesAndLinesReadAsTheWhole) {
  EXPECT_EQ(read_as_spoken("we saw Dr.\nSmith at 14:45.\n"), "we saw Dr.\nSmith at 14 45.\n");
  const std::string text =
      "Dr. Smith paid $3.50 for 5 km\non 02/01/2027, e.g. at 9:05.\n\u00a31,200 \u2013 no more";
  for (size_t piece : {1, 2, 7, 64}) {
    LinesToRead lines;
    std::string read;
    for (size_t at = 0; at < text.size(); at += piece) lines.add(text.substr(at, piece), read);
    lines.finish(read);
    EXPECT_EQ(read, text_to_read(text)) << piece;
  }
  std::string long_line;
  while (long_line.size() <= LinesToRead::kLongestLine) long_line += "it is 4.5 km away ";
  LinesToRead lines;
  std::string read;
  lines.add(long_line, read);
  lines.finish(read);
  EXPECT_EQ(read.find("4.5"), std::string::npos);
  const std::string phrase_read = "it is 4 point 5 kilometres away ";
  // Each part of the run-on line ends in an empty line in place of its last blank.
  size_t part_ends = 0;
  for (size_t at = 0; (at = read.find("\n\n", at)) != read.npos; at += 2) ++part_ends;
  EXPECT_GT(part_ends, long_line.size() / kRunOnBytes);
  EXPECT_EQ(read.size() - part_ends, long_line.size() / 18 * phrase_read.size());
}

// On the licence texts the layer changes only what its rules name, and which rules those
// are: no abbreviation, Roman numeral, time or telephone rule mistakes their prose.
TEST(ReadingRules, LicenceTextsChangeOnlyWhereARuleReads) {
  const std::filesystem::path licences = "/usr/share/common-licenses";
  if (!std::filesystem::is_directory(licences)) GTEST_SKIP() << "no " << licences;
  std::map<std::string, std::set<std::string>> read_by_rule;
  for (const auto& entry : std::filesystem::directory_iterator(licences)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      std::string read;
      std::vector<Rewritten> rewritten;
      read_line_as_spoken(line, read, &rewritten);
      // Outside what the rules rewrote, every byte is as written, in order (a blank before a
      // pause a quotation mark leaves may go).
      size_t copied = 0;
      size_t found = 0;
      auto find_kept = [&](size_t end) {
        std::string kept = line.substr(copied, end - copied);
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        found = read.find(kept, found);
        EXPECT_NE(found, std::string::npos) << "\"" << kept << "\" lost from: " << line;
        if (found != std::string::npos) found += kept.size();
      };
      for (const Rewritten& each : rewritten) {
        find_kept(each.at);
        copied = each.at + each.length;
        read_by_rule[each.rule->name].insert(line.substr(each.at, each.length));
      }
      find_kept(line.size());
      EXPECT_EQ(rewritten.empty(), read == line) << line;
    }
  }
  std::set<std::string> rules;
  for (const auto& [rule, texts] : read_by_rule) rules.insert(rule);
  EXPECT_EQ(rules, (std::set<std::string>{"abbreviation", "bullet", "number", "quotation mark",
                                          "range", "slash", "unit", "version", "web address"}));
  EXPECT_EQ(read_by_rule["abbreviation"], (std::set<std::string>{"Oct.", "Sept.", "St"}));
  EXPECT_EQ(read_by_rule["unit"], (std::set<std::string>{"50%"}));
}

}  // namespace
}  // namespace sayrel::textinput
