/* libsayrel: English text to speech for C and any language that can call C.
 *
 * A handle holds one synthesiser: its dictionary, the user's lexicon and its settings.
 * Text (UTF-8, or SSML with SAYREL_SSML) becomes ".pho" text (sayrel_text_to_pho) or
 * sound (sayrel_synthesize), 16-bit mono samples at sayrel_sample_rate(), handed to the
 * caller's callback as each piece is made, with events for sentences, words, marks and the
 * end.
 *
 *   sayrel_handle *s = sayrel_new();
 *   if (!s || sayrel_synthesize(s, "Hello world.", 0, write_samples, file) != SAYREL_OK)
 *     fprintf(stderr, "%s\n", s ? sayrel_last_error(s) : "out of memory");
 *   sayrel_free(s);
 *
 * Threads: handles are independent and may be used on different threads at once; one
 * handle serves one thread at a time, except for sayrel_cancel, which any thread may call
 * while that handle synthesises. The callback runs on the thread that called
 * sayrel_synthesize, before it returns; it must not call the library for its own handle
 * other than sayrel_cancel. The sound of handles on different threads is made by the one
 * synthesis engine of the process, a sentence of one handle after a sentence of another;
 * their texts are converted at once.
 *
 * Errors: every call that can fail returns a sayrel_status; sayrel_last_error then tells
 * why in words. No call ends the process or lets an exception out: running out of memory is
 * SAYREL_ERROR_NO_MEMORY. Link with `pkg-config --cflags --libs sayrel`.
 */
#ifndef SAYREL_SAYREL_H
#define SAYREL_SAYREL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sayrel_handle sayrel_handle;

typedef enum {
  SAYREL_OK = 0,
  SAYREL_STOPPED = 1,             /* the callback or sayrel_cancel stopped the synthesis */
  SAYREL_ERROR_ARGUMENT = 2,      /* a null handle or text, a value out of range */
  SAYREL_ERROR_NO_MEMORY = 3,     /* memory ran out; the handle stays usable */
  SAYREL_ERROR_FILE = 4,          /* a dictionary or lexicon that cannot be read */
  SAYREL_ERROR_VOICE = 5,         /* an unknown voice, or one that cannot be loaded */
  SAYREL_ERROR_BUFFER = 7,        /* the caller's buffer is too small */
  SAYREL_ERROR_SYNTHESIS = 8      /* the conversion or the synthesis failed */
} sayrel_status;

/* A handle with the installed dictionary (without one, words are read by the letter rules),
 * no lexicon, the default voice and ratios of 1; null when memory runs out. */
sayrel_handle *sayrel_new(void);
void sayrel_free(sayrel_handle *handle);

/* Why the last call on the handle that failed did so; "" after a success. Valid until the
 * next call on the handle. A null handle gives a text for that. */
const char *sayrel_last_error(const sayrel_handle *handle);

/* Settings, used from the next conversion. The voice is a name of the voice list
 * (sayrel_voice_name); the ratios multiply: rate 2 speaks twice as fast (0.125 to 5),
 * pitch 2 an octave higher (0.2 to 8), volume scales the samples (0 silent to 8). */
sayrel_status sayrel_set_voice(sayrel_handle *handle, const char *voice);
sayrel_status sayrel_set_rate(sayrel_handle *handle, double rate);
sayrel_status sayrel_set_pitch(sayrel_handle *handle, double pitch);
sayrel_status sayrel_set_volume(sayrel_handle *handle, double volume);
/* The dictionary's path without extension (BASE.idx, BASE.key, BASE.dct); null or "" for
 * none, when every word is read by the letter rules. */
sayrel_status sayrel_set_dictionary(sayrel_handle *handle, const char *base);
/* A lexicon file of the user's pronunciations ("word  W ER1 D" lines, "#" comments), looked
 * up before the dictionary; null for none. A file with a bad line is refused whole. */
sayrel_status sayrel_set_lexicon(sayrel_handle *handle, const char *path);

/* The voices, by index from 0: the name, or null past the last. */
const char *sayrel_voice_name(int index);
/* Samples per second of the sound the handle makes with its voice. */
int sayrel_sample_rate(const sayrel_handle *handle);

/* Flags of the conversions. */
/* The text is SSML, read as well as it can be (unknown or unclosed elements passed over):
 * say-as and sub are read as they ask, <mark name="..."/> gives a mark event where the word
 * after it begins, <break> is a pause, <prosody rate pitch> changes the ".pho" text and
 * <prosody volume> the sound. */
#define SAYREL_SSML 0x1u

/* The ".pho" text of `text`: phonemes with their durations (ms) and pitch targets, one a
 * line, "#" after each sentence. Copies it with a NUL into buffer when size allows, and
 * stores its length (without the NUL) in *length when length is not null; a buffer too
 * small gives SAYREL_ERROR_BUFFER with the length still stored, so a call with a null
 * buffer and size 0 asks for the length. */
sayrel_status sayrel_text_to_pho(sayrel_handle *handle, const char *text, unsigned flags,
                                 char *buffer, size_t size, size_t *length);
/* The same text in a string of its own, to be released with free(); null on failure. */
char *sayrel_pho(sayrel_handle *handle, const char *text, unsigned flags);

typedef enum {
  SAYREL_EVENT_SENTENCE = 1, /* a sentence begins */
  SAYREL_EVENT_WORD = 2,     /* a word begins */
  SAYREL_EVENT_MARK = 3,     /* an SSML mark is reached; name holds its name */
  SAYREL_EVENT_END = 4       /* all the sound has been delivered */
} sayrel_event_type;

typedef struct {
  sayrel_event_type type;
  uint64_t sample;     /* where it falls: samples delivered before it */
  size_t text_offset;  /* a word's first byte in the text given (for SSML, in its text once
                          the markup is read); else 0 */
  size_t text_length;  /* a word's bytes; else 0 */
  const char *name;    /* a mark's name; else null. Valid during the call */
} sayrel_event;

/* Receives the sound: count samples (possibly 0; samples is never null) and the events that
 * fall at or within them, in order. A result other than 0 stops the synthesis, which then returns
 * SAYREL_STOPPED. The samples and events are valid during the call only. */
typedef int (*sayrel_callback)(void *user_data, const int16_t *samples, size_t count,
                               const sayrel_event *events, size_t event_count);

/* Speaks `text` into the callback a sentence at a time, each converted and made as the one
 * before has been delivered, and returns once all has been delivered (the last call carries
 * SAYREL_EVENT_END), or when stopped or failed. */
sayrel_status sayrel_synthesize(sayrel_handle *handle, const char *text, unsigned flags,
                                sayrel_callback callback, void *user_data);

/* Stops the synthesis under way on the handle, from any thread: it returns SAYREL_STOPPED
 * soon after, and the callback is not called again. Does nothing when none is under way. */
sayrel_status sayrel_cancel(sayrel_handle *handle);

#ifdef __cplusplus
}
#endif

#endif
