#include "facades/vkMbrola.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/profile_file.h"
#include "player/mbrplay.h"

namespace {

using platform::decimal_from_text;
using platform::profile_int;
using platform::profile_line;
using platform::profile_string;

constexpr uint32_t kPlayFlags = 0x9F;
constexpr uint32_t kPlayAltFlags = 0xBF;
constexpr uint32_t kPlayToFileFlags = 0x89F;
// This bit is clear in the three sets above, so adding it always changes them: 0x9F becomes 0xDF,
// 0xBF becomes 0xFF and 0x89F becomes 0x8DF. With it, Play returns after the sound has ended.
constexpr uint32_t kOptionFlag = 0x40;

constexpr size_t kPathChars = 260;
constexpr size_t kNumberChars = 19;
constexpr int kIdChars = 100;
constexpr int kVersionChars = 60;
constexpr int kErrorChars = 400;

constexpr const char* kConfigurationName = "mbroli.ini";
// Where Windows keeps its own directory, this system keeps its configuration.
constexpr const char* kSystemConfiguration = "/etc/mbroli.ini";

// Notifications arrive on the player's thread while instances come and go on the
// application's, so the list is only touched under this lock. It may be taken again by a
// notification method that makes or destroys an instance.
std::recursive_mutex instances_guard;

uint32_t with_option(uint32_t flags, bool option) { return option ? flags | kOptionFlag : flags; }

// The player reports success as 0, while callers of this class expect 1.
int succeeded(int player_result) { return player_result == 0 ? 1 : 0; }

// The file type is tested before opening, since a directory can be opened on Linux and a pipe
// would block. Opening then shows whether permissions allow reading.
bool readable(const std::string& file) {
  std::error_code ignored;
  return !file.empty() && std::filesystem::is_regular_file(file, ignored) &&
         std::ifstream(file).is_open();
}

// The first configuration file that can be read, or empty.
std::string find_configuration(const std::string& given) {
  std::error_code ignored;
  // If the working directory cannot be determined, current_path returns an empty path and this
  // becomes the bare file name.
  std::string in_working_directory =
      (std::filesystem::current_path(ignored) / kConfigurationName).string();
  // The order is the precedence: the given path, then the working directory, then the system file.
  // An unreadable given path is passed over without a message.
  for (const std::string& file : {given, in_working_directory, std::string(kSystemConfiguration)}) {
    if (readable(file)) return file;
  }
  return "";
}

// Where the voice database is chosen, for messages: the file and the line of its entry.
std::string default_entry_place(const std::string& file) {
  int line = profile_line(file, "DATABASE", "Default");
  if (line == 0) return file + ": [DATABASE] has no Default entry, so ";
  return file + ", line " + std::to_string(line) + ": Default in [DATABASE]: ";
}

// Stops at the first NUL. The buffers are filled with NULs beforehand, so one the player left
// untouched gives an empty string.
std::string text_of(const std::vector<char>& buffer) { return std::string(buffer.data()); }

// The most recently constructed live instance; each one's next leads to the one before.
vkMbrola* instance_list = nullptr;

}  // namespace

vkMbrola::vkMbrola()
    : status(0),
      pitch_min(0.2f),
      pitch_max(8.0f),
      time_min(0.2f),
      time_max(8.0f),
      voice_min(8000),
      voice_max(32000) {
  // The new instance becomes the head of the list and so takes over the notifications from the
  // previous head.
  std::lock_guard<std::recursive_mutex> lock(instances_guard);
  next = instance_list;
  instance_list = this;
}

vkMbrola::~vkMbrola() {
  std::lock_guard<std::recursive_mutex> lock(instances_guard);
  // Removing the head hands notifications back to the instance constructed before it. An instance
  // further down is unlinked by the walk below: in A, B, C, destroying B makes A lead to C.
  if (instance_list == this) {
    instance_list = next;
    return;
  }
  for (vkMbrola* instance = instance_list; instance != nullptr; instance = instance->next) {
    if (instance->next == this) {
      instance->next = next;
      return;
    }
  }
}

