#include "textinput/say_as.h"

#include <gtest/gtest.h>

namespace sayrel::textinput {
namespace {

struct SaidCase {
  SayAs say_as;
  const char* text;
  const char* format;
  const char* said;
};

TEST(SayAs, EachKindIsReadAsItAsks) {
  for (const SaidCase& c : std::initializer_list<SaidCase>{
           {SayAs::words, "cat 42", "", "cat 42"},
           {SayAs::characters, "cat", "", "c a t"},
           {SayAs::characters, "n\xc3\xa9", "", "n \xc3\xa9"},
           {SayAs::digits, "1024", "", "1 0 2 4 "},
           {SayAs::telephone, "+44 (20) 7946-0018", "", "plus 4 4 , 2 0 , 7 9 4 6 , 0 0 1 8 "},
           {SayAs::date, "2024-01-05", "", " January 5th, 2024 "},
           {SayAs::date, "5/1/2024", "dmy", " January 5th, 2024 "},
           {SayAs::date, "12/22", "md", " December 22nd "},
           {SayAs::date, "3/11", "dm", " November 3rd "},
           {SayAs::date, "13/13/2024", "", "13/13/2024"},
           {SayAs::date, "soon", "", "soon"},
       }) {
    SsmlPiece piece;
    piece.say_as = c.say_as;
    piece.text = c.text;
    piece.say_as_format = c.format;
    EXPECT_EQ(said_as(piece), c.said) << c.text;
  }
}

}  // namespace
}  // namespace sayrel::textinput
