// The C calls of include/sayrel/sayrel.h: each runs its work in the handle's synthesiser and
// turns what it throws into a status and the handle's last error.
#include "include/sayrel/sayrel.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "libsayrel/synthesiser.h"
#include "player/mbrplay.h"

struct sayrel_handle {
  sayrel::api::Synthesiser synthesiser;
};

namespace {

using sayrel::api::Failure;
using sayrel::api::Synthesiser;

constexpr char kNoHandle[] = "no handle was given";
constexpr char kOutOfMemory[] = "out of memory";

sayrel_status fail(sayrel_handle* handle, sayrel_status status, std::string reason) {
  try {
    handle->synthesiser.last_error = std::move(reason);
  } catch (const std::bad_alloc&) {
    handle->synthesiser.last_error.clear();
  }
  return status;
}

// Runs work(synthesiser) for the handle; no exception leaves.
template <typename Work>
sayrel_status run(sayrel_handle* handle, Work work) {
  if (handle == nullptr) return SAYREL_ERROR_ARGUMENT;
  try {
    handle->synthesiser.last_error.clear();
    return work(handle->synthesiser);
  } catch (const Failure& failure) {
    return fail(handle, failure.status, failure.reason);
  } catch (const std::bad_alloc&) {
    return fail(handle, SAYREL_ERROR_NO_MEMORY, kOutOfMemory);
  } catch (const std::exception& error) {
    return fail(handle, SAYREL_ERROR_SYNTHESIS, error.what());
  }
}

// A text argument that must be there.
const char* required(const char* text, const char* what) {
  if (text == nullptr)
    throw Failure{SAYREL_ERROR_ARGUMENT, std::string("no ") + what + " was given"};
  return text;
}

std::vector<std::string> voice_names() {
  std::vector<std::string> names;
  for (int index = 0; index < MBR_RegGetDatabaseCount(); ++index) {
    char id[100] = "";
    if (MBR_RegIdxGetDatabaseId(index, id, sizeof id) == 0) names.emplace_back(id);
  }
  return names;
}

}  // namespace

// The library is built with hidden symbols: these calls are its whole interface.
#pragma GCC visibility push(default)
extern "C" {

sayrel_handle* sayrel_new(void) {
  try {
    return new sayrel_handle;
  } catch (...) {
    return nullptr;
  }
}

void sayrel_free(sayrel_handle* handle) { delete handle; }

const char* sayrel_last_error(const sayrel_handle* handle) {
  return handle == nullptr ? kNoHandle : handle->synthesiser.last_error.c_str();
}

sayrel_status sayrel_set_voice(sayrel_handle* handle, const char* voice) {
  return run(handle, [&](Synthesiser& synthesiser) {
    synthesiser.set_voice(required(voice, "voice"));
    return SAYREL_OK;
  });
}

sayrel_status sayrel_set_rate(sayrel_handle* handle, double rate) {
  return run(handle, [&](Synthesiser& synthesiser) {
    synthesiser.set_rate(rate);
    return SAYREL_OK;
  });
}

sayrel_status sayrel_set_pitch(sayrel_handle* handle, double pitch) {
  return run(handle, [&](Synthesiser& synthesiser) {
    synthesiser.set_pitch(pitch);
    return SAYREL_OK;
  });
}

sayrel_status sayrel_set_volume(sayrel_handle* handle, double volume) {
  return run(handle, [&](Synthesiser& synthesiser) {
    synthesiser.set_volume(volume);
    return SAYREL_OK;
  });
}

sayrel_status sayrel_set_dictionary(sayrel_handle* handle, const char* base) {
  return run(handle, [&](Synthesiser& synthesiser) {
    synthesiser.set_dictionary(base == nullptr ? "" : base);
    return SAYREL_OK;
  });
}

sayrel_status sayrel_set_lexicon(sayrel_handle* handle, const char* path) {
  return run(handle, [&](Synthesiser& synthesiser) {
    synthesiser.set_lexicon(path == nullptr ? "" : path);
    return SAYREL_OK;
  });
}

const char* sayrel_voice_name(int index) {
  try {
    static const std::vector<std::string> names = voice_names();
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index].c_str()
                                                                   : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int sayrel_sample_rate(const sayrel_handle* handle) {
  if (handle == nullptr) return 0;
  try {
    return const_cast<sayrel_handle*>(handle)->synthesiser.sample_rate();
  } catch (...) {
    return 0;
  }
}

sayrel_status sayrel_text_to_pho(sayrel_handle* handle, const char* text, unsigned flags,
                                 char* buffer, size_t size, size_t* length) {
  return run(handle, [&](Synthesiser& synthesiser) {
    std::string pho = synthesiser.transcribe(required(text, "text"), flags).pho;
    if (length != nullptr) *length = pho.size();
    if (buffer == nullptr || size <= pho.size()) {
      throw Failure{SAYREL_ERROR_BUFFER, "the buffer holds " + std::to_string(size) +
                                             " bytes; the text needs " +
                                             std::to_string(pho.size() + 1)};
    }
    std::memcpy(buffer, pho.c_str(), pho.size() + 1);
    return SAYREL_OK;
  });
}

char* sayrel_pho(sayrel_handle* handle, const char* text, unsigned flags) {
  char* copy = nullptr;
  run(handle, [&](Synthesiser& synthesiser) {
    std::string pho = synthesiser.transcribe(required(text, "text"), flags).pho;
    copy = static_cast<char*>(std::malloc(pho.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, pho.c_str(), pho.size() + 1);
    return SAYREL_OK;
  });
  return copy;
}

sayrel_status sayrel_synthesize(sayrel_handle* handle, const char* text, unsigned flags,
                                sayrel_callback callback, void* user_data) {
  return run(handle, [&](Synthesiser& synthesiser) {
    if (callback == nullptr) throw Failure{SAYREL_ERROR_ARGUMENT, "no callback was given"};
    return synthesiser.synthesize(required(text, "text"), flags, callback, user_data);
  });
}

sayrel_status sayrel_cancel(sayrel_handle* handle) {
  if (handle == nullptr) return SAYREL_ERROR_ARGUMENT;
  handle->synthesiser.cancel();
  return SAYREL_OK;
}

}  // extern "C"
#pragma GCC visibility pop
