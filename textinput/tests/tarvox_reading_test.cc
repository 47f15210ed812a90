// What tarvox makes of text as people write it, run as users run it: pasted
// text through the text-input layer, and the user's lexicon.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "textinput/engine_text.h"
#include "textinput/tests/scratch_folder.h"

namespace sayrel::textinput {

namespace {

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// `utf8` in the iconv encoding `encoding`.
std::string encoded(const std::string& utf8, const char* encoding) {
  iconv_t converter = iconv_open(encoding, "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  std::string text(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* out = text.data();
  size_t in_left = utf8.size(), out_left = text.size();
  EXPECT_NE(iconv(converter, &in, &in_left, &out, &out_left), static_cast<size_t>(-1));
  iconv_close(converter);
  text.resize(text.size() - out_left);
  return text;
}

// What a legacy editor saves: characters Windows-1252 lacks become "?".
std::string as_windows_1252(const std::string& utf8) {
  return encoded(utf8, "WINDOWS-1252//TRANSLIT");
}

// A plain listing's phoneme names, without the marks the context rules add
// (k_ _l, t$).
std::vector<std::string> phonemes_of(const std::string& listing) {
  std::vector<std::string> phonemes;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::string name = line.substr(0, line.find('\t'));
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '_' || c == '$'; }),
        name.end());
    phonemes.push_back(name);
  }
  return phonemes;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class TarvoxReading : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    return scratch_.write(name, text);
  }

  // Runs tarvox on `text` with the user's configuration in the test's folder; its output goes
  // through `into` (a pipe) when one is given.
  Outcome tarvox(const std::string& options, const std::string& text,
                 const std::string& into = "") {
    write("input.txt", text);
    std::string command = "cd '" + dir_ + "' && XDG_CONFIG_HOME='" + dir_ +
                          "' " SAYREL_BUILD_DIR "/bin/tarvox " + options +
                          " input.txt 2>stderr " + into + " >stdout";
    int status = std::system(command.c_str());
    return {WEXITSTATUS(status), slurp(dir_ + "/stdout"), slurp(dir_ + "/stderr")};
  }

  std::vector<std::string> listed_phonemes(const std::string& text,
                                           const std::string& options = "") {
    Outcome run = tarvox("--plain " + options, text);
    EXPECT_EQ(run.status, 0) << run.err;
    return phonemes_of(run.out);
  }

  // The phonemes of each control character's name, from the engine itself: a
  // byte 128 above the control inside a word, less what all such words share.
  // Names of fewer than five phonemes are also everyday sounds ("ack" in
  // "back", "sync" in "sink"); only null among them is kept.
  std::vector<std::vector<std::string>> control_names() {
    std::vector<std::vector<std::string>> listings;
    for (int code = 0; code < 32; ++code)
      listings.push_back(listed_phonemes(
          std::string("the da") + static_cast<char>(0x80 + code) + "y.\n", "--bytes"));
    auto all_share = [&](auto nth) {
      return std::all_of(listings.begin(), listings.end(),
                         [&](const auto& listing) { return nth(listing) == nth(listings[0]); });
    };
    size_t front = 0, back = 0;
    while (all_share([&](const auto& listing) { return listing.at(front); })) ++front;
    while (all_share([&](const auto& listing) { return listing.at(listing.size() - 1 - back); }))
      ++back;
    std::vector<std::vector<std::string>> names;
    for (const auto& listing : listings)
      if (names.empty() || listing.size() - front - back >= 5)
        names.emplace_back(listing.begin() + front, listing.end() - back);
    return names;
  }

  ScratchFolder scratch_;
  const std::string& dir_ = scratch_.path();
};

// The names found in `phonemes`.
std::vector<std::string> names_in(const std::vector<std::string>& phonemes,
                                  const std::vector<std::vector<std::string>>& names) {
  std::vector<std::string> found;
  for (const auto& name : names) {
    if (std::search(phonemes.begin(), phonemes.end(), name.begin(), name.end()) == phonemes.end())
      continue;
    std::string text;
    for (const std::string& phoneme : name) text += phoneme + " ";
    found.push_back(text);
  }
  return found;
}