// Missing entries take the same values as the constructor, so a second Init does not keep limits
// from an earlier file. Decimals are fetched as text because the integer reader would not keep
// their fractions.
void vkMbrola::ReadConfiguration(const std::string& file) {
  path = profile_string(file, "GENERAL", "Path", "", kPathChars);
  pitch_min = static_cast<float>(
      decimal_from_text(profile_string(file, "PITCH", "Min", "0.2", kNumberChars)));
  pitch_max = static_cast<float>(
      decimal_from_text(profile_string(file, "PITCH", "Max", "8", kNumberChars)));
  time_min = static_cast<float>(
      decimal_from_text(profile_string(file, "TIME", "Min", "0.2", kNumberChars)));
  time_max = static_cast<float>(
      decimal_from_text(profile_string(file, "TIME", "Max", "8", kNumberChars)));
  voice_min = profile_int(file, "VOICE", "Min", 8000);
  voice_max = profile_int(file, "VOICE", "Max", 32000);
  // The player enforces the limits the file sets.
  MBR_SetLimits(pitch_min, pitch_max, time_min, time_max, voice_min, voice_max);
}

int vkMbrola::Init(const std::string& config_path) {
  status = 0;
  init_error.clear();
  std::string file = find_configuration(config_path);
  if (!file.empty()) {
    ReadConfiguration(file);
    std::string wanted = profile_string(file, "DATABASE", "Default", "", kPathChars);
    if (wanted.empty()) {
      init_error = default_entry_place(file) + "no voice database is named";
      return 0;
    }
    database = wanted;
    // The entry names a database, a voice or a path ending in either; it becomes the voice.
    if (MBR_RegIdxGetDatabaseIndex(database.c_str()) < 0 || MBR_SetDatabase(database.c_str()) < 0) {
      status = 2;
      init_error = default_entry_place(file) + LastError();
    }
  } else {
    int index = MBR_RegIdxGetDefaultDatabase();
    if (index < 0 || !GetDatabaseId(index, database) || MBR_SetDatabase(database.c_str()) < 0) {
      init_error = "no " + std::string(kConfigurationName) + " was found, and the player has " +
                   "no default voice database: " + LastError();
      return 0;
    }
  }
  return status <= 0 ? 1 : 0;
}

int vkMbrola::GetDatabaseId(int32_t index, std::string& id) {
  std::vector<char> buffer(kIdChars, '\0');
  // On failure the caller's string is left unchanged.
  if (MBR_RegIdxGetDatabaseId(index, buffer.data(), kIdChars) < 0) return 0;
  id = text_of(buffer);
  return 1;
}

int vkMbrola::SetDatabase(const std::string& id) {
  return MBR_SetDatabase(id.c_str()) >= 0 ? 1 : 0;
}

int vkMbrola::GetDatabase(std::string& id) {
  std::vector<char> buffer(kIdChars, '\0');
  if (MBR_GetDatabase(buffer.data(), kIdChars) < 0) return 0;
  id = text_of(buffer);
  return 1;
}

std::string vkMbrola::GetDatabaseAllInfo() {
  // The first call has no buffer and just asks for the length. One is added for the closing NUL,
  // so a text of 40 characters gets 41 bytes.
  int size = MBR_GetDatabaseAllInfo(nullptr, 0) + 1;
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  MBR_GetDatabaseAllInfo(buffer.data(), size);
  return text_of(buffer);
}

std::string vkMbrola::GetVersion() {
  std::vector<char> buffer(kVersionChars, '\0');
  MBR_GetVersion(buffer.data(), kVersionChars);
  return text_of(buffer);
}

// The ratios and the frequency are kept by the player, so a value set through one instance is seen
// by the others.
int vkMbrola::SetPitchRatio(float value) { return succeeded(MBR_SetPitchRatio(value)); }
float vkMbrola::GetPitchRatio() { return MBR_GetPitchRatio(); }
int vkMbrola::SetDurationRatio(float value) { return succeeded(MBR_SetDurationRatio(value)); }
float vkMbrola::GetDurationRatio() { return MBR_GetDurationRatio(); }
int vkMbrola::SetVoiceFreq(int32_t value) { return succeeded(MBR_SetVoiceFreq(value)); }
int32_t vkMbrola::GetVoiceFreq() { return MBR_GetVoiceFreq(); }
int32_t vkMbrola::GetDefaultFreq() { return MBR_GetDefaultFreq(); }
int vkMbrola::SetVolumeRatio(float value) { return succeeded(MBR_SetVolumeRatio(value)); }
float vkMbrola::GetVolumeRatio() { return MBR_GetVolumeRatio(); }
int vkMbrola::IsPlaying() { return MBR_IsPlaying(); }

