// The module driven over its standard input and output as the server drives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "speechd/peak_limiter.h"
#include "speechd/tests/module_process.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What a message brought, one entry an answer: its code, with runs of AUDIO events taken as
// one, and the name of each mark or icon after its code ("700 one").
struct Spoken {
  std::vector<std::string> events;
  std::vector<int16_t> samples;
};

Spoken summary(const std::vector<ModuleAnswer>& answers) {
  Spoken spoken;
  for (const ModuleAnswer& answer : answers) {
    std::string entry = std::to_string(answer.code);
    if (answer.code == 700 || answer.code == 706) entry += " " + answer.lines.front();
    spoken.samples.insert(spoken.samples.end(), answer.samples.begin(), answer.samples.end());
    // The samples are added before this skip, or the later events of a run would lose their sound.
    // Codes 705, 705, 700, 705 give three entries.
    if (answer.code == 705 && !spoken.events.empty() && spoken.events.back() == "705") continue;
    spoken.events.push_back(entry);
  }
  return spoken;
}

// The largest magnitude, 0 for no samples. It is an int because a sample of -32768 gives 32768,
// which int16_t cannot hold.
int peak(const std::vector<int16_t>& samples) {
  int most = 0;
  for (int16_t sample : samples) most = std::max(most, std::abs(static_cast<int>(sample)));
  return most;
}

std::string long_text(int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) text += "This sentence keeps the module speaking a while. ";
  return text;
}

void init(ModuleProcess& module) {
  module.send("INIT\n");
  EXPECT_EQ(module.next().code, 299);
  module.send("AUDIO\naudio_output_method=server\n.\n");
  EXPECT_EQ(module.next().code, 207);
  EXPECT_EQ(module.next().code, 203);
}

class ModuleProtocol : public ::testing::Test {
 protected:
  void init() { ::init(module_); }
  // A SET block; the code of its final reply.
  int set(const std::string& lines) {
    module_.send("SET\n" + lines + ".\n");
    EXPECT_EQ(module_.next().code, 203);
    return module_.next().code;
  }
  // Sends a message and reads what it brought up to its last event.
  Spoken say(const std::string& command, const std::string& text) {
    module_.send(command + "\n" + text + "\n.\n");
    EXPECT_EQ(module_.next().code, 202);
    std::vector<ModuleAnswer> answers;
    for (ModuleAnswer answer = module_.next(); answer.code != 0; answer = module_.next()) {
      answers.push_back(answer);
      if (answer.code == 702 || answer.code == 703 || answer.code == 704 || answer.code / 100 == 3)
        break;
    }
    return summary(answers);
  }

  ModuleProcess module_;
};

TEST_F(ModuleProtocol, AnswersInitAudioVoicesLoglevelAndQuit) {
  module_.send("INIT\n");
  ModuleAnswer init = module_.next();
  EXPECT_EQ(init.code, 299);
  EXPECT_EQ(init.last(), "OK LOADED SUCCESSFULLY");
  module_.send("AUDIO\naudio_output_method=server\n.\n");
  EXPECT_EQ(module_.next().last(), "OK RECEIVING AUDIO SETTINGS");
  EXPECT_EQ(module_.next().last(), "OK AUDIO INITIALIZED");
  module_.send("LOGLEVEL\nlog_level=5\n.\n");
  EXPECT_EQ(module_.next().code, 207);
  EXPECT_EQ(module_.next().code, 203);
  module_.send("LIST VOICES\n");
  ModuleAnswer voices = module_.next();
  EXPECT_EQ(voices.code, 200);
  EXPECT_THAT(voices.lines, ElementsAre("kal16\ten\tmale", "slt\ten\tfemale", "rms\ten\tmale",
                                        "awb\ten\tmale", "OK VOICE LIST SENT"));
  module_.send("QUIT\n");
  EXPECT_EQ(module_.next().last(), "OK QUIT");
  EXPECT_EQ(module_.exit_status(10), 0);
}

TEST_F(ModuleProtocol, SpeaksSsmlAndReportsEachMarkAfterTheSoundBeforeIt) {
  init();
  EXPECT_EQ(set("rate=0\npitch=0\nvolume=0\npunctuation_mode=none\n"), 203);
  Spoken spoken = say("SPEAK", "<speak>Hello <mark name=\"one\"/>world &amp; all.\n"
                               "<mark name=\"two\"/></speak>");
  // The first 705 is the sound of Hello, which has to come before mark one. No text follows mark
  // two, so no 705 stands between it and 702.
  EXPECT_THAT(spoken.events,
              ElementsAre("200", "701", "705", "700 one", "705", "700 two", "702"));
  EXPECT_GT(peak(spoken.samples), 3000);
}