// The fixture pasted_text.txt (news, mail, recipes, chat with emoji, other
// scripts, prices and degrees, all of our own writing), as UTF-8 and as the
// Windows-1252 file a legacy editor saves.
TEST_F(TarvoxReading, PastedTextIsReadWithoutControlCharacterNames) {
  std::string utf8 = slurp(SAYREL_TEST_SOURCE_DIR "/pasted_text.txt");
  std::string legacy = as_windows_1252(utf8);
  ASSERT_NE(utf8, legacy);
  std::vector<std::vector<std::string>> names = control_names();
  ASSERT_EQ(names.size(), 27u);
  // The check sees the fault: the bytes as they are are read as names.
  EXPECT_GT(names_in(listed_phonemes(utf8, "--bytes"), names).size(), 10u);
  EXPECT_EQ(names_in(listed_phonemes(utf8), names), std::vector<std::string>{});
  EXPECT_EQ(names_in(listed_phonemes(legacy), names), std::vector<std::string>{});
}

TEST_F(TarvoxReading, PastedTextBecomesPrintableAscii) {
  std::string utf8 = slurp(SAYREL_TEST_SOURCE_DIR "/pasted_text.txt");
  for (const std::string& text : {utf8, as_windows_1252(utf8)}) {
    std::string engine_text = to_engine_text(text);
    auto unprintable = std::find_if(engine_text.begin(), engine_text.end(),
                                    [](char c) { return c != '\n' && (c < ' ' || c > '~'); });
    EXPECT_EQ(unprintable, engine_text.end()) << engine_text.substr(
        std::max<std::ptrdiff_t>(0, unprintable - engine_text.begin() - 40), 80);
  }
}

// What editors save as "Unicode": the pasted text in UTF-16 of either byte order, or in
// UTF-8 with a byte order mark, reads as the UTF-8 text does, whole, whether the file is
// converted whole (into a file) or sentence by sentence (into a pipe).
TEST_F(TarvoxReading, AByteOrderMarkedTextConvertsWhole) {
  std::string utf8 = slurp(SAYREL_TEST_SOURCE_DIR "/pasted_text.txt");
  const std::string marked[] = {"\xff\xfe" + encoded(utf8, "UTF-16LE"),
                                "\xfe\xff" + encoded(utf8, "UTF-16BE"), "\xef\xbb\xbf" + utf8};
  for (const char* into : {"", "| cat"}) {
    Outcome expected = tarvox("", utf8, into);
    ASSERT_EQ(expected.status, 0) << expected.err;
    for (const std::string& text : marked) {
      Outcome run = tarvox("", text, into);
      EXPECT_EQ(run.status, 0) << into;
      EXPECT_EQ(run.err, "") << into;
      EXPECT_EQ(run.out, expected.out) << into << text.substr(0, 2);
    }
  }
}

// Curly apostrophe, em dash, an accent and a pound sign, from UTF-8 or from a
// legacy file, read as their plain English.
TEST_F(TarvoxReading, PunctuationAccentsAndPricesAreReadAsWords) {
  std::vector<std::string> plain =
      listed_phonemes("I don't know - cafe costs five pounds.\n", "--bytes");
  EXPECT_EQ(listed_phonemes("I don\xe2\x80\x99t know \xe2\x80\x94 caf\xc3\xa9 costs \xc2\xa3"
                            "5.\n"),
            plain);
  EXPECT_EQ(listed_phonemes("I don\x92t know \x97 caf\xe9 costs \xa3"
                            "5.\n"),
            plain);
}

