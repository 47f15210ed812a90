// sd_sayrel: Sayrel as an output module of speech-dispatcher. The server starts it with the
// path of its configuration file and talks to it over standard input and output.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <string>

#include "platform/dictionary_location.h"
#include "platform/out_of_memory.h"
#include "speechd/module_config.h"
#include "speechd/module_session.h"

using namespace sayrel::speechd;

namespace {

// The configured dictionary, else the one of the installation the module belongs to: at the
// prefix it was built for, or beside it (lib/speech-dispatcher-modules/../../share), else
// the build tree's.
std::string find_dictionary(const ModuleConfig& config) {
  if (!config.dictionary.empty()) return config.dictionary;
  std::string beside = platform::shipped_dictionary_base();
  std::string installed = beside.substr(0, beside.rfind("/../share/")) + "/../../share/sayrel/english";
  for (const std::string& candidate : {std::string(SAYREL_INSTALLED_DICTIONARY), installed}) {
    if (access((candidate + ".idx").c_str(), R_OK) == 0) return candidate;
  }
  return beside;
}

}  // namespace

int main(int argc, char** argv) {
  // A server that goes away must not end the module in the middle of a write.
  signal(SIGPIPE, SIG_IGN);
  // The server's messages are read a block at a time rather than a character at a time
  // through the C library: a screen reader's long message reaches the speaker sooner.
  std::ios::sync_with_stdio(false);
  // Freed small blocks are merged at once rather than kept in fast bins: each message frees
  // the thousands of small blocks of Flite's utterances, and the next one's first larger
  // block had the C library merge them all first, some 45 us before its first sound.
  mallopt(M_MXFAST, 0);
  ModuleConfig config;
  if (argc > 1 && !read_module_config(argv[1], config)) {
    std::cerr << "sd_sayrel: cannot read " << argv[1] << ", the defaults hold\n";
  }
  // A message too big for memory would otherwise only end the input, as if the server had
  // gone: its out of memory comes through the reading.
  std::cin.exceptions(std::ios::badbit);
  try {
    ModuleSession session(std::cin, STDOUT_FILENO, find_dictionary(config));
    session.run();
  } catch (const std::bad_alloc&) {
    return platform::report_out_of_memory("sd_sayrel");
  } catch (const std::ios_base::failure&) {
    std::cerr << "sd_sayrel: cannot read its input\n";
    return 1;
  }
  return 0;
}
