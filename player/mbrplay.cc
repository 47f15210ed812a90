// The MBR_ calls: thin conversions between the C interface and the player's parts.
#include "player/mbrplay.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/out_of_memory.h"

#include "player/database_registry.h"
#include "player/last_error.h"
#include "player/play_job.h"
#include "player/player_settings.h"
#include "player/player_thread.h"

namespace sayrel::player {

namespace {

constexpr const char* kVersion = "Sayrel player 1.1 (Flite diphone synthesis)";

// Returns -1 so that a failing call can record its reason and leave in one statement. The reason
// replaces whatever text was held.
int refuse(std::string error) {
  set_last_error(std::move(error));
  return -1;
}

// Returns the full length even when the copy is cut: "Flite" into a buffer of 4 stores "Fli" and a
// NUL and returns 5. A null buffer or a size of 0 only measures.
int copy_text(const std::string& text, char* buffer, int size) {
  if (buffer != nullptr && size > 0) {
    size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
  }
  return static_cast<int>(text.size());
}

// An id cut short would name another database, so a buffer too small is a failure.
int copy_id(const char* id, char* buffer, int size) {
  // The NUL needs room too, so "en1" takes a size of at least 4.
  if (buffer == nullptr || size <= 0 || std::strlen(id) >= static_cast<size_t>(size)) {
    return refuse("the buffer is too small for the database id");
  }
  std::strcpy(buffer, id);
  return 0;
}

// Takes error by reference, so callers may pass the setter's call and the string it fills in one
// argument list: the text is read only here, after the setter has run.
int result_of(bool done, const std::string& error) { return done ? 0 : refuse(error); }

int start_play(const char* text, uint32_t flags, const char* file, const MBR_CallerSink& sink,
               MBR_Callback callback) {
  set_last_error("");
  auto job = std::make_shared<PlayJob>();
  std::string error;
  WarningList warnings;
  if (!make_play_job(text, flags, file, callback, player_settings().for_play(), *job, error,
                     warnings)) {
    return refuse(error);
  }
  job->sink = sink;
  if (!warnings.empty()) set_last_error(warnings.text());
  int result = PlayerThread::instance().play(job, error);
  if (!error.empty()) append_last_error(error);
  return result;
}

// No exception crosses the C interface.
int play(const char* text, uint32_t flags, const char* file, const MBR_CallerSink& sink,
         MBR_Callback callback) {
  try {
    return start_play(text, flags, file, sink, callback);
  } catch (const std::bad_alloc&) {
    return refuse(platform::kOutOfMemory);
  }
}

}  // namespace

extern "C" {

int MBR_Play(const char* text, uint32_t flags, const char* file, MBR_Callback callback) {
  return play(text, flags, file, MBR_CallerSink{}, callback);
}

int MBR_PlayToSink(const char* text, uint32_t flags, MBR_SampleSink sink, void* context,
                   MBR_Callback callback) {
  MBR_CallerSink caller{sink, nullptr, nullptr, context};
  return MBR_PlayToCaller(text, flags, &caller, callback);
}

int MBR_PlayReporting(const char* text, uint32_t flags, const char* file, MBR_Callback callback,
                      void (*line)(void* context, int32_t line, int64_t sample), void* context) {
  return play(text, flags, file, MBR_CallerSink{nullptr, line, nullptr, context}, callback);
}

int MBR_PlayToCaller(const char* text, uint32_t flags, const MBR_CallerSink* sink,
                     MBR_Callback callback) {
  if (sink == nullptr || sink->samples == nullptr) return refuse("no sink for the samples");
  return play(text, flags & ~MBR_FLAG_TO_FILE, nullptr, *sink, callback);
}

// Without the player's thread nothing plays: there is nothing to stop or wait for.
int MBR_Stop(void) {
  try {
    PlayerThread::instance().stop();
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

int MBR_WaitForEnd(void) {
  try {
    return PlayerThread::instance().wait_for_end();
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int MBR_IsPlaying(void) {
  try {
    return PlayerThread::instance().playing() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int MBR_SetDatabase(const char* id) {
  std::string error;
  if (id == nullptr) return refuse("no database id");
  return result_of(player_settings().set_database(id, error), error);
}

int MBR_GetDatabase(char* buffer, int size) {
  return copy_id(player_settings().database().id, buffer, size);
}

int MBR_GetDatabaseAllInfo(char* buffer, int size) {
  return copy_text(player_settings().database().description, buffer, size);
}

int MBR_GetVersion(char* buffer, int size) { return copy_text(kVersion, buffer, size); }

// Reading does not clear the text. It may change between a call that asks for the length and the
// one that copies, so compare the second result with the buffer's size as well.
int MBR_LastError(char* buffer, int size) { return copy_text(last_error(), buffer, size); }

int MBR_SetPitchRatio(float ratio) {
  std::string error;
  return result_of(player_settings().set_pitch_ratio(ratio, error), error);
}

float MBR_GetPitchRatio(void) { return player_settings().pitch_ratio(); }

int MBR_SetDurationRatio(float ratio) {
  std::string error;
  return result_of(player_settings().set_duration_ratio(ratio, error), error);
}

float MBR_GetDurationRatio(void) { return player_settings().duration_ratio(); }

int MBR_SetVoiceFreq(int32_t frequency) {
  std::string error;
  return result_of(player_settings().set_voice_freq(frequency, error), error);
}

int32_t MBR_GetVoiceFreq(void) { return player_settings().voice_freq(); }

// The rate of the selected database, which stays the same whatever MBR_SetVoiceFreq has set.
int32_t MBR_GetDefaultFreq(void) { return player_settings().database().rate; }

int MBR_SetVolumeRatio(float ratio) {
  std::string error;
  return result_of(player_settings().set_volume_ratio(ratio, error), error);
}

float MBR_GetVolumeRatio(void) { return player_settings().volume_ratio(); }

int MBR_SetLimits(float pitch_min, float pitch_max, float time_min, float time_max,
                  int32_t voice_min, int32_t voice_max) {
  std::string error;
  // Filled by position: the order here must match the fields of RatioLimits, and a swap between
  // two floats would still compile.
  RatioLimits limits{pitch_min, pitch_max, time_min, time_max, voice_min, voice_max};
  return result_of(player_settings().set_limits(limits, error), error);
}

int MBR_RegGetDatabaseCount(void) { return database_count(); }

int MBR_RegIdxGetDatabaseId(int index, char* buffer, int size) {
  const VoiceDatabase* database = database_at(index);
  if (database == nullptr) return refuse("no database with index " + std::to_string(index));
  return copy_id(database->id, buffer, size);
}

int MBR_RegIdxGetDatabaseIndex(const char* id) {
  // A null id skips the lookup and is refused like an unknown one, with an empty name in the
  // message.
  int index = id == nullptr ? -1 : database_index(id);
  if (index < 0) return refuse("unknown database \"" + std::string(id ? id : "") + "\"");
  return index;
}

int MBR_RegIdxGetDefaultDatabase(void) { return default_database_index(); }

int MBR_RegIdxGetVoiceInfo(int index, char* buffer, int size) {
  const VoiceDatabase* database = database_at(index);
  if (database == nullptr) return refuse("no database with index " + std::to_string(index));
  return copy_text(std::string(database->name) + "\t" + database->gender + "\t" +
                       database->accent + "\t" + kind_name(database->kind),
                   buffer, size);
}

}  // extern "C"

}  // namespace sayrel::player
