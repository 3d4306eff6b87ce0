// The substitution and general quantification tables. Laws stated for the generic
// quantifier ⋆ are followed by their copies for particular quantifiers: the same
// formula over that quantifier, numbered by the generic law's first number and its
// last number with the quantifier's binary operator put before the closing parenthesis.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

namespace provana::laws {

using model::Expr;

// Leibniz, replacement by true and false, Shannon: (3.83) to (3.89).
const std::vector<model::Law>& substLaws() {
    // The references to the constants and the variables below are needed only while the rows are
    // built; callers see just the finished vector.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // E is the expression in which the name z is replaced. The name is given as text in subst,
        // so the same z must appear on both sides of a row.
        const Expr E = var("E"), e = var("e"), f = var("f"), p = var("p"), q = var("q");
        const Expr& tru = model::trueOp();  // Ⓣ
        const Expr& fls = model::falseOp();  // Ⓕ
        std::vector<model::Law> rows;
        // Equal terms give equal results in one context. If E is z + 1, the conclusion reads e + 1
        // = f + 1.
        rows.push_back(law({"(3.83)"}, {"Leibniz Axiom"}, bin(bin(e, U'=', f), U'⇒', bin(subst(E, {"z"}, {e}), U'=', subst(E, {"z"}, {f})))));
        // Here E must be boolean, as its instance is a conjunct. If e and f differ, both sides are
        // false, so the instances matter only where they agree.
        rows.push_back(law({"(3.84a)", "(3.84)"}, {}, bin(bin(bin(e, U'=', f), U'∧', subst(E, {"z"}, {e})), U'≡', bin(bin(e, U'=', f), U'∧', subst(E, {"z"}, {f})))));
        rows.push_back(law({"(3.84b)", "(3.84)"}, {}, bin(bin(bin(e, U'=', f), U'⇒', subst(E, {"z"}, {e})), U'≡', bin(bin(e, U'=', f), U'⇒', subst(E, {"z"}, {f})))));
        rows.push_back(law({"(3.84c)", "(3.84)"}, {}, bin(bin(bin(q, U'∧', bin(e, U'=', f)), U'⇒', subst(E, {"z"}, {e})), U'≡', bin(bin(q, U'∧', bin(e, U'=', f)), U'⇒', subst(E, {"z"}, {f})))));
        // Only the case where p is true matters, as a false p makes both implications true. In
        // that case p and Ⓣ have the same value, so z may be replaced by either.
        rows.push_back(law({"(3.85a)", "(3.85)"}, {"Replace by Ⓣ"}, bin(bin(p, U'⇒', subst(E, {"z"}, {p})), U'≡', bin(p, U'⇒', subst(E, {"z"}, {tru})))));
        rows.push_back(law({"(3.85b)", "(3.85)"}, {"Replace by Ⓣ"}, bin(bin(bin(q, U'∧', p), U'⇒', subst(E, {"z"}, {p})), U'≡', bin(bin(q, U'∧', p), U'⇒', subst(E, {"z"}, {tru})))));
        // With p in the consequent the reasoning turns round: a true p makes both implications
        // true, so what remains is the case where p is false.
        rows.push_back(law({"(3.86a)", "(3.86)"}, {"Replace by Ⓕ"}, bin(bin(subst(E, {"z"}, {p}), U'⇒', p), U'≡', bin(subst(E, {"z"}, {fls}), U'⇒', p))));
        rows.push_back(law({"(3.86b)", "(3.86)"}, {"Replace by Ⓕ"}, bin(bin(subst(E, {"z"}, {p}), U'⇒', bin(p, U'∨', q)), U'≡', bin(subst(E, {"z"}, {fls}), U'⇒', bin(p, U'∨', q)))));
        rows.push_back(law({"(3.87)"}, {"Replace by Ⓣ"}, bin(bin(p, U'∧', subst(E, {"z"}, {p})), U'≡', bin(p, U'∧', subst(E, {"z"}, {tru})))));
        rows.push_back(law({"(3.88)"}, {"Replace by Ⓕ"}, bin(bin(p, U'∨', subst(E, {"z"}, {p})), U'≡', bin(p, U'∨', subst(E, {"z"}, {fls})))));
        // The two disjuncts are the cases p true and p false, and just one of them can hold. If E
        // is z ∧ q, the right side is (p ∧ (true ∧ q)) ∨ (¬p ∧ (false ∧ q)), which reduces to p ∧
        // q.
        rows.push_back(law({"(3.89)"}, {"Shannon"}, bin(subst(E, {"z"}, {p}), U'≡', bin(bin(p, U'∧', subst(E, {"z"}, {tru})), U'∨', bin(un(U'¬', p), U'∧', subst(E, {"z"}, {fls}))))));
        return rows;
    }();
    return table;
}

