// The voice databases the player provides, by index, with what the synthesis needs of each.
// Each database is one voice; it is found by its id or by its voice's short name.
#ifndef SAYREL_PLAYER_DATABASE_REGISTRY_H
#define SAYREL_PLAYER_DATABASE_REGISTRY_H

#include <cstdint>
#include <string_view>

#include "player/sentence_plan.h"

namespace sayrel::player {

enum class VoiceKind {
  diphone,      // joins recorded diphones; takes the plan's pitch as it is
  statistical,  // predicts spectral frames, which the plan's timing and pitch then drive
};

struct VoiceDatabase {
  const char* id;
  const char* name;           // what a user picks it by: kal16, slt, rms, awb
  const char* gender;         // "male" or "female"
  const char* accent;         // of its recordings
  VoiceKind kind;
  const char* description;    // the text of MBR_GetDatabaseAllInfo
  const char* voice;          // the name of the Flite voice that speaks it
  int32_t rate;               // the voice's own sample rate
  PlanChoices choices;        // the rendering choices that help this voice
};

const char* kind_name(VoiceKind kind);

int database_count();
// nullptr when the index is out of range.
const VoiceDatabase* database_at(int index);
// By id or name, or by a path whose last part is one of them (/usr/share/mbrola/en1/en1);
// -1 when no database matches.
int database_index(std::string_view id);
int default_database_index();

}  // namespace sayrel::player

#endif
