// The binders whose dummies are no value in either of two terms, found by
// one walk of each: a table of pairs of formulas that differ in their
// innermost body, with which of their binders (outermost first) stand.
#include "sorts/StandingDummies.h"

#include "model/Operators.h"
#include "model/Terms.h"
#include "parser/Document.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::sorts {
namespace {

using matching::Term;

// Wraps one formula as the start of a calculation, since the parser reads whole documents, and
// digs the term out again: first item, first calculation, its start. A parse error is recorded as
// a test failure and comes back as nullopt, so callers must test the result before they
// dereference it.
std::optional<Term> termOfTeX(const std::string& tex) {
    auto read = parser::readDocument(*text::decodeUtf8("\\begin{calc}\n" + tex + "\n\\end{calc}\n"), "doc.tex");
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << tex << " does not parse: " << *error;
        return std::nullopt;
    }
    return model::toTerm(std::get<model::Calcs>(std::get<std::vector<model::Item>>(read).at(0)).calcs.at(0).calcStart);
}

// The binders of two terms of one shape, at one place each, outermost first.
void pairsOf(const Term& a, const Term& b, std::vector<std::pair<const Term*, const Term*>>& out) {
    // Differing kinds end this branch quietly, as leaves do. With x = 1 against p the walk stops
    // there, and the binder above them is already in out.
    if (a.kind() != b.kind() || a.kind() == matching::TermKind::Var || a.kind() == matching::TermKind::Const) return;
    if (a.kind() == matching::TermKind::C) {
        pairsOf(a.get<matching::C>()->left, b.get<matching::C>()->left, out);
        pairsOf(a.get<matching::C>()->right, b.get<matching::C>()->right, out);
        return;
    }
    // The loop below counts by a's arguments, so b must have as many to be indexed.
    if (a.args().size() != b.args().size()) return;
    // Only a's operator is tested. The pair is added before its arguments are walked, which puts
    // an outer binder ahead of those nested in it. The pointers lead into the callers' terms,
    // which must outlive out.
    if (a.kind() == matching::TermKind::Appl && a.args().size() == 3 && model::quantToBin(a.op()))
        out.emplace_back(&a, &b);
    for (std::size_t i = 0; i < a.args().size(); ++i) pairsOf(a.args()[i], b.args()[i], out);
}

TEST(StandingDummies, StandWhereNoDummyIsAValue) {
    struct Case {
        const char* name;
        std::string from, target;
        // One flag for each pair that pairsOf finds, in the same order.
        std::vector<bool> standing;
    };
    // Use as a value spreads outward through types: x2 = x2 makes x2 a value, and x1, named in the
    // type of x2, falls with it, giving {false, false}. With p in that body both stand. Under
    // shadowing, x = 1 belongs to the inner x, so the outer one stands.
    const std::vector<Case> cases = {
        {"a typed dummy that occurs nowhere", R"((\forall x : \power \ZZ \mid \bullet p \wedge q))",
         R"((\forall x : \power \ZZ \mid \bullet q \vee p))", {true}},
        {"an untyped one", R"((\exists x \mid \bullet p))", R"((\exists x \mid \bullet q))", {true}},
        {"one in its range", R"((\forall x \mid x = x \bullet p))", R"((\forall x \mid x = x \bullet q))", {false}},
        {"one in the body of one term alone", R"((\forall x \mid \bullet x = 1))", R"((\forall x \mid \bullet p))",
         {false}},
        {"dummies only in the types of others'",
         R"((\forall x1 : \power(S \times S) \mid \bullet (\forall x2 : \power(x1 \times x1) \mid \bullet p)))",
         R"((\forall x1 : \power(S \times S) \mid \bullet (\forall x2 : \power(x1 \times x1) \mid \bullet q)))",
         {true, true}},
        {"the inner dummy a value: both fall",
         R"((\forall x1 : \power S \mid \bullet (\forall x2 : \power x1 \mid \bullet x2 = x2)))",
         R"((\forall x1 : \power S \mid \bullet (\forall x2 : \power x1 \mid \bullet p)))", {false, false}},
        {"the outer dummy a value beside the inner binder",
         R"((\forall x1 : \power S \mid \bullet (\forall x2 : \power x1 \mid \bullet p) \wedge x1 = x1))",
         R"((\forall x1 : \power S \mid \bullet (\forall x2 : \power x1 \mid \bullet q) \wedge x1 = x1))",
         {false, false}},
        {"a type that names its own dummy",
         R"((\forall x : \power S \mid \bullet (\forall x : \power x \mid \bullet p)))",
         R"((\forall x : \power S \mid \bullet (\forall x : \power x \mid \bullet q)))", {false, false}},
        {"an inner dummy shadowing an outer one that stands",
         R"((\forall x : \power S \mid \bullet (\forall x \mid \bullet x = 1)))",
         R"((\forall x : \power S \mid \bullet (\forall x \mid \bullet x = 2)))", {true, false}},
        {"a substitution binds names too", R"((\forall x \mid \bullet p[q := r]))",
         R"((\forall x \mid \bullet q[q := r]))", {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Term> from = termOfTeX(c.from), target = termOfTeX(c.target);
        // Ends the whole test, not just this row, because both optionals are dereferenced next.
        ASSERT_TRUE(from && target);
        std::vector<std::pair<const Term*, const Term*>> pairs;
        pairsOf(*from, *target, pairs);
        // Checked first, so that terms of unlike shape show up as a wrong count rather than as
        // wrong flags.
        ASSERT_EQ(pairs.size(), c.standing.size());
        EXPECT_EQ(standingBinders(*from, *target, pairs), c.standing);
    }
}

}  // namespace
}  // namespace provana::sorts
