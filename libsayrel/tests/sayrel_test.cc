// The C interface as a program uses it: linked against libsayrel.so alone, its sound and
// ".pho" text compared with what the tarvox program makes of the same text.
#include "include/sayrel/sayrel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Free {
  void operator()(sayrel_handle* handle) const { sayrel_free(handle); }
};
using Handle = std::unique_ptr<sayrel_handle, Free>;

Handle make_handle() {
  Handle handle(sayrel_new());
  EXPECT_NE(handle, nullptr);
  return handle;
}

// An event as the tests compare it: its kind, where it falls, a mark's name.
struct Seen {
  int type;
  uint64_t sample;
  std::string name;
  bool operator==(const Seen& other) const {
    return type == other.type && sample == other.sample && name == other.name;
  }
};
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.type << "@" << seen.sample << (seen.name.empty() ? "" : " " + seen.name);
}

struct Heard {
  std::vector<int16_t> samples;
  std::vector<Seen> events;
  std::vector<sayrel_event> raw;  // as they came, without the mark names
  int calls = 0;
  int stop_after = -1;  // calls after which the callback asks to stop
  std::function<void()> on_first_call;
};

int listen(void* user, const int16_t* samples, size_t count, const sayrel_event* events,
           size_t event_count) {
  auto* heard = static_cast<Heard*>(user);
  if (heard->calls == 0 && heard->on_first_call) heard->on_first_call();
  ++heard->calls;
  for (size_t i = 0; i < event_count; ++i) {
    heard->events.push_back({events[i].type, events[i].sample, events[i].name ? events[i].name : ""});
    heard->raw.push_back(events[i]);
    heard->raw.back().name = nullptr;
  }
  heard->samples.insert(heard->samples.end(), samples, samples + count);
  return heard->calls == heard->stop_after;
}

Heard synthesize(sayrel_handle* handle, const std::string& text, unsigned flags = 0,
                 sayrel_status expected = SAYREL_OK) {
  Heard heard;
  EXPECT_EQ(sayrel_synthesize(handle, text.c_str(), flags, listen, &heard), expected)
      << sayrel_last_error(handle);
  return heard;
}

// Each test runs in a process of its own, at the same time as others: an input of its own.
std::string run_tarvox(const std::string& options, const std::string& text) {
  std::string input = testing::TempDir() + "sayrel_test_input." + std::to_string(getpid());
  std::ofstream(input) << text;
  std::string command = SAYREL_BUILD_DIR "/bin/tarvox " + options + " " + input;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
    output.append(chunk, got);
  pipe.reset();
  std::remove(input.c_str());
  return output;
}

std::vector<int16_t> tarvox_raw(const std::string& text) {
  std::string bytes = run_tarvox("--raw", text);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

std::string long_text(int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) text += "This sentence keeps the synthesis going a while. ";
  return text;
}

const std::string kTwoSentences = "Hello world. How are you today?";

TEST(Sayrel, SoundAndPhoAreWhatTarvoxMakes) {
  Handle handle = make_handle();
  EXPECT_EQ(sayrel_sample_rate(handle.get()), 16000);
  Heard heard = synthesize(handle.get(), kTwoSentences);
  ASSERT_FALSE(heard.samples.empty());
  EXPECT_EQ(heard.samples, tarvox_raw(kTwoSentences));

  std::string pho = run_tarvox("", kTwoSentences);
  size_t length = 0;
  EXPECT_EQ(sayrel_text_to_pho(handle.get(), kTwoSentences.c_str(), 0, nullptr, 0, &length),
            SAYREL_ERROR_BUFFER);
  EXPECT_EQ(length, pho.size());
  std::vector<char> buffer(length + 1);
  EXPECT_EQ(sayrel_text_to_pho(handle.get(), kTwoSentences.c_str(), 0, buffer.data(), length,
                               &length),
            SAYREL_ERROR_BUFFER);  // no room for the NUL
  ASSERT_EQ(sayrel_text_to_pho(handle.get(), kTwoSentences.c_str(), 0, buffer.data(),
                               buffer.size(), nullptr),
            SAYREL_OK);
  EXPECT_EQ(std::string(buffer.data()), pho);
  std::unique_ptr<char, decltype(&std::free)> copy(
      sayrel_pho(handle.get(), kTwoSentences.c_str(), 0), std::free);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy.get()), pho);
}

