// What the dictionary converter throws for data it refuses to write.
#pragma once

#include <stdexcept>

struct ConversionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
