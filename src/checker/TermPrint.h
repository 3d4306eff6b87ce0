// A fingerprint of a term's whole structure: two 64-bit hashes made in one
// walk over the term, each with a mixing of its own and neither built on the
// structural hashes that term nodes keep; a name's or a constant's
// fingerprint is the 128-bit print it keeps (matching/LeafPrint.h), so a leaf
// costs the same whatever its length. Equal terms have equal fingerprints; two
// different terms share one by chance about once in 2^128. The step search
// remembers the terms of its level before the last by their fingerprints
// rather than by the terms themselves, which would stay alive for the whole
// level: a term taken for one seen before is passed over, so a fingerprint
// shared by chance could only cost a justification, never confirm one.
// Making a fingerprint spends a unit of work per node walked.
#pragma once

#include "matching/Term.h"

#include <cstddef>
#include <cstdint>

namespace provana::checker {

struct TermPrint {
    std::uint64_t a = 0, b = 0;
    bool operator==(const TermPrint&) const = default;
};

TermPrint termPrint(const matching::Term& t);

struct TermPrintHash {
    std::size_t operator()(const TermPrint& p) const { return static_cast<std::size_t>(p.a); }
};

}  // namespace provana::checker