// Spoken a sentence at a time, a text sounds as the whole does: the engine's sentences end
// where the text is cut, the blanks at its end are its closing silence, and a sentence long
// enough for the player to make in pieces sounds as before.
TEST(Sayrel, SentenceBySentenceIsTheWholeText) {
  Handle handle = make_handle();
  std::string run_on;
  for (int i = 0; i < 100; ++i) run_on += "on and on, ";
  const std::vector<std::string> texts = {"Dr. Smith went home.\n\nHe slept. ",
                                          "Wait... what? No.\n", run_on + "it ends. " + run_on};
  for (const std::string& text : texts) {
    std::unique_ptr<char, decltype(&std::free)> pho(sayrel_pho(handle.get(), text.c_str(), 0),
                                                   std::free);
    ASSERT_NE(pho, nullptr);
    EXPECT_EQ(std::string(pho.get()), run_tarvox("--bytes", text)) << text.substr(0, 30);
    std::string raw = run_tarvox("--bytes --raw", text);
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    EXPECT_EQ(synthesize(handle.get(), text).samples, samples) << text.substr(0, 30);
  }
}

// Sentences begin where the sound of the one before ends, each word where its first sound
// does, with its place in the text; marks fall where the word after them begins; the end
// comes last, in a call of its own without samples.
TEST(Sayrel, EventsFallWhereTheirSoundBegins) {
  Handle handle = make_handle();
  uint64_t first = synthesize(handle.get(), "Hello world.").samples.size();
  Heard both = synthesize(handle.get(), kTwoSentences);
  uint64_t total = both.samples.size();
  struct Expected {
    int type;
    size_t offset, length;
  };
  const std::vector<Expected> expected = {
      {SAYREL_EVENT_SENTENCE, 0, 0}, {SAYREL_EVENT_WORD, 0, 5},  {SAYREL_EVENT_WORD, 6, 6},
      {SAYREL_EVENT_SENTENCE, 0, 0}, {SAYREL_EVENT_WORD, 13, 3}, {SAYREL_EVENT_WORD, 17, 3},
      {SAYREL_EVENT_WORD, 21, 3},    {SAYREL_EVENT_WORD, 25, 6}, {SAYREL_EVENT_END, 0, 0}};
  ASSERT_EQ(both.raw.size(), expected.size());
  uint64_t sentence_start = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const sayrel_event& event = both.raw[i];
    EXPECT_EQ(event.type, expected[i].type) << i;
    EXPECT_EQ(event.text_offset, expected[i].offset) << i;
    EXPECT_EQ(event.text_length, expected[i].length) << i;
    if (event.type == SAYREL_EVENT_SENTENCE) sentence_start = event.sample;
    // A word within its sentence, after its opening pause.
    if (event.type == SAYREL_EVENT_WORD) {
      EXPECT_GT(event.sample, sentence_start) << i;
    }
    if (i > 0) {
      EXPECT_GE(event.sample, both.raw[i - 1].sample) << i;
    }
  }
  EXPECT_EQ(both.raw[3].sample, first);
  EXPECT_LT(both.raw[2].sample, first);
  EXPECT_EQ(both.raw.back().sample, total);

  // Without </speak>, which ends a sentence: the engine's closing silence would follow.
  Heard marked = synthesize(handle.get(),
                            "<mark name=\"start\"/>Hello world. <mark name=\"middle\"/>"
                            "How are you today?<mark name=\"end\"/>",
                            SAYREL_SSML);
  EXPECT_EQ(marked.samples, both.samples);
  uint64_t hello = both.raw[1].sample, how = both.raw[4].sample;
  std::vector<Seen> marks;
  for (const Seen& seen : marked.events)
    if (seen.type == SAYREL_EVENT_MARK || seen.type == SAYREL_EVENT_END) marks.push_back(seen);
  EXPECT_EQ(marks, (std::vector<Seen>{{SAYREL_EVENT_MARK, hello, "start"},
                                      {SAYREL_EVENT_MARK, how, "middle"},
                                      {SAYREL_EVENT_MARK, total, "end"},
                                      {SAYREL_EVENT_END, total, ""}}));

  Heard silent = synthesize(handle.get(), "<speak><mark name=\"only\"/> </speak>", SAYREL_SSML);
  EXPECT_TRUE(silent.samples.empty());
  EXPECT_EQ(silent.events, (std::vector<Seen>{{SAYREL_EVENT_MARK, 0, "only"},
                                              {SAYREL_EVENT_END, 0, ""}}));
}

