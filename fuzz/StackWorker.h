// Runs each input of a fuzz target on one thread with the program's large
// stack, made once and kept, so that deeply nested inputs have the stack the
// program gives them. (The program itself makes a thread per check, see
// LargeStack.h; made per input, under the sanitizers, that thread would cost
// ten times the check of a small document.)
#pragma once

#include "LargeStack.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

namespace provana::fuzz {

// Runs `work` on the worker thread and waits for it; an exception thrown by
// `work` is rethrown here.
inline void runOnStackWorker(const std::function<void()>& work) {
    struct Worker {
        std::mutex mutex;
        std::condition_variable changed;
        const std::function<void()>* work = nullptr;
        std::exception_ptr failure;
        bool done = false;

        void serve() {
            std::unique_lock lock(mutex);
            for (;;) {
                changed.wait(lock, [this] { return work != nullptr; });
                try {
                    (*work)();
                } catch (...) {
                    failure = std::current_exception();
                }
                work = nullptr;
                done = true;
                changed.notify_all();
            }
        }
    };
    static Worker* worker = [] {
        auto* w = new Worker;  // serves until the process ends
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, largeStackBytes);
        pthread_t thread;
        auto entry = [](void* raw) -> void* {
            static_cast<Worker*>(raw)->serve();
            return nullptr;
        };
        if (pthread_create(&thread, &attr, entry, w) != 0) std::abort();
        pthread_attr_destroy(&attr);
        pthread_detach(thread);
        return w;
    }();
    std::unique_lock lock(worker->mutex);
    worker->work = &work;
    worker->done = false;
    worker->failure = nullptr;
    worker->changed.notify_all();
    worker->changed.wait(lock, [] { return worker->done; });
    if (worker->failure) std::rethrow_exception(std::exchange(worker->failure, nullptr));
}

}  // namespace provana::fuzz
