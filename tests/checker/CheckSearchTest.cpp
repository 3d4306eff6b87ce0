#include "checker/CheckSearch.h"

#include "checker/CheckStep.h"
#include "checker/CitedRewriters.h"
#include "checker/SubstVariants.h"
#include "checker/TermFacts.h"
#include "laws/Laws.h"
#include "matching/Budget.h"
#include "model/Operators.h"
#include "model/TermVars.h"
#include "support/CheckTerms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace provana::checker {
namespace {

using namespace checkterms;
using matching::Trace;

// The search of the rewriting module with the generator trySubst, two levels
// of the same rewriters: the search that the checker's own must agree with.
std::optional<Trace> reference(const std::vector<matching::Rewriter>& rewriters, const Term& start,
                               const Term& target) {
    const matching::Generator generator = [](const Term& t, matching::FunctionRef<bool(const Term&)> sink) {
        return trySubst(t, sink);
    };
    return matching::check(generator, {rewriters, rewriters}, start, target);
}

// A term as the matcher prints it, for any operator.
std::string plain(const Term& t) {
    std::string out;
    model::showsTermPlain(t, out);
    return out;
}

std::string describe(const std::optional<Trace>& trace) {
    if (!trace) return "none";
    std::string out;
    for (const matching::Entry& e : *trace) {
        out += "[" + plain(e.e_tp().first) + " → " + plain(e.e_tp().second);
        if (auto* law = e.e_reason().get<model::Law>()) out += " of " + law->numbers.front();
        out += "; errors " + std::to_string(e.e_nor().errors.size()) + ", occurs " +
               std::to_string(e.e_nor().occurs.size()) + ", not " + std::to_string(e.e_nor().notOccurs.size()) + "]";
    }
    return out;
}

bool sameTrace(const std::optional<Trace>& a, const std::optional<Trace>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const matching::Entry &x = (*a)[i], &y = (*b)[i];
        if (x.e_tp() != y.e_tp() || !(x.e_nor() == y.e_nor())) return false;
        auto *lx = x.e_reason().get<model::Law>(), *ly = y.e_reason().get<model::Law>();
        if ((lx == nullptr) != (ly == nullptr) || (lx && lx->numbers != ly->numbers)) return false;
    }
    return true;
}

// The terms one rewriting step makes of t, at most `most` of them.
std::vector<Term> someRewrites(const std::vector<matching::Rewriter>& rewriters, const Term& t, std::size_t most) {
    std::vector<Term> out;
    for (const auto& r : rewriters) {
        r(t, [&](const matching::Entry&, const Term& u) {
            out.push_back(u);
            return out.size() < most;
        });
        if (out.size() >= most) break;
    }
    return out;
}

struct Family {
    const char* name;
    std::vector<std::string> numbers;  // each cites at most `perNumber` of its laws
    std::vector<Term> starts;
    std::size_t perNumber = 99;
};

// Every pair of terms from the starts and what one and two steps make of
// them: the checker's search finds the trace that the reference finds, or
// none when it finds none, in both directions.
TEST(SearchTrace, AgreesWithTheRewritingSearch) {
    const Term a = v("a"), b = v("b"), c = v("c"), y = v("y"), q = v("q"), r = v("r");
    auto neg = [](const Term& t) { return f(U'¬', {t}); };
    auto AND = [](std::vector<Term> ts) { return ac(U'∧', std::move(ts)); };
    auto OR = [](std::vector<Term> ts) { return ac(U'∨', std::move(ts)); };
    auto EQV = [](std::vector<Term> ts) { return ac(U'≡', std::move(ts)); };
    auto PLUS = [](std::vector<Term> ts) { return ac(U'+', std::move(ts)); };
    const std::vector<Family> families = {
        {"idempotency", {"(3.38)"}, {AND({a, a, b}), AND({a, b, c}), AND({a, b}), a}},
        {"double negation", {"(3.12)"}, {neg(neg(a)), AND({neg(neg(a)), b}), OR({a, b})}},
        {"symmetry and identity of ≡", {"(3.2)", "(3.3)"}, {EQV({a, a, b}), EQV({tru(), b}), EQV({a, b, b, c})}},
        {"distributivity with provisos", {"(9.5)"},
         {OR({a, f(U'∀', {y, r, q})}), OR({y, f(U'∀', {y, r, q})}), f(U'∀', {y, r, OR({a, q})})}},
        {"integers", {"(15.3b)", "(15.17)"}, {PLUS({a, k(0)}), f(U'₋', {f(U'₋', {a})}), PLUS({a, b})}},
        {"membership", {"(11.2e)"},
         {f(U'∈', {v("x"), f(U'︷', {a})}), checkterms::c(U'=', v("x"), a),
          f(U'∈', {v("x"), f(U'⊍', {f(U'︷', {a}), f(U'︷', {b})})})},
         3},
        {"readings of = as ≡", {"(1.0)", "(3.59)"},
         {f(U'¬', {checkterms::c(U'=', a, b)}), f(U'≠', {a, b}), EQV({f(U'⇒', {a, b}), OR({neg(a), b})})}},
        {"integer constants", {"(15.4)", "(15.9)"},
         {ac(U'·', {k(1), a}), ac(U'·', {a, k(0)}), PLUS({ac(U'·', {k(1), a}), k(0)})}},
        {"a law with substitutions", {"(3.84a)"},
         {AND({checkterms::c(U'=', a, b), sub(f(U'g', {v("z")}), {"z"}, {a})}),
          AND({checkterms::c(U'=', a, b), f(U'g', {a})})}},
        {"one-point rule", {"(8.14)"},
         {f(U'∀', {v("x"), checkterms::c(U'=', v("x"), a), f(U'g', {v("x")})}), f(U'g', {a}),
          sub(f(U'g', {v("x")}), {"x"}, {a})},
         3},
        {"associativity and its trivial rule", {"(3.1)", "(3.5)"}, {EQV({a, a}), EQV({a, b, c}), a}},
        {"golden rule over chains", {"(3.35)"},
         {AND({a, b, c}), OR({a, b}), EQV({AND({a, b}), OR({a, b})})}},
        {"constants on the right", {"(3.28)", "(3.29)"}, {OR({a, neg(a)}), OR({a, tru()}), AND({OR({a, tru()}), b})}},
        {"substitutions", {"(3.12)", "(3.38)"},
         {sub(AND({v("x"), v("x")}), {"x"}, {a}), sub(neg(neg(v("x"))), {"x"}, {AND({a, b})}), AND({a, b})}},
        {"substitutions around the Golden rule", {"(3.35)"},
         {sub(f(U'g', {AND({a, b})}), {"a"}, {c}), sub(a, {"a"}, {AND({b, c})}), f(U'g', {sub(AND({a, b}), {"b"}, {a})}),
          sub(OR({a, b}), {"a", "b"}, {b, a})}},
        {"the one-point rule and idempotency under substitutions", {"(8.14)", "(3.26)"},
         {sub(f(U'g', {v("x")}), {"x", "y"}, {a, y}), OR({a, sub(AND({a, y}), {"a", "y"}, {b, a})}),
          f(U'∀', {v("x"), checkterms::c(U'=', v("x"), a), f(U'g', {v("x")})})},
         3},
    };
    for (const Family& family : families) {
        std::vector<model::Law> cited;
        for (const auto& n : family.numbers)
            for (const auto& law : laws::lawsNumbered(n))
                if (cited.size() < family.perNumber) cited.push_back(law);
        const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
        std::vector<Term> pool = family.starts;
        for (const Term& s : family.starts)
            for (const Term& once : someRewrites(rewriters, s, 3)) {
                pool.push_back(once);
                for (const Term& twice : someRewrites(rewriters, once, 2)) pool.push_back(twice);
            }
        CitedRewriters mine(cited);
        std::size_t found = 0;
        for (const Term& start : pool)
            for (const Term& target : pool) {
                const auto expected = reference(rewriters, start, target);
                const auto got = searchTrace(mine, 2, start, target);
                found += expected ? 1 : 0;
                EXPECT_TRUE(sameTrace(got, expected)) << family.name << ": " << show(start) << " to " << show(target)
                                                      << "\n expected " << describe(expected) << "\n got "
                                                      << describe(got);
            }
        EXPECT_GT(found, 0u) << family.name;

    }
}

