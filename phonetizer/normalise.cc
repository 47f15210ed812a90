// Not built yet: declared with its interface so that the pipeline links; it
// speaks nothing until the stage lands.
#include "normalise.h"

#include "spoken_result.h"

const char* normalise_text(const char*) {
  clear_spoken_result();
  return spoken_result();
}
