// The letter-to-sound rule lists. In each list the first rule that fits wins,
// so the order is part of the data: special spellings come before the general
// ones, and every letter list ends with its letter alone.
#include "phonetizer/letter_rules.h"

namespace tarvox {

namespace {

// {left context, match, right context, output}; a null match ends a list.
// Every character that is not an upper-case letter.
const LetterRule rules_for_other[] = {
    {"",     " ",  "", " "},
    {"",     "-",  "", ""},
    {".",    "'S", "", "z"},
    {"#:.E", "'S", "", "z"},
    {"#",    "'S", "", "z"},
    {"",     "'",  "", ""},
    {"",     ",",  "", " "},
    {"",     ".",  "", " "},
    {"",     "?",  "", " "},
    {"",     "!",  "", " "},
    {nullptr, nullptr, nullptr, nullptr},
};

// Signs such as # and ^ occur in the context columns alone; the match column holds plain letters.
// The A before WA must stand above AW: AWAY gives AX here, then w, then EY from AY, while the AW
// rule would have taken its first two letters as AO. In the same way ALK precedes AL, so that TALK
// gets AOk with no l, and the ABLE row with a left context precedes the one that fits anywhere.
const LetterRule rules_for_a[] = {
    {"",   "A",     " ",    "AX"},
    {" ",  "ARE",   " ",    "AAr"},
    {" ",  "AR",    "O",    "AXr"},
    {"",   "AR",    "#",    "EHr"},
    {"^",  "AS",    "#",    "EYs"},
    {"",   "A",     "WA",   "AX"},
    {"",   "AW",    "",     "AO"},
    {" :", "ANY",   "",     "EHnIY"},
    {"",   "A",     "^+#",  "EY"},
    {"#:", "ALLY",  "",     "AXlIY"},
    {" ",  "AL",    "#",    "AXl"},
    {"",   "AGAIN", "",     "AXgEHn"},
    {"#:", "AG",    "E",    "IHJH"},
    {"",   "A",     "^+:#", "AE"},
    {" :", "A",     "^+ ",  "EY"},
    {"",   "A",     "^%",   "EY"},
    {" ",  "ARR",   "",     "AXr"},
    {"",   "ARR",   "",     "AEr"},
    {" :", "AR",    " ",    "AAr"},
    {"",   "AR",    " ",    "ER"},
    {"",   "AR",    "",     "AAr"},
    {"",   "AIR",   "",     "EHr"},
    {"",   "AI",    "",     "EY"},
    {"",   "AY",    "",     "EY"},
    {"",   "AU",    "",     "AO"},
    {"#:", "AL",    " ",    "AXl"},
    {"#:", "ALS",   " ",    "AXlz"},
    {"",   "ALK",   "",     "AOk"},
    {"",   "AL",    "^",    "AOl"},
    {" :", "ABLE",  "",     "EYbAXl"},
    {"",   "ABLE",  "",     "AXbAXl"},
    {"",   "ANG",   "+",    "EYnJH"},
    {"",   "A",     "",     "AE"},
    {nullptr, nullptr, nullptr, nullptr},
};

// BUIL takes its vowels and the L in one step: BUILD becomes bIHl and then d. Left to the single
// letters, the U after B would come out as yUW. BOTH needs a space on both sides, so it applies to
// the whole word only.
const LetterRule rules_for_b[] = {
    {" ", "BE",    "^#", "bIH"},
    {"",  "BEING", "",   "bIYIHNG"},
    {" ", "BOTH",  " ",  "bOWTH"},
    {" ", "BUS",   "#",  "bIHz"},
    {"",  "BUIL",  "",   "bIHl"},
    {"",  "B",     "",   "b"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The two CH rows that give k are exceptions and must precede the plain CH. The row for CI after S
// at the start of a word stands above CI before EN, so SCIENCE gets sAY and not SH. CK takes both
// letters, which yields one k where the C and K lists would yield two.
const LetterRule rules_for_c[] = {
    {" ",  "CH",  "^",  "k"},
    {"^E", "CH",  "",   "k"},
    {"",   "CH",  "",   "CH"},
    {" S", "CI",  "#",  "sAY"},
    {"",   "CI",  "A",  "SH"},
    {"",   "CI",  "O",  "SH"},
    {"",   "CI",  "EN", "SH"},
    {"",   "C",   "+",  "s"},
    {"",   "CK",  "",   "k"},
    {"",   "COM", "%",  "kAHm"},
    {"",   "C",   "",   "k"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The two rows for a D after E at the end of a word choose between d and t. They work with the E
// list, which can leave the E of a final ED silent and pass the D on to be read here. DOW gives
// DOWN the vowel AW; the O list would read OW as OW.
const LetterRule rules_for_d[] = {
    {"#:",   "DED",   " ",  "dIHd"},
    {".E",   "D",     " ",  "d"},
    {"#:^E", "D",     " ",  "t"},
    {" ",    "DE",    "^#", "dIH"},
    {" ",    "DO",    " ",  "dUW"},
    {" ",    "DOES",  "",   "dAHz"},
    {" ",    "DOING", "",   "dUWIHNG"},
    {" ",    "DOW",   "",   "dAW"},
    {"",     "DU",    "A",  "JHUW"},
    {"",     "D",     "",   "d"},
    {nullptr, nullptr, nullptr, nullptr},
};

// A final E is tried as silent first and as IY only after that. The E before a closing D or S can
// also be silent, and the D or S list then picks the consonant. The ES rows that give IHz must
// therefore stand above the silent E before S. EW and ES repeat one row for each left context. TH,
// CH and SH need rows of their own, because the letter next to the match is then H, which no
// single-letter row covers. EIGH swallows its GH, so EIGHT is EY and t.
const LetterRule rules_for_e[] = {
    {"#:",   "E",     " ",  ""},
    {"':^",  "E",     " ",  ""},
    {" :",   "E",     " ",  "IY"},
    {"#",    "ED",    " ",  "d"},
    {"#:",   "E",     "D ", ""},
    {"",     "EV",    "ER", "EHv"},
    {"",     "E",     "^%", "IY"},
    {"",     "ERI",   "#",  "IYrIY"},
    {"",     "ERI",   "",   "EHrIH"},
    {"#:",   "ER",    "#",  "ER"},
    {"",     "ER",    "#",  "EHr"},
    {"",     "ER",    "",   "ER"},
    {" ",    "EVEN",  "",   "IYvEHn"},
    {"#:",   "E",     "W",  ""},
    {"T",    "EW",    "",   "UW"},
    {"S",    "EW",    "",   "UW"},
    {"R",    "EW",    "",   "UW"},
    {"D",    "EW",    "",   "UW"},
    {"L",    "EW",    "",   "UW"},
    {"Z",    "EW",    "",   "UW"},
    {"N",    "EW",    "",   "UW"},
    {"J",    "EW",    "",   "UW"},
    {"TH",   "EW",    "",   "UW"},
    {"CH",   "EW",    "",   "UW"},
    {"SH",   "EW",    "",   "UW"},
    {"",     "EW",    "",   "yUW"},
    {"",     "E",     "O",  "IY"},
    {"#:S",  "ES",    " ",  "IHz"},
    {"#:C",  "ES",    " ",  "IHz"},
    {"#:G",  "ES",    " ",  "IHz"},
    {"#:Z",  "ES",    " ",  "IHz"},
    {"#:X",  "ES",    " ",  "IHz"},
    {"#:J",  "ES",    " ",  "IHz"},
    {"#:CH", "ES",    " ",  "IHz"},
    {"#:SH", "ES",    " ",  "IHz"},
    {"#:",   "E",     "S ", ""},
    {"#:",   "ELY",   " ",  "lIY"},
    {"#:",   "EMENT", "",   "mEHnt"},
    {"",     "EFUL",  "",   "fUHl"},
    {"",     "EE",    "",   "IY"},
    {"",     "EARN",  "",   "ERn"},
    {" ",    "EAR",   "^",  "ER"},
    {"",     "EAD",   "",   "EHd"},
    {"#:",   "EA",    " ",  "IYAX"},
    {"",     "EA",    "SU", "EH"},
    {"",     "EA",    "",   "IY"},
    {"",     "EIGH",  "",   "EY"},
    {"",     "EI",    "",   "IY"},
    {" ",    "EYE",   "",   "AY"},
    {"",     "EY",    "",   "IY"},
    {"",     "EU",    "",   "yUW"},
    {"",     "E",     "",   "EH"},
    {nullptr, nullptr, nullptr, nullptr},
};

// FUL is one unit because a U before a closing consonant would otherwise become AH. A word in EFUL
// does not reach this row: the E list takes all four letters and drops the E.
const LetterRule rules_for_f[] = {
    {"", "FUL", "", "fUHl"},
    {"", "F",   "", "f"},
    {nullptr, nullptr, nullptr, nullptr},
};

// GIV and GE before T keep a hard g and must come before the row that turns G into JH: GET gives
// gEH and then t. GGES after SU precedes the general GG, so SUGGEST has both g and JH. GREAT is
// spelled out because EA in the E list would give IY.
const LetterRule rules_for_g[] = {
    {"",    "GIV",   "",   "gIHv"},
    {" ",   "G",     "I^", "g"},
    {"",    "GE",    "T",  "gEH"},
    {"SU",  "GGES",  "",   "gJHEHs"},
    {"",    "GG",    "",   "g"},
    {" B#", "G",     "",   "g"},
    {"",    "G",     "+",  "JH"},
    {"",    "GREAT", "",   "grEYt"},
    {"#",   "GH",    "",   ""},
    {"",    "G",     "",   "g"},
    {nullptr, nullptr, nullptr, nullptr},
};

// HOUR has no HH in its output and has to be caught before the rows for H alone. HAV covers HAVE
// and HAVING alike. An H that no row above the last one fits is silent.
const LetterRule rules_for_h[] = {
    {" ", "HAV",  "",  "HHAEv"},
    {" ", "HERE", "",  "HHIYr"},
    {" ", "HOUR", "",  "AWER"},
    {"",  "HOW",  "",  "HHAW"},
    {"",  "H",    "#", "HH"},
    {"",  "H",    "",  ""},
    {nullptr, nullptr, nullptr, nullptr},
};

const LetterRule rules_for_i[] = {
    {" ",   "IN",   "",     "IHn"},
    {" ",   "I",    " ",    "AY"},
    {"",    "IN",   "D",    "AYn"},
    {"",    "IER",  "",     "IYER"},
    {"#:R", "IED",  "",     "IYd"},
    {"",    "IED",  " ",    "AYd"},
    {"",    "IEN",  "",     "IYEHn"},
    {"",    "IE",   "T",    "AYEH"},
    {" :",  "I",    "%",    "AY"},
    {"",    "I",    "%",    "IY"},
    {"",    "IE",   "",     "IY"},
    {"",    "I",    "^+:#", "IH"},
    {"",    "IR",   "#",    "AYr"},
    {"",    "IZ",   "%",    "AYz"},
    {"",    "IS",   "%",    "AYz"},
    {"",    "I",    "D%",   "AY"},
    {"+^",  "I",    "^+",   "IH"},
    {"",    "I",    "T%",   "AY"},
    {"#:^", "I",    "^+",   "IH"},
    {"",    "I",    "^+",   "AY"},
    {"",    "IR",   "",     "ER"},
    {"",    "IGH",  "",     "AY"},
    {"",    "ILD",  "",     "AYld"},
    {"",    "IGN",  " ",    "AYn"},
    {"",    "IGN",  "^",    "AYn"},
    {"",    "IGN",  "%",    "AYn"},
    {"",    "IQUE", "",     "IYk"},
    {"",    "I",    "",     "IH"},
    {nullptr, nullptr, nullptr, nullptr},
};

const LetterRule rules_for_j[] = {
    {"", "J", "", "JH"},
    {nullptr, nullptr, nullptr, nullptr},
};

// An empty output makes the letter silent. In KNOW the K is dropped, and the N list then sees K on
// the left, not a space, so its NOW row does not fit: the result is n and OW.
const LetterRule rules_for_k[] = {
    {" ", "K", "N", ""},
    {"",  "K", "",  "k"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The second L of a pair is silent, so BELL has one l. LEAD is a unit because EAD in the E list
// would give EHd.
const LetterRule rules_for_l[] = {
    {"",    "LO",   "C#", "lOW"},
    {"L",   "L",    "",   ""},
    {"#:^", "L",    "%",  "AXl"},
    {"",    "LEAD", "",   "lIYd"},
    {"",    "L",    "",   "l"},
    {nullptr, nullptr, nullptr, nullptr},
};

// MOV takes the V as well, since OV in the O list would give AHv.
const LetterRule rules_for_m[] = {
    {"", "MOV", "", "mUWv"},
    {"", "M",   "", "m"},
    {nullptr, nullptr, nullptr, nullptr},
};

// NG has several readings, and the row for NG alone must come after the others. E before NG
// selects nJH, ahead of the rows that add a g. NK is matched as a pair so that the N becomes NG
// before the k. NOW needs a space on both sides.
const LetterRule rules_for_n[] = {
    {"E", "NG",  "+", "nJH"},
    {"",  "NG",  "R", "NGg"},
    {"",  "NG",  "#", "NGg"},
    {"",  "NGL", "%", "NGgAXl"},
    {"",  "NG",  "",  "NG"},
    {"",  "NK",  "",  "NGk"},
    {" ", "NOW", " ", "nAW"},
    {"",  "N",   "",  "n"},
    {nullptr, nullptr, nullptr, nullptr},
};

const LetterRule rules_for_o[] = {
    {"",    "OF",     " ",   "AXv"},
    {"",    "OROUGH", "",    "EROW"},
    {"#:",  "OR",     " ",   "ER"},
    {"#:",  "ORS",    " ",   "ERz"},
    {"",    "OR",     "",    "AOr"},
    {" ",   "ONE",    "",    "wAHn"},
    {"",    "OW",     "",    "OW"},
    {" ",   "OVER",   "",    "OWvER"},
    {"",    "OV",     "",    "AHv"},
    {"",    "O",      "^%",  "OW"},
    {"",    "O",      "^EN", "OW"},
    {"",    "O",      "^I#", "OW"},
    {"",    "OL",     "D",   "OWl"},
    {"",    "OUGHT",  "",    "AOt"},
    {"",    "OUGH",   "",    "AHf"},
    {" ",   "OU",     "",    "AW"},
    {"H",   "OU",     "S#",  "AW"},
    {"",    "OUS",    "",    "AXs"},
    {"",    "OUR",    "",    "AOr"},
    {"",    "OULD",   "",    "UHd"},
    {"^",   "OU",     "^L",  "AH"},
    {"",    "OUP",    "",    "UWp"},
    {"",    "OU",     "",    "AW"},
    {"",    "OY",     "",    "OY"},
    {"",    "OING",   "",    "OWIHNG"},
    {"",    "OI",     "",    "OY"},
    {"",    "OOR",    "",    "AOr"},
    {"",    "OOK",    "",    "UHk"},
    {"",    "OOD",    "",    "UHd"},
    {"",    "OO",     "",    "UW"},
    {"",    "O",      "E",   "OW"},
    {"",    "O",      " ",   "OW"},
    {"",    "OA",     "",    "OW"},
    {" ",   "ONLY",   "",    "OWnlIY"},
    {" ",   "ONCE",   "",    "wAHns"},
    {"",    "ON'T",   "",    "OWnt"},
    {"C",   "O",      "N",   "AA"},
    {"",    "O",      "NG",  "AO"},
    {" :^", "O",      "N",   "AH"},
    {"I",   "ON",     "",    "AXn"},
    {"#:",  "ON",     " ",   "AXn"},
    {"#^",  "ON",     "",    "AXn"},
    {"",    "O",      "ST ", "OW"},
    {"",    "OF",     "^",   "AOf"},
    {"",    "OTHER",  "",    "AHDHER"},
    {"",    "OSS",    " ",   "AOs"},
    {"#:^", "OM",     "",    "AHm"},
    {"",    "O",      "",    "AA"},
    {nullptr, nullptr, nullptr, nullptr},
};

// POW gives AW where the O list would give OW. PUT needs a space after it but nothing in front;
// without this row its U would become AH.
const LetterRule rules_for_p[] = {
    {"", "PH",   "",  "f"},
    {"", "PEOP", "",  "pIYp"},
    {"", "POW",  "",  "pAW"},
    {"", "PUT",  " ", "pUHt"},
    {"", "P",    "",  "p"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The U after Q is taken here and turned into w, so the U list does not see it. QUAR must precede
// QU, which would fit the same letters and leave AR to the A list.
const LetterRule rules_for_q[] = {
    {"", "QUAR", "", "kwAOr"},
    {"", "QU",   "", "kw"},
    {"", "Q",    "", "k"},
    {nullptr, nullptr, nullptr, nullptr},
};

// RE gives rIY only at the start of a word and before the right context shown. RED does not fit it
// and becomes r, EH, d.
const LetterRule rules_for_r[] = {
    {" ", "RE", "^#", "rIY"},
    {"",  "R",  "",   "r"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The S before another S is silent and the second is read by itself, the reverse of the L list.
// SSU must therefore stand above that row, or its first S would be dropped. The rows for S at the
// end of a word choose between z and s by the letters before it. SN before an apostrophe adds a
// vowel, zAXn, as in ISN'T; the apostrophe itself then gives nothing.
const LetterRule rules_for_s[] = {
    {"",      "SH",   "",   "SH"},
    {"#",     "SION", "",   "ZHAXn"},
    {"",      "SOME", "",   "sAHm"},
    {"#",     "SUR",  "#",  "ZHER"},
    {"",      "SUR",  "#",  "SHER"},
    {"#",     "SU",   "#",  "ZHUW"},
    {"#",     "SSU",  "#",  "SHUW"},
    {"#",     "SED",  " ",  "zd"},
    {"#",     "S",    "#",  "z"},
    {"",      "SAID", "",   "sEHd"},
    {"^",     "SION", "",   "SHAXn"},
    {"",      "S",    "S",  ""},
    {".",     "S",    " ",  "z"},
    {"#:.E",  "S",    " ",  "z"},
    {"#:^##", "S",    " ",  "z"},
    {"#:^#",  "S",    " ",  "s"},
    {"U",     "S",    " ",  "s"},
    {" :#",   "S",    " ",  "z"},
    {" ",     "SCH",  "",   "sk"},
    {"",      "S",    "C+", ""},
    {"#",     "SM",   "",   "zm"},
    {"#",     "SN",   "'",  "zAXn"},
    {"",      "S",    "",   "s"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The words and stems with DH must precede TH, which would give them all TH. THERE also precedes
// THER, which would otherwise take its first four letters and give DHER. TO has no left context,
// so a word such as INTO ends in tUW too. TI after S is tried before TI before O, which puts CH in
// QUESTION and SH in NATION.
const LetterRule rules_for_t[] = {
    {" ",  "THE",     " ",  "DHAX"},
    {"",   "TO",      " ",  "tUW"},
    {"",   "THAT",    " ",  "DHAEt"},
    {" ",  "THIS",    " ",  "DHIHs"},
    {" ",  "THEY",    "",   "DHEY"},
    {" ",  "THERE",   "",   "DHEHr"},
    {"",   "THER",    "",   "DHER"},
    {"",   "THEIR",   "",   "DHEHr"},
    {" ",  "THAN",    " ",  "DHAEn"},
    {" ",  "THEM",    " ",  "DHEHm"},
    {"",   "THESE",   " ",  "DHIYz"},
    {" ",  "THEN",    "",   "DHEHn"},
    {"",   "THROUGH", "",   "THrUW"},
    {"",   "THOSE",   "",   "DHOWz"},
    {"",   "THOUGH",  " ",  "DHOW"},
    {" ",  "THUS",    "",   "DHAHs"},
    {"",   "TH",      "",   "TH"},
    {"#:", "TED",     " ",  "tIHd"},
    {"S",  "TI",      "#N", "CH"},
    {"",   "TI",      "O",  "SH"},
    {"",   "TI",      "A",  "SH"},
    {"",   "TIEN",    "",   "SHAXn"},
    {"",   "TUR",     "#",  "CHER"},
    {"",   "TU",      "A",  "CHUW"},
    {" ",  "TWO",     "",   "tUW"},
    {"",   "T",       "",   "t"},
    {nullptr, nullptr, nullptr, nullptr},
};

const LetterRule rules_for_u[] = {
    {" ",  "UN",   "I",  "yUWn"},
    {" ",  "UN",   "",   "AHn"},
    {" ",  "UPON", "",   "AXpAOn"},
    {"T",  "UR",   "#",  "UHr"},
    {"S",  "UR",   "#",  "UHr"},
    {"R",  "UR",   "#",  "UHr"},
    {"D",  "UR",   "#",  "UHr"},
    {"L",  "UR",   "#",  "UHr"},
    {"Z",  "UR",   "#",  "UHr"},
    {"N",  "UR",   "#",  "UHr"},
    {"J",  "UR",   "#",  "UHr"},
    {"TH", "UR",   "#",  "UHr"},
    {"CH", "UR",   "#",  "UHr"},
    {"SH", "UR",   "#",  "UHr"},
    {"",   "UR",   "#",  "yUHr"},
    {"",   "UR",   "",   "ER"},
    {"",   "U",    "^ ", "AH"},
    {"",   "U",    "^^", "AH"},
    {"",   "UY",   "",   "AY"},
    {" G", "U",    "#",  ""},
    {"G",  "U",    "%",  ""},
    {"G",  "U",    "#",  "w"},
    {"#N", "U",    "",   "yUW"},
    {"T",  "U",    "",   "UW"},
    {"S",  "U",    "",   "UW"},
    {"R",  "U",    "",   "UW"},
    {"D",  "U",    "",   "UW"},
    {"L",  "U",    "",   "UW"},
    {"Z",  "U",    "",   "UW"},
    {"N",  "U",    "",   "UW"},
    {"J",  "U",    "",   "UW"},
    {"TH", "U",    "",   "UW"},
    {"CH", "U",    "",   "UW"},
    {"SH", "U",    "",   "UW"},
    {"",   "U",    "",   "yUW"},
    {nullptr, nullptr, nullptr, nullptr},
};

const LetterRule rules_for_v[] = {
    {"", "VIEW", "", "vyUW"},
    {"", "V",    "", "v"},
    {nullptr, nullptr, nullptr, nullptr},
};

// WHOL must precede WHO, and both must precede WH: WHOLE starts with HHOWl, WHO is HHUW, and other
// WH spellings keep WH. WOR before a consonant becomes wER, so WORD is wER and d. WR leaves the W
// out.
const LetterRule rules_for_w[] = {
    {" ", "WERE",  "",  "wER"},
    {"",  "WA",    "S", "wAA"},
    {"",  "WA",    "T", "wAA"},
    {"",  "WHERE", "",  "WHEHr"},
    {"",  "WHAT",  "",  "WHAAt"},
    {"",  "WHOL",  "",  "HHOWl"},
    {"",  "WHO",   "",  "HHUW"},
    {"",  "WH",    "",  "WH"},
    {"",  "WAR",   "",  "wAOr"},
    {"",  "WOR",   "^", "wER"},
    {"",  "WR",    "",  "r"},
    {"",  "W",     "",  "w"},
    {nullptr, nullptr, nullptr, nullptr},
};

// One letter gives two phonemes.
const LetterRule rules_for_x[] = {
    {"", "X", "", "ks"},
    {nullptr, nullptr, nullptr, nullptr},
};

// YOUNG precedes YOU, which would otherwise fit its first three letters and give yUW. The row for
// Y after a space turns a word's first letter into y before the vowel readings are tried. For a Y
// that closes a word, the letters on its left decide between IY and AY: MY gets AY.
const LetterRule rules_for_y[] = {
    {"",    "YOUNG", "",     "yAHNG"},
    {" ",   "YOU",   "",     "yUW"},
    {" ",   "YES",   "",     "yEHs"},
    {" ",   "Y",     "",     "y"},
    {"#:^", "Y",     " ",    "IY"},
    {"#:^", "Y",     "I",    "IY"},
    {" :",  "Y",     " ",    "AY"},
    {" :",  "Y",     "#",    "AY"},
    {" :",  "Y",     "^+:#", "IH"},
    {" :",  "Y",     "^#",   "AY"},
    {"",    "Y",     "",     "IH"},
    {nullptr, nullptr, nullptr, nullptr},
};

const LetterRule rules_for_z[] = {
    {"", "Z", "", "z"},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// Position 0 holds the list for characters that are not upper-case letters, and A to Z follow at 1
// to 26, so C is at 3. The order here must stay alphabetical, since nothing in a list names its
// letter. The lists have internal linkage and are reached from other sources through this array.
const LetterRule* const letter_rule_lists[kLetterRuleListCount] = {
    rules_for_other, rules_for_a, rules_for_b, rules_for_c, rules_for_d, rules_for_e,
    rules_for_f, rules_for_g, rules_for_h, rules_for_i, rules_for_j, rules_for_k,
    rules_for_l, rules_for_m, rules_for_n, rules_for_o, rules_for_p, rules_for_q,
    rules_for_r, rules_for_s, rules_for_t, rules_for_u, rules_for_v, rules_for_w,
    rules_for_x, rules_for_y, rules_for_z,
};

}  // namespace tarvox