struct ShortcutCase {
    const char* name;
    std::vector<std::string> numbers;  // each cites at most `perNumber` of its laws
    Term start, target;
    std::size_t perNumber = 99;
};

// The laws the case cites.
std::vector<model::Law> citedBy(const std::vector<std::string>& numbers, std::size_t perNumber) {
    std::vector<model::Law> cited;
    for (const auto& n : numbers) {
        std::size_t taken = 0;
        for (const auto& law : laws::lawsNumbered(n))
            if (taken++ < perNumber) cited.push_back(law);
    }
    return cited;
}

// Whether every binding place of t holds a variable or a list of variables.
bool bindsOnlyVariables(const Term& t) {
    if (t.kind() == matching::TermKind::Var || t.kind() == matching::TermKind::Const) return true;
    if (t.kind() == matching::TermKind::C) {
        auto& c = *t.get<matching::C>();
        return bindsOnlyVariables(c.left) && bindsOnlyVariables(c.right);
    }
    for (std::size_t i = 0; i < t.args().size(); ++i) {
        const Term& a = t.args()[i];
        if (t.kind() == matching::TermKind::Appl && model::bindsArgument(t, i)) {
            const bool listed = a.kind() == matching::TermKind::Var ||
                                (a.kind() == matching::TermKind::AC && a.op() == U'∾' &&
                                 std::all_of(a.args().begin(), a.args().end(),
                                             [](const Term& d) { return d.kind() == matching::TermKind::Var; }));
            if (!listed) return false;
        } else if (!bindsOnlyVariables(a)) {
            return false;
        }
    }
    return true;
}

// Idempotency of ∨ read right to left makes any term p into p ∨ p, a bound
// variable too; a one-point rule read either way then builds a quantification
// or a substitution over that term, whose proviso check reads its names. No
// rewrite is made at a binding place: two steps of the rewriters and of the
// search from quantifications and pending substitutions keep variables there,
// and every step's provisos can be read.
TEST(SearchTrace, BindingPlacesKeepTheirVariables) {
    const Term x = v("x"), y = v("y"), eight = k(8);
    auto g = [](const Term& t) { return f(U'g', {t}); };
    auto OR = [](std::vector<Term> ts) { return ac(U'∨', std::move(ts)); };
    const std::vector<model::Law> cited = citedBy({"(8.14)", "(3.26)"}, 99);
    const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
    const std::vector<Term> starts = {
        sub(g(x), {"x"}, {eight}),
        sub(ac(U'+', {x, y}), {"x", "y"}, {eight, x}),
        f(U'∀', {x, checkterms::c(U'=', x, eight), g(x)}),
        f(U'∃', {x, checkterms::c(U'=', OR({x, x}), eight), g(x)}),
        OR({sub(g(x), {"x"}, {eight}), f(U'∀', {x, checkterms::c(U'=', x, eight), g(x)})}),
    };
    for (const Term& start : starts) {
        std::vector<Term> made;
        for (const auto& r : rewriters)
            r(start, [&](const matching::Entry& once, const Term& u) {
                EXPECT_NO_THROW((void)once.e_nor()) << plain(start);
                made.push_back(u);
                for (const auto& r2 : rewriters)
                    r2(u, [&](const matching::Entry& twice, const Term& w) {
                        EXPECT_NO_THROW((void)twice.e_nor()) << plain(u);
                        made.push_back(w);
                        return true;
                    });
                return true;
            });
        EXPECT_FALSE(made.empty());
        for (const Term& u : made) EXPECT_TRUE(bindsOnlyVariables(u)) << plain(start) << " to " << plain(u);
        // The variables of a substitution made into a bound list stay variables.
        for (const Term& target : {sub(g(x), {"x"}, {OR({eight, eight})}),
                                   f(U'∀', {x, checkterms::c(U'=', x, eight), OR({g(x), g(x)})}),
                                   f(U'∀', {x, checkterms::c(U'=', OR({x, x}), eight), g(x)})}) {
            CitedRewriters mine(cited);
            const auto expected = reference(rewriters, start, target);
            EXPECT_TRUE(sameTrace(searchTrace(mine, 2, start, target), expected))
                << plain(start) << " to " << plain(target) << "\n expected " << describe(expected);
            if (expected) {
                for (const matching::Entry& e : *expected) EXPECT_NO_THROW((void)e.e_nor());
            }
        }
    }
}

