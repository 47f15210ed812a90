// converted_engine_text through the text-input library, loaded on the first text that is not
// all ASCII: a program that reads ASCII text never loads ICU, whose loading takes longer than
// converting a short text. The library lies at SAYREL_TEXT_INPUT_MODULE relative to the
// executable's directory, as the build and the installation place it.
#include <stdexcept>

#include "platform/loaded_module.h"
#include "textinput/converted_text.h"

namespace sayrel::textinput {

namespace {

using Conversion = void(std::string_view bytes, std::string* engine_text);

const platform::LoadedModule& text_input_module() {
  static const platform::LoadedModule module =
      platform::load_module(SAYREL_TEXT_INPUT_MODULE, "text-input");
  return module;
}

}  // namespace

std::string converted_engine_text(std::string_view bytes) {
  static auto* const convert = platform::module_function<Conversion>(
      text_input_module(), "sayrel_converted_engine_text");
  if (convert == nullptr) {
    const std::string& failure = text_input_module().failure;
    throw std::runtime_error(failure.empty() ? "the text-input library has no conversion" : failure);
  }
  std::string engine_text;
  convert(bytes, &engine_text);
  return engine_text;
}

}  // namespace sayrel::textinput
