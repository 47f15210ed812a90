// sayrel: the desktop text-to-speech dialog.
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/out_of_memory.h"
#include "samples/qt/simple/SayrelApp.h"
#include "samples/qt/simple/version.h"

using namespace sayrel::dialog;

namespace {

void print_version() {
  using namespace sayrel_version;
  std::printf("%s %s\n", kInternalName, kFileVersion);
  std::printf("FileDescription: %s\nFileVersion: %s\nProductName: %s\nProductVersion: %s\n",
              kFileDescription, kVersionEntry, kProductName, kVersionEntry);
  std::printf("InternalName: %s\nOriginalFilename: %s\n", kInternalName, kOriginalFilename);
}

void print_usage() {
  std::printf(
      "Usage: sayrel [--help | --version]\n"
      "Opens the Sayrel dialog. Type English text and press Speak to hear it, or write its\n"
      "phonetic transcription to test.pho or its sound to test.wav in the working folder.\n"
      "\n"
      "  --help     print this help and exit\n"
      "  --version  print the version information and exit\n"
      "\n"
      "Qt's own options, such as -platform, are taken as well.\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      print_usage();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      print_version();
      return 0;
    }
  }
  try {
    CSayrelApp app(argc, argv);
    app.InitInstance();
  } catch (const std::bad_alloc&) {
    return platform::report_out_of_memory("sayrel");
  }
  return 0;
}
