// From a sentence's pronounced words to its ".pho" text, through the phrase
// string, segments, durations, pitch targets and the writer.
#include <string>
#include <vector>

#include "phonetizer/durations.h"
#include "phonetizer/phone_string.h"
#include "phonetizer/pitch_targets.h"
#include "phonetizer/segments.h"
#include "phonetizer/tests/sentence_fixtures.h"
#include "phonetizer/writers.h"

namespace tarvox {

namespace {

class ProsodyPipelineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set after the base class has run config_init, so that the stream goes into a configuration
    // already set up.
    config.output = output.stream();
  }

  // Each stage reads what the one before left in config: words, phones, spl, then spn. The order
  // therefore cannot change, and repeated calls reuse the same buffers.
  void speak(const std::vector<WordRow>& words) {
    set_words(words);
    build_phone_string(&config, &config.words, &config.phones);
    build_segments(&config, &config.phones, &config.spl);
    assign_durations(&config, &config.spl);
    build_pitch_targets(&config.spl, &config.spn);
    write_pho(&config, &config.spn);
  }

  MemoryOutput output;
};

// A line holds a phoneme, its duration and then pairs of position and pitch: "3:" lasts 200 and
// has 130 at 30 and 90 at 80.
const char kHelloWorldPho[] =
    "_\t50\t0 125\n"
    "h\t56\n"
    "e\t89\n"
    "l\t50\t0 100\n"
    "aU\t164\t30 130\n"
    "w\t65\t0 100\n"
    "3:\t200\t30 130\t80 90\n"
    "l\t65\n"
    "d\t54\t99 80\n"
    "_\t1200\t99 70\n"
    "#\n";

// The opening and closing pauses become one, with the opening's duration of 50 and the targets of
// both ends, 0 125 and 99 70.
const char kEmptyPho[] = "_\t50\t0 125\t99 70\n#\n";

TEST_F(ProsodyPipelineTest, EmptySentenceIsOnePause) {
  speak({});
  EXPECT_EQ(output.text(), kEmptyPho);
}

TEST_F(ProsodyPipelineTest, SentenceAndTheEmptyOneAfterIt) {
  speak({{"Hello", WC_CONTENT, "h e . l * ou"},
         {"world", WC_CONTENT, "w * er l d"},
         {".", WC_BOUNDARY, ""}});
  // The stream keeps adding up, so the expected text is both outputs joined; anything left over
  // from the first sentence would show in the second.
  speak({});
  EXPECT_EQ(output.text(), std::string(kHelloWorldPho) + kEmptyPho);
}

// The closing boundary of a sentence without a full stop carries no tone.
TEST_F(ProsodyPipelineTest, PhraseBreakAndFunctionWord) {
  speak({{"the", WC_FUNCTION, "dh * a"},
         {"cat", WC_CONTENT, "k * aa t"},
         {"", WC_BOUNDARY, ""},
         {"sat", WC_CONTENT, "s * aa t"}});
  EXPECT_EQ(output.text(),
            "_\t50\t0 125\n"
            "D\t25\n"
            "@\t45\n"
            "k\t88\t0 100\n"
            "{\t116\t30 130\t80 100\n"
            "t\t64\t99 120\n"
            "s\t122\t0 100\n"
            "{\t150\t30 130\n"
            "t\t83\n"
            "_\t1200\t99 70\n"
            "#\n");
}

}  // namespace

}  // namespace tarvox