// A word the text-input layer makes several of is the place of each.
TEST(Sayrel, WordsAreFoundInTheTextAsWritten) {
  Handle handle = make_handle();
  const std::string text = "Caf\xc3\xa9 costs \xe2\x82\xac" "3.";
  std::vector<std::pair<size_t, size_t>> words;
  for (const sayrel_event& event : synthesize(handle.get(), text).raw)
    if (event.type == SAYREL_EVENT_WORD) words.emplace_back(event.text_offset, event.text_length);
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words[0], std::make_pair(size_t{0}, size_t{5}));
  EXPECT_EQ(words[1], std::make_pair(size_t{6}, size_t{5}));
  for (size_t i = 2; i < words.size(); ++i)
    EXPECT_EQ(words[i], std::make_pair(size_t{12}, size_t{5})) << i;
}

// SSML's breaks and prosody are heard as tarvox --ssml speaks them (the same ".pho" text and
// samples, of ASCII text, which neither changes), a sentence at a time; a volume, which
// ".pho" text cannot carry, scales the samples of its run alone.
TEST(Sayrel, SsmlIsSpokenAsTarvoxSpeaksIt) {
  Handle handle = make_handle();
  const std::vector<std::string> cases = {
      "<speak>Wait<break time=\"1s\"/>now.</speak>",
      "<prosody rate=\"50%\">Wait now. Then go.</prosody>",
      "<speak>Hello <prosody pitch=\"+50%\">big</prosody> world.</speak>",
      "<speak><s>One two.</s><break time=\"300ms\"/><prosody rate=\"200%\" pitch=\"-20%\">"
      "Three four. Five six.</prosody></speak>",
      "<break time=\"200ms\"/>",
  };
  for (const std::string& ssml : cases) {
    std::unique_ptr<char, decltype(&std::free)> pho(
        sayrel_pho(handle.get(), ssml.c_str(), SAYREL_SSML), std::free);
    ASSERT_NE(pho, nullptr) << ssml;
    EXPECT_EQ(std::string(pho.get()), run_tarvox("--ssml --bytes", ssml)) << ssml;
    std::string raw = run_tarvox("--ssml --bytes --raw", ssml);
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    EXPECT_EQ(synthesize(handle.get(), ssml, SAYREL_SSML).samples, samples) << ssml;
  }

  auto run_at = [&](const char* volume, const std::string& after = "") {
    std::string ssml =
        "<prosody volume=\"" + std::string(volume) + "\">Wait now.</prosody>" + after;
    return synthesize(handle.get(), ssml, SAYREL_SSML).samples;
  };
  auto energy = [](auto begin, auto end) {
    double sum = 0;
    for (auto at = begin; at != end; ++at) sum += std::abs(*at);
    return sum;
  };
  std::vector<int16_t> plain = run_at("medium"), loud = run_at("x-loud");
  ASSERT_EQ(loud.size(), plain.size());
  EXPECT_NEAR(energy(loud.begin(), loud.end()) / energy(plain.begin(), plain.end()), 2, 0.05);
  std::vector<int16_t> silent_then_heard = run_at("silent", " Wait now.");
  ASSERT_GT(silent_then_heard.size(), plain.size());
  EXPECT_EQ(energy(silent_then_heard.begin(), silent_then_heard.begin() + plain.size()), 0);
  EXPECT_GT(energy(silent_then_heard.begin() + plain.size(), silent_then_heard.end()), 0);
}

// The voice has no unit from "w" into "w": Flite remarks on it, which the player keeps
// for its warnings rather than writing into the host program's standard error.
TEST(Sayrel, FliteRemarksStayOffStandardError) {
  Handle handle = make_handle();
  testing::internal::CaptureStderr();
  Heard heard = synthesize(handle.get(), "www");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(heard.samples.empty());
}

// The settings shape the sound as their names say.
TEST(Sayrel, SettingsShapeTheSound) {
  Handle handle = make_handle();
  size_t normal = synthesize(handle.get(), kTwoSentences).samples.size();
  ASSERT_EQ(sayrel_set_rate(handle.get(), 2), SAYREL_OK);
  size_t fast = synthesize(handle.get(), kTwoSentences).samples.size();
  EXPECT_NEAR(static_cast<double>(fast) / normal, 0.5, 0.05);
  ASSERT_EQ(sayrel_set_rate(handle.get(), 1), SAYREL_OK);
  ASSERT_EQ(sayrel_set_volume(handle.get(), 0), SAYREL_OK);
  Heard silent = synthesize(handle.get(), kTwoSentences);
  EXPECT_EQ(silent.samples, std::vector<int16_t>(normal, 0));
  ASSERT_EQ(sayrel_set_volume(handle.get(), 1), SAYREL_OK);
  ASSERT_EQ(sayrel_set_voice(handle.get(), sayrel_voice_name(0)), SAYREL_OK);
  EXPECT_EQ(synthesize(handle.get(), kTwoSentences).samples.size(), normal);
}

