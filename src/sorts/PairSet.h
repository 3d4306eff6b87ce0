// A set of pairs of cell ids for the solver's work within one relation: an
// insert is a probe or two of an open-addressed table, and clear() empties
// only the slots it filled, so that a relation that met few pairs after one
// that met many costs what it used.
#pragma once

#include <cstdint>
#include <vector>

namespace provana::sorts {

class PairSet {
public:
    // Whether the pair (a, b), a ≠ b, was not in the set (it is now).
    bool insert(std::int32_t a, std::int32_t b) {
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                                  static_cast<std::uint32_t>(b);
        if (2 * (filled_.size() + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return false;
            if (slots_[i] == empty) {
                slots_[i] = key;
                filled_.push_back(i);
                return true;
            }
        }
    }
    void clear() {
        for (const std::size_t i : filled_) slots_[i] = empty;
        filled_.clear();
    }

private:
    // No pair of two equal ids is kept, so (0, 0) marks an empty slot.
    static constexpr std::uint64_t empty = 0;
    std::vector<std::uint64_t> slots_;
    std::vector<std::size_t> filled_;

    static std::size_t hash(std::uint64_t key) {
        key ^= key >> 29;
        key *= 0xbf58476d1ce4e5b9ull;
        return static_cast<std::size_t>(key ^ (key >> 32));
    }
    void grow() {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), empty);
        filled_.clear();
        const std::size_t mask = slots_.size() - 1;
        for (const std::uint64_t key : old) {
            if (key == empty) continue;
            std::size_t i = hash(key) & mask;
            while (slots_[i] != empty) i = (i + 1) & mask;
            slots_[i] = key;
            filled_.push_back(i);
        }
    }
};

}  // namespace provana::sorts
