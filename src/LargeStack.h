// Runs a function on a thread with a large stack and waits for it, so that the
// recursive readers and printers can follow deeply nested documents
// (runOnLargeStack); runOnStackOf runs one on a stack of any size (the tests
// use a small one). An exception thrown by the function is rethrown in the
// caller.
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

// Runs the work on a thread with a stack of that many bytes (its pages
// advised huge where asked) and waits for it, rethrowing its exception here;
// false, the work not run, where no such thread could be made.
inline bool runOnStackOf(const std::function<void()>& work, std::size_t stackBytes, bool hugePages) {
    struct Job {
        const std::function<void()>* work;
        bool hugePages;
        std::exception_ptr failure;
    } job{&work, hugePages, nullptr};
    auto entry = [](void* raw) -> void* {
        auto* j = static_cast<Job*>(raw);
        if (j->hugePages) adviseHugePages();
        try {
            (*j->work)();
        } catch (...) {
            j->failure = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    const bool made =
        pthread_attr_setstacksize(&attr, stackBytes) == 0 && pthread_create(&thread, &attr, entry, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!made) return false;
    pthread_join(thread, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
    return true;
}

inline void runOnLargeStack(const std::function<void()>& work, std::size_t stackBytes = largeStackBytes) {
    // Without a thread of our own the work still runs, on the caller's stack.
    if (!runOnStackOf(work, stackBytes, true)) work();
}

}  // namespace provana
