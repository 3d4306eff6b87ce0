// What the benchmarks of the term engine share: the operators their terms are
// built with, numbered names, and leaf printers that write names as they are.
#pragma once

#include <string>

#include "matching/TermPrint.h"

namespace provana::bench {

inline constexpr char32_t AND = U'∧';
inline constexpr char32_t OR = U'∨';

// The prefix followed by the number: "a3".
inline std::string named(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// Names as they are, operators as "?", constants in decimal.
inline const matching::LeafPrinters& printers() {
    static const matching::LeafPrinters p{
        [](std::string& out, const std::string& n) { out += n; },
        [](std::string& out, char32_t) { out += '?'; },
        [](std::string& out, const mpz_class& k) { out += k.get_str(); },
    };
    return p;
}

}  // namespace provana::bench