// --show-text prints what the engine is given, which --bytes hands it as it is.
TEST_F(TarvoxReading, ShowTextIsWhatTheEngineReadsAndBytesGoToItUnchanged) {
  std::string ascii;
  for (int byte = 1; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  ascii += "\nThe cat sat on the mat. It cost $5, or 50% less!\n";
  for (const std::string& text :
       {ascii, std::string("Dr. Smith paid \xc2\xa3" "4.50 on 2027-01-02 at 14:45.\n")}) {
    Outcome shown = tarvox("--show-text", text);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(tarvox("--bytes", shown.out).out, tarvox("", text).out);
  }
  std::string prose = "The cat sat on the mat. It cost five pounds!\n";
  EXPECT_EQ(tarvox("--bytes", prose).out, tarvox("", prose).out);
  std::string price = "It rose by 4.5%.\n";
  EXPECT_NE(tarvox("--bytes", price).out, tarvox("", price).out);
  std::string accented = "caf\xc3\xa9\n";
  EXPECT_NE(tarvox("--bytes", accented).out, tarvox("", accented).out);
  EXPECT_NE(tarvox("--help", "").out.find("--bytes"), std::string::npos);
}

// Into a pipe tarvox converts each sentence as soon as it is read, from text that has been
// through the same layers as a file's: the same bytes come out.
TEST_F(TarvoxReading, StreamedTextIsReadThroughTheLayersAsAFileIs) {
  const std::string text =
      "Dr. Smith paid $3.50 on 2027-01-02.\nSee Park Dr.\nIt is 4.5 km to St. Paul's at 14:45!\n";
  write("input.txt", text);
  ASSERT_EQ(std::system(("cd '" + dir_ + "' && " SAYREL_BUILD_DIR
                         "/bin/tarvox input.txt | cat > piped.pho").c_str()),
            0);
  Outcome whole = tarvox("", text);
  EXPECT_EQ(slurp(dir_ + "/piped.pho"), whole.out);
  EXPECT_NE(tarvox("--bytes", text).out, whole.out);
}

// A Windows text's CRLF line ends are line ends: its sentences end at them, and an empty
// line between them ends a paragraph, from a file and through a pipe alike; the engine
// alone (--bytes) reads the CR as a letter and the whole text as one sentence.
TEST_F(TarvoxReading, ACrlfTextReadsAsItsLfText) {
  const std::string lf = "Dr. Smith came at 14:45.\nHe left\n\nlate.\nThe end";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const char* into : {"", "| cat"}) {
    Outcome expected = tarvox("", lf, into);
    ASSERT_EQ(expected.status, 0) << expected.err;
    EXPECT_EQ(tarvox("", crlf, into).out, expected.out) << into;
    EXPECT_EQ(tarvox("--show-text", crlf, into).out, tarvox("--show-text", lf, into).out) << into;
  }
  EXPECT_NE(tarvox("--bytes", crlf).out, tarvox("--bytes", lf).out);
}

// The user's lexicon in its usual place is read afresh by every run.
TEST_F(TarvoxReading, ALexiconEntryChangesTheWordOnTheNextRun) {
  const std::string text = "Mr Dengler is here.\n";
  Outcome before = tarvox("--plain", text);
  mkdir((dir_ + "/sayrel").c_str(), 0700);
  write("sayrel/lexicon.txt", "# names\ndengler D EH1 NG L ER0\n");
  Outcome after = tarvox("--plain", text);
  EXPECT_EQ(after.err, "");
  EXPECT_NE(after.out, before.out);
  std::vector<std::string> phonemes = phonemes_of(after.out);
  const std::vector<std::string> dengler = {"d", "e", "ng", "l", "a"};
  EXPECT_NE(std::search(phonemes.begin(), phonemes.end(), dengler.begin(), dengler.end()),
            phonemes.end());
  // A lexicon named on the command line takes the usual one's place.
  EXPECT_EQ(tarvox("--plain --lexicon " + write("empty.txt", ""), text).out, before.out);
}

TEST_F(TarvoxReading, ABadLexiconLineIsReportedWithItsNumberAndTheRestStillWorks) {
  write("names.txt", "dengler D EH1 NG L ER0\nbad B XX1 D\ntomato T AH0 M EY1 T OW2\n");
  std::string text = "Dengler grows a tomato.\n";
  Outcome run = tarvox("--plain --lexicon names.txt", text);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "tarvox: names.txt:2: unknown phone \"XX1\" in \"bad\"\n");
  write("good.txt", "dengler D EH1 NG L ER0\ntomato T AH0 M EY1 T OW2\n");
  EXPECT_EQ(run.out, tarvox("--plain --lexicon good.txt", text).out);
  write("first.txt", "dengler D EH1 NG L ER0\n");
  EXPECT_NE(run.out, tarvox("--plain --lexicon first.txt", text).out);
}

TEST_F(TarvoxReading, ALexiconNamedOnTheCommandLineMustExist) {
  Outcome run = tarvox("--lexicon missing.txt", "Hello.\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tarvox: cannot read missing.txt: No such file or directory\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace

}  // namespace sayrel::textinput