// Distributivity, range split and dummy-list permutation of quantifications.
const std::vector<model::Law>& quantLaws() {
    // A generic row is pushed before its copies for ∀ and ∃, and the copies repeat its first
    // number, so a question to boundNamesApart has one answer for the whole group.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        const Expr P = var("P"), Q = var("Q"), R = var("R");
        std::vector<model::Law> rows;
        rows.push_back(law({"(8.15)"}, {"Quantification Distributivity"}, bin(bin(quant(U'⋆', {"y"}, R, P), U'⋆', quant(U'⋆', {"y"}, R, Q)), U'=', quant(U'⋆', {"y"}, R, bin(P, U'⋆', Q)))));
        // Without idempotence a y in both ranges would count twice. For a sum of y with Q holding
        // at 1 and 2 and R at 2 and 3, the left side is 6 but the right side is 3 + 5 = 8.
        rows.push_back(law({"(8.18)"}, {"Range Split for idempotent ⋆"}, bin(quant(U'⋆', {"y"}, bin(Q, U'∨', R), P), U'=', bin(quant(U'⋆', {"y"}, Q, P), U'⋆', quant(U'⋆', {"y"}, R, P))), {}, {idempotent()}));
        // Only the order of the dummies changes; range and body stay as they are, since they refer
        // to dummies by name and not by position.
        rows.push_back(law({"(8.20.1)"}, {"Dummy list permutation"}, bin(quant(U'⋆', {"x", "y"}, R, P), U'=', quant(U'⋆', {"y", "x"}, R, P))));
        rows.push_back(law({"(8.20.1)", "(8.20.1∧)"}, {"Dummy list permutation"}, bin(quant(U'∀', {"x", "y"}, R, P), U'=', quant(U'∀', {"y", "x"}, R, P))));
        rows.push_back(law({"(8.20.1)", "(8.20.1∨)"}, {"Dummy list permutation"}, bin(quant(U'∃', {"x", "y"}, R, P), U'=', quant(U'∃', {"y", "x"}, R, P))));
        return rows;
    }();
    return table;
}

