// The exception for a broken invariant of the program itself (never for a
// problem in the user's document). Its message is the exact text the user sees:
// the program entry writes the program name, ": " and the message to standard
// error and exits with status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace provana {

struct InternalError : std::runtime_error {
    explicit InternalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace provana