// Steps on which the search takes a shortcut: a target with a variable, an
// operator or a constant that no rewriting can bring in; rules whose sides are
// equal; rules with provisos, whose repeated matches are left out; a pending
// substitution beside laws that need more leaves than the term shows, or
// whose body keeps a symbol that the target lacks. Each
// agrees with the rewriting search in both directions.
TEST(SearchTrace, AgreesOnTheShortcuts) {
    const Term a = v("a"), b = v("b"), c = v("c"), d = v("d"), e = v("e"), x = v("x"), y = v("y"), q = v("q"),
               r = v("r");
    auto neg = [](const Term& t) { return f(U'¬', {t}); };
    auto AND = [](std::vector<Term> ts) { return ac(U'∧', std::move(ts)); };
    auto OR = [](std::vector<Term> ts) { return ac(U'∨', std::move(ts)); };
    auto EQV = [](std::vector<Term> ts) { return ac(U'≡', std::move(ts)); };
    auto exists = [&](const Term& body) { return f(U'∃', {x, r, body}); };
    auto forall = [&](const Term& body) { return f(U'∀', {y, r, body}); };
    auto set = [](std::vector<Term> es) {
        Term out = f(U'︷', {es.back()});
        for (std::size_t i = es.size() - 1; i-- > 0;) out = f(U'⊍', {f(U'︷', {es[i]}), out});
        return out;
    };
    auto member = [&](const Term& s) { return f(U'∈', {x, s}); };
    auto less = [](const Term& l, const Term& r) { return f(U'<', {l, r}); };
    auto is = [&](const Term& e) { return checkterms::c(U'=', x, e); };
    auto onePoint = [&](const Term& e, const Term& body) { return f(U'∀', {x, is(e), body}); };
    const std::vector<ShortcutCase> cases = {
        {"a variable the start lacks", {"(3.38)"}, AND({a, b}), AND({a, c})},
        {"an operator no law brings in", {"(3.38)"}, AND({a, b}), neg(AND({a, b}))},
        {"operators a law brings in", {"(3.59)"}, f(U'⇒', {a, b}), OR({neg(a), b})},
        {"a constant a law brings in", {"(3.28)"}, OR({a, neg(a)}), tru()},
        {"equal sides give the term back", {"(3.36)"}, AND({a, b, c}), AND({a, b, c})},
        {"equal sides, another term", {"(3.36)"}, AND({a, b, c}), AND({a, b, c, d})},
        {"equal sides inside", {"(3.36)"}, OR({AND({a, b}), AND({c, d})}), OR({AND({a, b}), AND({c, d})})},
        {"the trivial rule of associativity", {"(3.1)", "(3.5)"}, EQV({a, b, c}), EQV({a, b, c})},
        {"the trivial rule beside a rewrite", {"(3.1)", "(3.12)"}, neg(neg(a)), a},
        {"provisos over a split conjunction", {"(9.21)"}, AND({a, b, c, exists(q)}), exists(AND({a, b, c, q}))},
        {"provisos, part of the conjunction", {"(9.21)"}, AND({a, b, c, exists(q)}), AND({c, exists(AND({a, b, q}))})},
        {"provisos violated", {"(9.21)"}, AND({a, x, exists(q)}), exists(AND({a, x, q}))},
        {"provisos, a wrong step", {"(9.21)"}, AND({a, b, c, exists(q)}), exists(AND({a, b, q}))},
        {"provisos of ∨ over ∀", {"(9.5)"}, OR({a, b, forall(q)}), forall(OR({a, b, q}))},
        {"a substitution beside the membership laws", {"(11.2e)"}, member(sub(set({a, b}), {"a"}, {c})),
         OR({is(a), is(b)}), 4},
        {"a substitution carried out before membership", {"(11.2e)"}, member(sub(set({a, b}), {"a"}, {c})),
         OR({is(c), is(b)}), 4},
        {"a substitution copying its replacement", {"(11.2e)"}, member(sub(set({y, y, y}), {"y"}, {AND({a, b})})),
         OR({is(AND({a, b})), is(AND({a, b})), is(AND({a, b}))}), 4},
        {"membership, a wrong last element", {"(11.2e)"}, member(set({a, b, c})), OR({is(a), is(b), is(d)}), 4},
        // The laws of enumerations longer than the step's are cited too: their
        // sides hold more leaves than the target.
        {"membership in four, longer laws cited", {"(11.2e)"}, member(set({a, b, c, d})),
         OR({is(a), is(b), is(c), is(d)}), 8},
        {"membership in four, an element short, longer laws cited", {"(11.2e)"}, member(set({a, b, c, d})),
         OR({is(a), is(b), is(c)}), 8},
        {"membership beside a disjunct, longer laws cited", {"(11.2e)"}, OR({member(set({a, b})), is(c)}),
         OR({is(a), is(b), is(c)}), 8},
        {"membership in two sets, two steps, longer laws cited", {"(11.2e)"},
         OR({member(set({a, b})), member(set({c, d}))}), OR({is(a), is(b), is(c), is(d)}), 8},
        // Laws without ∧ take one conjunct in every rule: two rewrites of a
        // conjunction take or go into the conjuncts the target lacks.
        {"membership in two conjuncts, two steps, longer laws cited", {"(11.2e)"},
         AND({member(set({a, b})), member(set({c, d})), e}), AND({OR({is(a), is(b)}), OR({is(c), is(d)}), e}), 8},
        {"membership beside a conjunct the target lacks, longer laws cited", {"(11.2e)"},
         AND({member(set({a, b})), c, d}), AND({OR({is(a), is(b)}), d}), 8},
        {"the Golden rule from ∧ to ∨", {"(3.35)"}, AND({a, b, c, d, e}), OR({a, b, c, d, e})},
        {"the Golden rule with ∧ for ∨", {"(3.35)"}, AND({a, b, c, d}), EQV({a, AND({b, c, d}), AND({a, b, c, d})})},
        {"the Golden rule as it is", {"(3.35)"}, AND({a, b, c, d}), EQV({a, AND({b, c, d}), OR({a, b, c, d})})},
        {"the Golden rule, an operand short", {"(3.35)"}, OR({a, b, c, d, e}), OR({a, b, c, d})},
        {"the Golden rule, two steps", {"(3.35)"}, AND({a, b}), AND({a, EQV({b, OR({a, b})})})},
        // Rules whose right side is a lone variable: a rewrite at the root is
        // that variable's value, held by the term as often as the left side
        // holds the variable; elsewhere the rewrite keeps the term's top node.
        {"the Golden rule to one operand, at the bound of its leaves", {"(3.35)"},
         EQV({AND({a, b}), a, OR({a, b})}), b},
        {"the Golden rule to one operand, too many leaves for it", {"(3.35)"},
         EQV({AND({a, b}), a, OR({a, b})}), AND({b, c})},
        {"the Golden rule to a compound operand", {"(3.35)"},
         EQV({AND({a, AND({c, d})}), a, OR({a, AND({c, d})})}), AND({c, d})},
        {"the Golden rule to one operand beside another", {"(3.35)"},
         EQV({AND({a, b}), a, OR({a, b}), c}), EQV({b, c})},
        {"the Golden rule to one operand, two steps", {"(3.35)"}, EQV({AND({a, b}), a, OR({a, b}), b, c}), c},
        {"idempotency, an operand short", {"(3.38)"}, AND({a, b, c, d, e}), AND({a, b, c, d})},
        {"idempotency, two steps", {"(3.38)"}, AND({a, b}), AND({a, a, b, b})},
        {"the reverse with one more", {"(3.36)"}, AND({a, b, c, d, e}), AND({a, b, c, d, e, q})},
        {"double negation, four deep", {"(3.12)"}, neg(neg(neg(neg(neg(neg(a)))))), neg(neg(a))},
        {"double negation, six too many", {"(3.12)"}, neg(neg(neg(neg(neg(neg(a)))))), a},
        {"double negation inside a conjunction", {"(3.12)"}, AND({neg(neg(a)), neg(neg(b)), c}), AND({a, b, c})},
        {"double negation inside an equality", {"(3.12)"}, checkterms::c(U'=', neg(neg(a)), b),
         checkterms::c(U'=', a, neg(neg(b)))},
        // A pending substitution whose body keeps a symbol that the target lacks:
        // rules that keep their variables' values are not tried where the
        // symbol must stay (the Golden rule has rules that drop values too).
        {"the Golden rule under a substitution, a relation left", {"(3.35)"},
         sub(AND({a, less(b, c), d}), {"a", "d"}, {d, a}), AND({a, d})},
        {"the Golden rule under a substitution, carried out", {"(3.35)"}, sub(AND({a, b}), {"a"}, {c}),
         EQV({OR({b, c}), b, c})},
        {"the Golden rule under a substitution, two steps", {"(3.35)"}, sub(AND({a, b}), {"a"}, {c}),
         EQV({AND({b, c}), b, b})},
        {"symmetry and idempotency under a substitution", {"(3.36)", "(3.38)"},
         sub(AND({a, b, less(c, d)}), {"a", "b"}, {b, a}), AND({a, b})},
        {"idempotency under a substitution", {"(3.36)", "(3.38)"}, sub(AND({a, b, b}), {"a"}, {b}), b},
        {"identity drops true under a substitution", {"(3.38)", "(3.39)"}, sub(AND({a, tru()}), {"a"}, {b}), b},
        {"identity, true in the replacement", {"(3.39)"}, sub(AND({a, b}), {"a"}, {tru()}), b},
        {"absorption under a substitution", {"(3.44)"}, sub(AND({a, OR({neg(a), b})}), {"b"}, {c}), AND({a, c})},
        {"absorption, a relation left", {"(3.44)"}, sub(AND({a, OR({neg(a), less(b, c)})}), {"b"}, {c}),
         AND({a, b})},
        // Rules that drop a variable's value but bring in true, which the
        // target lacks, drop nothing that a hit may lose.
        {"identity of ≡ under a substitution", {"(3.3)"}, sub(EQV({a, tru(), less(b, c)}), {"a"}, {d}),
         EQV({d, less(b, c)})},
        {"identity of ≡, a relation left", {"(3.3)"}, sub(EQV({a, tru(), less(b, c)}), {"a"}, {d}), d},
        {"identity of ≡ to true under a substitution", {"(3.3)"}, sub(EQV({a, a}), {"a"}, {less(b, c)}), tru()},
        {"the Golden rule to true under a substitution", {"(3.35)"},
         sub(EQV({AND({a, b}), OR({a, b}), a, b}), {"a"}, {less(c, d)}), tru()},
        // Small forms of documents found by fuzzing: a chain of relations
        // under a substitution that swaps two variables.
        {"symmetry of ≡ and the Golden rule over a substituted chain", {"(3.2)", "(3.35)"},
         sub(AND({a, less(b, c), less(c, d), b}), {"a", "b"}, {b, a}), AND({a, b})},
        {"reflexivity and the Golden rule over a substituted chain", {"(1.2)", "(3.35)"},
         sub(AND({a, less(b, c), less(c, d), b}), {"a", "b"}, {b, a}), AND({a, b})},
        {"absorption over a substituted chain", {"(3.44)"},
         sub(AND({a, less(b, c), less(c, d), b}), {"a", "b"}, {b, a}), AND({a, b})},
        {"double negation of a substituted variable", {"(3.12)"}, sub(neg(neg(a)), {"a"}, {less(b, c)}), less(b, c)},
        // Top nodes: what a term with pending substitutions leads to keeps the
        // top node of the term, of a substitution's body or of a substituted
        // variable's replacement, but where a rule rewrites at that node.
        {"the Golden rule over a substituted chain inside an application", {"(3.35)"},
         sub(f(U'g', {AND({a, less(b, c), less(c, d), b})}), {"a", "b"}, {b, a}), AND({a, b})},
        {"the Golden rule inside an application under a substitution", {"(3.35)"},
         sub(f(U'g', {AND({a, b})}), {"a"}, {c}), EQV({c, b, OR({c, b})})},
        {"the Golden rule inside an application under a substitution, carried out", {"(3.35)"},
         sub(f(U'g', {AND({a, b})}), {"a"}, {c}), f(U'g', {EQV({c, b, OR({c, b})})})},
        {"the Golden rule on a substituted variable's replacement", {"(3.35)"}, sub(a, {"a"}, {AND({b, c})}),
         EQV({b, c, OR({b, c})})},
        {"the Golden rule on the replacement of an inner substitution", {"(3.35)"},
         sub(sub(a, {"a"}, {b}), {"b"}, {AND({c, d})}), EQV({c, d, OR({c, d})})},
        {"the Golden rule on a replacement beside its variable", {"(3.35)"}, sub(AND({a, b}), {"a"}, {OR({c, d})}),
         AND({b, EQV({c, d, AND({c, d})})})},
        {"double negation to a replacement", {"(3.12)"}, sub(neg(neg(a)), {"a"}, {AND({b, c})}), AND({b, c})},
        {"the one-point rule from a substitution", {"(8.14)"}, sub(f(U'g', {x}), {"x"}, {a}),
         f(U'∀', {x, is(a), f(U'g', {x})}), 3},
        {"the one-point rule, another top node", {"(8.14)"}, sub(f(U'g', {x}), {"x"}, {a}), AND({x, a}), 3},
        // The one-point rule where many places match: a rewrite at one place
        // is compared with the target's part there.
        {"the one-point rule at one of many conjuncts", {"(8.14)"},
         AND({onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x})), onePoint(c, f(U'g', {x}))}),
         AND({onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x})), f(U'g', {c})}), 3},
        {"the one-point rule at one of equal conjuncts", {"(8.14)"},
         AND({onePoint(a, f(U'g', {x})), onePoint(a, f(U'g', {x})), b}),
         AND({onePoint(a, f(U'g', {x})), f(U'g', {a}), b}), 3},
        {"the one-point rule at two conjuncts", {"(8.14)"},
         AND({onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x})), c}), AND({f(U'g', {a}), f(U'g', {b}), c}), 3},
        {"the one-point rule at a conjunct, a wrong value", {"(8.14)"},
         AND({onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x}))}), AND({onePoint(a, f(U'g', {x})), f(U'g', {c})}),
         3},
        {"the one-point rule to a conjunction that flattens", {"(8.14)"}, AND({b, onePoint(AND({c, d}), x)}),
         AND({b, c, d}), 3},
        // The same beside a pending substitution: a rewrite has to take or go
        // into each conjunct that holds none and that the target lacks.
        {"the one-point rule at one of many conjuncts beside a substitution", {"(8.14)"},
         AND({sub(d, {"d"}, {e}), onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x})), onePoint(c, f(U'g', {x}))}),
         AND({sub(d, {"d"}, {e}), onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x})), f(U'g', {c})}), 3},
        {"the one-point rule beside a substitution carried out in the target", {"(8.14)"},
         AND({sub(d, {"d"}, {e}), onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x}))}),
         AND({e, onePoint(a, f(U'g', {x})), f(U'g', {b})}), 3},
        {"the one-point rule at one of equal conjuncts beside a substitution", {"(8.14)"},
         AND({sub(d, {"d"}, {e}), onePoint(a, f(U'g', {x})), onePoint(a, f(U'g', {x})), b}),
         AND({sub(d, {"d"}, {e}), onePoint(a, f(U'g', {x})), f(U'g', {a}), b}), 3},
        {"the one-point rule at two conjuncts beside a substitution", {"(8.14)"},
         AND({sub(d, {"d"}, {e}), onePoint(a, f(U'g', {x})), onePoint(b, f(U'g', {x})), c}),
         AND({sub(d, {"d"}, {e}), f(U'g', {a}), f(U'g', {b}), c}), 3},
        {"the one-point rule beside a replacement that flattens", {"(8.14)"},
         AND({sub(y, {"y"}, {AND({c, d})}), onePoint(a, f(U'g', {x})), b}), AND({c, d, f(U'g', {a}), b}), 3},
        {"the one-point rule beside a substitution that gives the conjunct it takes", {"(8.14)"},
         AND({sub(y, {"y"}, {onePoint(a, f(U'g', {x}))}), onePoint(a, f(U'g', {x}))}),
         AND({f(U'g', {a}), f(U'g', {a})}), 3},
        {"the one-point rule beside a substitution that gives a kept conjunct", {"(8.14)"},
         AND({sub(y, {"y"}, {onePoint(a, f(U'g', {x}))}), onePoint(a, f(U'g', {x})), c}),
         AND({onePoint(a, f(U'g', {x})), f(U'g', {a}), c}), 3},
        {"the one-point rule inside a conjunct beside a substitution", {"(8.14)"},
         AND({sub(d, {"d"}, {e}), OR({onePoint(a, f(U'g', {x})), b}), c}),
         AND({sub(d, {"d"}, {e}), OR({f(U'g', {a}), b}), c}), 3},
        {"the one-point rule under a substitution, beside a lacking conjunct", {"(8.14)"},
         AND({sub(onePoint(a, f(U'g', {d})), {"d"}, {e}), b}), AND({f(U'g', {e}), c}), 3},
        // Renaming a dummy where the renamed quantification holds the
        // substitutions: a conjunct with substitutions that no conjunct of
        // the target may come of has to be taken or gone into too.
        {"renaming the dummy of one of many conjuncts", {"(8.21)"},
         AND({f(U'∀', {x, a, f(U'g', {x})}), f(U'∀', {x, b, f(U'g', {x})}), f(U'∀', {x, c, f(U'g', {x})})}),
         AND({f(U'∀', {x, a, f(U'g', {x})}), f(U'∀', {x, b, f(U'g', {x})}),
              f(U'∀', {y, sub(c, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})})}),
         3},
        {"renaming the dummies of two conjuncts", {"(8.21)"},
         AND({f(U'∀', {x, a, f(U'g', {x})}), f(U'∀', {x, b, f(U'g', {x})}), d}),
         AND({f(U'∀', {y, sub(a, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})}),
              f(U'∀', {y, sub(b, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})}), d}),
         3},
        {"renaming a dummy, a conjunct with substitutions kept", {"(8.21)"},
         AND({f(U'∀', {y, sub(a, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})}), f(U'∀', {x, b, f(U'g', {x})})}),
         AND({f(U'∀', {y, sub(a, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})}),
              f(U'∀', {y, sub(b, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})})}),
         3},
        {"renaming a dummy beside a quantification whose substitutions give the target's", {"(8.21)"},
         AND({f(U'∀', {y, sub(a, {"z"}, {b}), f(U'g', {y})}), f(U'∀', {x, c, f(U'g', {x})})}),
         AND({f(U'∀', {y, a, f(U'g', {y})}), f(U'∀', {y, sub(c, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})})}), 3},
        {"double negation beside a substitution, both ways", {"(3.12)"}, AND({sub(d, {"d"}, {e}), neg(neg(a)), b}),
         AND({sub(d, {"d"}, {e}), a, b})},
        {"double negation at two conjuncts beside a substitution", {"(3.12)"},
         AND({sub(d, {"d"}, {e}), neg(neg(a)), neg(neg(b)), c}), AND({e, a, b, c})},
        // Two rewrites in one chain: where every rule replaces one operand or
        // keeps those it takes, the first rewrite takes or goes into one of
        // two operands that are no part of the target.
        {"double negation at two of many conjuncts", {"(3.12)"}, AND({neg(neg(a)), neg(neg(b)), neg(neg(c)), neg(neg(d))}),
         AND({neg(neg(a)), neg(neg(b)), c, d})},
        {"double negation at three of many conjuncts", {"(3.12)"}, AND({neg(neg(a)), neg(neg(b)), neg(neg(c)), d}),
         AND({a, b, c, d})},
        {"double negation at two equal conjuncts", {"(3.12)"}, AND({neg(neg(a)), neg(neg(a)), b}), AND({a, a, b})},
        {"double negation around two conjuncts", {"(3.12)"}, AND({neg(neg(a)), neg(neg(b)), c}),
         AND({a, neg(neg(AND({b, c})))})},
        {"double negation at a conjunct and inside another", {"(3.12)"},
         AND({neg(neg(a)), OR({neg(neg(b)), c}), d}), AND({a, OR({b, c}), d})},
        {"double negation and the one-point rule at two conjuncts", {"(3.12)", "(8.14)"},
         AND({neg(neg(a)), neg(neg(b)), onePoint(c, f(U'g', {x}))}), AND({neg(neg(a)), b, f(U'g', {c})}), 3},
        {"the one-point rule and double negation at two conjuncts", {"(8.14)", "(3.12)"},
         AND({neg(neg(a)), neg(neg(b)), onePoint(c, f(U'g', {x}))}), AND({neg(neg(a)), b, f(U'g', {c})}), 3},
        {"double negation and idempotency of ∨ in a conjunction", {"(3.12)", "(3.26)"},
         AND({neg(neg(a)), neg(neg(b)), c, d}), AND({a, b, c, d})},
        {"double negation and idempotency of ∨ in a disjunction", {"(3.12)", "(3.26)"},
         OR({neg(neg(a)), neg(neg(b)), c, d}), OR({a, b, c, d})},
        {"double negation and the Golden rule", {"(3.12)", "(3.35)"}, AND({neg(neg(a)), neg(neg(b)), c}),
         AND({a, b, c})},
        {"the one-point rule down an implication chain", {"(8.14)"},
         f(U'⇒', {onePoint(a, f(U'g', {x})), f(U'⇒', {onePoint(a, f(U'g', {x})), onePoint(a, f(U'g', {x}))})}),
         f(U'⇒', {onePoint(a, f(U'g', {x})), f(U'⇒', {onePoint(a, f(U'g', {x})), f(U'g', {a})})}), 3},
        {"the one-point rule under binders of one name", {"(8.14)"},
         f(U'∀', {y, checkterms::c(U'=', y, y), f(U'∀', {y, checkterms::c(U'=', y, y),
                                                        f(U'∀', {x, checkterms::c(U'=', x, y), f(U'g', {x})})})}),
         f(U'∀', {y, checkterms::c(U'=', y, y), f(U'∀', {y, checkterms::c(U'=', y, y), f(U'g', {y})})}), 3},
        {"the one-point rule under a binder, beside a conjunct", {"(8.14)"},
         f(U'∀', {y, checkterms::c(U'=', y, y), AND({b, onePoint(y, f(U'g', {x}))})}),
         f(U'∀', {y, checkterms::c(U'=', y, y), AND({b, f(U'g', {y})})}), 3},
        // Rules that may drop a kept symbol on the way to the target: only
        // those that may apply to what the first step makes count, and a rule
        // whose left side holds a substitution but whose right side holds a
        // symbol that the target lacks drops nothing.
        {"the one-point rule and idempotency over substitutions", {"(8.14)", "(3.26)"},
         ac(U'+', {sub(ac(U'+', {x, y}), {"x", "y"}, {k(8), y}), sub(AND({a, b}), {"a", "b"}, {b, a})}), AND({a, b}), 3},
        {"the one-point rule and idempotency, a product left", {"(8.14)", "(3.26)"},
         ac(U'·', {y, sub(AND({a, b}), {"a", "b"}, {b, a}), sub(f(U'g', {x}), {"x", "y"}, {a, y})}), AND({b, a}), 3},
        {"the one-point rule over a substitution beside a relation", {"(8.14)"},
         AND({less(b, c), sub(f(U'g', {x}), {"x"}, {a})}), f(U'g', {a}), 3},
        {"the one-point rule over a substitution beside a conjunct", {"(8.14)"},
         AND({b, sub(f(U'g', {x}), {"x"}, {a})}), AND({b, f(U'∀', {x, is(a), f(U'g', {x})})}), 3},
        {"idempotency beside the one-point rule under a substitution", {"(8.14)", "(3.26)"}, sub(OR({a, a}), {"a"}, {b}),
         b, 3},
        {"the one-point rule, then idempotency", {"(8.14)", "(3.26)"}, sub(f(U'g', {x}), {"x"}, {a}),
         OR({f(U'∀', {x, is(a), f(U'g', {x})}), f(U'∀', {x, is(a), f(U'g', {x})})}), 3},
        {"the one-point rule on a quantification under a substitution", {"(8.14)", "(3.26)"},
         sub(AND({b, f(U'∀', {x, is(a), f(U'g', {x})})}), {"b"}, {c}), AND({c, f(U'g', {a})}), 3},
        {"the one-point rule to a relation under a substitution", {"(8.14)", "(3.26)"},
         sub(AND({b, f(U'∀', {x, is(a), less(x, d)})}), {"b"}, {c}), AND({c, less(a, d)}), 3},
        {"the Golden rule, then a rule that drops a value, over a substitution", {"(3.35)"},
         sub(AND({a, b, less(c, d)}), {"a"}, {e}), EQV({e, b, OR({e, b})}), 2},
        {"the Golden rule makes room for a rule that drops a value", {"(3.35)"},
         sub(EQV({AND({less(c, d), b}), AND({less(c, d), b})}), {"b"}, {e}), EQV({e, e})},
        // Widths: a rule is tried only where some variant has AC nodes as
        // wide as its left side's; a replacement of the operator flattens
        // into the node of its variable.
        {"membership over a disjunction widened by a replacement", {"(11.2e)"},
         sub(OR({is(a), y}), {"y"}, {OR({is(b), is(c)})}), member(set({a, b, c})), 4},
        {"membership over a widened disjunction, a wrong element", {"(11.2e)"},
         sub(OR({is(a), y}), {"y"}, {OR({is(b), is(c)})}), member(set({a, b, d})), 4},
        {"membership over a disjunction widened twice", {"(11.2e)"}, sub(OR({y, y}), {"y"}, {OR({is(a), is(b)})}),
         member(set({a, b, a, b})), 4},
        {"membership, a replacement of another operator", {"(11.2e)"},
         sub(OR({is(a), y}), {"y"}, {AND({is(b), is(c)})}), member(set({a, b, c})), 4},
        {"membership through an inner substitution's replacement", {"(11.2e)"},
         sub(OR({is(a), y}), {"y"}, {sub(OR({is(b), e}), {"e"}, {is(c)})}), member(set({a, b, c})), 4},
        {"reflexivity, membership and the Golden rule over a substituted chain", {"(1.2)", "(11.2e)", "(3.35)"},
         sub(AND({a, less(b, c), less(c, d), b}), {"a", "b"}, {b, a}), AND({a, b}), 4},
        {"reflexivity, membership and the Golden rule, carried out", {"(1.2)", "(11.2e)", "(3.35)"},
         sub(AND({a, b}), {"a"}, {c}), EQV({OR({b, c}), b, c}), 4},
        {"membership and the Golden rule to a disjunction of equalities", {"(11.2e)", "(3.35)"},
         sub(AND({is(a), y}), {"y"}, {is(b)}), EQV({OR({is(a), is(b)}), is(a), is(b)}), 4},
    };
    for (const ShortcutCase& tc : cases) {
        const std::vector<model::Law> cited = citedBy(tc.numbers, tc.perNumber);
        const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
        CitedRewriters mine(cited);
        for (const auto& [start, target] : {std::pair{tc.start, tc.target}, std::pair{tc.target, tc.start}}) {
            const auto expected = reference(rewriters, start, target);
            const auto got = searchTrace(mine, 2, start, target);
            EXPECT_TRUE(sameTrace(got, expected)) << tc.name << ": " << show(start) << " to " << show(target)
                                                  << "\n expected " << describe(expected) << "\n got " << describe(got);
        }
        // Both directions as a step searches them, with rewriters of their
        // own: with the facts of the step's two terms made afresh, and read
        // from the step's facts; the same traces and the same work.
        const std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
        std::vector<std::optional<Trace>> afreshTraces, readTraces;
        std::uint64_t spentAfresh = 0, spentRead = 0;
        {
            const matching::Budget measure(unlimited, unlimited);
            CitedRewriters afresh(cited);
            afreshTraces.push_back(searchTrace(afresh, 2, tc.start, tc.target));
            afreshTraces.push_back(searchTrace(afresh, 2, tc.target, tc.start));
            spentAfresh = measure.spent();
        }
        {
            const matching::Budget measure(unlimited, unlimited);
            CitedRewriters reading(cited);
            const StepEndFacts ends(tc.start, tc.target);
            readTraces.push_back(searchTrace(reading, 2, tc.start, tc.target, ends));
            readTraces.push_back(searchTrace(reading, 2, tc.target, tc.start, ends));
            spentRead = measure.spent();
        }
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(sameTrace(readTraces[i], afreshTraces[i])) << tc.name << ", the step's facts read";
        EXPECT_EQ(spentRead, spentAfresh) << tc.name << ", the step's facts read";
    }
}

