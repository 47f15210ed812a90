#include "phonetizer/buffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "phonetizer/allocation.h"

namespace tarvox {

namespace {

// A null array with an old count of 0 makes a first allocation. The array may move, so callers
// must store the returned pointer and drop the old one.
template <class T>
T* grow_array(T* array, int32_t old_count, int32_t new_count) {
  T* grown = static_cast<T*>(checked_realloc(array, new_count, sizeof(T)));
  if (new_count > old_count)
    std::memset(static_cast<void*>(grown + old_count), 0, sizeof(T) * (new_count - old_count));
  return grown;
}

// Pointer arrays whose every slot owns a zeroed record of its own.
template <class T>
T** grow_records(T** items, int32_t old_count, int32_t new_count) {
  // Only the pointer array can move; existing records stay at their addresses.
  items = grow_array(items, old_count, new_count);
  for (int32_t i = old_count; i < new_count; ++i)
    items[i] = static_cast<T*>(checked_calloc(1, sizeof(T)));
  return items;
}

// Strings that a record points to are not released here; for words, reset_sentence does that.
template <class T>
void free_records(T** items, int32_t count) {
  for (int32_t i = 0; i < count; ++i) std::free(items[i]);
  std::free(items);
}

// The WordList and the Spl: a count, a capacity and a record in every slot.
template <class List>
void record_list_init(int32_t capacity, List* list) {
  // The empty decltype value is a null pointer of the list's own type, from which the record type
  // is deduced.
  list->items = grow_records(decltype(list->items){}, 0, capacity);
  list->capacity = capacity;
  list->count = 0;
}

template <class List>
void record_list_resize(int32_t capacity, List* list) {
  if (capacity <= list->capacity) return;
  list->items = grow_records(list->items, list->capacity, capacity);
  list->capacity = capacity;
}

template <class List>
void record_list_free(List* list) {
  // Goes by capacity, not count, because unused slots own records too.
  free_records(list->items, list->capacity);
  list->items = nullptr;
  list->capacity = list->count = 0;
}

// The buffers start zeroed, so each new name reads as an empty string.
char** grow_name_buffers(char** names, int32_t old_count, int32_t new_count, size_t size) {
  names = grow_array(names, old_count, new_count);
  for (int32_t i = old_count; i < new_count; ++i)
    names[i] = static_cast<char*>(checked_calloc(size, 1));
  return names;
}

}  // namespace

int32_t grown_capacity(int32_t capacity, int32_t needed) {
  // Counting in 64 bits lets the doubling pass INT32_MAX without overflow before the result is cut
  // back. From 100 with 250 needed it goes 200, 400; a capacity that is already enough comes back
  // unchanged.
  int64_t grown = capacity < 1 ? 1 : capacity;
  while (grown < needed) grown *= 2;
  return static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX));
}

void words_reserve(int32_t count, WordList* words) {
  if (count > words->capacity) words_resize(grown_capacity(words->capacity, count), words);
}

void frames_reserve(int32_t frames, int32_t marks, FrameList* frame_list) {
  if (frames <= frame_list->frame_capacity && marks <= frame_list->mark_capacity) return;
  // The side that already fits keeps its size: with capacities of 100 and 100, asking for 150
  // frames and 40 marks gives 200 and 100.
  frames_resize(grown_capacity(frame_list->frame_capacity, frames),
                grown_capacity(frame_list->mark_capacity, marks), frame_list);
}

// The capacity includes the closing NUL, unlike text_capacity in PhoneString.
void text_init(int32_t capacity, TextBuffer* text) {
  text->chars = static_cast<char*>(checked_calloc(capacity, 1));
  text->capacity = capacity;
  text->length = 0;
  text->chars[0] = '\0';
}

void text_resize(int32_t capacity, TextBuffer* text) {
  if (capacity <= text->capacity) return;
  text->chars = grow_array(text->chars, text->capacity, capacity);
  text->capacity = capacity;
}

