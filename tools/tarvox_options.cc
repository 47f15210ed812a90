#include "tarvox_options.h"

#include <cstring>

const char kTarvoxUsage[] =
    "usage: tarvox [options] [FILE...]\n"
    "Converts English text to MBROLA \".pho\" text. Reads the FILEs in order, or\n"
    "standard input when there are none or a FILE is \"-\".\n"
    "\n"
    "  -o FILE       write to FILE (complete or not at all) instead of standard output\n"
    "  --plain       write the plain phoneme listing instead of \".pho\" text\n"
    "  --dict BASE   use the dictionary BASE.idx, BASE.key, BASE.dct\n"
    "  --help        show this help\n"
    "  --version     show the version\n";

namespace {

// Options that take a value, and where each one's value goes.
std::string* value_slot(const char* name, TarvoxOptions* options) {
  if (std::strcmp(name, "-o") == 0) return &options->output;
  if (std::strcmp(name, "--dict") == 0) return &options->dictionary;
  return nullptr;
}

bool* flag_slot(const char* name, TarvoxOptions* options) {
  if (std::strcmp(name, "--plain") == 0) return &options->plain;
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) return &options->help;
  if (std::strcmp(name, "--version") == 0) return &options->version;
  return nullptr;
}

}  // namespace

bool parse_tarvox_options(int argc, char** argv, TarvoxOptions* options, std::string* error) {
  bool only_files = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (only_files || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
      options->inputs.push_back(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      only_files = true;
    } else if (bool* flag = flag_slot(arg, options)) {
      *flag = true;
    } else if (std::string* slot = value_slot(arg, options)) {
      if (i + 1 >= argc) {
        *error = std::string("option ") + arg + " needs a value";
        return false;
      }
      *slot = argv[++i];
    } else {
      *error = std::string("unknown option ") + arg;
      return false;
    }
  }
  if (options->inputs.empty()) options->inputs.push_back("-");
  return true;
}
