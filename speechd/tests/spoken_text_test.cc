#include "speechd/spoken_text.h"

#include <gtest/gtest.h>

namespace sayrel::speechd {

namespace {

ModuleSettings with(PunctuationMode punctuation, bool spelling = false,
                    CapitalMode capitals = CapitalMode::none) {
  ModuleSettings settings;
  settings.punctuation = punctuation;
  settings.spelling = spelling;
  settings.capitals = capitals;
  return settings;
}

TEST(SpokenText, PunctuationIsNamedAsTheModeSays) {
  const std::string text = "Hi, you (#1) @home.";
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::none)), text);
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::some)), "Hi, you ( hash 1)  at home.");
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::most)),
            "Hi, you  left paren  hash 1 right paren   at home.");
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::all)),
            "Hi comma,  you  left paren  hash 1 right paren   at home dot. ");
  ModuleSettings own = with(PunctuationMode::some);
  own.punctuation_some = "(";
  EXPECT_EQ(spoken_text(text, own), "Hi, you  left paren #1) @home.");
}

TEST(SpokenText, SpellingSaysEachCharacter) {
  EXPECT_EQ(spoken_text("Ab c!", with(PunctuationMode::none, true)),
            "ay, b, space, c, exclamation mark");
  EXPECT_EQ(spoken_text("Ab", with(PunctuationMode::none, true, CapitalMode::spell)),
            "capital ay, b");
}

// What the engine is given: the reading layer's words, with the signs it leaves named or
// silent as the mode says; "none" names none, not even the quotes the engine would read,
// and "some" names "&", which is otherwise read "and".
TEST(SpokenText, MessagesAreReadThroughTheLayerWithTheModesOnTop) {
  const std::string text = "He said \"hi\" & paid 4.5% at #1 to a@b.com, a#b.";
  EXPECT_EQ(message_text(text, with(PunctuationMode::none)),
            "He said, hi and paid 4 point 5 percent at  1 to a at b dot com, a b.");
  EXPECT_EQ(message_text(text, with(PunctuationMode::some)),
            "He said, hi,  ampersand  paid 4 point 5 percent at  hash 1 to a at b dot com, a "
            "hash b.");
  EXPECT_EQ(message_text(text, with(PunctuationMode::all)).find("\""), std::string::npos);
  EXPECT_NE(message_text(text, with(PunctuationMode::all)).find(" quote "), std::string::npos);
  ModuleSettings own = with(PunctuationMode::some);
  own.punctuation_some = "~";
  EXPECT_EQ(message_text("a~b a#b", own), "a tilde b a b");
}

// Tags leave blanks around and between the words of spelt text, which are no typed spaces.
TEST(SpokenText, SpellingSaysNoSpaceForTheBlanksTagsLeave) {
  ModuleSettings spell = with(PunctuationMode::none, true);
  EXPECT_EQ(message_text(" Ab ", spell), "ay, b");
  EXPECT_EQ(message_text(" a  b\n", spell), "ay, space, b");
  EXPECT_EQ(message_text("\xc3\xa9!", spell), "e, exclamation mark");
}

TEST(SpokenText, CharactersAndCapitals) {
  ModuleSettings plain = with(PunctuationMode::none);
  EXPECT_EQ(character_text("a", plain), "ay");
  EXPECT_EQ(character_text("q", plain), "q");
  EXPECT_EQ(character_text(" ", plain), "space");
  EXPECT_EQ(character_text("?", plain), "question mark");
  EXPECT_EQ(character_text("\xc3\xa9", plain), "\xc3\xa9");
  ModuleSettings spell = with(PunctuationMode::none, false, CapitalMode::spell);
  EXPECT_EQ(character_text("Q", spell), "capital Q");
  EXPECT_FALSE(wants_capital_icon("Q", spell));
  ModuleSettings icon = with(PunctuationMode::none, false, CapitalMode::icon);
  EXPECT_EQ(character_text("Q", icon), "Q");
  EXPECT_TRUE(wants_capital_icon("Q", icon));
  EXPECT_FALSE(wants_capital_icon("q", icon));
}

TEST(SpokenText, KeyNamesBecomeWords) {
  ModuleSettings plain = with(PunctuationMode::none);
  EXPECT_EQ(key_text("a", plain), "ay");
  EXPECT_EQ(key_text("space", plain), "space");
  EXPECT_EQ(key_text("shift_a", plain), "shift ay");
  EXPECT_EQ(key_text("control_alt_delete", plain), "control alt delete");
  EXPECT_EQ(key_text("kp-enter", plain), "keypad enter");
  EXPECT_EQ(key_text("double-quote", plain), "double quote");
  EXPECT_EQ(key_text("shift_?", plain), "shift question mark");
}

}  // namespace

}  // namespace sayrel::speechd
