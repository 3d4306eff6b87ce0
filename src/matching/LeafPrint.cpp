#include "matching/LeafPrint.h"

#include <bit>
#include <cstring>

namespace provana::matching {

LeafPrint leafPrint(const void* bytes, std::size_t count, std::uint64_t seed) {
    // Each lane takes a word in by a multiplication and a rotation of its
    // own, and is finished by the finaliser of a well-known 64-bit hash, so
    // that every bit of the print depends on every bit taken in.
    std::uint64_t a = 0x6a09e667f3bcc908ULL, b = 0xbb67ae8584caa73bULL;
    auto take = [&](std::uint64_t x) {
        a = std::rotl((a ^ x) * 0x9e3779b97f4a7c15ULL, 29);
        b = std::rotl((b + x) * 0xc2b2ae3d27d4eb4fULL, 31);
    };
    take(seed);
    take(count);
    const auto* at = static_cast<const unsigned char*>(bytes);
    // Whole words, then the bytes left over, if any, as one word padded with zeros.
    std::size_t i = 0;
    for (; count - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, at + i, 8);
        take(word);
    }
    if (i < count) {
        std::uint64_t word = 0;
        std::memcpy(&word, at + i, count - i);
        take(word);
    }
    a = (a ^ (a >> 30)) * 0xbf58476d1ce4e5b9ULL;
    a = (a ^ (a >> 27)) * 0x94d049bb133111ebULL;
    b = (b ^ (b >> 33)) * 0xff51afd7ed558ccdULL;
    b = (b ^ (b >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return {a ^ (a >> 31), b ^ (b >> 33)};
}

}  // namespace provana::matching
