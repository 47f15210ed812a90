// sayrel: the desktop text-to-speech dialog.
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/licence_notice.h"
#include "platform/out_of_memory.h"
#include "samples/qt/simple/SayrelApp.h"
#include "samples/qt/simple/version.h"

using namespace sayrel::dialog;

namespace {

constexpr int kExitNoDisplay = 1;
constexpr int kExitUsage = 2;

void print_version(bool verbose) {
  using namespace sayrel_version;
  std::printf("sayrel %s\n%s", kFileVersion, platform::kLicenceNotice);
  if (!verbose) return;
  std::printf("\nFileDescription: %s\nFileVersion: %s\nProductName: %s\nProductVersion: %s\n",
              kFileDescription, kVersionEntry, kProductName, kVersionEntry);
  std::printf("InternalName: %s\nOriginalFilename: %s\n", kInternalName, kOriginalFilename);
}

constexpr const char kUsage[] =
    "Usage: sayrel [--help | --version [--verbose]]\n"
    "Opens the Sayrel dialog. Type English text and press Speak to hear it, or write its\n"
    "phonetic transcription to test.pho or its sound to test.wav in the working folder.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and the licence and exit\n"
    "  --verbose  with --version, also print the program's version entries\n"
    "\n"
    "Qt's own options, such as -platform, are taken as well.\n";

// Qt ends the program with a fatal message when it finds no display to open the window
// on; that becomes a message of the program's own and status 1 instead of an abort.
QtMessageHandler qt_handler = nullptr;

void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (qt_handler) qt_handler(type, context, text);
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display && *display) || (wayland && *wayland))
    std::fprintf(stderr, "sayrel: cannot open the window: the display %s cannot be reached\n",
                 display && *display ? display : wayland);
  else
    std::fprintf(stderr, "sayrel: cannot open the window: there is no display "
                         "(neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
  std::_Exit(kExitNoDisplay);
}

int refuse(const char* argument) {
  std::fprintf(stderr, "sayrel: %s %s\n%s",
               argument[0] == '-' ? "unknown option" : "unexpected argument", argument, kUsage);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  bool version = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[i], "--version") == 0) version = true;
    if (std::strcmp(argv[i], "--verbose") == 0) verbose = true;
  }
  if (version) {
    print_version(verbose);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  try {
    qt_handler = qInstallMessageHandler(on_qt_message);
    CSayrelApp app(argc, argv);
    qInstallMessageHandler(qt_handler);
    // Qt has taken its own options out of the arguments; what is left is not an option of ours.
    for (int i = 1; i < argc; ++i)
      if (std::strcmp(argv[i], "--verbose") != 0) return refuse(argv[i]);
    app.InitInstance();
  } catch (const std::bad_alloc&) {
    return platform::report_out_of_memory("sayrel");
  }
  return 0;
}
