#pragma once

#include <stdexcept>
#include <string>

namespace lib {

// The one failure type of the core. Its text is a Turkish message meant for
// the user, so callers show what() as it is and never add a translation.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  explicit Error(const char* message) : std::runtime_error(message) {}
};

}  // namespace lib