TEST(Sayrel, LexiconAndDictionaryChangeThePronunciation) {
  Handle handle = make_handle();
  auto pho = [&](const char* text) {
    std::unique_ptr<char, decltype(&std::free)> copy(sayrel_pho(handle.get(), text, 0), std::free);
    return copy ? std::string(copy.get()) : "(failed) " + std::string(sayrel_last_error(handle.get()));
  };
  std::string with_dictionary = pho("Colonel Knight.");
  std::string lexicon = testing::TempDir() + "sayrel_test_lexicon.txt";
  std::ofstream(lexicon) << "# the user's own\nknight  K N IH1 G HH T\n";
  ASSERT_EQ(sayrel_set_lexicon(handle.get(), lexicon.c_str()), SAYREL_OK);
  std::string with_lexicon = pho("Colonel Knight.");
  EXPECT_NE(with_lexicon, with_dictionary);
  ASSERT_EQ(sayrel_set_lexicon(handle.get(), nullptr), SAYREL_OK);
  EXPECT_EQ(pho("Colonel Knight."), with_dictionary);
  ASSERT_EQ(sayrel_set_dictionary(handle.get(), nullptr), SAYREL_OK);
  EXPECT_NE(pho("Colonel Knight."), with_dictionary);  // by the letter rules
  ASSERT_EQ(sayrel_set_dictionary(handle.get(), SAYREL_BUILD_DIR "/share/sayrel/english"),
            SAYREL_OK);
  EXPECT_EQ(pho("Colonel Knight."), with_dictionary);
}

// Bad arguments are refused with their status and a reason, and change nothing.
TEST(Sayrel, BadArgumentsAreRefusedWithAReason) {
  Handle handle = make_handle();
  std::string lexicon = testing::TempDir() + "sayrel_test_bad_lexicon.txt";
  std::ofstream(lexicon) << "knight  K N IH1 G HH T\nbroken\n";
  struct Case {
    const char* what;
    std::function<sayrel_status()> call;
    sayrel_status status;
  };
  Heard unused;
  const std::vector<Case> cases = {
      {"rate 0", [&] { return sayrel_set_rate(handle.get(), 0); }, SAYREL_ERROR_ARGUMENT},
      {"rate 6", [&] { return sayrel_set_rate(handle.get(), 6); }, SAYREL_ERROR_ARGUMENT},
      {"rate NaN", [&] { return sayrel_set_rate(handle.get(), NAN); }, SAYREL_ERROR_ARGUMENT},
      {"pitch 0.1", [&] { return sayrel_set_pitch(handle.get(), 0.1); }, SAYREL_ERROR_ARGUMENT},
      {"volume -1", [&] { return sayrel_set_volume(handle.get(), -1); }, SAYREL_ERROR_ARGUMENT},
      {"volume 9", [&] { return sayrel_set_volume(handle.get(), 9); }, SAYREL_ERROR_ARGUMENT},
      {"voice", [&] { return sayrel_set_voice(handle.get(), "no such voice"); },
       SAYREL_ERROR_VOICE},
      {"null voice", [&] { return sayrel_set_voice(handle.get(), nullptr); },
       SAYREL_ERROR_ARGUMENT},
      {"dictionary", [&] { return sayrel_set_dictionary(handle.get(), "/nowhere/english"); },
       SAYREL_ERROR_FILE},
      {"missing lexicon", [&] { return sayrel_set_lexicon(handle.get(), "/nowhere/lexicon"); },
       SAYREL_ERROR_FILE},
      {"bad lexicon", [&] { return sayrel_set_lexicon(handle.get(), lexicon.c_str()); },
       SAYREL_ERROR_FILE},
      {"null text",
       [&] { return sayrel_synthesize(handle.get(), nullptr, 0, listen, &unused); },
       SAYREL_ERROR_ARGUMENT},
      {"null callback", [&] { return sayrel_synthesize(handle.get(), "Hi.", 0, nullptr, nullptr); },
       SAYREL_ERROR_ARGUMENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.status) << c.what;
    EXPECT_STRNE(sayrel_last_error(handle.get()), "") << c.what;
  }
  EXPECT_EQ(unused.calls, 0);
  EXPECT_EQ(sayrel_set_rate(nullptr, 1), SAYREL_ERROR_ARGUMENT);
  EXPECT_STRNE(sayrel_last_error(nullptr), "");
  // Nothing was changed: the sound is still the normal one.
  EXPECT_EQ(synthesize(handle.get(), kTwoSentences).samples, tarvox_raw(kTwoSentences));
  EXPECT_STREQ(sayrel_last_error(handle.get()), "");
}

