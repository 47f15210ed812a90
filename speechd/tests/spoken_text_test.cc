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
  // The default set for this mode names # and @ but not the brackets, comma or dot.
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::some)), "Hi, you ( hash 1)  at home.");
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::most)),
            "Hi, you  left paren  hash 1 right paren   at home.");
  // The comma and dot are kept after their names, while the brackets, # and @ are replaced by
  // theirs.
  EXPECT_EQ(spoken_text(text, with(PunctuationMode::all)),
            "Hi comma,  you  left paren  hash 1 right paren   at home dot. ");
  ModuleSettings own = with(PunctuationMode::some);
  // A set given by the user replaces the default one, so # and @ now stay as they are.
  own.punctuation_some = "(";
  EXPECT_EQ(spoken_text(text, own), "Hi, you  left paren #1) @home.");
}

TEST(SpokenText, SpellingSaysEachCharacter) {
  EXPECT_EQ(spoken_text("Ab c!", with(PunctuationMode::none, true)),
            "ay, b, space, c, exclamation mark");
  EXPECT_EQ(spoken_text("Ab", with(PunctuationMode::none, true, CapitalMode::spell)),
            "capital ay, b");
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
  // The word capital already tells it, so no icon is wanted as well.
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
  // An underscore parts the keys pressed together, and a single character among them is named as
  // character_text does: a gives ay.
  EXPECT_EQ(key_text("shift_a", plain), "shift ay");
  EXPECT_EQ(key_text("control_alt_delete", plain), "control alt delete");
  EXPECT_EQ(key_text("kp-enter", plain), "keypad enter");
  EXPECT_EQ(key_text("double-quote", plain), "double quote");
  EXPECT_EQ(key_text("shift_?", plain), "shift question mark");
}

}  // namespace

}  // namespace sayrel::speechd
