// The propositional table: equality, equivalence and true, false, negation and
// inequivalence, disjunction, conjunction, implication and consequence.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

namespace provana::laws {

using model::Expr;

// Laws of equality and of propositional calculus, (1.0) to (4.3).
const std::vector<model::Law>& propLaws() {
    // Rows keep the order in which they are pushed. The table is filled by one initializer, which
    // the language runs once even if several threads make the first call.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // In the rows of (1.0) to (1.4) s, t and u are terms compared with =, while p, q and r
        // stand for booleans throughout.
        const Expr p = var("p"), q = var("q"), r = var("r"), s = var("s"), t = var("t"), u = var("u");
        const Expr& tru = model::trueOp();  // Ⓣ
        const Expr& fls = model::falseOp();  // Ⓕ
        std::vector<model::Law> rows;
        rows.push_back(law({"(1.0)"}, {"Inequality"}, bin(bin(t, U'≠', s), U'=', un(U'¬', bin(t, U'=', s)))));
        rows.push_back(law({"(1.2)"}, {"Reflexivity of ="}, bin(t, U'=', t)));
        rows.push_back(law({"(1.3)"}, {"Symmetry of ="}, bin(bin(s, U'=', t), U'≡', bin(t, U'=', s))));
        rows.push_back(law({"(1.4)"}, {"Transitivity of ="}, bin(bin(bin(s, U'=', t), U'∧', bin(t, U'=', u)), U'⇒', bin(s, U'=', u))));
        // Here s and t are operands of ≡ and so must be boolean, although = alone would accept
        // other terms.
        rows.push_back(law({"(2.10)"}, {"≡ equals ="}, bin(bin(s, U'≡', t), U'≡', bin(s, U'=', t))));
        // The nesting of the bin calls is the bracketing of the formula, so the two sides are
        // different trees. A chain of ≡ does not say that its members are equal: with p and q
        // false and r true, both sides are true.
        rows.push_back(law({"(3.1)"}, {"Associativity of ≡"}, bin(bin(bin(p, U'≡', q), U'≡', r), U'≡', bin(p, U'≡', bin(q, U'≡', r)))));
        rows.push_back(law({"(3.2)"}, {"Symmetry of ≡"}, bin(bin(p, U'≡', q), U'≡', bin(q, U'≡', p))));
        rows.push_back(law({"(3.3)"}, {"Identity of ≡"}, bin(bin(tru, U'≡', q), U'≡', q)));
        // A theorem need not have an operator at its root: this formula is just the constant, and
        // the row has a number but no name.
        rows.push_back(law({"(3.4)"}, {}, tru));
        rows.push_back(law({"(3.5)"}, {"Reflexivity of ≡"}, bin(p, U'≡', p)));
        rows.push_back(law({"(3.8)"}, {"Definition of false"}, bin(fls, U'≡', un(U'¬', tru))));
        // The negation goes to one operand only. With p true and q false both sides are true,
        // whereas negating both operands would give false ≡ true, which is false.
        rows.push_back(law({"(3.9)"}, {"Distributivity of ¬ over ≡"}, bin(un(U'¬', bin(p, U'≡', q)), U'≡', bin(un(U'¬', p), U'≡', q))));
        rows.push_back(law({"(3.10)"}, {"Definition of ≢"}, bin(bin(p, U'≢', q), U'≡', un(U'¬', bin(p, U'≡', q)))));
        rows.push_back(law({"(3.11)"}, {}, bin(bin(un(U'¬', p), U'≡', q), U'≡', bin(p, U'≡', un(U'¬', q)))));
        rows.push_back(law({"(3.12)"}, {"Double negation"}, bin(un(U'¬', un(U'¬', p)), U'≡', p)));
        rows.push_back(law({"(3.13)"}, {"Negation of false"}, bin(un(U'¬', fls), U'≡', tru)));
        rows.push_back(law({"(3.14)"}, {}, bin(bin(p, U'≢', q), U'≡', bin(un(U'¬', p), U'≡', q))));
        rows.push_back(law({"(3.15)"}, {}, bin(un(U'¬', p), U'≡', bin(p, U'≡', fls))));
        rows.push_back(law({"(3.16)"}, {"Symmetry of ≢"}, bin(bin(p, U'≢', q), U'≡', bin(q, U'≢', p))));
        rows.push_back(law({"(3.17)"}, {"Associativity of ≢"}, bin(bin(bin(p, U'≢', q), U'≢', r), U'≡', bin(p, U'≢', bin(q, U'≢', r)))));
        // ≢ is a negated ≡, and by (3.9) the negation may sit on any part of the chain. That is
        // why brackets can move here, and why the two operators can change places in the next row.
        rows.push_back(law({"(3.18)"}, {"Mutual associativity of ≢ and ≡"}, bin(bin(bin(p, U'≢', q), U'≡', r), U'≡', bin(p, U'≢', bin(q, U'≡', r)))));
        rows.push_back(law({"(3.19)"}, {"Mutual interchangeability of ≢ and ≡"}, bin(bin(p, U'≢', bin(q, U'≡', r)), U'≡', bin(p, U'≡', bin(q, U'≢', r)))));
        rows.push_back(law({"(3.24)"}, {"Symmetry of ∨"}, bin(bin(p, U'∨', q), U'≡', bin(q, U'∨', p))));
        rows.push_back(law({"(3.25)"}, {"Associativity of ∨"}, bin(bin(bin(p, U'∨', q), U'∨', r), U'≡', bin(p, U'∨', bin(q, U'∨', r)))));
        rows.push_back(law({"(3.26)"}, {"Idempotency of ∨"}, bin(bin(p, U'∨', p), U'≡', p)));
        // ∨ distributes over ≡ with nothing added; compare (3.49), where ∧ needs an extra p.
        rows.push_back(law({"(3.27)"}, {"Distributivity of ∨ over ≡"}, bin(bin(p, U'∨', bin(q, U'≡', r)), U'≡', bin(bin(p, U'∨', q), U'≡', bin(p, U'∨', r)))));
        rows.push_back(law({"(3.28)"}, {"Excluded Middle"}, bin(p, U'∨', un(U'¬', p))));
        rows.push_back(law({"(3.29)"}, {"Zero of ∨"}, bin(p, U'∨', tru)));
        rows.push_back(law({"(3.30)"}, {"Identity of ∨"}, bin(bin(p, U'∨', fls), U'≡', p)));
        rows.push_back(law({"(3.31)"}, {"Distributivity of ∨ over ∨"}, bin(bin(p, U'∨', bin(q, U'∨', r)), U'≡', bin(bin(p, U'∨', q), U'∨', bin(p, U'∨', r)))));
        // With p true all three parts are true; with p false it reduces to q ≡ (¬q ≡ false), which
        // holds for either value of q.
        rows.push_back(law({"(3.32)"}, {}, bin(bin(p, U'∨', q), U'≡', bin(bin(p, U'∨', un(U'¬', q)), U'≡', p))));
        // Since ≡ is associative and symmetric, the four parts can be grouped in other ways, for
        // instance to define ∨ from ∧. With p true and q false the left side is false and the
        // right side is false ≡ true, also false.
        rows.push_back(law({"(3.35)"}, {"Golden Rule"}, bin(bin(p, U'∧', q), U'≡', bin(bin(p, U'≡', q), U'≡', bin(p, U'∨', q)))));
        rows.push_back(law({"(3.36)"}, {"Symmetry of ∧"}, bin(bin(p, U'∧', q), U'≡', bin(q, U'∧', p))));
        rows.push_back(law({"(3.37)"}, {"Associativity of ∧"}, bin(bin(bin(p, U'∧', q), U'∧', r), U'≡', bin(p, U'∧', bin(q, U'∧', r)))));
        rows.push_back(law({"(3.38)"}, {"Idempotency of ∧"}, bin(bin(p, U'∧', p), U'≡', p)));
        rows.push_back(law({"(3.39)"}, {"Identity of ∧"}, bin(bin(p, U'∧', tru), U'≡', p)));
        rows.push_back(law({"(3.40)"}, {"Zero of ∧"}, bin(bin(p, U'∧', fls), U'≡', fls)));
        rows.push_back(law({"(3.41)"}, {"Distributivity of ∧ over ∧"}, bin(bin(p, U'∧', bin(q, U'∧', r)), U'≡', bin(bin(p, U'∧', q), U'∧', bin(p, U'∧', r)))));
        rows.push_back(law({"(3.42)"}, {"Contradiction"}, bin(bin(p, U'∧', un(U'¬', p)), U'≡', fls)));
        // The numbers run from the general one to the particular one, so the rows of a group share
        // their first number and are told apart by the last.
        rows.push_back(law({"(3.43)", "(3.43a)"}, {"Absorption"}, bin(bin(p, U'∧', bin(p, U'∨', q)), U'≡', p)));
        rows.push_back(law({"(3.43)", "(3.43b)"}, {"Absorption"}, bin(bin(p, U'∨', bin(p, U'∧', q)), U'≡', p)));
        rows.push_back(law({"(3.44)", "(3.44a)"}, {"Absorption"}, bin(bin(p, U'∧', bin(un(U'¬', p), U'∨', q)), U'≡', bin(p, U'∧', q))));
        // The form with N takes ¬p for p and has the double negation already removed, so that a
        // step starting from ¬p need not apply (3.12) separately.
        rows.push_back(law({"(3.44)", "(3.44a)", "(3.44aN)"}, {"Absorption"}, bin(bin(un(U'¬', p), U'∧', bin(p, U'∨', q)), U'≡', bin(un(U'¬', p), U'∧', q))));
        rows.push_back(law({"(3.44)", "(3.44b)"}, {"Absorption"}, bin(bin(p, U'∨', bin(un(U'¬', p), U'∧', q)), U'≡', bin(p, U'∨', q))));
        rows.push_back(law({"(3.44)", "(3.44b)", "(3.44bN)"}, {"Absorption"}, bin(bin(un(U'¬', p), U'∨', bin(p, U'∧', q)), U'≡', bin(un(U'¬', p), U'∨', q))));
        rows.push_back(law({"(3.45)"}, {"Distributivity of ∨ over ∧"}, bin(bin(p, U'∨', bin(q, U'∧', r)), U'≡', bin(bin(p, U'∨', q), U'∧', bin(p, U'∨', r)))));
        rows.push_back(law({"(3.46)"}, {"Distributivity of ∧ over ∨"}, bin(bin(p, U'∧', bin(q, U'∨', r)), U'≡', bin(bin(p, U'∧', q), U'∨', bin(p, U'∧', r)))));
        rows.push_back(law({"(3.47)", "(3.47a)"}, {"De Morgan"}, bin(un(U'¬', bin(p, U'∧', q)), U'≡', bin(un(U'¬', p), U'∨', un(U'¬', q)))));
        // Both operands of the previous row are replaced by their negations, and ¬¬p ∨ ¬¬q is
        // written as p ∨ q.
        rows.push_back(law({"(3.47)", "(3.47a)", "(3.47aN)"}, {"De Morgan"}, bin(un(U'¬', bin(un(U'¬', p), U'∧', un(U'¬', q))), U'≡', bin(p, U'∨', q))));
        rows.push_back(law({"(3.47)", "(3.47b)"}, {"De Morgan"}, bin(un(U'¬', bin(p, U'∨', q)), U'≡', bin(un(U'¬', p), U'∧', un(U'¬', q)))));
        rows.push_back(law({"(3.47)", "(3.47b)", "(3.47bN)"}, {"De Morgan"}, bin(un(U'¬', bin(un(U'¬', p), U'∨', un(U'¬', q))), U'≡', bin(p, U'∧', q))));
        // With p false, both conjunctions are false and ¬p is true, so the right side is false ≡
        // true and agrees with the left.
        rows.push_back(law({"(3.48)"}, {}, bin(bin(p, U'∧', q), U'≡', bin(bin(p, U'∧', un(U'¬', q)), U'≡', un(U'¬', p)))));
        // The last p is needed. With p false the left side is false, but (p ∧ q) ≡ (p ∧ r) alone
        // would be false ≡ false, which is true; the extra ≡ p turns it into false.
        rows.push_back(law({"(3.49)"}, {}, bin(bin(p, U'∧', bin(q, U'≡', r)), U'≡', bin(bin(p, U'∧', q), U'≡', bin(bin(p, U'∧', r), U'≡', p)))));
        rows.push_back(law({"(3.50)"}, {}, bin(bin(p, U'∧', bin(q, U'≡', p)), U'≡', bin(p, U'∧', q))));
        // If p is false and equivalent to q, then q is false too, which is what the negated
        // disjunction says.
        rows.push_back(law({"(3.50.1)"}, {}, bin(bin(un(U'¬', p), U'∧', bin(p, U'≡', q)), U'≡', un(U'¬', bin(p, U'∨', q)))));
        // Under p ≡ q the second conjunct may use q in place of p. The equivalence is kept on both
        // sides, as the exchange depends on it.
        rows.push_back(law({"(3.51)"}, {"Replacement"}, bin(bin(bin(p, U'≡', q), U'∧', bin(r, U'≡', p)), U'≡', bin(bin(p, U'≡', q), U'∧', bin(r, U'≡', q)))));
        rows.push_back(law({"(3.52)"}, {"Definition of ≡"}, bin(bin(p, U'≡', q), U'≡', bin(bin(p, U'∧', q), U'∨', bin(un(U'¬', p), U'∧', un(U'¬', q))))));
        rows.push_back(law({"(3.53)"}, {"Definition of ≢"}, bin(bin(p, U'≢', q), U'≡', bin(bin(un(U'¬', p), U'∧', q), U'∨', bin(p, U'∧', un(U'¬', q))))));
        // Implication is given in three interchangeable ways, here with ∨, in (3.59) with ¬ and in
        // (3.60) with ∧. With p true and q false the right side is true ≡ false, so the
        // implication is false, as it should be.
        rows.push_back(law({"(3.57)"}, {"Definition of ⇒"}, bin(bin(p, U'⇒', q), U'≡', bin(bin(p, U'∨', q), U'≡', q))));
        rows.push_back(law({"(3.58)"}, {"Definition of ⇐"}, bin(bin(p, U'⇐', q), U'≡', bin(q, U'⇒', p))));
        rows.push_back(law({"(3.59)"}, {"Definition of ⇒"}, bin(bin(p, U'⇒', q), U'≡', bin(un(U'¬', p), U'∨', q))));
        rows.push_back(law({"(3.59)", "(3.59N)"}, {"Definition of ⇒"}, bin(bin(un(U'¬', p), U'⇒', q), U'≡', bin(p, U'∨', q))));
        rows.push_back(law({"(3.60)"}, {"Definition of ⇒"}, bin(bin(p, U'⇒', q), U'≡', bin(bin(p, U'∧', q), U'≡', p))));
        // The operands are exchanged as well as negated; negating them in place would give the
        // converse.
        rows.push_back(law({"(3.61)"}, {"Contrapositive"}, bin(bin(p, U'⇒', q), U'≡', bin(un(U'¬', q), U'⇒', un(U'¬', p)))));
        // A false p makes the left side true and both conjunctions false, hence equivalent; a true
        // p leaves q ≡ r on both sides.
        rows.push_back(law({"(3.62)"}, {}, bin(bin(p, U'⇒', bin(q, U'≡', r)), U'≡', bin(bin(p, U'∧', q), U'≡', bin(p, U'∧', r)))));
        rows.push_back(law({"(3.63)"}, {"Distributivity of ⇒ over ≡"}, bin(bin(p, U'⇒', bin(q, U'≡', r)), U'≡', bin(bin(p, U'⇒', q), U'≡', bin(p, U'⇒', r)))));
        rows.push_back(law({"(3.64)"}, {"Self-distributivity of ⇒"}, bin(bin(p, U'⇒', bin(q, U'⇒', r)), U'≡', bin(bin(p, U'⇒', q), U'⇒', bin(p, U'⇒', r)))));
        // A conjunct of the antecedent moves to the front of the consequent, with p staying
        // outermost.
        rows.push_back(law({"(3.65)"}, {"Shunting"}, bin(bin(bin(p, U'∧', q), U'⇒', r), U'≡', bin(p, U'⇒', bin(q, U'⇒', r)))));
        rows.push_back(law({"(3.66)"}, {}, bin(bin(p, U'∧', bin(p, U'⇒', q)), U'≡', bin(p, U'∧', q))));
        rows.push_back(law({"(3.67)"}, {}, bin(bin(p, U'∧', bin(q, U'⇒', p)), U'≡', p)));
        rows.push_back(law({"(3.68)"}, {}, bin(bin(p, U'∨', bin(p, U'⇒', q)), U'≡', tru)));
        rows.push_back(law({"(3.69)"}, {}, bin(bin(p, U'∨', bin(q, U'⇒', p)), U'≡', bin(q, U'⇒', p))));
        // The disjunction implies the conjunction just when the operands agree. With p true and q
        // false it reads true ⇒ false, matching p ≡ q, which is false.
        rows.push_back(law({"(3.70)"}, {}, bin(bin(bin(p, U'∨', q), U'⇒', bin(p, U'∧', q)), U'≡', bin(p, U'≡', q))));
        rows.push_back(law({"(3.71)"}, {"Reflexivity of ⇒"}, bin(p, U'⇒', p)));
        rows.push_back(law({"(3.72)"}, {"Right zero of ⇒"}, bin(p, U'⇒', tru)));
        rows.push_back(law({"(3.73)"}, {"Left identity of ⇒"}, bin(bin(tru, U'⇒', p), U'≡', p)));
        rows.push_back(law({"(3.74)"}, {}, bin(bin(p, U'⇒', fls), U'≡', un(U'¬', p))));
        rows.push_back(law({"(3.75)"}, {}, bin(fls, U'⇒', p)));
        rows.push_back(law({"(3.75)"}, {}, bin(fls, U'⇒', p)));
        // The rows of (3.76) are implications and not equivalences: with p false and q true, p ∨ q
        // holds but p does not.
        rows.push_back(law({"(3.76)", "(3.76a)"}, {"Weakening/strengthening"}, bin(p, U'⇒', bin(p, U'∨', q))));
        rows.push_back(law({"(3.76)", "(3.76b)"}, {"Weakening/strengthening"}, bin(bin(p, U'∧', q), U'⇒', p)));
        rows.push_back(law({"(3.76)", "(3.76c)"}, {"Weakening/strengthening"}, bin(bin(p, U'∧', q), U'⇒', bin(p, U'∨', q))));
        rows.push_back(law({"(3.76)", "(3.76d)"}, {"Weakening/strengthening"}, bin(bin(p, U'∨', bin(q, U'∧', r)), U'⇒', bin(p, U'∨', q))));
        rows.push_back(law({"(3.76)", "(3.76e)"}, {"Weakening/strengthening"}, bin(bin(p, U'∧', q), U'⇒', bin(p, U'∧', bin(q, U'∨', r)))));
        // Three operands joined by ≡ are true when an odd number of them are true, so at least one
        // is, and that gives the disjunction.
        rows.push_back(law({"(3.76.1)"}, {"Triple equivalence weakening"}, bin(bin(p, U'≡', bin(q, U'≡', r)), U'⇒', bin(bin(p, U'∨', q), U'∨', r))));
        rows.push_back(law({"(3.77)"}, {"Modus ponens"}, bin(bin(p, U'∧', bin(p, U'⇒', q)), U'⇒', q)));
        // The conjunction on the left becomes a disjunction in the antecedent, since r has to
        // follow whichever of p and q holds.
        rows.push_back(law({"(3.78)"}, {"Case analysis"}, bin(bin(bin(p, U'⇒', r), U'∧', bin(q, U'⇒', r)), U'≡', bin(bin(p, U'∨', q), U'⇒', r))));
        // p and ¬p cover both cases, so r no longer depends on p and the antecedents vanish.
        rows.push_back(law({"(3.79)"}, {"Case analysis"}, bin(bin(bin(p, U'⇒', r), U'∧', bin(un(U'¬', p), U'⇒', r)), U'≡', r)));
        rows.push_back(law({"(3.80)"}, {"Mutual implication"}, bin(bin(bin(p, U'⇒', q), U'∧', bin(q, U'⇒', p)), U'≡', bin(p, U'≡', q))));
        rows.push_back(law({"(3.80b)"}, {"Reflexivity of ⇒ wrt. ≡"}, bin(bin(p, U'≡', q), U'⇒', bin(p, U'⇒', q))));
        rows.push_back(law({"(3.81)"}, {"Antisymmetry of ⇒"}, bin(bin(bin(p, U'⇒', q), U'∧', bin(q, U'⇒', p)), U'⇒', bin(p, U'≡', q))));
        rows.push_back(law({"(3.82)", "(3.82a)"}, {"Transitivity of ⇒"}, bin(bin(bin(p, U'⇒', q), U'∧', bin(q, U'⇒', r)), U'⇒', bin(p, U'⇒', r))));
        // An equivalence may replace either step of the chain, the first here and the second in
        // the next row. The conclusion stays an implication, because the other step gives only one
        // direction.
        rows.push_back(law({"(3.82)", "(3.82b)"}, {"Transitivity of ⇒"}, bin(bin(bin(p, U'≡', q), U'∧', bin(q, U'⇒', r)), U'⇒', bin(p, U'⇒', r))));
        rows.push_back(law({"(3.82)", "(3.82c)"}, {"Transitivity of ⇒"}, bin(bin(bin(p, U'⇒', q), U'∧', bin(q, U'≡', r)), U'⇒', bin(p, U'⇒', r))));
        // This is (3.57) applied to the contrapositive ¬q ⇒ ¬p, with the operands of ∨ exchanged.
        // The next row does the same with (3.60).
        rows.push_back(law({"(3.90.1)"}, {"(Ex.~3.45)"}, bin(bin(p, U'⇒', q), U'≡', bin(bin(un(U'¬', p), U'∨', un(U'¬', q)), U'≡', un(U'¬', p)))));
        rows.push_back(law({"(3.90.2)"}, {"(Ex.~3.46)"}, bin(bin(p, U'⇒', q), U'≡', bin(bin(un(U'¬', p), U'∧', un(U'¬', q)), U'≡', un(U'¬', q)))));
        rows.push_back(law({"(3.91.1)", "(6.3.D)"}, {}, bin(bin(un(U'¬', p), U'∨', bin(p, U'⇒', q)), U'≡', bin(p, U'⇒', q))));
        rows.push_back(law({"(3.91.2)", "(6.3.E)"}, {}, bin(bin(p, U'∨', bin(un(U'¬', p), U'⇒', q)), U'≡', bin(un(U'¬', p), U'⇒', q))));
        rows.push_back(law({"(3.92.1)", "(6.3.A)"}, {}, bin(bin(p, U'⇒', bin(q, U'∧', r)), U'≡', bin(bin(p, U'⇒', q), U'∧', bin(p, U'⇒', r)))));
        // Both sides choose between q and r by the value of p. With p true the left side reduces
        // to q, and on the right the second implication is true, leaving q; with p false both give
        // r.
        rows.push_back(law({"(3.93.1)", "(6.3.B)"}, {}, bin(bin(bin(p, U'∧', q), U'∨', bin(un(U'¬', p), U'∧', r)), U'≡', bin(bin(p, U'⇒', q), U'∧', bin(un(U'¬', p), U'⇒', r)))));
        rows.push_back(law({"(3.93.2)", "(6.3.C)"}, {}, bin(bin(bin(p, U'∧', q), U'∨', bin(un(U'¬', p), U'∧', r)), U'≡', bin(bin(un(U'¬', p), U'∨', q), U'∧', bin(p, U'∨', r)))));
        // The conjunct p ∨ r can be dropped because the other two imply it: if q holds, ¬q ∨ r
        // gives r, and if q is false, p ∨ q gives p.
        rows.push_back(law({"(3.94.1)"}, {}, bin(bin(bin(bin(p, U'∨', q), U'∧', bin(p, U'∨', r)), U'∧', bin(un(U'¬', q), U'∨', r)), U'≡', bin(bin(p, U'∨', q), U'∧', bin(un(U'¬', q), U'∨', r)))));
        rows.push_back(law({"(4.1)"}, {}, bin(p, U'⇒', bin(q, U'⇒', p))));
        // The converse fails, so the main operator is ⇒: with p and r true and q false, the
        // disjunctions satisfy the implication but p ⇒ q is false. In (4.3) a false r has the same
        // effect.
        rows.push_back(law({"(4.2)"}, {"Monotonicity of ∨"}, bin(bin(p, U'⇒', q), U'⇒', bin(bin(p, U'∨', r), U'⇒', bin(q, U'∨', r)))));
        rows.push_back(law({"(4.3)"}, {"Monotonicity of ∧"}, bin(bin(p, U'⇒', q), U'⇒', bin(bin(p, U'∧', r), U'⇒', bin(q, U'∧', r)))));
        return rows;
    }();
    return table;
}

}  // namespace provana::laws
