/*
 * Opens a shared library below the program's directory and looks up symbols through the handle
 * kept in LoadedModule.
 */
#include "platform/loaded_module.h"

#include <dlfcn.h>

#include "platform/program_directory.h"

namespace platform {

LoadedModule load_module(const std::string& relative_path, const std::string& name) {
  LoadedModule module;
  std::string path = program_directory() + "/" + relative_path;
  // RTLD_NOW makes an unresolved function fail here, where it is reported, not at its first call.
  module.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module.handle == nullptr)
    module.failure = "cannot load the " + name + " library: " + std::string(dlerror());
  return module;
}

void* module_symbol(const LoadedModule& module, const char* name) {
  return module.handle == nullptr ? nullptr : dlsym(module.handle, name);
}

}  // namespace platform
