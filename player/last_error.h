// The text of MBR_LastError: the last failure, or the warnings of the last play. Shared by the
// caller's threads and the player's thread.
#ifndef SAYREL_PLAYER_LAST_ERROR_H
#define SAYREL_PLAYER_LAST_ERROR_H

#include <string>

namespace sayrel::player {

void set_last_error(std::string text);
void append_last_error(const std::string& text);
std::string last_error();

}  // namespace sayrel::player

#endif
