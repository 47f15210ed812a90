#include "speechd/module_session.h"

#include <cstdio>

#include "speechd/engine_text.h"
#include "textinput/say_as.h"
#include "speechd/spoken_text.h"
#include "speechd/voice_choice.h"

namespace sayrel::speechd {

namespace {

void complain(const std::string& what) { std::fprintf(stderr, "sd_sayrel: %s\n", what.c_str()); }

// A character of a CHAR message: one UTF-8 sequence.
bool is_one_character(const std::string& text) {
  // Compares the length the lead byte promises with the real one: 0xC3 promises 2, so a two-byte
  // "é" passes. A lead byte from 0x80 to 0xBF gives 0, which no text matches here.
  if (text.empty()) return false;
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length == text.size();
}

// A piece of SSML as the engine is to read it in the reading modes, as its say-as asks:
// spelt characters in the spelling mode, everything else in words through the reading layer.
std::string read_as(const textinput::SsmlPiece& piece, const ModuleSettings& settings) {
  if (piece.say_as != textinput::SayAs::characters) {
    return message_text(textinput::said_as(piece), settings);
  }
  ModuleSettings spelling = settings;
  spelling.spelling = true;
  return message_text(piece.text, spelling);
}

}  // namespace

// The stream is held by reference and must outlive the session.
ModuleSession::ModuleSession(std::istream& in, int out_fd, std::string dictionary)
    : in_(in), output_(out_fd), dictionary_(std::move(dictionary)) {}

void ModuleSession::run() {
  for (std::string command; std::getline(in_, command);) {
    if (command == "INIT") {
      init();
    } else if (command == "AUDIO") {
      audio();
    } else if (command == "SET") {
      set();
    } else if (command == "LOGLEVEL") {
      loglevel();
    } else if (command == "LIST VOICES") {
      list_voices();
    } else if (command == "SPEAK") {
      message(Kind::text);
    } else if (command == "CHAR") {
      message(Kind::character);
    } else if (command == "KEY") {
      message(Kind::key);
    } else if (command == "SOUND_ICON") {
      message(Kind::icon);
    } else if (command == "STOP") {
      output_.stop();
    } else if (command == "PAUSE") {
      output_.request_pause();
    } else if (command == "QUIT") {
      output_.stop();
      output_.reply("210 OK QUIT\n");
      return;
    } else {
      complain("unknown command \"" + command + "\"");
      output_.reply("300 ERR UNKNOWN COMMAND\n");
    }
  }
  output_.stop();
}

// Reads up to the line "."; a line ".." stands for a "." in the content. False means the input
// ended first; the handlers then return without a final reply, and run's loop ends too.
bool ModuleSession::read_block(std::vector<std::string>& lines) {
  lines.clear();
  for (std::string line; std::getline(in_, line);) {
    if (line == ".") return true;
    if (line == "..") line = ".";
    lines.push_back(line);
  }
  return false;
}

// The speaker's list once it is loaded; before INIT, the player is asked on its own.
std::vector<VoiceInfo> ModuleSession::voices() {
  if (speaker_) return speaker_->voices();
  vkMbrola speech;
  return speech.ListVoices();
}

void ModuleSession::list_voices() { output_.reply(voice_list_reply(voices())); }

void ModuleSession::init() {
  // A repeated INIT keeps the speaker it has. One that is not ready is never stored, so a later
  // INIT tries afresh.
  if (!speaker_) {
    auto speaker = std::make_unique<Speaker>(output_, dictionary_);
    if (!speaker->ready()) {
      output_.reply("399-" + speaker->failure() + "\n399 ERR CANT INIT MODULE\n");
      return;
    }
    speaker_ = std::move(speaker);
  }
  output_.reply("299-Sayrel: English with the Tarvox engine\n299 OK LOADED SUCCESSFULLY\n");
}

void ModuleSession::audio() {
  output_.reply("207 OK RECEIVING AUDIO SETTINGS\n");
  std::vector<std::string> lines;
  // The whole block is read before a line is judged, so a refusal leaves no lines behind to be
  // taken for commands.
  if (!read_block(lines)) return;
  // The sound always goes to the server, so its own audio settings apply.
  for (const std::string& line : lines) {
    if (line.rfind("audio_output_method=", 0) == 0 && line != "audio_output_method=server") {
      complain("only the server's audio output is offered, not \"" + line + "\"");
      output_.reply("300 ERR UNKNOWN AUDIO METHOD\n");
      return;
    }
  }
  output_.reply("203 OK AUDIO INITIALIZED\n");
}

void ModuleSession::set() {
  output_.reply("203 OK RECEIVING SETTINGS\n");
  std::vector<std::string> lines;
  if (!read_block(lines)) return;
  ModuleSettings settings = settings_;
  std::string error;
  for (const std::string& line : lines) {
    if (!apply_setting(line, settings, error)) {
      complain(error);
      output_.reply("303 ERROR INVALID PARAMETER OR VALUE\n");
      return;
    }
  }
  std::vector<std::string> names;
  for (const VoiceInfo& voice : voices()) names.push_back(voice.name);
  for (const std::string& line : unfollowed_requests(settings_, settings, names)) complain(line);
  settings_ = settings;
  output_.reply("203 OK SETTINGS RECEIVED\n");
}

// The server's log level is taken and has no effect: the module logs only its faults.
void ModuleSession::loglevel() {
  output_.reply("207 OK RECEIVING LOGLEVEL\n");
  std::vector<std::string> lines;
  if (read_block(lines)) output_.reply("203 OK LOGLEVEL SET\n");
}

void ModuleSession::message(Kind kind) {
  if (speaker_ && !output_.speaking()) speaker_->expect_message();
  output_.reply("202 OK RECEIVING MESSAGE\n");
  std::vector<std::string> lines;
  if (!read_block(lines)) return;
  Message message;
  std::string error;
  if (!speaker_) {
    error = "a message before INIT";
  } else if (output_.speaking()) {
    error = "a message while another is spoken";
  } else {
    make_message(kind, lines, message, error);
  }
  if (!error.empty()) {
    complain(error);
    output_.reply("301 ERROR CANT SPEAK\n");
    return;
  }
  message.id = ++last_id_;
  message.settings = settings_;
  output_.start_message(message.id);
  speaker_->speak(std::move(message));
}

bool ModuleSession::make_message(Kind kind, const std::vector<std::string>& lines,
                                 Message& message, std::string& error) {
  if (kind == Kind::text) {
    std::string ssml;
    for (const std::string& line : lines) ssml += line + "\n";
    message.pieces = textinput::read_ssml(ssml);
    for (textinput::SsmlPiece& piece : message.pieces) {
      piece.text = read_as(piece, settings_);
    }
    return true;
  }
  if (lines.size() != 1 || lines[0].empty()) {
    error = "a character, key or sound icon takes one line";
    return false;
  }
  const std::string& line = lines[0];
  std::string text;
  switch (kind) {
    case Kind::character:
      if (wants_capital_icon(line, settings_)) message.icon = "capital";
      text = is_one_character(line) ? character_text(line, settings_) : spoken_text(line, settings_);
      break;
    case Kind::key:
      text = key_text(line, settings_);
      break;
    case Kind::icon:
      message.icon = line;
      break;
    case Kind::text:
      break;
  }
  textinput::SsmlPiece piece;
  piece.text = engine_text(text);
  message.pieces.push_back(piece);
  return true;
}

}  // namespace sayrel::speechd
