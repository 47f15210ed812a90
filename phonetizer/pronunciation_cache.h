// Finished pronunciations of words already met, so that a word repeated in a text is looked
// up, spelled, syllabified and stressed once. Keyed by the word's text and class, and bounded:
// each key has one slot, and a new word displaces the one there. A pronunciation depends
// besides on the sources it came from (the dictionary, fixed for its life, and the user's
// lexicon, fixed while it is set), so the cache holds the pronunciations of one set of
// sources and forgets them all when the sources change.
#pragma once

#include <cstdint>

namespace tarvox {

struct PronunciationCache;

// What a word's pronunciation comes from besides its text: two sets are the same only
// when every member is.
struct PronunciationSources {
  const void* dictionary;
  uint64_t dictionary_serial;
  const void* lexicon;
};

PronunciationCache* pronunciation_cache_new();
void pronunciation_cache_free(PronunciationCache* cache);

// The kept pronunciation of the word, made from `sources`, or null; valid until the next
// pronunciation_cache_keep.
const char* pronunciation_cache_find(PronunciationCache* cache, const PronunciationSources& sources,
                                     const char* text, int32_t word_class);
void pronunciation_cache_keep(PronunciationCache* cache, const PronunciationSources& sources,
                              const char* text, int32_t word_class, const char* pronunciation);

}  // namespace tarvox