// The speaker waits awake a little for a message once its command has come: one whose text
// comes later than that, or never, is waited for asleep, and the next is spoken all the same.
TEST_F(ModuleProtocol, AMessageWhoseTextComesLateOrNeverIsWaitedFor) {
  init();
  module_.send("SPEAK\n");
  EXPECT_EQ(module_.next().code, 202);
  EXPECT_TRUE(module_.quiet_for(0.05));
  module_.send("<speak>Hello.</speak>\n.\n");
  std::vector<ModuleAnswer> late = module_.until(702);
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late.back().code, 702);
  // A refused message never reaches the speaker.
  module_.send("CHAR\n");
  EXPECT_EQ(module_.next().code, 202);
  EXPECT_TRUE(module_.quiet_for(0.05));
  module_.send("a\nb\n.\n");
  EXPECT_EQ(module_.next().code, 301);
  EXPECT_EQ(say("SPEAK", "<speak>Again.</speak>").events.back(), "702");
}

TEST_F(ModuleProtocol, SpeaksCharactersKeysAndSoundIcons) {
  init();
  EXPECT_THAT(say("CHAR", "a").events, ElementsAre("200", "701", "705", "702"));
  EXPECT_THAT(say("KEY", "shift_kp-enter").events, ElementsAre("200", "701", "705", "702"));
  // A sound icon reaches the server as a name in a 706 event, without samples. With
  // cap_let_recogn=icon a capital gets such an event before the sound of its letter.
  EXPECT_THAT(say("SOUND_ICON", "bell").events, ElementsAre("200", "701", "706 bell", "702"));
  EXPECT_EQ(set("cap_let_recogn=icon\n"), 203);
  EXPECT_THAT(say("CHAR", "Q").events, ElementsAre("200", "701", "706 capital", "705", "702"));
}

// Pasted text is read as plain English, as the dialog and tarvox read it.
TEST_F(ModuleProtocol, AccentsQuotesAndPricesAreReadAsPlainEnglish) {
  init();
  Spoken pasted = say("SPEAK", "<speak>I don\u2019t know \u2014 caf\u00e9 costs \u00a35.</speak>");
  Spoken plain = say("SPEAK", "<speak>I don't know - cafe costs 5 pounds.</speak>");
  // Two empty vectors would compare equal, so this first makes sure that there is sound.
  ASSERT_GT(plain.samples.size(), 16000u);
  EXPECT_EQ(pasted.samples, plain.samples);
}

TEST_F(ModuleProtocol, RateVolumeAndSpellingShapeTheSound) {
  init();
  const std::string text = "<speak>Hello world, the rate changes the length.</speak>";
  Spoken normal = say("SPEAK", text);
  EXPECT_EQ(set("rate=50\n"), 203);
  Spoken fast = say("SPEAK", text);
  EXPECT_EQ(set("rate=0\nvolume=-50\n"), 203);
  Spoken quiet = say("SPEAK", text);
  EXPECT_EQ(set("volume=100\n"), 203);
  Spoken loud = say("SPEAK", text);
  EXPECT_EQ(set("volume=0\nspelling_mode=on\n"), 203);
  Spoken spelt = say("SPEAK", "<speak>Hello</speak>");
  ASSERT_GT(normal.samples.size(), 16000u);
  EXPECT_NEAR(double(fast.samples.size()) / normal.samples.size(), 0.63, 0.1);
  EXPECT_EQ(quiet.samples.size(), normal.samples.size());
  EXPECT_NEAR(double(peak(quiet.samples)) / peak(normal.samples), 0.5, 0.02);
  // Twice the gain would clip; the limiter keeps the peaks under its ceiling instead.
  EXPECT_EQ(loud.samples.size(), normal.samples.size());
  EXPECT_GT(peak(loud.samples), peak(normal.samples));
  EXPECT_LE(peak(loud.samples), sayrel::speechd::kCeiling);
  EXPECT_EQ(set("spelling_mode=off\n"), 203);
  Spoken said = say("SPEAK", "<speak>Hello</speak>");
  EXPECT_GT(spelt.samples.size(), 2 * said.samples.size());
}

