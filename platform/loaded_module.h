// A library that a program loads on demand, from its place relative to the program's
// directory (where the build and the installation alike put it).
#pragma once

#include <string>

namespace platform {

struct LoadedModule {
  void* handle = nullptr;  // null when it could not be loaded
  std::string failure;     // then why: "cannot load the NAME library: ..."
};

LoadedModule load_module(const std::string& relative_path, const std::string& name);

// The library's symbol of that name; null when the library or the symbol is missing.
void* module_symbol(const LoadedModule& module, const char* name);

template <typename Function>
Function* module_function(const LoadedModule& module, const char* name) {
  return reinterpret_cast<Function*>(module_symbol(module, name));
}

}  // namespace platform
