// The predicate-calculus tables: laws of universal and existential quantification.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

namespace provana::laws {

using model::Expr;

// Empty range for eight quantifiers, distributivity and range split for ∀ and ∃,
// and (9.2) to (9.28).
const std::vector<model::Law>& predLaws() {
    // The lambda runs once, on the first call. The finished table then stays in place for the rest
    // of the program, so callers may keep the returned reference. Since table is const, a new row
    // has to be pushed inside the lambda.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // These stand for expressions that a match fills in. What P may be depends on the
        // operator: a boolean under ∀, a number under ∑, a set under ⋂.
        const Expr E = var("E"), P = var("P"), Q = var("Q"), R = var("R");
        const Expr& tru = model::trueOp();  // Ⓣ
        const Expr& fls = model::falseOp();  // Ⓕ
        const Expr& empty = model::emptyset();  // ∅
        const Expr& univ = model::universe();  // 𝐔
        std::vector<model::Law> rows;
        // A false range leaves no terms, so the result must be the identity of the operator: true
        // for ∧, false for ∨, 1 for a product, 0 for a sum. A wrong right side here would make a
        // false law. Boolean results are joined with ≡, numbers and sets with =.
        rows.push_back(law({"(8.13)", "(8.13∧)"}, {"Empty Range"}, bin(quant(U'∀', {"y"}, fls, P), U'≡', tru)));
        rows.push_back(law({"(8.13)", "(8.13∨)"}, {"Empty Range"}, bin(quant(U'∃', {"y"}, fls, P), U'≡', fls)));
        rows.push_back(law({"(8.13)", "(8.13≡)"}, {"Empty Range"}, bin(quant(U'≣', {"y"}, fls, P), U'≡', tru)));
        rows.push_back(law({"(8.13)", "(8.13·)"}, {"Empty Range"}, bin(quant(U'∏', {"y"}, fls, P), U'=', lit(1))));
        rows.push_back(law({"(8.13)", "(8.13+)"}, {"Empty Range"}, bin(quant(U'∑', {"y"}, fls, P), U'=', lit(0))));
        // Intersecting with the universe changes nothing, so it is what remains when no set is
        // intersected; the empty set would play that part for union.
        rows.push_back(law({"(8.13)", "(8.13∩)"}, {"Empty Range"}, bin(quant(U'⋂', {"y"}, fls, P), U'=', univ)));
        rows.push_back(law({"(8.13)", "(8.13∪)"}, {"Empty Range"}, bin(quant(U'⋃', {"y"}, fls, P), U'=', empty)));
        rows.push_back(law({"(8.13)", "(8.13⊍)"}, {"Empty Range"}, bin(quant(U'⨃', {"y"}, fls, P), U'=', empty)));
        // The quantifier and the body operator must belong together. ∀ does not distribute over ∨:
        // over the values 1 and 2 each is odd or even, yet neither all are odd nor all are even.
        rows.push_back(law({"(8.15)", "(8.15∧)"}, {"Distributivity of ∀ over ∧"}, bin(bin(quant(U'∀', {"y"}, R, P), U'∧', quant(U'∀', {"y"}, R, Q)), U'≡', quant(U'∀', {"y"}, R, bin(P, U'∧', Q)))));
        rows.push_back(law({"(8.15)", "(8.15∨)"}, {"Distributivity of ∃ over ∨"}, bin(bin(quant(U'∃', {"y"}, R, P), U'∨', quant(U'∃', {"y"}, R, Q)), U'≡', quant(U'∃', {"y"}, R, bin(P, U'∨', Q)))));
        // Q and R may overlap. A y in both is used twice on the right, which is harmless because ∧
        // is idempotent, so this row needs no side condition.
        rows.push_back(law({"(8.18)", "(8.18∧)"}, {"Range Split for ∀"}, bin(quant(U'∀', {"y"}, bin(Q, U'∨', R), P), U'≡', bin(quant(U'∀', {"y"}, Q, P), U'∧', quant(U'∀', {"y"}, R, P)))));
        rows.push_back(law({"(8.18)", "(8.18∨)"}, {"Range Split for ∃"}, bin(quant(U'∃', {"y"}, bin(Q, U'∨', R), P), U'≡', bin(quant(U'∃', {"y"}, Q, P), U'∨', quant(U'∃', {"y"}, R, P)))));
        // The argument none leaves the range out, so x is unrestricted. Values outside R then make
        // R ⇒ P true and cannot spoil the ∀.
        rows.push_back(law({"(9.2)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, R, P), U'≡', quant(U'∀', {"x"}, none, bin(R, U'⇒', P)))));
        // This row and the next two write R ⇒ P in the forms of (3.59), (3.60) and (3.57). The
        // lettered number comes first and the shared one second; boundNamesApart goes by the first
        // number, so swapping them would change what it is asked.
        rows.push_back(law({"(9.3a)", "(9.3)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, R, P), U'≡', quant(U'∀', {"x"}, none, bin(un(U'¬', R), U'∨', P)))));
        rows.push_back(law({"(9.3b)", "(9.3)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, R, P), U'≡', quant(U'∀', {"x"}, none, bin(bin(R, U'∧', P), U'≡', R)))));
        rows.push_back(law({"(9.3c)", "(9.3)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, R, P), U'≡', quant(U'∀', {"x"}, none, bin(bin(R, U'∨', P), U'≡', P)))));
        // Only the conjunct R is traded into the body, and Q stays as the range. With Q true this
        // is (9.2).
        rows.push_back(law({"(9.4a)", "(9.4)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, bin(Q, U'∧', R), P), U'≡', quant(U'∀', {"x"}, Q, bin(R, U'⇒', P)))));
        rows.push_back(law({"(9.4b)", "(9.4)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, bin(Q, U'∧', R), P), U'≡', quant(U'∀', {"x"}, Q, bin(un(U'¬', R), U'∨', P)))));
        rows.push_back(law({"(9.4c)", "(9.4)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, bin(Q, U'∧', R), P), U'≡', quant(U'∀', {"x"}, Q, bin(bin(R, U'∧', P), U'≡', R)))));
        rows.push_back(law({"(9.4d)", "(9.4)"}, {"Trading for ∀"}, bin(quant(U'∀', {"x"}, bin(Q, U'∧', R), P), U'≡', quant(U'∀', {"x"}, Q, bin(bin(R, U'∨', P), U'≡', P)))));
        // This holds for an empty range as well, by (8.13∧).
        rows.push_back(law({"(9.8)"}, {}, bin(quant(U'∀', {"x"}, R, tru), U'≡', tru)));
        // The converse fails, hence ⇒. If P holds only at 1 and Q only at 2, both quantifications
        // are false and so equivalent, but P ≡ Q is false at 1.
        rows.push_back(law({"(9.9)"}, {}, bin(quant(U'∀', {"x"}, R, bin(P, U'≡', Q)), U'⇒', bin(quant(U'∀', {"x"}, R, P), U'≡', quant(U'∀', {"x"}, R, Q)))));
        rows.push_back(law({"(9.10)"}, {"Range strengthening for ∀"}, bin(quant(U'∀', {"x"}, bin(Q, U'∨', R), P), U'⇒', quant(U'∀', {"x"}, Q, P))));
        rows.push_back(law({"(9.11)"}, {"Body weakening for ∀"}, bin(quant(U'∀', {"x"}, R, bin(P, U'∧', Q)), U'⇒', quant(U'∀', {"x"}, R, P))));
        rows.push_back(law({"(9.12)"}, {"Monotonicity of ∀"}, bin(quant(U'∀', {"x"}, R, bin(P, U'⇒', Q)), U'⇒', bin(quant(U'∀', {"x"}, R, P), U'⇒', quant(U'∀', {"x"}, R, Q)))));
        // The ranges change places between premise and conclusion: a ∀ over the wider range R
        // implies the ∀ over the narrower Q.
        rows.push_back(law({"(9.12a)", "(9.12)"}, {"Range-Antitonicity of ∀"}, bin(quant(U'∀', {"x"}, none, bin(Q, U'⇒', R)), U'⇒', bin(quant(U'∀', {"x"}, R, P), U'⇒', quant(U'∀', {"x"}, Q, P)))));
        // The range must be left out. With a range, the instance would follow only for an E that
        // lies in it.
        rows.push_back(law({"(9.13)"}, {"Instantiation"}, bin(quant(U'∀', {"x"}, none, P), U'⇒', subst(P, {"x"}, {E}))));
        rows.push_back(law({"(9.17)"}, {"Axiom, Generalised DeMorgan"}, bin(quant(U'∃', {"x"}, R, P), U'≡', un(U'¬', quant(U'∀', {"x"}, R, un(U'¬', P))))));
        rows.push_back(law({"(9.18a)", "(9.18)"}, {"Generalised DeMorgan"}, bin(un(U'¬', quant(U'∃', {"x"}, R, un(U'¬', P))), U'≡', quant(U'∀', {"x"}, R, P))));
        rows.push_back(law({"(9.18b)", "(9.18)"}, {"Generalised DeMorgan"}, bin(un(U'¬', quant(U'∃', {"x"}, R, P)), U'≡', quant(U'∀', {"x"}, R, un(U'¬', P)))));
        rows.push_back(law({"(9.18c)", "(9.18)"}, {"Generalised DeMorgan"}, bin(quant(U'∃', {"x"}, R, un(U'¬', P)), U'≡', un(U'¬', quant(U'∀', {"x"}, R, P)))));
        // An existential trades its range with ∧, not ⇒: under ⇒ a value outside R would count as
        // a witness.
        rows.push_back(law({"(9.19)"}, {"Trading for ∃"}, bin(quant(U'∃', {"x"}, R, P), U'≡', quant(U'∃', {"x"}, none, bin(R, U'∧', P)))));
        rows.push_back(law({"(9.19)"}, {"Trading for ∃"}, bin(quant(U'∃', {"x"}, R, P), U'≡', quant(U'∃', {"x"}, P, R))));
        rows.push_back(law({"(9.20)"}, {"Trading for ∃"}, bin(quant(U'∃', {"x"}, bin(Q, U'∧', R), P), U'≡', quant(U'∃', {"x"}, Q, bin(R, U'∧', P)))));
        rows.push_back(law({"(9.21)"}, {"Distributivity of ∧ over ∃"}, bin(bin(P, U'∧', quant(U'∃', {"x"}, R, Q)), U'≡', quant(U'∃', {"x"}, R, bin(P, U'∧', Q)))));
        rows.push_back(law({"(9.24)"}, {}, bin(quant(U'∃', {"x"}, R, fls), U'≡', fls)));
        rows.push_back(law({"(9.25)"}, {"Range weakening for ∃"}, bin(quant(U'∃', {"x"}, R, P), U'⇒', quant(U'∃', {"x"}, bin(Q, U'∨', R), P))));
        rows.push_back(law({"(9.26)"}, {"Body weakening for ∃"}, bin(quant(U'∃', {"x"}, R, P), U'⇒', quant(U'∃', {"x"}, R, bin(P, U'∨', Q)))));
        // The premise is a ∀ although the conclusion is about ∃, because the witness for P is not
        // known beforehand and must also satisfy Q.
        rows.push_back(law({"(9.27)"}, {"Monotonicity of ∃"}, bin(quant(U'∀', {"x"}, R, bin(P, U'⇒', Q)), U'⇒', bin(quant(U'∃', {"x"}, R, P), U'⇒', quant(U'∃', {"x"}, R, Q)))));
        // Unlike (9.12a), the direction is kept: a witness in Q is also a witness in R.
        rows.push_back(law({"(9.27a)", "(9.27)"}, {"Range-Monotonicity of ∃"}, bin(quant(U'∀', {"x"}, none, bin(Q, U'⇒', R)), U'⇒', bin(quant(U'∃', {"x"}, Q, P), U'⇒', quant(U'∃', {"x"}, R, P)))));
        rows.push_back(law({"(9.28)"}, {"∃-Introduction"}, bin(subst(P, {"x"}, {E}), U'⇒', quant(U'∃', {"x"}, none, P))));
        return rows;
    }();
    return table;
}

// Interchange of dummies for ∀ and ∃, and (9.5) to (9.29).
const std::vector<model::Law>& predLawsP() {
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // S is the second range, needed where two quantifiers are nested.
        const Expr P = var("P"), Q = var("Q"), R = var("R"), S = var("S");
        std::vector<model::Law> rows;
        // Each range travels with its dummy, so the law is true where R does not depend on y and S
        // does not depend on x.
        rows.push_back(law({"(8.19)", "(8.19∧)"}, {"Interchange of dummies in ∀"}, bin(quant(U'∀', {"x"}, R, quant(U'∀', {"y"}, S, P)), U'≡', quant(U'∀', {"y"}, S, quant(U'∀', {"x"}, R, P)))));
        rows.push_back(law({"(8.19)", "(8.19∨)"}, {"Interchange of dummies in ∃"}, bin(quant(U'∃', {"x"}, R, quant(U'∃', {"y"}, S, P)), U'≡', quant(U'∃', {"y"}, S, quant(U'∃', {"x"}, R, P)))));
        // P passes under the binder of x, so it must not depend on x. An empty range makes both
        // sides true, so no premise about R is needed.
        rows.push_back(law({"(9.5)"}, {"Distributivity of ∨ over ∀"}, bin(bin(P, U'∨', quant(U'∀', {"x"}, R, Q)), U'≡', quant(U'∀', {"x"}, R, bin(P, U'∨', Q)))));
        rows.push_back(law({"(9.6)"}, {}, bin(quant(U'∀', {"x"}, R, P), U'≡', bin(P, U'∨', quant(U'∀', {"x"}, none, un(U'¬', R))))));
        // The premise says that some x satisfies R. With an empty range and P false, the left
        // quantification would be true while the conjunction on the right is false.
        rows.push_back(law({"(9.7)"}, {"Distributivity of ∧ over ∀"}, bin(un(U'¬', quant(U'∀', {"x"}, none, un(U'¬', R))), U'⇒', bin(quant(U'∀', {"x"}, R, bin(P, U'∧', Q)), U'≡', bin(P, U'∧', quant(U'∀', {"x"}, R, Q))))));
        // The same law with the premise stated as an ∃ and the two sides of the equivalence
        // exchanged.
        rows.push_back(law({"(9.7v)", "(9.7)"}, {"Distributivity of ∧ over ∀"}, bin(quant(U'∃', {"x"}, none, R), U'⇒', bin(bin(P, U'∧', quant(U'∀', {"x"}, R, Q)), U'≡', quant(U'∀', {"x"}, R, bin(P, U'∧', Q))))));
        rows.push_back(law({"(9.21)"}, {"Distributivity of ∧ over ∃"}, bin(bin(P, U'∧', quant(U'∃', {"x"}, R, Q)), U'≡', quant(U'∃', {"x"}, R, bin(P, U'∧', Q)))));
        rows.push_back(law({"(9.22)"}, {}, bin(quant(U'∃', {"x"}, R, P), U'≡', bin(P, U'∧', quant(U'∃', {"x"}, none, R)))));
        // The range must be non-empty here too: with no x in R and P true, the left side is true
        // and the right side false.
        rows.push_back(law({"(9.23)"}, {"Distributivity of ∨ over ∃"}, bin(quant(U'∃', {"x"}, none, R), U'⇒', bin(bin(P, U'∨', quant(U'∃', {"x"}, R, Q)), U'≡', quant(U'∃', {"x"}, R, bin(P, U'∨', Q))))));
        // Only this direction holds. For two or more values, each y has an x equal to it, but no
        // single x equals every y.
        rows.push_back(law({"(9.29)"}, {"Interchange of quantifications"}, bin(quant(U'∃', {"x"}, R, quant(U'∀', {"y"}, Q, P)), U'⇒', quant(U'∀', {"y"}, Q, quant(U'∃', {"x"}, R, P)))));
        return rows;
    }();
    return table;
}

}  // namespace provana::laws
