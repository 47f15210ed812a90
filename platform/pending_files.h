// Files that are being written and must not outlive the process under their
// name: the moment between making a temporary file and unlinking it, a
// ".part" file beside its target where the file system has no unnamed files.
// Normal paths remove them; an ending signal (Ctrl-C, a closed pipe, logging
// out, a timer) or a call of exit removes them here before the process ends.
#pragma once

namespace platform {

// Notes a file while it is written; untrack it once it is removed or renamed.
void track_pending_file(const char* path);
void untrack_pending_file(const char* path);

// Installs the handlers of the signals that end a process (SIGHUP, SIGINT,
// SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGXCPU,
// SIGXFSZ) that remove every tracked file and then end the process as the
// signal would, and removes them at exit. A signal the process inherited as
// ignored stays ignored, as nohup and a shell's trap '' ask.
void remove_pending_files_at_the_end();

}  // namespace platform
