// The engine writes British names, and some of them stand for two American sounds; the
// neighbouring phonemes tell which one the voice should say, and how long it needs.
#ifndef SAYREL_PLAYER_PHONE_CONTEXT_H
#define SAYREL_PLAYER_PHONE_CONTEXT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/pho_text.h"
#include "player/phone_map.h"

namespace sayrel::player {

bool is_vowel(Phone phone);

// The voices a context rule is for: the diphone voice sounds its recorded joins, and some
// phones are chosen for how those joins are heard; a statistical voice predicts each phone
// from its neighbours, as its American speaker said them.
enum class RuleVoices : std::uint8_t { kEvery, kDiphone, kStatistical };

// The engine closes the pitch of each accented word with a target at 90 % or later of the
// word's last phoneme.
bool ends_accented_word(const PhoPhoneme& phoneme);

// Whether the consonant at index opens an accented syllable together with the consonant after
// it, before the syllable's vowel (clean, please, cream, climb).
bool opens_onset_cluster(const PhoSentence& sentence, size_t index);

// The mapping of each phoneme: the table's, or the one its neighbours call for; nullptr for
// a name that is not known.
// `voice` is the kind of voice the phones are for: the rules of every voice and of that kind
// apply.
std::vector<const PhoneMapping*> mappings_in_context(const PhoSentence& sentence,
                                                     RuleVoices voice = RuleVoices::kDiphone);

// Each phoneme's duration: the engine's, or longer where the voice needs more to be heard; what
// is added is taken from the sentence's last pause, so the sentence keeps its length.
std::vector<double> milliseconds_in_context(const PhoSentence& sentence,
                                            RuleVoices voice = RuleVoices::kDiphone);

}  // namespace sayrel::player

#endif
