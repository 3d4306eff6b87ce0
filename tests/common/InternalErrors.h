// Test helper for every test program: the message of the internal error that
// an action stops with, so that a test states the exact text.
#pragma once

#include <string>

#include "InternalError.h"

namespace provana {

// The message of the InternalError that action throws, or "<no error>".
template <class F>
std::string internalErrorOf(F&& action) {
    try {
        action();
    } catch (const InternalError& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace provana
