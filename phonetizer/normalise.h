// Text normalisation: speaks one word token (numbers, money, letters, symbols)
// into the spoken result as internal phoneme names.
#pragma once

// A view of the spoken result, valid until the next call.
const char* normalise_text(const char* token);
