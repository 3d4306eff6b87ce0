// Test helper for every test program: runs an action on a thread of its own
// whose stack is small and waits for it, so that a test shows the action
// takes no stack that grows with its input (a recursion per level of a deep
// tree overflows it and ends the test program with a signal).
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>

namespace provana {

inline constexpr std::size_t smallStackBytes = 256 * 1024;

// Runs the action on a thread with a stack of the given size; false when no
// such thread could be made (the action has not run). An exception of the
// action is rethrown here.
inline bool runOnSmallStack(const std::function<void()>& action, std::size_t bytes = smallStackBytes) {
    struct Job {
        const std::function<void()>* action;
        std::exception_ptr failure;
    } job{&action, nullptr};
    auto entry = [](void* raw) -> void* {
        auto* j = static_cast<Job*>(raw);
        try {
            (*j->action)();
        } catch (...) {
            j->failure = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    const bool made = pthread_attr_setstacksize(&attr, bytes) == 0 && pthread_create(&thread, &attr, entry, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!made) return false;
    pthread_join(thread, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
    return true;
}

}  // namespace provana
