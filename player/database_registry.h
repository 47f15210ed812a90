// The voice databases the player provides, by index, with what the synthesis needs of each.
#ifndef SAYREL_PLAYER_DATABASE_REGISTRY_H
#define SAYREL_PLAYER_DATABASE_REGISTRY_H

#include <cstdint>
#include <string_view>

namespace sayrel::player {

struct VoiceDatabase {
  const char* id;
  const char* description;    // the text of MBR_GetDatabaseAllInfo
  const char* voice;          // the name of the Flite voice that speaks it
  int32_t rate;               // the voice's own sample rate
};

int database_count();
// nullptr when the index is out of range.
const VoiceDatabase* database_at(int index);
// -1 when no database has that id.
int database_index(std::string_view id);
int default_database_index();

}  // namespace sayrel::player

#endif
