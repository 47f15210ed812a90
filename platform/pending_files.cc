#include "platform/pending_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

// A slot being compared is held in kComparing, so no other thread can free and
// refill it meanwhile; its path stays valid for the signal handler.
enum SlotState { kFree, kFilling, kTracked, kComparing };

// Fixed slots, so that the signal handler reads nothing that may be moving.
struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

constexpr int kSlots = 64;
Slot slots[kSlots];

void remove_tracked_files() {
  for (Slot& slot : slots)
    if (int state = slot.state.load(); state == kTracked || state == kComparing) unlink(slot.path);
}

void on_ending_signal(int signal_number) {
  remove_tracked_files();
  // The handler was installed to act once; the signal now ends the process.
  raise(signal_number);
}

}  // namespace

void track_pending_file(const char* path) {
  if (std::strlen(path) >= PATH_MAX) return;
  for (Slot& slot : slots) {
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::strcpy(slot.path, path);
    slot.state.store(kTracked);
    return;
  }
}

void untrack_pending_file(const char* path) {
  for (Slot& slot : slots) {
    int expected = kTracked;
    if (!slot.state.compare_exchange_strong(expected, kComparing)) continue;
    bool same = std::strcmp(slot.path, path) == 0;
    slot.state.store(same ? kFree : kTracked);
    if (same) return;
  }
}

void remove_pending_files_at_the_end() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(remove_tracked_files);
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
                            SIGVTALRM, SIGXCPU, SIGXFSZ}) {
    struct sigaction inherited {};
    if (sigaction(signal_number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
      continue;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace platform