int vkMbrola::Play(const std::string& text, bool option) {
  return succeeded(MBR_Play(text.c_str(), with_option(kPlayFlags, option), nullptr,
                            player_callback));
}

int vkMbrola::PlayAlt(const std::string& text, bool option) {
  return succeeded(MBR_Play(text.c_str(), with_option(kPlayAltFlags, option), nullptr,
                            player_callback));
}

int vkMbrola::PlayToFile(const std::string& text, const std::string& file, bool option) {
  // The file name goes along with its own flag set. The other play methods pass no file.
  return succeeded(MBR_Play(text.c_str(), with_option(kPlayToFileFlags, option), file.c_str(),
                            player_callback));
}

// Uses the same flags as Play. The sink and its context go to the player unchanged.
int vkMbrola::PlayToSink(const std::string& text, MBR_SampleSink sink, void* context,
                         bool option) {
  return succeeded(MBR_PlayToSink(text.c_str(), with_option(kPlayFlags, option), sink, context,
                                  player_callback));
}

int vkMbrola::PlayToCaller(const std::string& text, const MBR_CallerSink& sink, bool option) {
  return succeeded(MBR_PlayToCaller(text.c_str(), with_option(kPlayFlags, option), &sink,
                                    player_callback));
}

int vkMbrola::PlayReporting(const std::string& text, bool option, LineReport line, void* context) {
  return succeeded(MBR_PlayReporting(text.c_str(), with_option(kPlayFlags, option), nullptr,
                                     player_callback, line, context));
}

int vkMbrola::Stop() { return succeeded(MBR_Stop()); }
int vkMbrola::WaitForEnd() { return succeeded(MBR_WaitForEnd()); }

// Can hold a warning after a call that succeeded, so the return value decides whether something
// failed.
std::string vkMbrola::LastError() {
  std::vector<char> buffer(kErrorChars, '\0');
  MBR_LastError(buffer.data(), kErrorChars);
  return text_of(buffer);
}

int vkMbrola::GetDatabaseCount() { return MBR_RegGetDatabaseCount(); }

std::vector<VoiceInfo> vkMbrola::ListVoices() {
  std::vector<VoiceInfo> voices;
  int count = MBR_RegGetDatabaseCount();
  for (int i = 0; i < count; ++i) {
    int size = MBR_RegIdxGetVoiceInfo(i, nullptr, 0) + 1;
    if (size <= 0) continue;
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    MBR_RegIdxGetVoiceInfo(i, buffer.data(), size);
    std::string text = text_of(buffer);
    VoiceInfo voice;
    if (!GetDatabaseId(i, voice.id)) continue;
    std::string* fields[] = {&voice.name, &voice.gender, &voice.accent, &voice.kind};
    size_t start = 0;
    for (std::string* field : fields) {
      size_t tab = text.find('\t', start);
      *field = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      start = tab == std::string::npos ? text.size() : tab + 1;
    }
    voices.push_back(std::move(voice));
  }
  return voices;
}
void vkMbrola::SetDatabaseName(const std::string& name) { database = name; }
void vkMbrola::SetPath(const std::string& text) { path = text; }

int player_callback(uint32_t code) {
  // Held for the whole notification, so no other thread can unlink the receiver while its method
  // runs. A slow method therefore delays constructors and destructors elsewhere.
  std::lock_guard<std::recursive_mutex> lock(instances_guard);
  vkMbrola* head = instance_list;
  // With no live instance the notification is dropped, not stored for a later one.
  if (head == nullptr) return 0;
  switch (code) {
    case 8191:
      head->OnNotify8191();
      break;
    case 8192:
      head->OnNotify8192();
      break;
    case 8193:
      head->OnNotify8193();
      break;
    case 8194:
      head->OnNotify8194();
      break;
    case 8195:
      head->OnNotify8195();
      break;
    // Other codes are ignored, and the player gets 0 in every case.
    default:
      break;
  }
  return 0;
}