TEST(Sayrel, TheCallbackOrACancelStopsTheSynthesis) {
  Handle handle = make_handle();
  Heard stopped;
  stopped.stop_after = 1;
  EXPECT_EQ(sayrel_synthesize(handle.get(), long_text(5).c_str(), 0, listen, &stopped),
            SAYREL_STOPPED);
  EXPECT_EQ(stopped.calls, 1);

  // Cancelled from another thread while the first sound is being heard: nothing follows, of
  // the sentences to come nor of the rest of a long sentence, which sounds in pieces.
  std::string one_long_sentence;
  for (int i = 0; i < 300; ++i) one_long_sentence += "on and on, ";
  one_long_sentence += "it ends.";
  for (const std::string& text : {long_text(20), one_long_sentence}) {
    Heard cancelled;
    cancelled.on_first_call = [&] {
      std::async(std::launch::async, [&] { EXPECT_EQ(sayrel_cancel(handle.get()), SAYREL_OK); })
          .wait();
    };
    EXPECT_EQ(sayrel_synthesize(handle.get(), text.c_str(), 0, listen, &cancelled),
              SAYREL_STOPPED);
    EXPECT_EQ(cancelled.calls, 1) << text.substr(0, 20);
  }

  // A cancel with nothing under way is forgotten; the handle speaks on.
  EXPECT_EQ(sayrel_cancel(handle.get()), SAYREL_OK);
  EXPECT_EQ(synthesize(handle.get(), kTwoSentences).samples, tarvox_raw(kTwoSentences));
}

// Handles on eight threads at once, each with its own settings, make what each makes alone.
TEST(Sayrel, EightHandlesOnEightThreadsMakeWhatEachMakesAlone) {
  const std::vector<std::string> texts = {
      "The quick brown fox jumps over the lazy dog.", "Is it 10:30 already? Yes, it is.",
      "$1,234.56 buys 42 apples.",                     "Blorfengast wugglesnort!",
      "Dr. Smith lives at 221B Baker St.",             "Sing a song of sixpence.",
      "Hello world. How are you today?",               "One, two, three, four, five."};
  auto shaped = [](size_t i) {
    Handle handle(sayrel_new());
    sayrel_set_rate(handle.get(), 0.75 + 0.125 * i);
    sayrel_set_pitch(handle.get(), 0.8 + 0.05 * i);
    return handle;
  };
  std::vector<std::vector<int16_t>> alone;
  for (size_t i = 0; i < texts.size(); ++i)
    alone.push_back(synthesize(shaped(i).get(), texts[i]).samples);

  constexpr int kRounds = 3;
  std::vector<std::vector<std::vector<int16_t>>> together(texts.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < texts.size(); ++i) {
    threads.emplace_back([&, i] {
      Handle handle = shaped(i);
      for (int round = 0; round < kRounds; ++round)
        together[i].push_back(synthesize(handle.get(), texts[i]).samples);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_FALSE(alone[i].empty());
    for (int round = 0; round < kRounds; ++round)
      EXPECT_EQ(together[i][round], alone[i]) << "handle " << i << ", round " << round;
  }
}

// Memory running out, in the engine or on the player's thread, is a status, not the end of
// the process, and the handle then speaks on.
// The process's virtual size, from /proc.
rlim_t address_space_in_use() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) << 10;
  }
  return 0;
}

TEST(SayrelDeathTest, RunningOutOfMemoryIsAnError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run_out = [] {
    Handle handle(sayrel_new());
    std::string words;
    while (words.size() < (8 << 20)) words += "many words and no full stop ";
    // Room for the handle's start but not for the whole text's phonemes, which a synthesis
    // makes before its sound.
    rlimit limit{address_space_in_use() + (64 << 20), address_space_in_use() + (64 << 20)};
    setrlimit(RLIMIT_AS, &limit);
    Heard heard;
    int sound = sayrel_synthesize(handle.get(), words.c_str(), 0, listen, &heard);
    std::string reason = sayrel_last_error(handle.get());
    int after = sayrel_synthesize(handle.get(), "Hello.", 0, listen, &heard);
    std::fprintf(stderr, "%d %s %d\n", sound, reason.c_str(), after);
    std::fflush(stderr);
    std::_Exit(0);
  };
  EXPECT_EXIT(run_out(),
      testing::ExitedWithCode(0), "3 out of memory 0");
}

}  // namespace