// On the level before the last, every new term goes through the last level
// at once; a hit found there must still give way to a later hit of the
// level itself. Laws f(p) = g(p), g(p) = h(p) and f(p) = h(p), cited in this
// order: f(a) becomes g(a) first, which the second law makes h(a), but the
// third law makes h(a) of f(a) in one step.
TEST(SearchTrace, AHitOfALevelComesBeforeOneOfTheNext) {
    using namespace model;
    auto law = [](const char* number, char32_t from, char32_t to) {
        const Expr p = mkVar("p");
        return Law{{number}, {}, mkBin(U'=', mkUn(from, p), mkUn(to, p))};
    };
    const std::vector<Law> cited = {law("(F)", U'f', U'g'), law("(G)", U'g', U'h'), law("(H)", U'f', U'h')};
    const Term start = f(U'f', {v("a")}), target = f(U'h', {v("a")});
    const auto expected = reference(buildRewriters(cited), start, target);
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->size(), 1u);
    CitedRewriters mine(cited);
    EXPECT_TRUE(sameTrace(searchTrace(mine, 2, start, target), expected)) << describe(expected);
    // Without the third law the two steps are the trace.
    const std::vector<Law> two(cited.begin(), cited.begin() + 2);
    CitedRewriters mineTwo(two);
    const auto twoSteps = reference(buildRewriters(two), start, target);
    ASSERT_TRUE(twoSteps);
    EXPECT_EQ(twoSteps->size(), 2u);
    EXPECT_TRUE(sameTrace(searchTrace(mineTwo, 2, start, target), twoSteps));
}

