// Test helper for every test program: runs an action on a thread of its own
// whose stack is small and waits for it, so that a test shows the action
// takes no stack that grows with its input (a recursion per level of a deep
// tree overflows it and ends the test program with a signal).
#pragma once

#include "LargeStack.h"

#include <cstddef>
#include <functional>

namespace provana {

inline constexpr std::size_t smallStackBytes = 256 * 1024;

// Runs the action on a thread with a stack of the given size; false when no
// such thread could be made (the action has not run). An exception of the
// action is rethrown here.
inline bool runOnSmallStack(const std::function<void()>& action, std::size_t bytes = smallStackBytes) {
    return runOnStackOf(action, bytes, false);
}

}  // namespace provana
