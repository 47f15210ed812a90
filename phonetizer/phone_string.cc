// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "phone_string.h"

void build_phone_string(const Config*, const WordList*, PhoneString* phones) {
  phones->text[0] = '\0';
  phones->count = 0;
}
void set_boundary_entry(int32_t, const char*, float, int32_t, PhoneString*) {}
