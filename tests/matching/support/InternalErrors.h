// Test helper: the text of the internal error that an action stops with, so
// that a test states the exact message.
#pragma once

#include <functional>
#include <string>

#include "InternalError.h"

namespace provana::matching::testing {

// The message of the InternalError that action throws, or "<no error>".
inline std::string internalErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const InternalError& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace provana::matching::testing
