// The print of a leaf of a term, a name or a numeral: 128 bits made from its
// bytes (the characters of a name, the limbs of a numeral) by two 64-bit
// hashes, each with a mixing of its own. Equal leaves have equal prints; two
// different leaves share one by chance about once in 2^128. A leaf keeps its
// print, made once when the leaf is made, so that whatever reads a leaf at
// every visit (a fingerprint of a term, an equality) takes it in at once,
// whatever the leaf's length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace provana::matching {

struct LeafPrint {
    std::uint64_t a = 0, b = 0;
    bool operator==(const LeafPrint&) const = default;
};

// The print of the bytes, eight at a time, their count and the seed taken in first.
LeafPrint leafPrint(const void* bytes, std::size_t count, std::uint64_t seed);

}  // namespace provana::matching
