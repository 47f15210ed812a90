// The values a program sets in the engine's Config: the output types, the mode
// names and the audio formats. Programs use these names, never the literals.
#pragma once

#include <cstdint>
#include <cstring>

namespace tarvox {

// Config::output_type.
constexpr int32_t kOutputPlain = 6;  // the plain listing of the engine's own names
constexpr int32_t kOutputPho = 7;    // MBROLA ".pho" text

// Config::mode: "high_level" text to transcription, "low_level" ".spn" input
// through the diphone synthesis, "test_diphones" nothing; any other name takes
// text through the diphone synthesis.
constexpr char kModeHighLevel[] = "high_level";
constexpr char kModeLowLevel[] = "low_level";
constexpr char kModeTestDiphones[] = "test_diphones";
// The longest mode name the Config keeps.
constexpr int kLongestModeName = 39;

// Config::audio_format: the header the modes other than "high_level" write
// first ("soundblaster8" writes none).
constexpr char kAudioSun8k[] = "sun8k";
constexpr char kAudioSun10k[] = "sun10k";
constexpr char kAudioSun16k[] = "sun16k";
constexpr char kAudioSoundBlaster8[] = "soundblaster8";
constexpr const char* kAudioFormats[] = {kAudioSun8k, kAudioSun10k, kAudioSun16k,
                                         kAudioSoundBlaster8};

inline bool is_audio_format(const char* name) {
  for (const char* format : kAudioFormats)
    if (std::strcmp(name, format) == 0) return true;
  return false;
}

}  // namespace tarvox
