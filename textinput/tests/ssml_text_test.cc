#include "textinput/ssml_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace sayrel::textinput {

namespace {

// A piece in a few words: its text in brackets, then what else it carries.
std::string describe(const SsmlPiece& piece) {
  static const char* const kSayAs[] = {"", "characters", "digits", "telephone", "date"};
  std::ostringstream out;
  out << "[" << piece.text << "]";
  if (!piece.mark.empty()) out << " mark=" << piece.mark;
  if (piece.pause_ms > 0) out << " break=" << piece.pause_ms;
  if (piece.say_as != SayAs::words) out << " " << kSayAs[static_cast<int>(piece.say_as)];
  if (!piece.say_as_format.empty()) out << "/" << piece.say_as_format;
  if (piece.prosody.rate != 1) out << " rate=" << piece.prosody.rate;
  if (piece.prosody.pitch != 1) out << " pitch=" << piece.prosody.pitch;
  if (piece.prosody.volume != 1) out << " volume=" << piece.prosody.volume;
  if (piece.emphasis) out << " emphasis";
  if (piece.ends_sentence) out << " end";
  return out.str();
}

struct SsmlCase {
  const char* name;
  const char* ssml;
  std::vector<std::string> pieces;
};

void PrintTo(const SsmlCase& c, std::ostream* out) { *out << c.name; }

class SsmlReading : public ::testing::TestWithParam<SsmlCase> {};

TEST_P(SsmlReading, GivesTheTextOfEachRunWithWhatItsElementsAsk) {
  std::vector<std::string> pieces;
  for (const SsmlPiece& piece : read_ssml(GetParam().ssml)) pieces.push_back(describe(piece));
  EXPECT_EQ(pieces, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, SsmlReading,
    ::testing::Values(
        SsmlCase{"Plain", "Hello world", {"[Hello world]"}},
        SsmlCase{"Empty", "", {"[]"}},
        SsmlCase{"Speak", "<speak>Hello</speak>", {"[ Hello ]"}},
        SsmlCase{"Entities", "a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#65;&#x42;&#xe9;",
                 {"[a <b> & \"c\" 'd' AB\xc3\xa9]"}},
        SsmlCase{"Marks", "<speak>One <mark name=\"m1\"/>two<mark name='m 2' />three</speak>",
                 {"[ One ] mark=m1", "[two] mark=m 2", "[three ]"}},
        SsmlCase{"MarkAtTheEnd", "Hi<mark name=\"__spd_id_0\"/>", {"[Hi] mark=__spd_id_0", "[]"}},
        SsmlCase{"MarkNameWithAnEntity", "<mark name=\"a&amp;b\"/>", {"[] mark=a&b", "[]"}},
        SsmlCase{"Comment", "a<!-- <mark name=\"x\"/> -->b", {"[ab]"}},
        SsmlCase{"CharacterData", "<![CDATA[a<b & c]]>", {"[a<b & c]"}},
        SsmlCase{"SentencesAndParagraphs", "<p><s>One</s><s>Two</s></p>",
                 {"[  One ] end", "[ Two ] end", "[ ]"}},
        SsmlCase{"Breaks", "Wait<break time=\"2s\"/>now<break time='300ms'/>and"
                           "<break strength=\"x-strong\"/>then<break/>end",
                 {"[Wait ] break=2000", "[now ] break=300", "[and ] break=1200",
                  "[then ] break=400", "[end]"}},
        SsmlCase{"Prosody", "a<prosody rate=\"50%\" pitch=\"+10%\" volume=\"loud\">b"
                            "<prosody rate=\"fast\">c</prosody>d</prosody>e",
                 {"[a ]", "[b ] rate=0.5 pitch=1.1 volume=1.5",
                  "[c ] rate=0.75 pitch=1.1 volume=1.5", "[d ] rate=0.5 pitch=1.1 volume=1.5",
                  "[e]"}},
        SsmlCase{"ProsodyUnits", "<prosody pitch=\"-12st\" volume=\"-6dB\" rate=\"x-slow\">a</prosody>",
                 {"[ ]", "[a ] rate=0.5 pitch=0.5 volume=0.501187", "[]"}},
        SsmlCase{"SayAs", "<say-as interpret-as=\"characters\">abc</say-as> and "
                          "<say-as interpret-as=\"date\" format=\"dmy\">5/1/2024</say-as>",
                 {"[ ]", "[abc ] characters", "[ and  ]", "[5/1/2024 ] date/dmy", "[]"}},
        SsmlCase{"Sub", "<sub alias=\"World Wide Web\">WWW</sub> site",
                 {"[  World Wide Web  site]"}},
        SsmlCase{"AudioSpeaksItsText", "<audio src=\"x.wav\">a bell</audio><audio src=\"y\"/>",
                 {"[ a bell  ]"}},
        SsmlCase{"EmphasisAndUnknownElements", "<emphasis>very</emphasis> <foo bar=\"1\">good</foo>",
                 {"[ ]", "[very ] emphasis", "[  good ]"}},
        SsmlCase{"EmphasisLevels",
                 "<emphasis level=\"strong\">a</emphasis><emphasis level=\"reduced\">b</emphasis>"
                 "<emphasis level=\"none\">c</emphasis>",
                 {"[ ]", "[a ] emphasis", "[ b  c ]"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What other modules speak, read as well as it can be: nothing is refused.
INSTANTIATE_TEST_SUITE_P(
    Sloppy, SsmlReading,
    ::testing::Values(
        SsmlCase{"UnclosedElement", "<speak>Hello <s>world</speak>", {"[ Hello  ] end", "[world ]"}},
        SsmlCase{"UnclosedTag", "Hello <s", {"[Hello ]"}},
        SsmlCase{"LessThanOpensNoTag", "a < b <3", {"[a < b <3]"}},
        SsmlCase{"UnclosedComment", "a <!-- b", {"[a ]"}},
        SsmlCase{"EntityWithoutSemicolon", "Tom &amp Jerry", {"[Tom &amp Jerry]"}},
        SsmlCase{"UnknownEntities", "&bogus; &#; &#x110000; &#0; &#12a; &",
                 {"[&bogus; &#; &#x110000; &#0; &#12a; &]"}},
        SsmlCase{"NoBreakSpace", "a&nbsp;b", {"[a\xc2\xa0" "b]"}},
        SsmlCase{"ClosingWhatIsNotOpen", "<speak>a</p></speak></speak>", {"[ a   ]"}},
        SsmlCase{"MarksWithoutAUsableName",
                 "a<mark/>b<mark id=\"x\"/>c<mark name=\"\"/>d<mark name=\"x\ny\"/>e"
                 "<mark name=\"a&#10;b\"/>f",
                 {"[abcdef]"}},
        SsmlCase{"MarkNameNotClosed", "<mark name=\"x/>a", {"[] mark=x/", "[a]"}},
        SsmlCase{"BadBreakTimeIsAMediumBreak", "a<break time=\"soon\"/>b", {"[a ] break=400", "[b]"}},
        SsmlCase{"BadProsodyIsLeftAlone", "<prosody rate=\"quick\" pitch=\"5kHz\">a</prosody>",
                 {"[ a ]"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace sayrel::textinput
