// The MBR_ calls of mbrplay.h, forwarded to the player library, which is loaded on the first
// call. Programs that only write phonemes thus never load the synthesis and sound libraries,
// and start as fast as the engine alone. The library lies at SAYREL_PLAYER_MODULE relative to
// the executable's directory, as the build and the installation place it.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/loaded_module.h"
#include "platform/pending_files.h"
#include "player/mbrplay.h"

namespace {

// The player library adds its ".part" files to the program's list of files being written,
// which the program exports to it (facades/CMakeLists.txt); naming the list's calls here
// links them into every program that may load the library.
[[gnu::used]] void (*const kPendingFileCalls[])(const char*) = {platform::track_pending_file,
                                                              platform::untrack_pending_file};

const platform::LoadedModule& player_module() {
  static const platform::LoadedModule module =
      platform::load_module(SAYREL_PLAYER_MODULE, "player");
  return module;
}

// The library's function of that name, or null when the library or the function is missing.
template <typename Function>
Function* player_function(const char* name) {
  return platform::module_function<Function>(player_module(), name);
}

}  // namespace

// Each call goes to the library's function of its name; without the library it fails with
// `missing` (and MBR_LastError tells why).
#define SAYREL_FORWARD(result, name, missing, parameters, arguments)                       \
  result name parameters {                                                                 \
    static auto* const function = player_function<result parameters>(#name);              \
    return function == nullptr ? missing : function arguments;                            \
  }

extern "C" {

SAYREL_FORWARD(int, MBR_Play, -1,
               (const char* text, uint32_t flags, const char* file, MBR_Callback callback),
               (text, flags, file, callback))
SAYREL_FORWARD(int, MBR_PlayToSink, -1,
               (const char* text, uint32_t flags, MBR_SampleSink sink, void* context,
                MBR_Callback callback),
               (text, flags, sink, context, callback))
SAYREL_FORWARD(int, MBR_PlayToCaller, -1,
               (const char* text, uint32_t flags, const MBR_CallerSink* sink, MBR_Callback callback),
               (text, flags, sink, callback))
SAYREL_FORWARD(int, MBR_PlayReporting, -1,
               (const char* text, uint32_t flags, const char* file, MBR_Callback callback,
                void (*line)(void* context, int32_t line, int64_t sample), void* context),
               (text, flags, file, callback, line, context))
SAYREL_FORWARD(int, MBR_Stop, -1, (void), ())
SAYREL_FORWARD(int, MBR_WaitForEnd, -1, (void), ())
SAYREL_FORWARD(int, MBR_IsPlaying, 0, (void), ())
SAYREL_FORWARD(int, MBR_SetDatabase, -1, (const char* id), (id))
SAYREL_FORWARD(int, MBR_GetDatabase, -1, (char* buffer, int size), (buffer, size))
SAYREL_FORWARD(int, MBR_GetDatabaseAllInfo, 0, (char* buffer, int size), (buffer, size))
SAYREL_FORWARD(int, MBR_GetVersion, 0, (char* buffer, int size), (buffer, size))
SAYREL_FORWARD(int, MBR_SetPitchRatio, -1, (float ratio), (ratio))
SAYREL_FORWARD(float, MBR_GetPitchRatio, 0.0f, (void), ())
SAYREL_FORWARD(int, MBR_SetDurationRatio, -1, (float ratio), (ratio))
SAYREL_FORWARD(float, MBR_GetDurationRatio, 0.0f, (void), ())
SAYREL_FORWARD(int, MBR_SetVoiceFreq, -1, (int32_t frequency), (frequency))
SAYREL_FORWARD(int32_t, MBR_GetVoiceFreq, 0, (void), ())
SAYREL_FORWARD(int32_t, MBR_GetDefaultFreq, 0, (void), ())
SAYREL_FORWARD(int, MBR_SetVolumeRatio, -1, (float ratio), (ratio))
SAYREL_FORWARD(float, MBR_GetVolumeRatio, 0.0f, (void), ())
SAYREL_FORWARD(int, MBR_SetLimits, -1,
               (float pitch_min, float pitch_max, float time_min, float time_max,
                int32_t voice_min, int32_t voice_max),
               (pitch_min, pitch_max, time_min, time_max, voice_min, voice_max))
SAYREL_FORWARD(int, MBR_RegGetDatabaseCount, 0, (void), ())
SAYREL_FORWARD(int, MBR_RegIdxGetDatabaseId, -1, (int index, char* buffer, int size),
               (index, buffer, size))
SAYREL_FORWARD(int, MBR_RegIdxGetDatabaseIndex, -1, (const char* id), (id))
SAYREL_FORWARD(int, MBR_RegIdxGetDefaultDatabase, -1, (void), ())
SAYREL_FORWARD(int, MBR_RegIdxGetVoiceInfo, -1, (int index, char* buffer, int size),
               (index, buffer, size))

// Without the library, the reason it could not be loaded is the last error.
int MBR_LastError(char* buffer, int size) {
  static auto* const function = player_function<int(char*, int)>("MBR_LastError");
  if (function != nullptr) return function(buffer, size);
  const std::string& text = player_module().failure;
  if (buffer != nullptr && size > 0) {
    size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
  }
  return static_cast<int>(text.size());
}

}  // extern "C"
