// A table from the nodes of terms to small values (the sort a step's read
// gave each node): one flat array searched from the node's slot onwards
// (open addressing), kept at most half full, with no allocation per entry.
// A read of a large formula keeps an entry for nearly every node, and looks
// nodes up as often as it keeps them; a table of a node per entry spent more
// of the read in the allocator and in cache misses than in the read itself.
#pragma once

#include "matching/Term.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace provana::sorts {

template <class Value>
class NodeTable {
public:
    // The value kept for the node, or null.
    const Value* find(const matching::TermNode* node) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(node);; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (s.node == node) return &s.value;
            if (!s.node) return nullptr;
        }
    }
    // Keeps the value for the node, in place of any kept before.
    void set(const matching::TermNode* node, Value value) {
        if (2 * (size_ + 1) > slots_.size()) grow();
        std::size_t i = slotOf(node);
        while (slots_[i].node && slots_[i].node != node) i = (i + 1) & mask();
        if (!slots_[i].node) {
            slots_[i].node = node;
            ++size_;
        }
        slots_[i].value = value;
    }
    // Room for n entries in all, made at once.
    void reserve(std::size_t n) {
        while (2 * n > slots_.size()) grow();
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Calls f(node, value) for every node kept, in no particular order.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.node) f(s.node, s.value);
    }

private:
    struct Slot {
        const matching::TermNode* node = nullptr;
        Value value{};
    };
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;  // 64 less the bits of a block's index

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t slotOf(const matching::TermNode* node) const {
        // The nodes of a term lie mostly in the order built, side by side:
        // the nodes of one 4 KB page of memory keep their order in a block
        // of 64 slots, and the blocks are spread by Fibonacci hashing of the
        // page (its number times 2^64 / φ, the high bits). A read that meets
        // nodes in the order they were built fills one block at a time.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
        const std::uint64_t page = ((bits >> 12) * 0x9E3779B97F4A7C15ull) >> shift_;
        return static_cast<std::size_t>((page << 6) + ((bits >> 6) & 63)) & mask();
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        shift_ = 64 - std::max(std::countr_zero(slots_.size()) - 6, 1);
        size_ = 0;
        for (const Slot& s : old)
            if (s.node) set(s.node, s.value);
    }
};

}  // namespace provana::sorts
