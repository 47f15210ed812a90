// What the dictionary converter throws for data it refuses to write.
#pragma once

#include <stdexcept>

namespace sayrel::dictionary {

struct ConversionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace sayrel::dictionary