void text_free(TextBuffer* text) {
  std::free(text->chars);
  text->chars = nullptr;
  text->capacity = text->length = 0;
}

void words_init(int32_t capacity, WordList* words) {
  record_list_init(capacity, words);
  words->spares = nullptr;
  words->spare_count = words->spare_capacity = 0;
}

void words_resize(int32_t capacity, WordList* words) { record_list_resize(capacity, words); }

void words_free(WordList* words) {
  record_list_free(words);
  for (int32_t i = 0; i < words->spare_count; ++i) std::free(words->spares[i].bytes);
  std::free(words->spares);
  words->spares = nullptr;
  words->spare_count = words->spare_capacity = 0;
}

namespace {

// New strings get at least this much room, so that a spare fits most later words.
constexpr size_t kLeastStringRoom = 32;

}  // namespace

char* words_copy_string(WordList* words, const char* text, size_t length, int32_t* room) {
  char* copy = nullptr;
  if (words->spare_count > 0) {
    SpareString spare = words->spares[--words->spare_count];
    if (static_cast<size_t>(spare.room) > length) {
      copy = spare.bytes;
      *room = spare.room;
    } else {
      std::free(spare.bytes);
    }
  }
  if (!copy) {
    size_t made = std::max(length + 1, kLeastStringRoom);
    copy = static_cast<char*>(checked_realloc(nullptr, made, 1));
    *room = static_cast<int32_t>(made);
  }
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

void words_keep_spare(WordList* words, char* string, int32_t room) {
  if (!string) return;
  if (words->spare_count == words->spare_capacity) {
    int32_t capacity = grown_capacity(words->spare_capacity, words->spare_count + 1);
    words->spares = grow_array(words->spares, words->spare_capacity, capacity);
    words->spare_capacity = capacity;
  }
  // A string made elsewhere is only known to hold its text.
  if (room == 0) room = static_cast<int32_t>(std::strlen(string) + 1);
  words->spares[words->spare_count++] = {string, room};
}

void phones_init(int32_t text_capacity, int32_t entry_capacity, PhoneString* phones) {
  phones->text = grow_array<char>(nullptr, 0, text_capacity + 1);
  phones->entries = grow_array<BoundaryEntry>(nullptr, 0, entry_capacity);
  phones->text_capacity = text_capacity;
  phones->entry_capacity = entry_capacity;
  phones->count = 0;
  phones->spare_text = nullptr;
  phones->spare_capacity = 0;
}

void phones_resize(int32_t text_capacity, int32_t entry_capacity, PhoneString* phones) {
  if (text_capacity > phones->text_capacity) {
    // Both counts include the NUL's byte: growing from 100 to 200 turns 101 bytes into 201 and
    // clears from index 101 on.
    phones->text = grow_array(phones->text, phones->text_capacity + 1, text_capacity + 1);
    phones->text_capacity = text_capacity;
  }
  if (entry_capacity > phones->entry_capacity) {
    phones->entries = grow_array(phones->entries, phones->entry_capacity, entry_capacity);
    phones->entry_capacity = entry_capacity;
  }
}

void phones_free(PhoneString* phones) {
  std::free(phones->text);
  std::free(phones->entries);
  std::free(phones->spare_text);
  *phones = PhoneString{};
}

char* phones_spare_text(int32_t length, PhoneString* phones) {
  if (!phones->spare_text || length > phones->spare_capacity) {
    int32_t capacity = grown_capacity(phones->spare_capacity, length);
    std::free(phones->spare_text);
    phones->spare_text = static_cast<char*>(checked_realloc(nullptr, capacity + 1, 1));
    phones->spare_capacity = capacity;
  }
  return phones->spare_text;
}

void phones_swap_texts(PhoneString* phones) {
  std::swap(phones->text, phones->spare_text);
  std::swap(phones->text_capacity, phones->spare_capacity);
}

void spl_init(int32_t capacity, Spl* spl) { record_list_init(capacity, spl); }
void spl_resize(int32_t capacity, Spl* spl) { record_list_resize(capacity, spl); }
void spl_free(Spl* spl) { record_list_free(spl); }

// The list is emptied first so that spn_resize finds null arrays and zero capacities and makes
// first allocations. Old contents are not freed.
void spn_init(int32_t phone_capacity, int32_t target_capacity, SpnList* spn) {
  *spn = SpnList{};
  spn_resize(phone_capacity, target_capacity, spn);
}

void spn_resize(int32_t phone_capacity, int32_t target_capacity, SpnList* spn) {
  if (phone_capacity > spn->phone_capacity) {
    int32_t old = spn->phone_capacity;
    // The per-phoneme arrays keep one spare element: frame_index and starts are
    // read up to n_phones inclusive.
    int32_t old_spare = old ? old + 1 : 0;
    spn->names = grow_name_buffers(spn->names, old, phone_capacity, kSpnNameLength + 1);
    spn->diphones = grow_name_buffers(spn->diphones, old, phone_capacity, kDiphoneNameSize);
    spn->phones = grow_array(spn->phones, old_spare, phone_capacity + 1);
    spn->durations = grow_array(spn->durations, old_spare, phone_capacity + 1);
    spn->starts = grow_array(spn->starts, old_spare, phone_capacity + 1);
    spn->frame_index = grow_array(spn->frame_index, old_spare, phone_capacity + 1);
    spn->stretch = grow_array(spn->stretch, old_spare, phone_capacity + 1);
    spn->phone_capacity = phone_capacity;
  }
  if (target_capacity > spn->target_capacity) {
    int32_t old_spare = spn->target_capacity ? spn->target_capacity + 1 : 0;
    spn->target_pos = grow_array(spn->target_pos, old_spare, target_capacity + 1);
    spn->target_phone = grow_array(spn->target_phone, old_spare, target_capacity + 1);
    spn->target_value = grow_array(spn->target_value, old_spare, target_capacity + 1);
    spn->target_time = grow_array(spn->target_time, old_spare, target_capacity + 1);
    spn->target_capacity = target_capacity;
  }
}

void spn_free(SpnList* spn) {
  for (int32_t i = 0; i < spn->phone_capacity; ++i) {
    std::free(spn->names[i]);
    std::free(spn->diphones[i]);
  }
  for (void* array : {static_cast<void*>(spn->names), static_cast<void*>(spn->phones),
                      static_cast<void*>(spn->diphones),
                      static_cast<void*>(spn->durations), static_cast<void*>(spn->starts),
                      static_cast<void*>(spn->frame_index), static_cast<void*>(spn->stretch),
                      static_cast<void*>(spn->target_pos), static_cast<void*>(spn->target_phone),
                      static_cast<void*>(spn->target_value), static_cast<void*>(spn->target_time)})
    std::free(array);
  *spn = SpnList{};
}

void frames_init(int32_t frame_capacity, int32_t mark_capacity, FrameList* frames) {
  *frames = FrameList{};
  frames_resize(frame_capacity, mark_capacity, frames);
}

// Frames and periods share one capacity because they run in parallel; marks grow separately.
void frames_resize(int32_t frame_capacity, int32_t mark_capacity, FrameList* frames) {
  if (frame_capacity > frames->frame_capacity) {
    frames->frames = grow_array(frames->frames, frames->frame_capacity, frame_capacity);
    frames->periods = grow_array(frames->periods, frames->frame_capacity, frame_capacity);
    frames->frame_capacity = frame_capacity;
  }
  if (mark_capacity > frames->mark_capacity) {
    frames->marks = grow_array(frames->marks, frames->mark_capacity, mark_capacity);
    frames->mark_capacity = mark_capacity;
  }
}

// Frees the array of frame pointers, not the diphone records they point to.
void frames_free(FrameList* frames) {
  std::free(frames->frames);
  std::free(frames->periods);
  std::free(frames->marks);
  *frames = FrameList{};
}

}  // namespace tarvox