// The search citing the laws agrees with the plain rewriting search from the
// start to the target and back.
void expectAgreementBothWays(const char* name, const std::vector<model::Law>& cited, const Term& start,
                             const Term& target) {
    const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
    CitedRewriters mine(cited);
    for (const auto& [from, to] : {std::pair{start, target}, std::pair{target, start}}) {
        const auto expected = reference(rewriters, from, to);
        EXPECT_TRUE(sameTrace(searchTrace(mine, 2, from, to), expected))
            << name << ": " << plain(from) << " to " << plain(to) << "\n expected " << describe(expected);
    }
}

// A law of many readings of = as ≡ is tried only on a term with the shape of
// one of its atoms somewhere (an = node read as ≡ flattening into a ≡ node
// around it): the membership laws of enumerations of other lengths, and a law
// ((p = q) ≡ r) ∨ ((s = t) ∧ (u = w)) = #p, against the plain search.
TEST(SearchTrace, AgreesOnTheShapesOfLawsWithManyReadings) {
    using namespace model;
    const Term a = v("a"), b = v("b"), c = v("c"), d = v("d"), e = v("e"), x = v("x"), y = v("y");
    auto OR = [](std::vector<Term> ts) { return ac(U'∨', std::move(ts)); };
    auto AND = [](std::vector<Term> ts) { return ac(U'∧', std::move(ts)); };
    auto EQV = [](std::vector<Term> ts) { return ac(U'≡', std::move(ts)); };
    auto eq = [](const Term& l, const Term& r) { return checkterms::c(U'=', l, r); };
    auto set = [](std::vector<Term> es) {
        Term out = f(U'︷', {es.back()});
        for (std::size_t i = es.size() - 1; i-- > 0;) out = f(U'⊍', {f(U'︷', {es[i]}), out});
        return out;
    };
    auto member = [&](const Term& s) { return f(U'∈', {x, s}); };
    auto is = [&](const Term& t) { return eq(x, t); };
    auto isEquiv = [&](const Term& t) { return EQV({x, t}); };
    const std::vector<Law> membership = citedBy({"(11.2e)"}, 5);
    const Expr p = mkVar("p"), q = mkVar("q"), r = mkVar("r"), s = mkVar("s"), t = mkVar("t"), u = mkVar("u"),
               w = mkVar("w");
    const std::vector<Law> shaped = {Law{{"(S)"}, {}, mkBin(U'=', mkBin(U'∨', mkBin(U'≡', mkBin(U'=', p, q), r),
                                                                       mkBin(U'∧', mkBin(U'=', s, t), mkBin(U'=', u, w))),
                                                              mkUn(U'#', p))}};
    const Term conj = AND({eq(c, d), eq(e, y)});
    struct Case {
        const char* name;
        const std::vector<Law>& cited;
        Term start, target;
    };
    const std::vector<Case> cases = {
        {"membership of four", membership, member(set({a, b, c, d})), OR({is(a), is(b), is(c), is(d)})},
        {"membership of five", membership, member(set({a, b, c, d, e})), OR({is(a), is(b), is(c), is(d), is(e)})},
        {"membership of three", membership, member(set({a, b, c})), OR({is(a), is(b), is(c)})},
        {"membership of five, a repeated element", membership, member(set({a, b, c, d, e})),
         OR({is(a), is(a), is(c), is(d), is(e)})},
        {"membership of four read with ≡", membership, member(set({a, b, c, d})),
         OR({isEquiv(a), is(b), isEquiv(c), is(d)})},
        {"membership of four read with ≡ only", membership, member(set({a, b, c, d})),
         OR({isEquiv(a), isEquiv(b), isEquiv(c), isEquiv(d)})},
        {"membership of four inside a conjunction", membership, AND({y, member(set({a, b, c, d}))}),
         AND({y, OR({is(a), is(b), is(c), is(d)})})},
        {"membership of four, an element short", membership, member(set({a, b, c, d})), OR({is(a), is(b), is(c)})},
        {"membership of four to another enumeration", membership, member(set({a, b, c, d})),
         member(set({d, c, b, a}))},
        {"a law of many readings as written", shaped, OR({EQV({eq(a, b), c}), conj}), f(U'#', {a})},
        {"a reading flattened into ≡", shaped, OR({EQV({a, b, c}), conj}), f(U'#', {a})},
        {"a reading flattened into ≡, another variable", shaped, OR({EQV({a, b, c}), conj}), f(U'#', {c})},
        {"a ≡ node too narrow for the reading", shaped, OR({EQV({a, b}), conj}), f(U'#', {a})},
        {"readings inside a conjunction", shaped, OR({EQV({a, b, c}), AND({EQV({c, d}), EQV({e, y})})}),
         f(U'#', {a})},
        {"no node of the shape", shaped, OR({a, conj}), f(U'#', {a})},
    };
    for (const Case& tc : cases) expectAgreementBothWays(tc.name, tc.cited, tc.start, tc.target);
}

