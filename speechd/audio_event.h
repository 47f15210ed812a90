// The 705 AUDIO event by which the module hands its sound to the server: a header of the
// sample format, then the bytes of the samples with line feeds and the escape byte escaped.
#ifndef SAYREL_SPEECHD_AUDIO_EVENT_H
#define SAYREL_SPEECHD_AUDIO_EVENT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace sayrel::speechd {

// 16-bit mono little-endian samples at rate, as one event ready to write.
std::string audio_event(const int16_t* samples, size_t count, int32_t rate);

}  // namespace sayrel::speechd

#endif
