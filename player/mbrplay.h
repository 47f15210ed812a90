// The player library: speaks MBROLA ".pho" text through the sound card or into a WAV file.
// Implemented in player/ on Flite's diphone synthesis; vkMbrola is its one user.
//
// Results: 0 (or, for the index calls, a value >= 0) is success; -1 is failure, and then
// MBR_LastError tells why. The text calls (MBR_GetVersion, MBR_LastError,
// MBR_GetDatabaseAllInfo) copy at most size - 1 bytes and a NUL, and return the full length
// of their text without the NUL, so a call with no buffer and size 0 asks for the length.
// The id calls (MBR_GetDatabase, MBR_RegIdxGetDatabaseId) fail instead of cutting an id.
//
// Every call may be made from any thread. Synthesis and sound output run on one thread of the
// player, which also delivers the notifications.
#ifndef SAYREL_PLAYER_MBRPLAY_H
#define SAYREL_PLAYER_MBRPLAY_H

#include <cstdint>

extern "C" {

// Notification function handed to MBR_Play: called on the player's thread with one of the
// message codes below; its result is ignored. It may call MBR_Stop and the query calls, but
// a blocking MBR_Play or MBR_WaitForEnd made from it fails at once (it would wait for itself).
typedef int (*MBR_Callback)(uint32_t code);

// Flag bits of MBR_Play. A bit that is clear leaves that behaviour out.
enum : uint32_t {
  MBR_FLAG_NOTIFY_START = 0x01,     // send MBR_MSG_START when the play begins
  MBR_FLAG_NOTIFY_SENTENCE = 0x02,  // send MBR_MSG_SENTENCE as each sentence begins
  MBR_FLAG_NOTIFY_END = 0x04,       // send MBR_MSG_END when the play has finished
  MBR_FLAG_NOTIFY_STOPPED = 0x08,   // send MBR_MSG_STOPPED when MBR_Stop or a new play cut it
  MBR_FLAG_NOTIFY_FAILED = 0x10,    // send MBR_MSG_FAILED when it broke off on an error
  MBR_FLAG_QUEUE = 0x20,            // play after the plays already under way; without it a
                                    // new play first stops them
  MBR_FLAG_WAIT = 0x40,             // return only when the play has ended, with its result
  MBR_FLAG_LENIENT = 0x80,          // an unknown phoneme name is spoken as silence with a
                                    // warning; without it the play is refused
  MBR_FLAG_TO_FILE = 0x800,         // write a RIFF WAV file (the third argument) instead of
                                    // playing through the sound card
};
// Other bits are ignored.

// Message codes, each sent only when its flag bit asks for it. Every accepted play ends with
// exactly one of MBR_MSG_END, MBR_MSG_STOPPED and MBR_MSG_FAILED; one that has begun sends
// MBR_MSG_START first, one stopped while still queued sends only MBR_MSG_STOPPED.
enum : uint32_t {
  MBR_MSG_START = 8191,     // the play begins
  MBR_MSG_SENTENCE = 8192,  // a sentence (a part of the text ended by "#") begins
  MBR_MSG_END = 8193,       // all sound has been played, or the WAV file is complete
  MBR_MSG_STOPPED = 8194,   // the play was cut short; a WAV file is then not written
  MBR_MSG_FAILED = 8195,    // the play broke off on an error; see MBR_LastError
};

// Plays ".pho" text: lines "name duration-ms [position-percent pitch-Hz]...", a line "#"
// ending each sentence, ";" starting a comment. The text is checked before anything sounds:
// an unreadable line, a duration beyond 60000 ms, or a target outside 0-100 % or with a
// pitch that is not positive refuses the play (-1, nothing played, no file, no
// notification). A text may sound for any length: the sentences are made one after the
// other, so the sound of one sentence, not of the whole text, is held at a time; only a WAV
// file has a limit, about 37 hours at 16000 Hz, past which the play fails. With
// MBR_FLAG_TO_FILE, file names the WAV file (16-bit mono at the voice frequency); it is
// written beside its final name and renamed only when complete. Without MBR_FLAG_WAIT the call returns once the text is accepted, and
// the play goes on in the player's thread. Each call clears MBR_LastError first; warnings of
// an accepted play (unknown names, remarks of the engine) are left there.
int MBR_Play(const char* text, uint32_t flags, const char* file, MBR_Callback callback);
// Receives the sound of a play made with MBR_PlayToSink: count 16-bit mono samples at rate,
// one call for each sentence as soon as it is made, on the player's thread. A result other
// than 0 stops the play, as MBR_Stop would, and nothing more of it is delivered.
typedef int (*MBR_SampleSink)(void* context, const int16_t* samples, int32_t count,
                              int32_t rate);
// Like MBR_Play, but the sound goes to sink (with context passed back) instead of the sound
// card or a file; MBR_FLAG_TO_FILE is ignored. A play made this way ends without waiting for
// anything but its own synthesis, so the caller paces the sound itself.
int MBR_PlayToSink(const char* text, uint32_t flags, MBR_SampleSink sink, void* context,
                   MBR_Callback callback);
// What a caller that takes the sound itself is given, all on the player's thread, with
// context passed back: samples as MBR_SampleSink has them; line (may be null) before the
// samples of each phoneme, with the phoneme's line in the text (from 1) and the sample of
// the play's sound it begins at (from 0, at the output rate), so the caller knows when each
// word is heard; stopped (may be null), asked while a sentence is made, stops the play as
// MBR_Stop would when it returns other than 0, so that nothing of a play the caller gave up
// is made.
typedef struct MBR_CallerSink {
  MBR_SampleSink samples;
  void (*line)(void* context, int32_t line, int64_t sample);
  int (*stopped)(void* context);
  void* context;
} MBR_CallerSink;
// Like MBR_PlayToSink, with the callbacks of sink (its samples must be set).
int MBR_PlayToCaller(const char* text, uint32_t flags, const MBR_CallerSink* sink,
                     MBR_Callback callback);
// Like MBR_Play, and line (with context) is told where each phoneme line begins in the
// play's sound, as MBR_CallerSink's line is: once the sentence holding it is made, before its
// sound goes to the card or the file, so that a caller can show each word as it is heard.
int MBR_PlayReporting(const char* text, uint32_t flags, const char* file, MBR_Callback callback,
                      void (*line)(void* context, int32_t line, int64_t sample), void* context);
// Stops the play under way and drops the queued ones; returns once they have ended (at once
// when called from a notification).
int MBR_Stop(void);
// Waits until nothing plays, plays started meanwhile from notifications included; -1 when a
// play that nobody waited for had failed since the last wait, or when called from a
// notification.
int MBR_WaitForEnd(void);
// 1 while a play is under way or queued, else 0.
int MBR_IsPlaying(void);

// Databases, each one voice: "en1" is the default, the diphone voice kal16; "slt", "rms" and
// "awb" are statistical voices. MBR_SetDatabase and MBR_RegIdxGetDatabaseIndex also take a
// voice's name, or a path whose last part is an id or a name.
int MBR_SetDatabase(const char* id);
int MBR_GetDatabase(char* buffer, int size);
int MBR_GetDatabaseAllInfo(char* buffer, int size);
int MBR_GetVersion(char* buffer, int size);
int MBR_LastError(char* buffer, int size);

// Ratios apply from the next play: the pitch ratio multiplies every pitch target, the
// duration ratio every duration; the voice frequency is the sample rate of the output
// (the voice's sound is resampled to it). A value outside the limits is refused. Pitches are
// kept within 30 to 400 Hz, the range the voice renders.
int MBR_SetPitchRatio(float ratio);
float MBR_GetPitchRatio(void);
int MBR_SetDurationRatio(float ratio);
float MBR_GetDurationRatio(void);
int MBR_SetVoiceFreq(int32_t frequency);
int32_t MBR_GetVoiceFreq(void);
// The voice's own sample rate.
int32_t MBR_GetDefaultFreq(void);
// The volume ratio multiplies every sample, from the next play; what would pass the 16-bit
// range is held at its edge. 0 (silence) to 8; other values are refused.
int MBR_SetVolumeRatio(float ratio);
float MBR_GetVolumeRatio(void);

// The limits of the three values above, as mbroli.ini sets them (defaults 0.2 to 8, 0.2 to 8,
// 8000 to 32000). Each bound is kept within what the engine can render (ratios 0.01 to 100,
// frequencies 4000 to 96000 Hz); -1 when a minimum exceeds its maximum. Values set before
// that fall outside the new limits are brought back to the nearest limit.
int MBR_SetLimits(float pitch_min, float pitch_max, float time_min, float time_max,
                  int32_t voice_min, int32_t voice_max);

// The registry of the databases the player provides, by index from 0.
int MBR_RegGetDatabaseCount(void);
int MBR_RegIdxGetDatabaseId(int index, char* buffer, int size);
int MBR_RegIdxGetDatabaseIndex(const char* id);
int MBR_RegIdxGetDefaultDatabase(void);
// The voice of the database at index, for a user choosing one: its name, gender ("male" or
// "female"), accent and kind ("diphone" or "statistical"), separated by tabs.
int MBR_RegIdxGetVoiceInfo(int index, char* buffer, int size);

}  // extern "C"

#endif