// Wide terms, whose facts hold more symbols than the step search reads at
// once: the look one step ahead and the last level read only where a term's
// facts differ from the target's and the rules' own symbols. Laws without a
// rule whose left side is a variable (which the plain search would try at
// every sub-collection of the operands): f(p) = g(p), g(p) = h(p) and
// d(p) = e(p, p), whose rule from d copies its variable's value.
TEST(SearchTrace, AgreesOnWideTerms) {
    using namespace model;
    auto law = [](const char* number, const Expr& left, const Expr& right) {
        return Law{{number}, {}, mkBin(U'=', left, right)};
    };
    const Expr p = mkVar("p");
    const Law fg = law("(F)", mkUn(U'f', p), mkUn(U'g', p)), gh = law("(G)", mkUn(U'g', p), mkUn(U'h', p)),
              de = law("(D)", mkUn(U'd', p), mkBin(U'e', p, p));
    const Term a = v("a"), b = v("b"), x = v("x");
    auto AND = [](std::vector<Term> ts) { return ac(U'∧', std::move(ts)); };
    auto OR = [](std::vector<Term> ts) { return ac(U'∨', std::move(ts)); };
    auto neg = [](const Term& t) { return f(U'¬', {t}); };
    auto app = [](char32_t op, const Term& t) { return f(op, {t}); };
    std::vector<Term> ws, fs, gs, equalities;
    for (int i = 0; i < 70; ++i) {
        const Term w = v("w" + std::to_string(i));
        ws.push_back(w);
        fs.push_back(app(U'f', w));
        gs.push_back(app(U'g', w));
        equalities.push_back(checkterms::c(U'=', x, w));
    }
    auto with = [](std::vector<Term> ts, const Term& t) {
        ts.push_back(t);
        return ts;
    };
    auto set = [](std::vector<Term> es) {
        Term out = f(U'︷', {es.back()});
        for (std::size_t i = es.size() - 1; i-- > 0;) out = f(U'⊍', {f(U'︷', {es[i]}), out});
        return out;
    };
    const std::vector<Term> shorter(ws.begin(), ws.end() - 1);
    const Term conj = AND(ws);
    struct Case {
        const char* name;
        std::vector<Law> cited;
        Term start, target;
    };
    const std::vector<Case> cases = {
        {"a rule beside seventy operands", {fg}, AND(with(ws, app(U'f', a))), AND(with(ws, app(U'g', a)))},
        {"a rule beside seventy operands, a wrong variable", {fg}, AND(with(ws, app(U'f', a))),
         AND(with(ws, app(U'g', b)))},
        {"a rule beside seventy operands, one of them dropped", {fg}, AND(with(ws, app(U'f', a))),
         AND(with(shorter, app(U'g', a)))},
        {"two rules beside seventy operands", {fg, gh}, AND(with(ws, app(U'f', a))), AND(with(ws, app(U'h', a)))},
        {"two rules beside seventy operands, three needed", {fg, gh}, AND(with(ws, app(U'f', a))),
         app(U'f', AND(with(ws, app(U'h', a))))},
        {"seventy operands rewritten", {fg}, AND(fs), AND(gs)},
        {"a value of seventy operands copied", {de}, app(U'd', conj), f(U'e', {conj, conj})},
        {"a value copied, an operand short", {de}, app(U'd', conj), f(U'e', {conj, AND(shorter)})},
        {"a value copied inside a rewrite", {de, fg}, app(U'f', app(U'd', conj)), app(U'g', f(U'e', {conj, conj}))},
        {"a value copied inside a rewrite, an operand short", {de, fg}, app(U'f', app(U'd', conj)),
         app(U'g', f(U'e', {conj, AND(shorter)}))},
        {"double negation beside seventy operands", laws::lawsNumbered("(3.12)"), AND(with(ws, neg(neg(a)))),
         AND(with(ws, a))},
        {"membership of seventy elements", citedBy({"(11.2e)"}, 1), f(U'∈', {x, set(ws)}), OR(equalities)},
    };
    for (const Case& tc : cases) expectAgreementBothWays(tc.name, tc.cited, tc.start, tc.target);
}

