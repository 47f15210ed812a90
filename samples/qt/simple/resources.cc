#include "samples/qt/simple/resources.h"

#include <QtGlobal>

// Outside any namespace: the macro declares the registration function where it stands.
static bool register_resources() {
  Q_INIT_RESOURCE(sayrel);
  return true;
}

namespace sayrel::dialog {

void load_sayrel_resources() {
  static const bool loaded = register_resources();
  (void)loaded;
}

}  // namespace sayrel::dialog
