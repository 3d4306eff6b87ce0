// Short builders for writing terms in tests. The ac and c builders normalise
// (through applyACs and applyC); raw builders keep the list as given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "matching/Term.h"

namespace provana::matching::testing {

inline constexpr char32_t AND = U'∧';
inline constexpr char32_t OR = U'∨';
inline constexpr char32_t EQV = U'≡';
inline constexpr char32_t EQ = U'=';
inline constexpr char32_t PLUS = U'+';
inline constexpr char32_t NOT = U'¬';

inline Term v(const std::string& name) { return var(name); }
inline Term k(long n) { return Term(Const{mpz_class(n)}); }
inline Term f(char32_t op, std::vector<Term> args) { return apply(op, std::move(args)); }
// The normal AC node of op over the terms.
inline Term ac(char32_t op, std::vector<Term> args) { return applyACs(op, args); }
// An AC node exactly as listed.
inline Term rawAC(char32_t op, std::vector<Term> args) { return Term(AC{op, std::move(args)}); }
// The normal C node.
inline Term c(char32_t op, Term a, Term b) { return applyC(op, a, b); }
inline Term rawC(char32_t op, Term a, Term b) { return Term(C{op, std::move(a), std::move(b)}); }

// A compact, fully bracketed text of a term for failure messages and expected values.
std::string show(const Term& t);
std::string show(const std::vector<Term>& ts);

}  // namespace provana::matching::testing

namespace provana::matching {
// Lets GoogleTest print terms in failure messages.
inline void PrintTo(const Term& t, std::ostream* os) { *os << testing::show(t); }
}  // namespace provana::matching
