// The six working buffers of one sentence. They are allocated once per engine,
// reused for every sentence and only ever grow; every element record is
// allocated with its slot, never per sentence. The stages ask for room with the
// reserve calls, which hold the one growth rule: capacities double.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvox {

struct TextBuffer {
  int32_t capacity;
  int32_t length;
  char* chars;  // always NUL-terminated
};

enum WordClass : int32_t { WC_FUNCTION = 1, WC_CONTENT = 2, WC_BOUNDARY = 3 };

struct Word {
  char* text;
  int32_t word_class;
  char* pronunciation;  // absent until pronounce_words has run
  // What the two strings can hold, their NULs included, when the engine made them with
  // words_copy_string; 0 for a string made elsewhere, which holds only its text.
  int32_t text_room;
  int32_t pronunciation_room;
};

// A string a finished sentence's word held, kept for a word of the next one; room is what
// it can hold, its NUL included.
struct SpareString {
  char* bytes;
  int32_t room;
};

struct WordList {
  int32_t capacity;
  int32_t count;
  Word** items;  // every slot holds a record, used or not
  // Strings of finished sentences, so that the words of the next ones are copied into them
  // rather than into new ones: in the steady state no word allocates.
  SpareString* spares;
  int32_t spare_count;
  int32_t spare_capacity;
};

struct BoundaryEntry {
  const char* tone;
  float strength;
  int32_t pause;  // milliseconds
};

struct PhoneString {
  int32_t count;
  int32_t entry_capacity;
  int32_t text_capacity;  // not counting the NUL
  char* text;
  BoundaryEntry* entries;
  // Where the context rules write their rewrite of the text, which then takes the text's
  // place, the text becoming the next sentence's spare.
  char* spare_text;
  int32_t spare_capacity;  // not counting the NUL
};

struct SplEntry {
  char name[8];
  // 1 + the name's place among the writer's names (pho_names), found once by the stage
  // that names the segment, so that the later stages need not look the name up; 0 when
  // it is not among them or not known, and then they look it up.
  int32_t phone;
  int32_t group;
  int32_t duration;  // milliseconds
  const char* accent;
  const char* boundary_tone;
  float accent_strength;
  float boundary_strength;
};

struct Spl {
  int32_t capacity;
  int32_t count;
  SplEntry** items;
};

// A phoneme name holds at most this many characters; a diphone name two of them
// joined by '-'.
constexpr int kSpnNameLength = 3;
constexpr int kDiphoneNameSize = 2 * kSpnNameLength + 2;

struct SpnList {
  int32_t n_phones;
  int32_t phone_capacity;
  int32_t n_targets;
  int32_t target_capacity;
  char** names;           // phone_capacity buffers of kSpnNameLength + 1
  int32_t* phones;        // phone_capacity + 1; each as SplEntry::phone
  int32_t* durations;     // phone_capacity + 1
  int32_t* starts;        // phone_capacity + 1
  int32_t* target_pos;    // target_capacity + 1
  int32_t* target_phone;  // target_capacity + 1
  int32_t* target_value;  // target_capacity + 1
  int32_t* target_time;   // target_capacity + 1
  int32_t* frame_index;   // phone_capacity + 1
  float* stretch;         // phone_capacity + 1
  char** diphones;        // phone_capacity buffers of kDiphoneNameSize
};

struct FrameList {
  int32_t n_frames;
  int32_t n_marks;
  int32_t frame_capacity;
  int32_t mark_capacity;
  const int16_t** frames;  // the diphone-store record each frame plays
  int16_t* periods;
  int16_t* marks;
};

// The first doubling of `capacity` (taken as at least 1) that holds `needed`,
// and never more than INT32_MAX.
int32_t grown_capacity(int32_t capacity, int32_t needed);

void text_init(int32_t capacity, TextBuffer* text);
void text_resize(int32_t capacity, TextBuffer* text);
void text_free(TextBuffer* text);

void words_init(int32_t capacity, WordList* words);
void words_resize(int32_t capacity, WordList* words);
void words_free(WordList* words);
// A copy of `length` bytes of `text` and a NUL, as a string of the C library's allocator
// (one of the list's spares when one has room), with what it can hold in `*room`; the
// word that holds it owns it.
char* words_copy_string(WordList* words, const char* text, size_t length, int32_t* room);
// Takes back a word's string (null is ignored) with its room (0: only its text) to be
// copied into later.
void words_keep_spare(WordList* words, char* string, int32_t room);

void phones_init(int32_t text_capacity, int32_t entry_capacity, PhoneString* phones);
void phones_resize(int32_t text_capacity, int32_t entry_capacity, PhoneString* phones);
void phones_free(PhoneString* phones);
// The spare text with room for `length` bytes and a NUL.
char* phones_spare_text(int32_t length, PhoneString* phones);
// The spare text becomes the text, and the text the spare.
void phones_swap_texts(PhoneString* phones);

void spl_init(int32_t capacity, Spl* spl);
void spl_resize(int32_t capacity, Spl* spl);
void spl_free(Spl* spl);

void spn_init(int32_t phone_capacity, int32_t target_capacity, SpnList* spn);
void spn_resize(int32_t phone_capacity, int32_t target_capacity, SpnList* spn);
void spn_free(SpnList* spn);

void frames_init(int32_t frame_capacity, int32_t mark_capacity, FrameList* frames);
void frames_resize(int32_t frame_capacity, int32_t mark_capacity, FrameList* frames);
void frames_free(FrameList* frames);

// Each reserve call grows its buffer, by grown_capacity, until it holds the
// given sizes; a buffer that already does is left as it is. The stages reserve
// at every step, so the test is inline and only growing makes a call.
inline void text_reserve(int32_t size, TextBuffer* text) {  // size counts the NUL
  if (size > text->capacity) text_resize(grown_capacity(text->capacity, size), text);
}
void words_reserve(int32_t count, WordList* words);
inline void phones_reserve(int32_t text_length, int32_t entries, PhoneString* phones) {
  if (text_length <= phones->text_capacity && entries <= phones->entry_capacity) return;
  phones_resize(grown_capacity(phones->text_capacity, text_length),
                grown_capacity(phones->entry_capacity, entries), phones);
}
inline void spl_reserve(int32_t count, Spl* spl) {
  if (count > spl->capacity) spl_resize(grown_capacity(spl->capacity, count), spl);
}
inline void spn_reserve(int32_t phones, int32_t targets, SpnList* spn) {
  if (phones <= spn->phone_capacity && targets <= spn->target_capacity) return;
  spn_resize(grown_capacity(spn->phone_capacity, phones),
             grown_capacity(spn->target_capacity, targets), spn);
}
void frames_reserve(int32_t frames, int32_t marks, FrameList* frame_list);

// Appends a byte, the text kept ended; returns the new length.
inline int32_t text_add_char(char c, TextBuffer* text) {
  text_reserve(text->length + 2, text);
  text->chars[text->length++] = c;
  text->chars[text->length] = '\0';
  return text->length;
}

}  // namespace tarvox