// female1 is slt; a name the module does not know falls back to the voice type's voice.
TEST_F(ModuleProtocol, TheVoiceTypeOrTheVoicesNameChoosesTheVoice) {
  init();
  const std::string text = "<speak>Hello world.</speak>";
  std::vector<int16_t> kal16 = say("SPEAK", text).samples;
  EXPECT_EQ(set("voice=female1\n"), 203);
  std::vector<int16_t> female = say("SPEAK", text).samples;
  EXPECT_EQ(set("synthesis_voice=slt\n"), 203);
  std::vector<int16_t> slt = say("SPEAK", text).samples;
  EXPECT_EQ(set("synthesis_voice=nosuch\n"), 203);
  std::vector<int16_t> unknown = say("SPEAK", text).samples;
  EXPECT_EQ(set("voice=male1\nsynthesis_voice=NULL\n"), 203);
  std::vector<int16_t> male = say("SPEAK", text).samples;
  ASSERT_GT(kal16.size(), 8000u);
  EXPECT_EQ(female.size(), kal16.size());
  EXPECT_NE(female, kal16);
  EXPECT_EQ(slt, female);
  EXPECT_EQ(unknown, female);
  EXPECT_EQ(male, kal16);
}

TEST_F(ModuleProtocol, StopInTheMiddleEndsTheMessageAtOnce) {
  init();
  module_.send("STOP\n");  // nothing spoken: no answer
  EXPECT_TRUE(module_.quiet_for(0.2));
  constexpr int kSentences = 400;  // far more than can be made before STOP is read
  module_.send("SPEAK\n<speak>" + long_text(kSentences) + "</speak>\n.\n");
  EXPECT_EQ(module_.next().code, 202);
  // Reads up to the first sound, so that STOP goes out once speaking has begun.
  std::vector<ModuleAnswer> started = module_.until(705);
  ASSERT_FALSE(started.empty());
  ASSERT_EQ(started.back().code, 705);
  module_.send("STOP\n");
  std::vector<ModuleAnswer> rest = module_.until(703);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back().code, 703);
  EXPECT_EQ(rest.back().last(), "STOP");
  // Audio made before STOP was read may still come, so the bound is loose: fewer answers than the
  // 400 sentences.
  EXPECT_LT(rest.size(), static_cast<size_t>(kSentences)) << "STOP did not cut the message";
  EXPECT_TRUE(module_.quiet_for(0.5)) << "something came after STOPPED";
  EXPECT_THAT(say("SPEAK", "<speak>Hello.</speak>").events,
              ElementsAre("200", "701", "705", "702"));
}

TEST_F(ModuleProtocol, PauseEndsTheMessageAtItsNextMark) {
  init();
  // Pieces long enough that PAUSE is read before the module has passed both marks.
  module_.send("SPEAK\n<speak>" + long_text(100) + "<mark name=\"__spd_id_0\"/>" +
               long_text(100) + "<mark name=\"__spd_id_1\"/>Last.</speak>\n.\n");
  EXPECT_EQ(module_.next().code, 202);
  EXPECT_EQ(module_.next().code, 200);
  module_.send("PAUSE\n");
  Spoken spoken = summary(module_.until(704));
  // 701, 705, a mark and 704 are the least expected here. The check also keeps size() - 2 below
  // from wrapping around.
  ASSERT_GE(spoken.events.size(), 4u);
  EXPECT_EQ(spoken.events.front(), "701");
  // Either mark will do, as how far the module has got when it reads PAUSE depends on timing.
  EXPECT_THAT(spoken.events[spoken.events.size() - 2], ::testing::StartsWith("700 __spd_id_"));
  EXPECT_EQ(spoken.events.back(), "704");
  EXPECT_TRUE(module_.quiet_for(0.5));
}

