// Runs a function on a thread with a large stack and waits for it, so that the
// recursive readers and printers can follow deeply nested documents. An
// exception thrown by the function is rethrown in the caller.
#pragma once

#include <pthread.h>
#include <sys/mman.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace provana {

inline constexpr std::size_t largeStackBytes = std::size_t{1} << 30;  // 1 GiB reserved, touched on demand

// Asks the kernel to back the calling thread's stack with huge pages where
// it gives them on request: a deep recursion then takes a page fault per
// 2 MB of stack rather than per 4 KB. Nothing changes where it does not.
inline void adviseHugePages() {
#ifdef MADV_HUGEPAGE
    pthread_attr_t self;
    if (pthread_getattr_np(pthread_self(), &self) != 0) return;
    void* base = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&self, &base, &size) == 0 && base) madvise(base, size, MADV_HUGEPAGE);
    pthread_attr_destroy(&self);
#endif
}

inline void runOnLargeStack(const std::function<void()>& work, std::size_t stackBytes = largeStackBytes) {
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr failure;
    } job{&work, nullptr};
    auto entry = [](void* raw) -> void* {
        auto* j = static_cast<Job*>(raw);
        adviseHugePages();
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
