#include "phonetizer/pronunciation_cache.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "phonetizer/allocation.h"

namespace tarvox {

namespace {

// A text holds a few thousand different words; more slots would cost memory for little.
constexpr size_t kSlots = 8192;
// A word whose slot is taken by another goes to one of the next few, so that two words of
// one text seldom drive each other out; past them it takes its own slot from the word there.
constexpr size_t kProbes = 8;
// Longer tokens are rare; they are made afresh each time rather than hold a slot.
constexpr size_t kLongestKeptWord = 64;

// Plain bytes, so that the slots are had zeroed from the system and only the pages of the
// slots in use are ever touched: a one-word conversion pays for one.
struct Slot {
  char* text;  // null while the slot is free
  char* pronunciation;
  int32_t word_class;
};

bool same_sources(const PronunciationSources& a, const PronunciationSources& b) {
  return a.dictionary == b.dictionary && a.dictionary_serial == b.dictionary_serial &&
         a.lexicon == b.lexicon;
}

// FNV-1a over the text, then the class.
size_t slot_of(const char* text, int32_t word_class) {
  uint64_t hash = 14695981039346656037u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    hash = (hash ^ *c) * 1099511628211u;
  hash = (hash ^ static_cast<uint32_t>(word_class)) * 1099511628211u;
  return static_cast<size_t>(hash ^ hash >> 32) % kSlots;
}

void empty(Slot* slot) {
  std::free(slot->text);
  std::free(slot->pronunciation);
  *slot = Slot{};
}

}  // namespace

struct PronunciationCache {
  PronunciationSources sources{nullptr, 0, nullptr};
  Slot* slots = nullptr;          // kSlots of them, made with the first word kept
  std::vector<uint32_t> taken;  // the slots in use, so that emptying them reads no others
};

namespace {

void empty_all(PronunciationCache* cache) {
  for (uint32_t i : cache->taken) empty(&cache->slots[i]);
  cache->taken.clear();
}

}  // namespace

PronunciationCache* pronunciation_cache_new() { return new PronunciationCache; }

void pronunciation_cache_free(PronunciationCache* cache) {
  if (!cache) return;
  empty_all(cache);
  std::free(cache->slots);
  delete cache;
}

const char* pronunciation_cache_find(PronunciationCache* cache, const PronunciationSources& sources,
                                     const char* text, int32_t word_class) {
  if (!cache->slots || !same_sources(cache->sources, sources)) return nullptr;
  size_t home = slot_of(text, word_class);
  for (size_t probe = 0; probe < kProbes; ++probe) {
    const Slot& slot = cache->slots[(home + probe) % kSlots];
    if (!slot.text) return nullptr;  // slots are never freed one by one, so the word is not further on
    if (slot.word_class == word_class && std::strcmp(slot.text, text) == 0)
      return slot.pronunciation;
  }
  return nullptr;
}

void pronunciation_cache_keep(PronunciationCache* cache, const PronunciationSources& sources,
                              const char* text, int32_t word_class, const char* pronunciation) {
  if (std::strlen(text) > kLongestKeptWord) return;
  if (!cache->slots) cache->slots = static_cast<Slot*>(checked_calloc(kSlots, sizeof(Slot)));
  if (!same_sources(cache->sources, sources)) {
    empty_all(cache);
    cache->sources = sources;
  }
  size_t home = slot_of(text, word_class), at = home;
  for (size_t probe = 0; probe < kProbes; ++probe) {
    at = (home + probe) % kSlots;
    const Slot& slot = cache->slots[at];
    if (!slot.text || (slot.word_class == word_class && std::strcmp(slot.text, text) == 0)) break;
    at = home;
  }
  Slot* slot = &cache->slots[at];
  if (slot->text)
    empty(slot);
  else
    cache->taken.push_back(static_cast<uint32_t>(at));
  *slot = Slot{checked_strdup(text), checked_strdup(pronunciation), word_class};
}

}  // namespace tarvox
