/*
 * Holds the constant words that a number is assembled from: units are indexed by value, tens by
 * their distance from twenty, and scales are walked from the first entry down.
 */
#include "phonetizer/number_words.h"

namespace tarvox {

const char* const cardinal_units[20] = {
    "zIHrOW ",    "wAHn ",       "tUW ",        "THrIY ",    "fAOr ",
    "fAYv ",      "sIHks ",      "sEHvAXn ",    "EYt ",      "nAYn ",
    "tEHn ",      "IYlEHvAXn ",  "twEHlv ",     "THERtIYn ", "fAOtIYn ",
    "fIHftIYn ",  "sIHkstIYn ",  "sEHvEHntIYn ", "EYtIYn ",  "nAYntIYn ",
};

const char* const ordinal_units[20] = {
    "zIHrOWEHTH ",   "fERst ",        "sEHkAHnd ",       "THERd ",      "fAOTH ",
    "fIHfTH ",       "sIHksTH ",      "sEHvEHnTH ",      "EYtTH ",      "nAYnTH ",
    "tEHnTH ",       "IYlEHvEHnTH ",  "twEHlvTH ",       "THERtIYnTH ", "fAOtIYnTH ",
    "fIHftIYnTH ",   "sIHkstIYnTH ",  "sEHvEHntIYnTH ",  "EYtIYnTH ",   "nAYntIYnTH ",
};

// The index is (n - 20) / 10: 47 takes entry 2, then unit 7.
const char* const cardinal_tens[8] = {
    "twEHntIY ", "THERtIY ",    "fAOtIY ", "fIHftIY ",
    "sIHkstIY ", "sEHvEHntIY ", "EYtIY ",  "nAYntIY ",
};

const char* const ordinal_tens[8] = {
    "twEHntIYEHTH ", "THERtIYEHTH ",    "fAOtIYEHTH ", "fIHftIYEHTH ",
    "sIHkstIYEHTH ", "sEHvEHntIYEHTH ", "EYtIYEHTH ",  "nAYntIYEHTH ",
};

const NumberWord minus_word = {"mAYnAHs ", "mAHnAXs "};
const NumberWord infinity_word = {"IHnfIHnIHtIY ", "IHnfIHnIHtIY "};
const NumberWord and_word = {"AEnd ", "AEnd "};

// Order matters, as each scale leaves its remainder to the smaller ones: 2005 gives two, thousand,
// and, five. The entry of size 0 stops the walk, so its empty words are not spoken.
const NumberScale number_scales[] = {
    {1000000000, {"bIHlIYAXn ", "bIHlIYAXnTH "}},
    {1000000, {"mIHlIYAXn ", "mIHlIYAXnTH "}},
    {1000, {"THAWzAEnd ", "THAWzAEndTH "}},
    {100, {"HHAHndrEHd ", "HHAHndrEHdTH "}},
    {0, {"", ""}},
};

const char* const one_dollar_word = "dAAlER ";
const char* const dollars_word = "dAAlAArz ";

}  // namespace tarvox