TEST_F(ModuleProtocol, BadInputGetsTheErrorReplyAndTheModuleGoesOn) {
  EXPECT_THAT(say("SPEAK", "<speak>Too early</speak>").events, ElementsAre("301"));
  init();
  module_.send("HELLO\n\n");
  EXPECT_EQ(module_.next().code, 300);
  EXPECT_EQ(module_.next().code, 300);
  EXPECT_EQ(set("rate=fast\n"), 303);
  EXPECT_EQ(set("no equals sign\n"), 303);
  module_.send("AUDIO\naudio_output_method=pulse\n.\n");
  EXPECT_EQ(module_.next().code, 207);
  EXPECT_EQ(module_.next().code, 300);
  EXPECT_THAT(say("CHAR", "a\nb").events, ElementsAre("301"));
  EXPECT_THAT(say("KEY", "").events, ElementsAre("301"));
  // A block with a dot line doubled keeps its dot as text.
  EXPECT_THAT(say("SPEAK", "<speak>Hi\n..\n</speak>").events,
              ElementsAre("200", "701", "705", "702"));
  // The bad setting changed nothing: the rate is still the normal one.
  Spoken after = say("SPEAK", "<speak>Hello world.</speak>");
  EXPECT_THAT(after.events, ElementsAre("200", "701", "705", "702"));
  module_.send("LIST VOICES\n");
  EXPECT_EQ(module_.next().code, 200);
}

// What other modules speak is spoken, not refused, and ends with one END.
TEST_F(ModuleProtocol, SsmlThatIsNotWellFormedIsSpokenAsWellAsItCanBeRead) {
  init();
  for (const char* ssml :
       {"<speak>Hello <s>world</speak>", "Tom &amp Jerry", "a&nbsp;b &bogus;", "Hi <!-- never",
        "<speak>Hello", "a < b", "</p>Hi", "<mark/>Hi", "Tom & Jerry", "Hi <s"}) {
    EXPECT_THAT(say("SPEAK", ssml).events, ElementsAre("200", "701", "705", "702")) << ssml;
  }
  EXPECT_THAT(say("SPEAK", "<!-- nothing to say -->").events, ElementsAre("200", "701", "702"));
}

// A mark before every word, as screen readers send them: the sentence sounds as it does
// without them, and each mark comes once, in order, between the samples where its word
// begins.
TEST_F(ModuleProtocol, MarksAreWordPositionsThatLeaveTheSentenceWhole) {
  init();
  const std::vector<std::string> words = {"The", "quick", "brown", "fox", "jumps", "over",
                                          "the", "lazy",  "dog",   "and", "runs",  "far",
                                          "away."};
  std::string plain = "<speak>", marked = "<speak>";
  for (size_t i = 0; i < words.size(); ++i) {
    plain += words[i] + " ";
    marked += "<mark name=\"w" + std::to_string(i) + "\"/>" + words[i] + " ";
  }
  Spoken whole = say("SPEAK", plain + "</speak>");
  module_.send("SPEAK\n" + marked + "</speak>\n.\n");
  EXPECT_EQ(module_.next().code, 202);
  std::vector<std::string> marks;
  std::vector<size_t> mark_samples;
  std::vector<int16_t> samples;
  for (ModuleAnswer answer = module_.next(); answer.code != 702; answer = module_.next()) {
    ASSERT_NE(answer.code, 0) << "no END";
    samples.insert(samples.end(), answer.samples.begin(), answer.samples.end());
    if (answer.code == 700) {
      marks.push_back(answer.lines.front());
      mark_samples.push_back(samples.size());
    }
  }
  ASSERT_GT(whole.samples.size(), 16000u);
  EXPECT_EQ(samples, whole.samples) << "the marks changed the sound";
  std::vector<std::string> expected;
  for (size_t i = 0; i < words.size(); ++i) expected.push_back("w" + std::to_string(i));
  EXPECT_EQ(marks, expected);
  for (size_t i = 1; i < mark_samples.size(); ++i) {
    // Each word's first sound comes some 40 ms or more after the one before.
    EXPECT_GT(mark_samples[i], mark_samples[i - 1] + 640) << "mark " << i;
  }
  EXPECT_LT(mark_samples.back(), samples.size());
}