// A substitution whose variable place holds another term (no formula gives
// one) is not made a substitution of a variable again: law j(p, q) = p,
// whose rule from p to j(p, q) would bring in a variable, so that no rule
// rewrites at a variable, could make one of a − b, but a binding place is no
// place for a rewrite. Both searches find no trace, either way.
TEST(SearchTrace, AgreesOnASubstitutedVariableMadeAgain) {
    using namespace model;
    const std::vector<Law> cited = {Law{{"(J)"}, {}, mkBin(U'=', mkBin(U'−', mkVar("p"), mkVar("q")), mkVar("p"))}};
    const Term a = v("a"), b = v("b");
    const Term replacement = ac(U'∧', {v("c"), v("d")});
    const Term start = f(U'⇇', {f(U'−', {a, b}), replacement, a});
    const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
    const auto expected = reference(rewriters, start, replacement);
    EXPECT_FALSE(expected) << describe(expected);
    CitedRewriters mine(cited);
    EXPECT_TRUE(sameTrace(searchTrace(mine, 2, start, replacement), expected)) << describe(expected);
    EXPECT_TRUE(sameTrace(searchTrace(mine, 2, replacement, start), reference(rewriters, replacement, start)));
}

// A start from which one step makes hundreds of terms, so that the level before
// the last leaves out the terms on which the last level would try no rule:
// targets reached in one step, in two steps through early and late terms of
// the first level, and not at all.
TEST(SearchTrace, AgreesOnALargeFirstLevel) {
    const Term a = v("a"), b = v("b"), c = v("c"), d = v("d"), e = v("e"), g = v("g");
    const Term start = ac(U'∧', {a, b, c, d, e, g});
    std::vector<model::Law> cited = laws::lawsNumbered("(3.35)");
    const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
    const std::vector<Term> once = someRewrites(rewriters, start, 1000);
    ASSERT_GT(once.size(), 300u);
    std::vector<Term> targets = {ac(U'∨', {a, b, c, d, e, g}), ac(U'≡', {a, b}), once.front(), once.back()};
    for (std::size_t i : {std::size_t{0}, std::size_t{100}, once.size() - 1})
        for (const Term& twice : someRewrites(rewriters, once[i], 3)) targets.push_back(twice);
    CitedRewriters mine(cited);
    for (const Term& target : targets) {
        const auto expected = reference(rewriters, start, target);
        EXPECT_TRUE(sameTrace(searchTrace(mine, 2, start, target), expected))
            << show(target) << "\n expected " << describe(expected);
        const auto back = reference(rewriters, target, start);
        EXPECT_TRUE(sameTrace(searchTrace(mine, 2, target, start), back)) << "back from " << show(target);
    }
}

