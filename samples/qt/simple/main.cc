// sayrel: the desktop text-to-speech dialog.
#include <cstdio>
#include <cstring>

#include "samples/qt/simple/SayrelApp.h"
#include "samples/qt/simple/version.h"

namespace {

void print_version() {
  using namespace sayrel_version;
  std::printf("%s %s\n", kInternalName, kFileVersion);
  std::printf("FileDescription: %s\nFileVersion: %s\nProductName: %s\nProductVersion: %s\n",
              kFileDescription, kVersionEntry, kProductName, kVersionEntry);
  std::printf("InternalName: %s\nOriginalFilename: %s\n", kInternalName, kOriginalFilename);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      print_version();
      return 0;
    }
  }
  CSayrelApp app(argc, argv);
  app.InitInstance();
  return 0;
}