// However many messages were stopped, none of them is made any further: the last one is
// heard next. A stopped message that was still rendered would hold this one up for
// seconds each (every one is a single long sentence), far beyond the reads' bound.
TEST_F(ModuleProtocol, StopDropsAllWorkOfTheStoppedMessages) {
  init();
  std::string long_sentence;
  for (int i = 0; i < 600; ++i) long_sentence += "and the module keeps speaking a while ";
  constexpr int kStopped = 60;
  // Sent while the answers are read, as the server does: a stopped message's first sound
  // may come before its STOP has been read, and a module left unread blocks.
  std::atomic<bool> sent{false};
  std::thread server([&] {
    for (int i = 0; i < kStopped; ++i) {
      module_.send("SPEAK\n<speak>" + long_sentence + "</speak>\n.\nSTOP\n");
    }
    module_.send("SPEAK\n<speak>Final words.</speak>\n.\n");
    sent = true;
  });
  // Stopped messages never end with END: the first is the last message's.
  std::vector<ModuleAnswer> answers = module_.until(702);
  while (!sent) module_.next(0.1);  // read on, so that the sending can end
  server.join();
  ASSERT_FALSE(answers.empty());
  ASSERT_EQ(answers.back().code, 702) << "the last message was not spoken in time";
  std::vector<int> ends;
  int messages = 0;
  for (const ModuleAnswer& answer : answers) {
    if (answer.code == 200) ++messages;
    if (answer.code == 702 || answer.code == 703) ends.push_back(answer.code);
  }
  EXPECT_EQ(messages, kStopped + 1);
  std::vector<int> expected(kStopped, 703);
  expected.push_back(702);
  EXPECT_EQ(ends, expected) << "each message ends once, with STOPPED or END";
  EXPECT_TRUE(module_.quiet_for(0.2));
}

TEST_F(ModuleProtocol, SsmlBreaksProsodyAndSayAsShapeTheSound) {
  init();
  size_t plain = say("SPEAK", "<speak>Wait now</speak>").samples.size();
  size_t with_break = say("SPEAK", "<speak>Wait<break time=\"1s\"/>now</speak>").samples.size();
  EXPECT_GE(with_break, plain + 16000);
  size_t slow =
      say("SPEAK", "<speak><prosody rate=\"50%\">Wait now</prosody></speak>").samples.size();
  EXPECT_NEAR(double(slow) / plain, 2.0, 0.3);
  size_t word = say("SPEAK", "<speak>cat</speak>").samples.size();
  size_t spelt =
      say("SPEAK", "<speak><say-as interpret-as=\"characters\">cat</say-as></speak>").samples.size();
  EXPECT_GT(spelt, word);
  // Letter by letter, and no "space" for the blanks the tags leave.
  EXPECT_EQ(spelt, say("SPEAK", "<speak>c, ay, t</speak>").samples.size());
  size_t alias = say("SPEAK", "<speak><sub alias=\"World Wide Web\">WWW</sub></speak>").samples.size();
  EXPECT_EQ(alias, say("SPEAK", "<speak>World Wide Web</speak>").samples.size());
  // Emphasis lengthens its word within the sentence, which it does not cut; "reduced" asks
  // for nothing stronger.
  const std::vector<int16_t> said = say("SPEAK", "<speak>I said this one.</speak>").samples;
  const std::vector<int16_t> stressed =
      say("SPEAK", "<speak>I said <emphasis>this</emphasis> one.</speak>").samples;
  // "this" lasts about 0.18 s: 15 % longer is some 430 samples, the whole sentence 2,700.
  EXPECT_GT(stressed.size(), said.size() + 200);
  EXPECT_LT(stressed.size(), said.size() + 1200);
  EXPECT_EQ(say("SPEAK", "<speak>I said <emphasis level=\"reduced\">this</emphasis> one.</speak>").samples,
            said);
}

TEST_F(ModuleProtocol, TheEndOfItsInputEndsTheModuleEvenWhileItSpeaks) {
  init();
  module_.send("SPEAK\n<speak>" + long_text(40) + "</speak>\n.\n");
  EXPECT_EQ(module_.next().code, 202);
  EXPECT_EQ(module_.next().code, 200);
  module_.close_input();
  // exit_status gives 128 plus the signal number for a killed process, so 0 means that the module
  // ended by itself.
  EXPECT_EQ(module_.exit_status(20), 0);
}

// A message that does not fit the module's memory ends it with status 2 (and its message on
// standard error), not an abort: the server then starts it anew. (A long sentence is spoken
// in bounded memory; the text itself has to be too big.)
TEST(ModuleMemory, RunningOutOfMemoryEndsTheModuleWithStatus2) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  ModuleProcess module(150 << 20);
  init(module);
  std::string words;
  while (words.size() < (40 << 20)) words += "many words and no full stop ";
  // The module may end while the text is still being sent.
  auto before = std::signal(SIGPIPE, SIG_IGN);
  module.send("SPEAK\n<speak>" + words + "</speak>\n.\n");
  std::signal(SIGPIPE, before);
  EXPECT_EQ(module.next().code, 202);
  EXPECT_EQ(module.exit_status(60), 2);
}

}  // namespace