// Where any trace will do, the search finds one exactly where the first is
// found, after as many steps, though it leaves out the matches of a level
// that give another's term again: the laws of the Golden Rule and of
// idempotency, whose rules read their variables alike, from a start whose
// first level has hundreds of terms and from what one and two steps make of it.
TEST(SearchTrace, AnyTraceWhereTheFirst) {
    const Term a = v("a"), b = v("b"), c = v("c"), d = v("d"), e = v("e"), g = v("g");
    for (const char* number : {"(3.35)", "(3.26)"}) {
        const std::vector<model::Law> cited = laws::lawsNumbered(number);
        const std::vector<matching::Rewriter> rewriters = buildRewriters(cited);
        const Term start = number == std::string("(3.35)") ? ac(U'∧', {a, b, c, d, e, g}) : ac(U'∨', {a, b, c, d});
        const std::vector<Term> once = someRewrites(rewriters, start, 1000);
        std::vector<Term> targets = {ac(U'∨', {a, b, c, d, e, g}), ac(U'≡', {a, b}), start, once.front(), once.back()};
        for (std::size_t i : {std::size_t{0}, once.size() / 2, once.size() - 1})
            for (const Term& twice : someRewrites(rewriters, once[i], 3)) targets.push_back(twice);
        CitedRewriters mine(cited);
        for (const Term& target : targets)
            for (const auto& [from, to] : {std::pair{start, target}, std::pair{target, start}}) {
                const auto first = searchTrace(mine, 2, from, to);
                const auto any = searchTrace(mine, 2, from, to, TraceWanted::Any);
                ASSERT_EQ(any.has_value(), first.has_value()) << number << ": " << show(from) << " to " << show(to);
                if (first) {
                    EXPECT_EQ(any->size(), first->size()) << number << ": " << show(from) << " to " << show(to);
                }
            }
    }
}

// Where any trace will do, the terms of the first level are made law by law
// in an order of their own: with the citations in either order, the search
// finds a trace exactly where the first is found, and spends the same units
// but for the last level's looks at the laws in the hint's order (within a
// hundredth). Two rewrites over a long conjunction, whose first the Golden
// Rule makes in many ways (right, and with a target one operand apart), and
// laws whose rules meet nothing.
TEST(SearchTrace, AnyTraceWhateverTheOrderOfTheCitations) {
    std::vector<Term> ps, half, rest;
    for (int i = 0; i < 10; ++i) {
        ps.push_back(v("p" + std::to_string(i)));
        (i < 5 ? half : rest).push_back(ps.back());
    }
    const Term all = ac(U'∧', ps), A = ac(U'∧', half), B = ac(U'∧', rest);
    const Term notNotA = f(U'¬', {f(U'¬', {A})});
    std::vector<Term> restApart = rest;
    restApart.back() = v("z");
    const Term Bapart = ac(U'∧', restApart);
    struct Case {
        const char* what;
        std::vector<std::string> numbers;
        Term from, to;
    };
    const std::vector<Case> cases = {
        {"¬¬ then the Golden Rule", {"(3.12)", "(3.35)"}, all, ac(U'≡', {notNotA, B, ac(U'∨', {A, B})})},
        {"a half apart", {"(3.12)", "(3.35)"}, all, ac(U'≡', {notNotA, Bapart, ac(U'∨', {A, Bapart})})},
        {"idempotency and the Golden Rule", {"(3.26)", "(3.35)"}, all, ac(U'≡', {A, B, ac(U'∨', {A, B, A})})},
        {"laws that meet nothing", {"(3.12)", "(3.26)"}, all, ac(U'∨', ps)},
    };
    for (const Case& tc : cases) {
        std::vector<model::Law> cited, reversed;
        for (const std::string& n : tc.numbers)
            for (const model::Law& law : laws::lawsNumbered(n)) cited.push_back(law);
        for (auto it = tc.numbers.rbegin(); it != tc.numbers.rend(); ++it)
            for (const model::Law& law : laws::lawsNumbered(*it)) reversed.push_back(law);
        struct Run {
            bool found;
            std::uint64_t units;
        };
        auto run = [&](const std::vector<model::Law>& laws, TraceWanted wanted) {
            CitedRewriters rewriters(laws);
            const matching::Budget measure(matching::budget_detail::unlimited, matching::budget_detail::unlimited);
            const bool found = searchTrace(rewriters, 2, tc.from, tc.to, wanted).has_value();
            return Run{found, measure.spent()};
        };
        const Run any = run(cited, TraceWanted::Any), anyReversed = run(reversed, TraceWanted::Any);
        EXPECT_EQ(any.found, run(cited, TraceWanted::First).found) << tc.what;
        EXPECT_EQ(anyReversed.found, any.found) << tc.what;
        EXPECT_LE(std::max(any.units, anyReversed.units), std::min(any.units, anyReversed.units) * 101 / 100)
            << tc.what << ": " << any.units << " and " << anyReversed.units << " units";
    }
}

// What a law's facts say of its rules without making them holds of each rule
// made: where every rule is said to take one argument of an AC node of an
// operator, each of the law's first rules does. Every law of the collection,
// every AC operator (the first rules of a law of many readings only).
TEST(LawRewriters, EachTakesOneArgumentAsItsRulesDo) {
    constexpr std::size_t rulesLooked = 400;
    std::size_t said = 0;
    for (const model::Law& law : laws::laws()) {
        LawRewriters rewriters(law);
        for (const char32_t op : model::acOperators) {
            if (!rewriters.eachTakesOneArgumentOf(op)) continue;
            ++said;
            for (std::size_t i = 0; i < rulesLooked; ++i) {
                const StepRewriter* r = rewriters.at(i);
                if (!r) break;
                EXPECT_TRUE(r->takesOneArgumentOf(op)) << law.numbers.front() << ", rule " << i;
            }
        }
    }
    EXPECT_GT(said, 0u);
}

// Where a law's facts say that no rule of it gives the target's symbols,
// each of its first rules drops nothing on its way to the target. Every law
// of the collection against a few targets.
TEST(LawRewriters, GiveNoneOfTheTargetsSymbolsAsTheirRulesDo) {
    constexpr std::size_t rulesLooked = 400;
    const Term p = v("p"), q = v("q"), x = v("x"), a = v("a"), b = v("b");
    const std::vector<Term> targets = {ac(U'∧', {p, q}), ac(U'∨', {c(U'=', x, a), c(U'=', x, b)}),
                                       f(U'∈', {x, f(U'︷', {a})}), tru(), f(U'¬', {p}),
                                       ac(U'+', {a, k(1)}), ac(U'≡', {p, q, ac(U'∨', {p, q})})};
    std::size_t said = 0;
    for (const Term& target : targets) {
        const TermFacts facts(target);
        for (const model::Law& law : laws::laws()) {
            LawRewriters rewriters(law);
            if (!rewriters.givesNoneOfSymbolsOf(facts)) continue;
            ++said;
            for (std::size_t i = 0; i < rulesLooked; ++i) {
                const StepRewriter* r = rewriters.at(i);
                if (!r) break;
                const auto dropped = r->droppedOnTheWayTo(facts);
                EXPECT_TRUE(dropped && dropped->empty()) << law.numbers.front() << ", rule " << i << ", " << show(target);
            }
        }
    }
    EXPECT_GT(said, 0u);
}

}  // namespace
}  // namespace provana::checker