// Substitution into a quantification, one-point rule, interchange and nesting of
// dummies, dummy renaming, pair dummy expansion and change of dummy: (8.11) to (8.22).
const std::vector<model::Law>& quantLawsP() {
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // x and y are the terms for the dummies. They must be spelled like the names in the dummy
        // lists, or the substituted terms would not be bound by the quantifier.
        const Expr E = var("E"), P = var("P"), R = var("R"), S = var("S"), T = var("T"), f = var("f"), x = var("x"), y = var("y");
        std::vector<model::Law> rows;
        // y must not occur in f, or it would be captured by the quantifier on the right. Also x
        // and y must be different names: replacing the dummy itself does nothing on the left, but
        // would change R and P on the right.
        rows.push_back(law({"(8.11)"}, {"Substitution in Quantification"}, bin(subst(quant(U'⋆', {"y"}, R, P), {"x"}, {f}), U'=', quant(U'⋆', {"y"}, subst(R, {"x"}, {f}), subst(P, {"x"}, {f})))));
        // The range leaves one value, so the result is the body at that value: the sum of x · x
        // for x = 3 is 9. This needs an E that does not mention x.
        rows.push_back(law({"(8.14)"}, {"One-point rule"}, bin(quant(U'⋆', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        // With a typed dummy, E has to belong to T. If T holds 1 and 2 and E is 5, the sum of x on
        // the left is empty and gives 0, while the right side gives 5.
        rows.push_back(law({"(8.14)"}, {"One-point rule"}, bin(quant(U'⋆', {typed("x", T)}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E})), {}, {member(E, T)}));
        rows.push_back(law({"(8.14)", "(8.14∧)"}, {"One-point rule"}, bin(quant(U'∀', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14∨)"}, {"One-point rule"}, bin(quant(U'∃', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14+)"}, {"One-point rule"}, bin(quant(U'∑', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14·)"}, {"One-point rule"}, bin(quant(U'∏', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14∩)"}, {"One-point rule"}, bin(quant(U'⋂', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14∪)"}, {"One-point rule"}, bin(quant(U'⋃', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14↓)"}, {"One-point rule"}, bin(quant(U'⇊', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14↑)"}, {"One-point rule"}, bin(quant(U'⇈', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14⊍)"}, {"One-point rule"}, bin(quant(U'⨃', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.14)", "(8.14≡)"}, {"One-point rule"}, bin(quant(U'≣', {"x"}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(8.19)"}, {"Interchange of dummies"}, bin(quant(U'⋆', {"x"}, R, quant(U'⋆', {"y"}, S, P)), U'=', quant(U'⋆', {"y"}, S, quant(U'⋆', {"x"}, R, P)))));
        // predLawsP states the same formula under the same numbers with ≡ in place of the outer =,
        // so a change to one of the two rows concerns the other as well.
        rows.push_back(law({"(8.19)", "(8.19∧)"}, {"Interchange of dummies for ∀"}, bin(quant(U'∀', {"x"}, R, quant(U'∀', {"y"}, S, P)), U'=', quant(U'∀', {"y"}, S, quant(U'∀', {"x"}, R, P)))));
        rows.push_back(law({"(8.19)", "(8.19∨)"}, {"Interchange of dummies for ∃"}, bin(quant(U'∃', {"x"}, R, quant(U'∃', {"y"}, S, P)), U'=', quant(U'∃', {"y"}, S, quant(U'∃', {"x"}, R, P)))));
        // The conjunct R moves to the outer quantifier, out of the scope of y, so it must not
        // depend on y. S may use both dummies.
        rows.push_back(law({"(8.20)"}, {"Quantification nesting"}, bin(quant(U'⋆', {"x", "y"}, bin(R, U'∧', S), P), U'=', quant(U'⋆', {"x"}, R, quant(U'⋆', {"y"}, S, P)))));
        rows.push_back(law({"(8.20)", "(8.20∧)"}, {"Quantification nesting"}, bin(quant(U'∀', {"x", "y"}, bin(R, U'∧', S), P), U'=', quant(U'∀', {"x"}, R, quant(U'∀', {"y"}, S, P)))));
        rows.push_back(law({"(8.20)", "(8.20∨)"}, {"Quantification nesting"}, bin(quant(U'∃', {"x", "y"}, bin(R, U'∧', S), P), U'=', quant(U'∃', {"x"}, R, quant(U'∃', {"y"}, S, P)))));
        // Here the whole range goes inside, where both dummies are in scope, so R may mention
        // either of them. The rows with n leave R outside instead and are true where it does not
        // depend on y.
        rows.push_back(law({"(8.20)", "(8.20m)"}, {"Quantification nesting"}, bin(quant(U'⋆', {"x", "y"}, R, P), U'=', quant(U'⋆', {"x"}, none, quant(U'⋆', {"y"}, R, P)))));
        rows.push_back(law({"(8.20)", "(8.20m∧)"}, {"Quantification nesting"}, bin(quant(U'∀', {"x", "y"}, R, P), U'=', quant(U'∀', {"x"}, none, quant(U'∀', {"y"}, R, P)))));
        rows.push_back(law({"(8.20)", "(8.20m∨)"}, {"Quantification nesting"}, bin(quant(U'∃', {"x", "y"}, R, P), U'=', quant(U'∃', {"x"}, none, quant(U'∃', {"y"}, R, P)))));
        rows.push_back(law({"(8.20)", "(8.20n)"}, {"Quantification nesting"}, bin(quant(U'⋆', {"x", "y"}, R, P), U'=', quant(U'⋆', {"x"}, R, quant(U'⋆', {"y"}, none, P)))));
        rows.push_back(law({"(8.20)", "(8.20n∧)"}, {"Quantification nesting"}, bin(quant(U'∀', {"x", "y"}, R, P), U'=', quant(U'∀', {"x"}, R, quant(U'∀', {"y"}, none, P)))));
        rows.push_back(law({"(8.20)", "(8.20n∨)"}, {"Quantification nesting"}, bin(quant(U'∃', {"x", "y"}, R, P), U'=', quant(U'∃', {"x"}, R, quant(U'∃', {"y"}, none, P)))));
        // R and P must be renamed together, and y must not already occur free in them, since the
        // new quantifier would capture it.
        rows.push_back(law({"(8.21)"}, {"Dummy renaming"}, bin(quant(U'⋆', {"x"}, R, P), U'=', quant(U'⋆', {"y"}, subst(R, {"x"}, {y}), subst(P, {"x"}, {y})))));
        rows.push_back(law({"(8.21)", "(8.21∧)"}, {"Dummy renaming"}, bin(quant(U'∀', {"x"}, R, P), U'=', quant(U'∀', {"y"}, subst(R, {"x"}, {y}), subst(P, {"x"}, {y})))));
        rows.push_back(law({"(8.21)", "(8.21∨)"}, {"Dummy renaming"}, bin(quant(U'∃', {"x"}, R, P), U'=', quant(U'∃', {"y"}, subst(R, {"x"}, {y}), subst(P, {"x"}, {y})))));
        // The pair of x and y replaces z in range and body. The side condition is needed because a
        // z that is not a pair has no counterpart on the right. If x and y were one name, only
        // pairs with equal parts would be reached.
        rows.push_back(law({"(8.21p)"}, {"Pair dummy expansion"}, bin(quant(U'⋆', {"z"}, R, P), U'=', quant(U'⋆', {"x", "y"}, subst(R, {"z"}, {varArgs(U'⒯', {x, y})}), subst(P, {"z"}, {varArgs(U'⒯', {x, y})}))), {}, {rangesOverPairs("z")}));
        rows.push_back(law({"(8.21p)", "(8.21p∧)"}, {"Pair dummy expansion"}, bin(quant(U'∀', {"z"}, R, P), U'=', quant(U'∀', {"x", "y"}, subst(R, {"z"}, {varArgs(U'⒯', {x, y})}), subst(P, {"z"}, {varArgs(U'⒯', {x, y})}))), {}, {rangesOverPairs("z")}));
        rows.push_back(law({"(8.21p)", "(8.21p∨)"}, {"Pair dummy expansion"}, bin(quant(U'∃', {"z"}, R, P), U'=', quant(U'∃', {"x", "y"}, subst(R, {"z"}, {varArgs(U'⒯', {x, y})}), subst(P, {"z"}, {varArgs(U'⒯', {x, y})}))), {}, {rangesOverPairs("z")}));
        // The inverse makes each x come from exactly one y. For squaring over the integers, x = 4
        // would come from both 2 and -2 and be counted twice in a sum. The condition on y keeps
        // the new dummy from capturing a name in f.
        rows.push_back(law({"(8.22)"}, {"Change of dummy"}, bin(quant(U'⋆', {"x"}, R, P), U'=', quant(U'⋆', {"y"}, subst(R, {"x"}, {bin(f, U'.', y)}), subst(P, {"x"}, {bin(f, U'.', y)}))), {notOccurs({"y"}, "f")}, {hasInverse(f)}));
        return rows;
    }();
    return table;
}

}  // namespace provana::laws
