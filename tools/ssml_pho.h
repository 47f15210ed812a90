// tarvox --ssml: the ".pho" text of SSML. Each run of text (one prosody, up to a break) is
// converted whole; its prosody's rate and pitch are laid on its durations and pitch targets,
// and each break becomes a pause of its length. A volume has no place in ".pho" text, so
// <prosody volume> changes nothing here.
#ifndef SAYREL_TOOLS_SSML_PHO_H
#define SAYREL_TOOLS_SSML_PHO_H

#include <string>

#include "facades/vkTarvox.h"

namespace sayrel::tools {

// False, with the facade's error, when a conversion failed. bytes hands the text to the
// engine as it is, as --bytes does; otherwise it goes through the text-input layer.
bool ssml_to_pho(const std::string& ssml, bool bytes, vkTarvox& tarvox, std::string& pho,
                 std::string& error);

// ".pho" text with each duration divided by rate and each pitch multiplied by pitch; lines
// that are not phonemes stay as they are.
std::string with_prosody(const std::string& pho, double rate, double pitch);

}  // namespace sayrel::tools

#endif
