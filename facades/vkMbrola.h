// vkMbrola: the application's way to the speech output. Each method wraps one call of the
// player library (mbrplay.h) with a plain result: 1 for success and 0 for failure, or the
// player's own value for its queries. Init reads the limits and the default database from
// mbroli.ini. The most recently constructed live instance receives the player's
// notifications through its virtual OnNotify methods.
// Threads: any method may be called from any thread, but every instance drives the one
// player of the process, so a play started through one instance cuts short another's.
//
// Speaking a transcription, as a command-line tool would:
//   vkMbrola speech;
//   if (!speech.Init("") || !speech.SetDatabase("en1") || !speech.PlayToFile(pho, "x.wav", true))
//     report(speech.LastError());
#ifndef SAYREL_FACADES_VKMBROLA_H
#define SAYREL_FACADES_VKMBROLA_H

#include <cstdint>
#include <string>
#include <vector>

#include "player/mbrplay.h"

// A voice a user may choose: its database holds it.
struct VoiceInfo {
  std::string id;      // its database's: en1, slt, rms, awb
  std::string name;    // kal16, slt, rms, awb
  std::string gender;  // male or female
  std::string accent;
  std::string kind;    // diphone or statistical
};

class vkMbrola {
 public:
  vkMbrola();
  virtual ~vkMbrola();
  vkMbrola(const vkMbrola&) = delete;
  vkMbrola& operator=(const vkMbrola&) = delete;

  // Called on the player's thread; see mbrplay.h for what each code means there. An
  // instance that overrides them must stop its plays before it is destroyed.
  virtual void OnNotify8191() {}
  virtual void OnNotify8195() {}
  virtual void OnNotify8192() {}
  virtual void OnNotify8194() {}
  virtual void OnNotify8193() {}

  // Reads mbroli.ini from config_path, else the working directory, else /etc; without one,
  // takes the player's default database. Its [DATABASE] Default entry names a database id,
  // a voice (kal16, slt, rms, awb) or a path ending in either. The database found becomes
  // the one that speaks; 1 when a usable one was found.
  int Init(const std::string& config_path);
  // Why the last Init found no usable database: the configuration file and line at fault,
  // or the player's error; empty after a successful one.
  const std::string& InitError() const { return init_error; }
  int GetDatabaseId(int32_t index, std::string& id);
  int SetDatabase(const std::string& id);
  int GetDatabase(std::string& id);
  std::string GetDatabaseAllInfo();
  std::string GetVersion();
  int SetPitchRatio(float value);
  float GetPitchRatio();
  int SetDurationRatio(float value);
  float GetDurationRatio();
  int SetVoiceFreq(int32_t value);
  int32_t GetVoiceFreq();
  int32_t GetDefaultFreq();
  // 1 leaves the sound as the voice makes it; 0 silences it.
  int SetVolumeRatio(float value);
  float GetVolumeRatio();
  int IsPlaying();
  // option true waits until the sound has been played or the file written.
  int Play(const std::string& text, bool option);
  // Like Play, but queued after the plays under way instead of stopping them.
  int PlayAlt(const std::string& text, bool option);
  int PlayToFile(const std::string& text, const std::string& file, bool option);
  // Like Play, but each sentence's samples go to sink as soon as they are made.
  int PlayToSink(const std::string& text, MBR_SampleSink sink, void* context, bool option);
  // Like PlayToSink, and the caller is told where each phoneme line begins in the sound and
  // asked whether it still wants the play (mbrplay.h).
  int PlayToCaller(const std::string& text, const MBR_CallerSink& sink, bool option);
  // Like Play, and line is told where each phoneme line begins in the sound (mbrplay.h).
  using LineReport = void (*)(void* context, int32_t line, int64_t sample);
  int PlayReporting(const std::string& text, bool option, LineReport line, void* context);
  int Stop();
  int WaitForEnd();
  std::string LastError();
  int GetDatabaseCount();
  // The voices of the player's databases, in its order; empty when the player is missing.
  std::vector<VoiceInfo> ListVoices();
  void SetDatabaseName(const std::string& name);
  void SetPath(const std::string& text);

  int16_t status;
  std::string database;
  std::string path;
  float pitch_min;
  float pitch_max;
  float time_min;
  float time_max;
  int32_t voice_min;
  int32_t voice_max;
  vkMbrola* next;

 private:
  void ReadConfiguration(const std::string& file);

  std::string init_error;
};

// The notification function handed to the player with every play. It returns 0, which the
// player ignores.
int player_callback(uint32_t code);

#endif
