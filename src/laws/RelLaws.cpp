// The table of pairs, cross products and relations.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

namespace provana::laws {

using model::Expr;

// Pairs, cross products, relation sets, domain and range, and the relation forms
// of the set laws: (14.2) to (14.22iR).
const std::vector<model::Law>& relLaws() {
    // The table is built on the first call and kept for the whole run. That matters to rulesOf in
    // Rules.cpp, which caches the rules of a law under the address of its formula node, so rows
    // that live on keep finding the rules already made. Row order counts too, since forEachRule
    // hands out rules law by law in the order of the vector.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // The rows share these variables. Binder lists in setCompr and quant are plain strings and
        // must spell the same names, or the variable in the body would not be the one bound.
        const Expr A = var("A"), B = var("B"), Q = var("Q"), R = var("R"), S = var("S"), T = var("T"), U = var("U"), V = var("V"), b = var("b"), bP = var("b'"), c = var("c"), cP = var("c'"), p = var("p"), q = var("q"), x = var("x"), y = var("y"), z = var("z");
        const Expr& empty = model::emptyset();  // ∅
        const Expr& fst = model::proj1();  // ↙
        const Expr& snd = model::proj2();  // ↘
        const Expr& dom = model::relDom();  // ⇙
        const Expr& ran = model::relRan();  // ⇘
        const Expr& ident = model::relId();  // 𝕀
        std::vector<model::Law> rows;
        rows.push_back(law({"(14.2)"}, {"Pair equality"}, bin(bin(varArgs(U'⒯', {b, c}), U'=', varArgs(U'⒯', {bP, cP})), U'≡', bin(bin(b, U'=', bP), U'∧', bin(c, U'=', cP)))));
        // b and c are bound on the right while S and T stand for arbitrary sets, so neither set
        // may have b or c free. The row does not say so; LawForm in Rules.cpp takes the not-occurs
        // provisos from lawProvisos.
        rows.push_back(law({"(14.3)"}, {"Axiom, Cross product"}, bin(bin(S, U'×', T), U'=', setCompr({"b", "c"}, bin(bin(b, U'∈', S), U'∧', bin(c, U'∈', T)), varArgs(U'⒯', {b, c})))));
        rows.push_back(law({"(14.4)"}, {"Cartesian product membership"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', bin(S, U'×', T)), U'≡', bin(bin(x, U'∈', S), U'∧', bin(y, U'∈', T)))));
        rows.push_back(law({"(14.4p)", "(14.4p.a)"}, {"Pair projection"}, bin(bin(fst, U'.', varArgs(U'⒯', {b, c})), U'=', b)));
        rows.push_back(law({"(14.4p)", "(14.4p.b)"}, {"Pair projection"}, bin(bin(snd, U'.', varArgs(U'⒯', {b, c})), U'=', c)));
        rows.push_back(law({"(14.2p)"}, {"Pair equality"}, bin(bin(p, U'=', q), U'≡', bin(bin(bin(fst, U'.', p), U'=', bin(fst, U'.', q)), U'∧', bin(bin(snd, U'.', p), U'=', bin(snd, U'.', q))))));
        // The formula has no condition that p is a pair. LawForm derives sorts from the law's term
        // and passes them on to the conditions of each rule.
        rows.push_back(law({"(14.2e)"}, {"Pair extensionality"}, bin(p, U'=', varArgs(U'⒯', {bin(fst, U'.', p), bin(snd, U'.', p)}))));
        rows.push_back(law({"(14.5)"}, {}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', bin(S, U'×', T)), U'≡', bin(varArgs(U'⒯', {y, x}), U'∈', bin(T, U'×', S)))));
        // The conjunction sits under ⇒, and andEqu splits a ∧ only at the top of a term, so its
        // consequences are also given as the separate rows (14.6a) to (14.6c).
        rows.push_back(law({"(14.6)"}, {}, bin(bin(S, U'=', empty), U'⇒', bin(bin(bin(S, U'×', T), U'=', bin(T, U'×', S)), U'∧', bin(bin(T, U'×', S), U'=', empty)))));
        rows.push_back(law({"(14.6a)", "(14.6)"}, {}, bin(bin(S, U'=', empty), U'⇒', bin(bin(S, U'×', T), U'=', empty))));
        rows.push_back(law({"(14.6b)", "(14.6)"}, {}, bin(bin(S, U'=', empty), U'⇒', bin(bin(T, U'×', S), U'=', empty))));
        rows.push_back(law({"(14.6c)", "(14.6)"}, {}, bin(bin(S, U'=', empty), U'⇒', bin(bin(S, U'×', T), U'=', bin(T, U'×', S)))));
        // The two empty cases are needed: with S = ∅ and T = {1} both products are empty although
        // S and T differ. With S = {1} and T = {2} the products hold ⟨1, 2⟩ and ⟨2, 1⟩, so they
        // are unequal.
        rows.push_back(law({"(14.7)"}, {}, bin(bin(bin(S, U'×', T), U'=', bin(T, U'×', S)), U'≡', bin(bin(bin(S, U'=', empty), U'∨', bin(T, U'=', empty)), U'∨', bin(S, U'=', T)))));
        // From here to (14.11), form a acts on the right operand of × and form b on the left. Both
        // are stated because × is not symmetric, so neither follows by swapping operands.
        rows.push_back(law({"(14.8a)", "(14.8)"}, {"Distributivity of × over ∪"}, bin(bin(S, U'×', bin(T, U'∪', U)), U'=', bin(bin(S, U'×', T), U'∪', bin(S, U'×', U)))));
        rows.push_back(law({"(14.8b)", "(14.8)"}, {"Distributivity of × over ∪"}, bin(bin(bin(S, U'∪', T), U'×', U), U'=', bin(bin(S, U'×', U), U'∪', bin(T, U'×', U)))));
        rows.push_back(law({"(14.9a)", "(14.9)"}, {"Distributivity of × over ∩"}, bin(bin(S, U'×', bin(T, U'∩', U)), U'=', bin(bin(S, U'×', T), U'∩', bin(S, U'×', U)))));
        rows.push_back(law({"(14.9b)", "(14.9)"}, {"Distributivity of × over ∩"}, bin(bin(bin(S, U'∩', T), U'×', U), U'=', bin(bin(S, U'×', U), U'∩', bin(T, U'×', U)))));
        // With S = {1}, T = {2, 3} and U = {3}, both sides are {⟨1, 2⟩}.
        rows.push_back(law({"(14.10a)", "(14.10)"}, {"Distributivity of × over -"}, bin(bin(S, U'×', bin(T, U'-', U)), U'=', bin(bin(S, U'×', T), U'-', bin(S, U'×', U)))));
        rows.push_back(law({"(14.10b)", "(14.10)"}, {"Distributivity of × over -"}, bin(bin(bin(S, U'-', T), U'×', U), U'=', bin(bin(S, U'×', U), U'-', bin(T, U'×', U)))));
        // This is an implication and not an equivalence, because S = ∅ makes both products empty
        // whatever T and U are. (14.13) gives the converse under S ≠ ∅.
        rows.push_back(law({"(14.11a)", "(14.11)"}, {"Monotonicity of ×"}, bin(bin(T, U'⊆', U), U'⇒', bin(bin(S, U'×', T), U'⊆', bin(S, U'×', U)))));
        rows.push_back(law({"(14.11b)", "(14.11)"}, {"Monotonicity of ×"}, bin(bin(T, U'⊆', U), U'⇒', bin(bin(T, U'×', S), U'⊆', bin(U, U'×', S)))));
        rows.push_back(law({"(14.12)"}, {"Monotonicity of ×"}, bin(bin(bin(S, U'⊆', U), U'∧', bin(T, U'⊆', V)), U'⇒', bin(bin(S, U'×', T), U'⊆', bin(U, U'×', V)))));
        rows.push_back(law({"(14.13)"}, {}, bin(bin(bin(bin(S, U'×', T), U'⊆', bin(S, U'×', U)), U'∧', bin(S, U'≠', empty)), U'⇒', bin(T, U'⊆', U))));
        // The pairing is S with U and T with V. The same shape fails for ∪: with four different
        // singletons, (S ∪ T) × (U ∪ V) has four pairs but (S × U) ∪ (T × V) has two.
        rows.push_back(law({"(14.14)"}, {}, bin(bin(bin(S, U'∩', T), U'×', bin(U, U'∩', V)), U'=', bin(bin(S, U'×', U), U'∩', bin(T, U'×', V)))));
        rows.push_back(law({"(14.16R)"}, {}, bin(bin(A, U'↔', B), U'=', un(U'ℙ', bin(A, U'×', B)))));
        rows.push_back(law({"(14.16r)"}, {}, bin(bin(R, U'∈', bin(A, U'↔', B)), U'≡', bin(R, U'⊆', bin(A, U'×', B)))));
        // One membership is enough, since x = y carries y ∈ B over to x.
        rows.push_back(law({"(14.16I)"}, {}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', bin(ident, U'.', B)), U'≡', bin(bin(x, U'=', y), U'∧', bin(y, U'∈', B)))));
        // The first none leaves the quantifier without a range, and the second leaves the
        // comprehension without a term, so its elements are the values of b themselves.
        rows.push_back(law({"(14.16)"}, {"Domain"}, bin(bin(dom, U'.', R), U'=', setCompr({"b"}, quant(U'∃', {"c"}, none, bin(varArgs(U'⒯', {b, c}), U'∈', R)), none))));
        rows.push_back(law({"(14.17)"}, {"Range"}, bin(bin(ran, U'.', R), U'=', setCompr({"c"}, quant(U'∃', {"b"}, none, bin(varArgs(U'⒯', {b, c}), U'∈', R)), none))));
        // Two dummies range over pairs, so the law holds for relations, not for arbitrary sets:
        // with S = {1} and T = ∅ the right side is vacuously true while S ⊆ T is false.
        rows.push_back(law({"(11.13r)"}, {"Relation inclusion"}, bin(bin(S, U'⊆', T), U'≡', quant(U'∀', {"x", "y"}, bin(varArgs(U'⒯', {x, y}), U'∈', S), bin(varArgs(U'⒯', {x, y}), U'∈', T)))));
        // The law is stated twice, here with ∉ and next with ¬ around ∈, so that a step written
        // either way has a row of its own shape.
        rows.push_back(law({"(11.17)", "(11.17r)"}, {"Relation complement"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', un(U'∼', S)), U'≡', bin(varArgs(U'⒯', {x, y}), U'∉', S))));
        rows.push_back(law({"(11.17)", "(11.17r)"}, {"Relation complement"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', un(U'∼', S)), U'≡', un(U'¬', bin(varArgs(U'⒯', {x, y}), U'∈', S)))));
        rows.push_back(law({"(11.20)", "(11.20r)"}, {"Relation union"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', bin(R, U'∪', S)), U'≡', bin(bin(varArgs(U'⒯', {x, y}), U'∈', R), U'∨', bin(varArgs(U'⒯', {x, y}), U'∈', S)))));
        rows.push_back(law({"(11.21)", "(11.21r)"}, {"Relation intersection"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', bin(R, U'∩', S)), U'≡', bin(bin(varArgs(U'⒯', {x, y}), U'∈', R), U'∧', bin(varArgs(U'⒯', {x, y}), U'∈', S)))));
        rows.push_back(law({"(11.22)", "(11.22r)"}, {"Relation difference"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', bin(R, U'-', S)), U'≡', bin(bin(varArgs(U'⒯', {x, y}), U'∈', R), U'∧', un(U'¬', bin(varArgs(U'⒯', {x, y}), U'∈', S))))));
        rows.push_back(law({"(14.18)", "(14.18r)"}, {"Relation converse"}, bin(bin(varArgs(U'⒯', {x, y}), U'∈', un(U'˘', R)), U'≡', bin(varArgs(U'⒯', {y, x}), U'∈', R))));
        rows.push_back(law({"(14.19a)", "(14.19)"}, {"Domain of converse"}, bin(bin(dom, U'.', un(U'˘', R)), U'=', bin(ran, U'.', R))));
        rows.push_back(law({"(14.19b)", "(14.19)"}, {"Range of converse"}, bin(bin(ran, U'.', un(U'˘', R)), U'=', bin(dom, U'.', R))));
        rows.push_back(law({"(14.19c)", "(14.19)"}, {"Converse in relation set"}, bin(bin(R, U'∈', bin(A, U'↔', B)), U'≡', bin(un(U'˘', R), U'∈', bin(B, U'↔', A)))));
        rows.push_back(law({"(14.19d)", "(14.19)"}, {"Converse selfinverse"}, bin(un(U'˘', un(U'˘', R)), U'=', R)));
        // The equivalence holds in both directions because taking the converse twice gives back
        // the relation, as in (14.19d).
        rows.push_back(law({"(14.19e)", "(14.19)"}, {"Monotonicity of converse"}, bin(bin(R, U'⊆', S), U'≡', bin(un(U'˘', R), U'⊆', un(U'˘', S)))));
        // y is the middle element and is bound, so it must not be free in x, z, R or S. With R =
        // {⟨1, 2⟩} and S = {⟨2, 3⟩}, y = 2 puts ⟨1, 3⟩ in the composition.
        rows.push_back(law({"(14.20)"}, {"Relation composition"}, bin(bin(varArgs(U'⒯', {x, z}), U'∈', bin(R, U'⨾', S)), U'≡', quant(U'∃', {"y"}, none, bin(bin(varArgs(U'⒯', {x, y}), U'∈', R), U'∧', bin(varArgs(U'⒯', {y, z}), U'∈', S))))));
        rows.push_back(law({"(14.22)"}, {"Associativity of ⨾"}, bin(bin(bin(Q, U'⨾', R), U'⨾', S), U'=', bin(Q, U'⨾', bin(R, U'⨾', S)))));
        // The premise is needed because composing with 𝕀 . A drops pairs that start outside A:
        // with A = {1} and R = {⟨2, 3⟩} the result is ∅, not R. The right identity below uses B
        // for the same reason at the other end.
        rows.push_back(law({"(14.22iL)", "(14.22i)"}, {"Left-identity of ⨾"}, bin(bin(R, U'∈', bin(A, U'↔', B)), U'⇒', bin(bin(bin(ident, U'.', A), U'⨾', R), U'=', R))));
        rows.push_back(law({"(14.22iR)", "(14.22i)"}, {"Right-identity of ⨾"}, bin(bin(R, U'∈', bin(A, U'↔', B)), U'⇒', bin(bin(R, U'⨾', bin(ident, U'.', B)), U'=', R))));
        return rows;
    }();
    return table;
}

}  // namespace provana::laws
