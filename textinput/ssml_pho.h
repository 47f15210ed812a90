// The ".pho" text of SSML, as tarvox --ssml and libsayrel make it. Each run of text (one
// prosody, up to a break) is converted; its prosody's rate and pitch are laid on its durations
// and pitch targets, and each break becomes a pause of its length. A volume has no place in
// ".pho" text, so <prosody volume> is left to the player.
#ifndef SAYREL_TEXTINPUT_SSML_PHO_H
#define SAYREL_TEXTINPUT_SSML_PHO_H

#include <functional>
#include <string>

#include "textinput/spoken_runs.h"

namespace sayrel::textinput {

// The engine's ".pho" text of a text; false, with the reason in error, when it failed.
using PhoConversion =
    std::function<bool(const std::string& text, std::string& pho, std::string& error)>;

// False, with the conversion's error, when a conversion failed. bytes hands the text to the
// engine as it is, as --bytes does; otherwise it goes through the text-input layer.
bool ssml_to_pho(const std::string& ssml, bool bytes, const PhoConversion& convert,
                 std::string& pho, std::string& error);

// The ".pho" text converted from a run's text, or from its part up to where the run ends
// (ends_run) or goes on: the run's rate and pitch laid on it, and where the run ends its break
// as the closing pause.
std::string run_pho(const std::string& converted, const SpokenRun& run, bool ends_run);

// The ".pho" text of a run without words: its break alone, or nothing.
std::string pause_pho(const SpokenRun& run);

// ".pho" text with each duration divided by rate and each pitch multiplied by pitch; lines
// that are not phonemes stay as they are.
std::string with_prosody(const std::string& pho, double rate, double pitch);

}  // namespace sayrel::textinput

#endif
