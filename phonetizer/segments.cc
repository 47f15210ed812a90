// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "segments.h"

void build_segments(const Config*, const PhoneString*, Spl* spl) { spl->count = 0; }
