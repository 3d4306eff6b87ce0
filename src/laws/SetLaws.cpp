// The set table: membership in enumerations, in the empty set and in
// comprehensions, extensionality, size, subsets and supersets, universe and
// complement, union, intersection, difference, power set and symmetric difference.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

#include <string>

namespace provana::laws {

using model::Expr;

namespace {

// The law (11.2e) for an enumeration of n elements e1, ..., en:
// ((x ∈ {e1, ..., en}) ≡ ((x = e1) ∨ ((x = e2) ∨ (... ∨ (x = en))))).
model::Law enumerationMembership(int n) {
    using namespace build;
    const Expr x = var("x");
    std::vector<Expr> elements;
    // Names count from e1 while the vector counts from 0, so e1 is elements[0].
    for (int i = 1; i <= n; ++i) {
        std::string name = "e";
        name += std::to_string(i);
        elements.push_back(model::mkVar(std::move(name)));
    }
    // The disjunction is built from its last member, so n must be at least 1: back() on an empty
    // vector is undefined. The caller starts at 1, and the empty enumeration has its own row under
    // (11.2f).
    Expr disjunction = bin(x, U'=', elements.back());
    // Starts at n - 2 because the last element is already in, and puts each earlier equation in
    // front, which nests to the right. For n = 3 it goes from x = e3 to (x = e2) ∨ (x = e3), then
    // (x = e1) ∨ that. For n = 1 the loop does not run.
    for (int i = n - 2; i >= 0; --i) disjunction = bin(bin(x, U'=', elements[i]), U'∨', disjunction);
    return law({"(11.2e)"}, {"Membership in set enumeration"},
               bin(bin(x, U'∈', setEnum(elements)), U'≡', disjunction));
}

}  // namespace

// The membership laws of enumerations of 1 to 20 elements, then (11.0) to (11.91.8).
const std::vector<model::Law>& setLaws() {
    // Built once on first use and then shared by reference, so the formula nodes keep the
    // addresses under which rulesOf in Rules.cpp caches their rules.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        std::vector<model::Law> rows;
        // A formula has a fixed number of elements, so each length needs its own law; all share
        // one number and name. Raising the limit has a cost: LawForm tries the = nodes as ≡ in
        // every combination, up to 8 readings for n = 3 and 1,048,576 for n = 20. Rules are made
        // on demand, so a consumer that stops early avoids most of that, while mkRules asks for
        // all of them.
        for (int n = 1; n <= 20; ++n) rows.push_back(enumerationMembership(n));
        const Expr E = var("E"), F = var("F"), P = var("P"), Q = var("Q"), R = var("R"), S = var("S"), T = var("T"), U = var("U"), V = var("V"), v = var("v"), x = var("x");
        const Expr& fls = model::falseOp();  // Ⓕ
        const Expr& empty = model::emptyset();  // ∅
        const Expr& univ = model::universe();  // 𝐔
        // Both sides are boolean but joined by =, which gives rules in the two directions; reading
        // that = as ≡, as LawForm tries to, adds the divisions of a ≡ node.
        rows.push_back(law({"(11.0)"}, {"Set non-membership"}, bin(bin(x, U'∉', S), U'=', un(U'¬', bin(x, U'∈', S)))));
        // The empty enumeration {} and the constant ∅ are different expressions, so each gets a
        // row. As the law is a negation, falseEqu also yields an equation that rewrites the
        // membership itself to Ⓕ.
        rows.push_back(law({"(11.2f)"}, {"Membership in empty set"}, un(U'¬', bin(x, U'∈', setEnum({})))));
        rows.push_back(law({"(11.2f)"}, {"Membership in empty set"}, un(U'¬', bin(x, U'∈', empty))));
        // x is bound on both sides, so it may occur in R and E but not free in F. With R as 1 ≤ x
        // ≤ 3 and E as 2 · x, F = 4 is a member through x = 2.
        rows.push_back(law({"(11.3)"}, {"Set membership"}, bin(bin(F, U'∈', setCompr({"x"}, R, E)), U'≡', quant(U'∃', {"x"}, R, bin(E, U'=', F)))));
        rows.push_back(law({"(11.4)"}, {"Set extensionality"}, bin(bin(S, U'=', T), U'≡', quant(U'∀', {"x"}, none, bin(bin(x, U'∈', S), U'≡', bin(x, U'∈', T))))));
        rows.push_back(law({"(11.4e)"}, {"Empty set"}, bin(setCompr({"x"}, fls, E), U'=', empty)));
        // The element tested has the same name as the dummy, so R can stand on the right without a
        // substitution: x ∈ {x | x > 3} is just x > 3, with the right-hand x being the free one.
        rows.push_back(law({"(11.7)"}, {}, bin(bin(x, U'∈', setCompr({"x"}, R, none)), U'≡', R)));
        rows.push_back(law({"(11.9)"}, {}, bin(bin(setCompr({"x"}, Q, none), U'=', setCompr({"x"}, R, none)), U'≡', quant(U'∀', {"x"}, none, bin(Q, U'≡', R)))));
        // Each member contributes 1 to the sum, so S = {4, 7} gives 1 + 1 = 2. x must not be free
        // in S.
        rows.push_back(law({"(11.12)"}, {"Set size"}, bin(un(U'#', S), U'=', quant(U'∑', {"x"}, bin(x, U'∈', S), lit(1)))));
        rows.push_back(law({"(11.13)"}, {"Subset"}, bin(bin(S, U'⊆', T), U'≡', quant(U'∀', {"x"}, bin(x, U'∈', S), bin(x, U'∈', T)))));
        rows.push_back(law({"(11.14)"}, {"Proper subset"}, bin(bin(S, U'⊂', T), U'≡', bin(bin(S, U'⊆', T), U'∧', bin(S, U'≠', T)))));
        rows.push_back(law({"(11.15)"}, {"Superset"}, bin(bin(T, U'⊇', S), U'≡', bin(S, U'⊆', T))));
        rows.push_back(law({"(11.16)"}, {"Proper superset"}, bin(bin(T, U'⊃', S), U'≡', bin(S, U'⊂', T))));
        rows.push_back(law({"(11.17u)"}, {"Universe"}, bin(v, U'∈', univ)));
        rows.push_back(law({"(11.17)"}, {"Set complement"}, bin(bin(v, U'∈', un(U'∼', S)), U'≡', bin(v, U'∉', S))));
        rows.push_back(law({"(11.17)"}, {"Set complement"}, bin(bin(v, U'∈', un(U'∼', S)), U'≡', un(U'¬', bin(v, U'∈', S)))));
        rows.push_back(law({"(11.20)"}, {"Union"}, bin(bin(v, U'∈', bin(S, U'∪', T)), U'≡', bin(bin(v, U'∈', S), U'∨', bin(v, U'∈', T)))));
        rows.push_back(law({"(11.21)"}, {"Intersection"}, bin(bin(v, U'∈', bin(S, U'∩', T)), U'≡', bin(bin(v, U'∈', S), U'∧', bin(v, U'∈', T)))));
        // As with the complement, the law has one row with ∉ and one with ¬ around ∈, to fit
        // either way of writing it.
        rows.push_back(law({"(11.22)"}, {"Set difference"}, bin(bin(v, U'∈', bin(S, U'-', T)), U'≡', bin(bin(v, U'∈', S), U'∧', bin(v, U'∉', T)))));
        rows.push_back(law({"(11.22)"}, {"Set difference"}, bin(bin(v, U'∈', bin(S, U'-', T)), U'≡', bin(bin(v, U'∈', S), U'∧', un(U'¬', bin(v, U'∈', T))))));
        rows.push_back(law({"(11.22c)"}, {"Set difference via complement"}, bin(bin(S, U'-', T), U'=', bin(S, U'∩', un(U'∼', T)))));
        // Here v is itself a set: {1} is a member of ℙ {1, 2} because {1} ⊆ {1, 2}.
        rows.push_back(law({"(11.23)"}, {"Power set"}, bin(bin(v, U'∈', un(U'ℙ', S)), U'≡', bin(v, U'⊆', S))));
        rows.push_back(law({"(11.26)"}, {"Symmetry of ∪"}, bin(bin(S, U'∪', T), U'=', bin(T, U'∪', S))));
        // LawRules treats associativity laws specially: where isAC holds for the operator,
        // flattened terms already absorb the regrouping, and the law's rules are replaced by the
        // single trivial rule p to p.
        rows.push_back(law({"(11.27)"}, {"Associativity of ∪"}, bin(bin(bin(S, U'∪', T), U'∪', U), U'=', bin(S, U'∪', bin(T, U'∪', U)))));
        rows.push_back(law({"(11.28)"}, {"Idempotency of ∪"}, bin(bin(S, U'∪', S), U'=', S)));
        rows.push_back(law({"(11.30)"}, {"Identity of ∪"}, bin(bin(S, U'∪', empty), U'=', S)));
        rows.push_back(law({"(11.31)"}, {"Set weakening"}, bin(S, U'⊆', bin(S, U'∪', T))));
        rows.push_back(law({"(11.33)"}, {"Symmetry of ∩"}, bin(bin(S, U'∩', T), U'=', bin(T, U'∩', S))));
        rows.push_back(law({"(11.34)"}, {"Associativity of ∩"}, bin(bin(bin(S, U'∩', T), U'∩', U), U'=', bin(S, U'∩', bin(T, U'∩', U)))));
        rows.push_back(law({"(11.35)"}, {"Idempotency of ∩"}, bin(bin(S, U'∩', S), U'=', S)));
        rows.push_back(law({"(11.36)"}, {"Zero of ∩"}, bin(bin(S, U'∩', empty), U'=', empty)));
        rows.push_back(law({"(11.38)"}, {"Set strengthening"}, bin(bin(S, U'∩', T), U'⊆', S)));
        rows.push_back(law({"(11.40)"}, {"Distributivity of ∪ over ∩"}, bin(bin(S, U'∪', bin(T, U'∩', U)), U'=', bin(bin(S, U'∪', T), U'∩', bin(S, U'∪', U)))));
        rows.push_back(law({"(11.41)"}, {"Distributivity of ∩ over ∪"}, bin(bin(S, U'∩', bin(T, U'∪', U)), U'=', bin(bin(S, U'∩', T), U'∪', bin(S, U'∩', U)))));
        rows.push_back(law({"(11.43)"}, {"Monotonicity of ∪"}, bin(bin(bin(S, U'⊆', T), U'∧', bin(U, U'⊆', V)), U'⇒', bin(bin(S, U'∪', U), U'⊆', bin(T, U'∪', V)))));
        rows.push_back(law({"(11.44)"}, {"Monotonicity of ∩"}, bin(bin(bin(S, U'⊆', T), U'∧', bin(U, U'⊆', V)), U'⇒', bin(bin(S, U'∩', U), U'⊆', bin(T, U'∩', V)))));
        // This row and the next turn inclusion into an equation, which can then be used to replace
        // terms. With S = {1} and T = {1, 2}, the union is T and the intersection is S.
        rows.push_back(law({"(11.45)"}, {}, bin(bin(S, U'⊆', T), U'≡', bin(bin(S, U'∪', T), U'=', T))));
        rows.push_back(law({"(11.46)"}, {}, bin(bin(S, U'⊆', T), U'≡', bin(bin(S, U'∩', T), U'=', S))));
        rows.push_back(law({"(11.48)"}, {}, bin(bin(bin(S, U'∩', T), U'=', empty), U'≡', quant(U'∀', {"x"}, none, bin(bin(x, U'∈', S), U'⇒', bin(x, U'∉', T))))));
        rows.push_back(law({"(11.50)"}, {}, bin(bin(S, U'-', T), U'⊆', S)));
        rows.push_back(law({"(11.51)"}, {}, bin(bin(S, U'-', empty), U'=', S)));
        rows.push_back(law({"(11.52)"}, {}, bin(bin(S, U'∩', bin(T, U'-', S)), U'=', empty)));
        rows.push_back(law({"(11.53)"}, {}, bin(bin(S, U'∪', bin(T, U'-', S)), U'=', bin(S, U'∪', T))));
        // Subtracting a union gives an intersection, and the next row does the reverse. With S =
        // {1, 2, 3}, T = {1} and U = {2}, both sides are {3}, the right one as {2, 3} ∩ {1, 3}.
        rows.push_back(law({"(11.54)"}, {}, bin(bin(S, U'-', bin(T, U'∪', U)), U'=', bin(bin(S, U'-', T), U'∩', bin(S, U'-', U)))));
        rows.push_back(law({"(11.55)"}, {}, bin(bin(S, U'-', bin(T, U'∩', U)), U'=', bin(bin(S, U'-', T), U'∪', bin(S, U'-', U)))));
        // P and Q may mention x, since x is bound in the quantification and in both
        // comprehensions.
        rows.push_back(law({"(11.56)"}, {}, bin(quant(U'∀', {"x"}, none, bin(P, U'⇒', Q)), U'≡', bin(setCompr({"x"}, P, none), U'⊆', setCompr({"x"}, Q, none)))));
        rows.push_back(law({"(11.57)"}, {"Antisymmetry of ⊆"}, bin(bin(bin(S, U'⊆', T), U'∧', bin(T, U'⊆', S)), U'≡', bin(S, U'=', T))));
        rows.push_back(law({"(11.58)"}, {"Reflexivity of ⊆"}, bin(S, U'⊆', S)));
        rows.push_back(law({"(11.59)"}, {"Transitivity of ⊆"}, bin(bin(bin(S, U'⊆', T), U'∧', bin(T, U'⊆', U)), U'⇒', bin(S, U'⊆', U))));
        rows.push_back(law({"(11.60)"}, {}, bin(empty, U'⊆', S)));
        rows.push_back(law({"(11.61)"}, {}, bin(bin(S, U'⊂', T), U'≡', bin(bin(S, U'⊆', T), U'∧', bin(T, U'⊈', S)))));
        // The quantifier gives a witness for strictness, an element of T outside S. x must not be
        // free in S or T.
        rows.push_back(law({"(11.62)"}, {}, bin(bin(S, U'⊂', T), U'≡', bin(bin(S, U'⊆', T), U'∧', quant(U'∃', {"x"}, bin(x, U'∈', T), bin(x, U'∉', S))))));
        rows.push_back(law({"(11.63)"}, {}, bin(bin(S, U'⊆', T), U'≡', bin(bin(S, U'⊆', T), U'∨', bin(S, U'=', T)))));
        rows.push_back(law({"(11.64)"}, {}, bin(S, U'⊄', S)));
        rows.push_back(law({"(11.65)"}, {}, bin(bin(S, U'⊂', T), U'⇒', bin(S, U'⊆', T))));
        rows.push_back(law({"(11.66)"}, {}, bin(bin(S, U'⊂', T), U'⇒', bin(T, U'⊈', S))));
        rows.push_back(law({"(11.67)"}, {}, bin(bin(S, U'⊆', T), U'⇒', bin(T, U'⊄', S))));
        rows.push_back(law({"(11.68)"}, {}, bin(bin(bin(S, U'⊆', T), U'∧', bin(U, U'⊈', T)), U'⇒', bin(U, U'⊈', S))));
        // One strict step among the two is enough for a strict result, so the three rows cover
        // strict on the right, on the left and on both. Two ⊆ steps give just ⊆, as in (11.59).
        rows.push_back(law({"(11.70a)", "(11.70)"}, {"Transitivity of ⊂"}, bin(bin(bin(S, U'⊆', T), U'∧', bin(T, U'⊂', U)), U'⇒', bin(S, U'⊂', U))));
        rows.push_back(law({"(11.70b)", "(11.70)"}, {"Transitivity of ⊂"}, bin(bin(bin(S, U'⊂', T), U'∧', bin(T, U'⊆', U)), U'⇒', bin(S, U'⊂', U))));
        rows.push_back(law({"(11.70c)", "(11.70)"}, {"Transitivity of ⊂"}, bin(bin(bin(S, U'⊂', T), U'∧', bin(T, U'⊂', U)), U'⇒', bin(S, U'⊂', U))));
        rows.push_back(law({"(11.91.1)"}, {"Axiom, Symmetric Difference"}, bin(bin(S, U'⊖', T), U'=', bin(bin(S, U'-', T), U'∪', bin(T, U'-', S)))));
        // ≢ between the memberships means that exactly one of them holds, so an element of both
        // sets is left out.
        rows.push_back(law({"(11.91.2)"}, {"Symmetric Difference"}, bin(bin(v, U'∈', bin(S, U'⊖', T)), U'≡', bin(bin(v, U'∈', S), U'≢', bin(v, U'∈', T)))));
        rows.push_back(law({"(11.91.3)"}, {"Symmetry of ⊖"}, bin(bin(S, U'⊖', T), U'=', bin(T, U'⊖', S))));
        rows.push_back(law({"(11.91.4)"}, {"Associativity of ⊖"}, bin(bin(bin(S, U'⊖', T), U'⊖', U), U'=', bin(S, U'⊖', bin(T, U'⊖', U)))));
        rows.push_back(law({"(11.91.5)"}, {"Identity of ⊖"}, bin(bin(S, U'⊖', empty), U'=', S)));
        rows.push_back(law({"(11.91.6)"}, {"Self-inverse of ⊖"}, bin(bin(S, U'⊖', S), U'=', empty)));
        // Follows from the rows above: regrouping gives S ⊖ (T ⊖ T), which is S ⊖ ∅ and so S. With
        // S = {1, 2} and T = {2, 3}, the first step gives {1, 3} and the second {1, 2} again.
        rows.push_back(law({"(11.91.7)"}, {"Cancellation of ⊖"}, bin(bin(bin(S, U'⊖', T), U'⊖', T), U'=', S)));
        rows.push_back(law({"(11.91.8)"}, {"Distributivity of ∩ over ⊖"}, bin(bin(S, U'∩', bin(T, U'⊖', U)), U'=', bin(bin(S, U'∩', T), U'⊖', bin(S, U'∩', U)))));
        return rows;
    }();
    return table;
}

}  // namespace provana::laws
