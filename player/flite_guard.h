// Flite reports a fatal error by jumping to one process-wide buffer, and ends the process when
// none is set. The player runs each step that may fail that way under a buffer of its own.
#ifndef SAYREL_PLAYER_FLITE_GUARD_H
#define SAYREL_PLAYER_FLITE_GUARD_H

namespace sayrel::player {

// Runs step(data); false when Flite gave up in it with a fatal error. Flite then jumps straight
// back out of step, so nothing step calls may need a destructor run: what it builds lives in
// data, for the caller to release.
bool run_guarded(void (*step)(void* data), void* data);

}  // namespace sayrel::player

#endif
