#include "phonetizer/pronunciation_cache.h"

#include <cstring>
#include <string>
#include <vector>

namespace tarvox {

namespace {

// A text holds a few thousand different words; more slots would cost start-up and memory
// for little.
constexpr size_t kSlots = 8192;
// Longer tokens are rare; they are made afresh each time rather than hold a slot.
constexpr size_t kLongestKeptWord = 64;

struct Slot {
  bool used = false;
  int32_t word_class = 0;
  std::string text;
  std::string pronunciation;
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

}  // namespace

struct PronunciationCache {
  PronunciationSources sources{nullptr, 0, nullptr};
  std::vector<Slot> slots;  // made with the first word kept
};

PronunciationCache* pronunciation_cache_new() { return new PronunciationCache; }

void pronunciation_cache_free(PronunciationCache* cache) { delete cache; }

const char* pronunciation_cache_find(PronunciationCache* cache, const PronunciationSources& sources,
                                     const char* text, int32_t word_class) {
  if (cache->slots.empty() || !same_sources(cache->sources, sources)) return nullptr;
  const Slot& slot = cache->slots[slot_of(text, word_class)];
  if (!slot.used || slot.word_class != word_class || slot.text != text) return nullptr;
  return slot.pronunciation.c_str();
}

void pronunciation_cache_keep(PronunciationCache* cache, const PronunciationSources& sources,
                              const char* text, int32_t word_class, const char* pronunciation) {
  if (std::strlen(text) > kLongestKeptWord) return;
  if (cache->slots.empty()) cache->slots.resize(kSlots);
  if (!same_sources(cache->sources, sources)) {
    for (Slot& slot : cache->slots) slot.used = false;
    cache->sources = sources;
  }
  Slot& slot = cache->slots[slot_of(text, word_class)];
  slot.used = true;
  slot.word_class = word_class;
  slot.text = text;
  slot.pronunciation = pronunciation;
}

}  // namespace tarvox
