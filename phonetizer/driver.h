// Runs one conversion's driver, chosen by the mode, over the Config's input.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

// Calls the driver of `mode` on the Config's own buffers: "high_level" text to
// transcription, "low_level" ".spn" input, "test_diphones" nothing, any other
// mode text to the low-level synthesis. The low-level modes first load the
// diphone database; when that fails no driver runs and the result is false.
bool run_mode(Config* config);

void phonetize_stream(Config* config, TextBuffer* text, WordList* words, PhoneString* phones,
                      Spl* spl, SpnList* spn);
void synthesize_stream(Config* config, TextBuffer* text, WordList* words, PhoneString* phones,
                       Spl* spl, SpnList* spn, FrameList* frames);
void synthesize_spn(Config* config, SpnList* spn, FrameList* frames);

void phonetize_sentence(Config* config, TextBuffer* text, WordList* words, PhoneString* phones,
                        Spl* spl, SpnList* spn);
void synthesize_sentence(Config* config, TextBuffer* text, WordList* words, PhoneString* phones,
                         Spl* spl, SpnList* spn, FrameList* frames);

void run_stages(Config* config, TextBuffer* text, WordList* words, PhoneString* phones, Spl* spl,
                SpnList* spn);
void run_synthesis(Config* config, SpnList* spn, FrameList* frames);

}  // namespace tarvox
