#include "driver/Main.h"

#include <cstdlib>

// The process ends without running the destructors of the program's constants
// (the grammar, the law tables, the caches): by now everything it wrote is
// flushed and closed, and handing their memory back node by node would only
// lengthen every run. Under AddressSanitizer the program ends normally, so
// that its leak check still runs.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROVANA_LEAK_CHECK_AT_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PROVANA_LEAK_CHECK_AT_EXIT 1
#endif

// jemalloc's settings, read when it starts (glibc's allocator ignores them):
// the work runs on one thread while the first waits, so one arena serves both;
// and its memory is asked of the kernel in huge pages where the kernel gives
// them on request (transparent huge pages): a large document then takes a
// page fault per 2 MB it fills rather than per 4 KB, at a few MB more held
// by a small one.
extern "C" {
const char* malloc_conf = "narenas:1,thp:always,metadata_thp:always";
}

int main(int argc, char** argv) {
    const int status = provana::driver::main(argc, argv);
#ifdef PROVANA_LEAK_CHECK_AT_EXIT
    return status;
#else
    std::_Exit(status);
#endif
}
