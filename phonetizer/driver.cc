/*
 * Carries a conversion from the mode string down to the written output. In the text modes
 * cut_sentences calls back once for a sentence, which passes through run_stages and is then either
 * written as a transcription or sent on to run_synthesis. The low-level mode skips the text stages
 * and reads its ".spn" input directly. The Config's own buffers serve one sentence after another.
 */
#include "phonetizer/driver.h"

#include <cstring>

#include "phonetizer/context_rules.h"
#include "phonetizer/durations.h"
#include "phonetizer/low_level.h"
#include "phonetizer/phone_string.h"
#include "phonetizer/pitch_targets.h"
#include "phonetizer/pronounce.h"
#include "phonetizer/segments.h"
#include "phonetizer/sentence_cutter.h"
#include "phonetizer/tokenizer.h"
#include "phonetizer/writers.h"

namespace tarvox {

namespace {

// cut_sentences gets a function that takes the Config alone, so this adapter supplies the buffers
// from it.
void phonetize_own_sentence(Config* c) {
  phonetize_sentence(c, &c->text, &c->words, &c->phones, &c->spl, &c->spn);
}

void synthesize_own_sentence(Config* c) {
  synthesize_sentence(c, &c->text, &c->words, &c->phones, &c->spl, &c->spn, &c->frames);
}

// Standard output may feed a reader that waits for each sentence. A file is read only once it
// is complete, so its sentences gather in the stream's buffer and reach it in few writes.
void flush_output(Config* config) {
  if (config->output && config->output == stdout) std::fflush(stdout);
}

}  // namespace

bool run_mode(Config* c) {
  if (std::strcmp(c->mode, kModeHighLevel) == 0) {
    phonetize_stream(c, &c->text, &c->words, &c->phones, &c->spl, &c->spn);
    return true;
  }
  // Returns ahead of diphone_db_load, so this mode succeeds without a database.
  if (std::strcmp(c->mode, kModeTestDiphones) == 0) return true;
  // The synthesis steps need the database's sample rate, period and frames.
  if (!diphone_db_load(c)) return false;
  // An unknown mode string is no error: it takes the else branch and synthesizes from text.
  if (std::strcmp(c->mode, kModeLowLevel) == 0)
    synthesize_spn(c, &c->spn, &c->frames);
  else
    synthesize_stream(c, &c->text, &c->words, &c->phones, &c->spl, &c->spn, &c->frames);
  return true;
}

void phonetize_stream(Config* config, TextBuffer*, WordList*, PhoneString*, Spl*, SpnList*) {
  cut_sentences(config, phonetize_own_sentence);
}

void synthesize_stream(Config* config, TextBuffer*, WordList*, PhoneString*, Spl*, SpnList*,
                       FrameList*) {
  cut_sentences(config, synthesize_own_sentence);
}

void synthesize_spn(Config* config, SpnList* spn, FrameList* frames) {
  read_spn(config, spn);
  run_synthesis(config, spn, frames);
  flush_output(config);
}

void phonetize_sentence(Config* config, TextBuffer* text, WordList* words, PhoneString* phones,
                        Spl* spl, SpnList* spn) {
  run_stages(config, text, words, phones, spl, spn);
  // Any other output type still runs the stages but writes nothing here.
  if (config->output_type == kOutputPlain)
    write_plain(config, spn);
  else if (config->output_type == kOutputPho)
    write_pho(config, spn);
  flush_output(config);
}

void synthesize_sentence(Config* config, TextBuffer* text, WordList* words, PhoneString* phones,
                         Spl* spl, SpnList* spn, FrameList* frames) {
  run_stages(config, text, words, phones, spl, spn);
  run_synthesis(config, spn, frames);
  flush_output(config);
}

void run_stages(Config* config, TextBuffer* text, WordList* words, PhoneString* phones, Spl* spl,
                SpnList* spn) {
  // The order matters: breaks enter the word list before it is pronounced, context rules change
  // the phones before segments are built from them, and pitch targets follow assign_durations.
  tokenize_sentence(config, text, words);
  insert_phrase_breaks(words);
  pronounce_words(config, words);
  build_phone_string(config, words, phones);
  apply_context_rules(phones);
  build_segments(config, phones, spl);
  assign_durations(config, spl);
  build_pitch_targets(spl, spn);
}

void run_synthesis(Config* config, SpnList* spn, FrameList* frames) {
  // Frames are sequenced first because the period, pitch mark and waveform steps all work on that
  // list.
  sequence_diphones(config, spn, frames);
  compute_periods(config, spn, frames);
  compute_pitch_marks(config, spn, frames);
  write_waveform(config, frames);
}

}  // namespace tarvox
