// Short builders of terms and expressions for the checker's tests, and the
// printing of terms in failure messages.
#pragma once

#include "common/InternalErrors.h"
#include "matching/Term.h"
#include "model/Expr.h"
#include "model/Terms.h"

#include <ostream>
#include <string>
#include <vector>

namespace provana::checker::checkterms {

using matching::Term;

inline Term v(const std::string& name) { return matching::var(name); }
inline Term k(long n) { return Term(matching::Const{mpz_class(n)}); }
inline Term f(char32_t op, std::vector<Term> args) { return matching::apply(op, std::move(args)); }
// The normal AC node of op over the terms.
inline Term ac(char32_t op, std::vector<Term> args) { return matching::applyACs(op, args); }
inline Term c(char32_t op, const Term& a, const Term& b) { return matching::applyC(op, a, b); }
// The pending substitution body[xs := es].
inline Term sub(const Term& body, const std::vector<std::string>& xs, const std::vector<Term>& es) {
    std::vector<Term> args;
    for (const auto& x : xs) args.push_back(v(x));
    args.insert(args.end(), es.begin(), es.end());
    args.push_back(body);
    return f(U'⇇', args);
}
inline Term tru() { return f(U'Ⓣ', {}); }

inline model::Expr ev(const std::string& name) { return model::mkVar(name); }
inline model::Expr eb(char32_t op, const model::Expr& l, const model::Expr& r) { return model::mkBin(op, l, r); }
inline model::Expr eu(char32_t op, const model::Expr& e) { return model::mkUn(op, e); }
inline model::Expr etrue() { return model::trueOp(); }
inline model::Expr efalse() { return model::falseOp(); }

inline std::string show(const Term& t) { return model::showTermText(t); }
inline std::vector<std::string> show(const std::vector<Term>& ts) {
    std::vector<std::string> out;
    for (const Term& t : ts) out.push_back(show(t));
    return out;
}

using provana::internalErrorOf;

}  // namespace provana::checker::checkterms

namespace provana::matching {
// Lets GoogleTest print terms in failure messages.
inline void PrintTo(const Term& t, std::ostream* os) { *os << model::showTermText(t); }
}  // namespace provana::matching
