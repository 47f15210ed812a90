// Files that are being written and must not outlive the process: a copy of
// the user's text in the temporary directory, a ".part" file beside its
// target. Normal paths remove them; a signal that ends the process (Ctrl-C,
// a closed pipe, logging out) removes them here before the process ends.
#pragma once

// Notes a file while it is written; untrack it once it is removed or renamed.
void track_pending_file(const char* path);
void untrack_pending_file(const char* path);

// In a forked child: the parent's files are the parent's to remove.
void forget_pending_files();

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGPIPE that remove
// every tracked file and then end the process as the signal would.
void remove_pending_files_on_signal();
