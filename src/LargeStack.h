// Runs a function on a thread with a large stack and waits for it, so that the
// recursive readers and printers can follow deeply nested documents. An
// exception thrown by the function is rethrown in the caller.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace provana {

inline constexpr std::size_t largeStackBytes = std::size_t{1} << 30;  // 1 GiB reserved, touched on demand

inline void runOnLargeStack(const std::function<void()>& work, std::size_t stackBytes = largeStackBytes) {
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr failure;
    } job{&work, nullptr};
    auto entry = [](void* raw) -> void* {
        auto* j = static_cast<Job*>(raw);
        try {
            (*j->work)();
        } catch (...) {
            j->failure = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, entry, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // Without a thread of our own the work still runs, on the caller's stack.
        work();
        return;
    }
    pthread_join(thread, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace provana
