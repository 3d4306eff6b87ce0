// Blocks of one size for term nodes, kept on a list per thread for reuse.
// Matching and rewriting build and drop nodes at every step (the rest of an
// argument list, a share, a rewrite), so a node's memory is taken back from
// the list of its thread instead of from the general allocator: cheaper in
// the program, and much cheaper in the sanitizer builds, whose allocator
// records the stack of every allocation and release. The memory is taken in
// chunks that stay for the whole run, reachable from one list (so they are
// no leak); a block on a free list is poisoned for the address sanitizer, so
// that a use of a node after its end is still reported.
#pragma once

#include <cstddef>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace provana::matching {

namespace node_blocks_detail {
// A new chunk of `count` blocks of `size` bytes, aligned for any object of
// at most max_align_t's alignment, kept for the whole run.
void* newChunk(std::size_t size, std::size_t count);
}  // namespace node_blocks_detail

// Blocks for objects of `Size` bytes aligned to `Align`: those given back on
// this thread are taken first, linked through their first bytes.
template <std::size_t Size, std::size_t Align>
class NodeBlocks {
    static_assert(Align <= alignof(std::max_align_t));
    // A multiple of the alignment, with room for the link.
    static constexpr std::size_t block = ((Size < sizeof(void*) ? sizeof(void*) : Size) + Align - 1) / Align * Align;
    static constexpr std::size_t chunkBlocks = 512;
    static inline thread_local void* free_ = nullptr;

public:
    static void* take() {
        if (!free_) refill();
        void* b = free_;
        ASAN_UNPOISON_MEMORY_REGION(b, block);
        free_ = *static_cast<void**>(b);
        return b;
    }
    static void give(void* b) {
        *static_cast<void**>(b) = free_;
        free_ = b;
        // The link stays readable; the rest is poisoned until the block is taken again.
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(b) + sizeof(void*), block - sizeof(void*));
    }

private:
    static void refill() {
        char* chunk = static_cast<char*>(node_blocks_detail::newChunk(block, chunkBlocks));
        for (std::size_t i = chunkBlocks; i-- > 0;) give(chunk + i * block);
    }
};

}  // namespace provana::matching
