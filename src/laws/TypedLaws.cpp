// The table of laws over typed dummies: the forms of the laws of chapters 8 to
// 15 whose dummy a rule moves into a substitution or an expression, or whose
// dummy stands both as a binder and as a plain variable, stated for dummies
// with a type. Each row carries the numbers and the name of the law it is the
// typed form of, and states the membership that its instances assume: the
// value that replaces a dummy x : T is in T, the sets read through a dummy are
// sets of its type. A law whose dummies stand only as binders needs no row
// here: its dummy stands for a typed dummy as it stands for an untyped one.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

#include <algorithm>

namespace provana::laws {

using model::Expr;

namespace {

// The table once it is built; no law in hand is one of its laws before.
const std::vector<model::Law>* built = nullptr;

}  // namespace

const std::vector<model::Law>& typedLaws() {
    static const std::vector<model::Law> table = [] {
        using namespace build;
        const Expr A = var("A"), B = var("B"), E = var("E"), P = var("P"), Q = var("Q"), R = var("R"),
                   S = var("S"), T = var("T"), U = var("U"), a = var("a"), b = var("b"), c = var("c"),
                   f = var("f"), x = var("x"), y = var("y"), z = var("z");
        const Expr& empty = model::emptyset();  // ∅
        const Expr& dom = model::relDom();      // ⇙
        const Expr& ran = model::relRan();      // ⇘
        const Expr pair = varArgs(U'⒯', {x, y});
        std::vector<model::Law> rows;

        // (8.11): the substitution goes into the type as well.
        rows.push_back(law({"(8.11)"}, {"Substitution in Quantification"}, bin(subst(quant(U'⋆', {typed("y", T)}, R, P), {"x"}, {f}), U'=', quant(U'⋆', {typed("y", subst(T, {"x"}, {f}))}, subst(R, {"x"}, {f}), subst(P, {"x"}, {f})))));

        // (8.14) for every quantifier that has an untyped copy; the typed ⋆ form stands in quantLawsP.
        struct Copy {
            char32_t quantifier;
            const char* number;
        };
        const Copy onePoint[] = {{U'∀', "(8.14∧)"}, {U'∃', "(8.14∨)"}, {U'∑', "(8.14+)"}, {U'∏', "(8.14·)"},
                                 {U'⋂', "(8.14∩)"}, {U'⋃', "(8.14∪)"}, {U'⇊', "(8.14↓)"}, {U'⇈', "(8.14↑)"},
                                 {U'⨃', "(8.14⊍)"}, {U'≣', "(8.14≡)"}};
        for (const Copy& q : onePoint)
            rows.push_back(law({"(8.14)", q.number}, {"One-point rule"}, bin(quant(q.quantifier, {typed("x", T)}, bin(x, U'=', E), P), U'=', subst(P, {"x"}, {E})), {}, {member(E, T)}));

        // (8.21): the new dummy keeps the type.
        rows.push_back(law({"(8.21)"}, {"Dummy renaming"}, bin(quant(U'⋆', {typed("x", T)}, R, P), U'=', quant(U'⋆', {typed("y", T)}, subst(R, {"x"}, {y}), subst(P, {"x"}, {y})))));
        rows.push_back(law({"(8.21)", "(8.21∧)"}, {"Dummy renaming"}, bin(quant(U'∀', {typed("x", T)}, R, P), U'=', quant(U'∀', {typed("y", T)}, subst(R, {"x"}, {y}), subst(P, {"x"}, {y})))));
        rows.push_back(law({"(8.21)", "(8.21∨)"}, {"Dummy renaming"}, bin(quant(U'∃', {typed("x", T)}, R, P), U'=', quant(U'∃', {typed("y", T)}, subst(R, {"x"}, {y}), subst(P, {"x"}, {y})))));

        // (8.21p): a dummy of a product type ranges over pairs.
        rows.push_back(law({"(8.21p)"}, {"Pair dummy expansion"}, bin(quant(U'⋆', {typed("z", bin(T, U'×', U))}, R, P), U'=', quant(U'⋆', {typed("x", T), typed("y", U)}, subst(R, {"z"}, {pair}), subst(P, {"z"}, {pair})))));
        rows.push_back(law({"(8.21p)", "(8.21p∧)"}, {"Pair dummy expansion"}, bin(quant(U'∀', {typed("z", bin(T, U'×', U))}, R, P), U'=', quant(U'∀', {typed("x", T), typed("y", U)}, subst(R, {"z"}, {pair}), subst(P, {"z"}, {pair})))));
        rows.push_back(law({"(8.21p)", "(8.21p∨)"}, {"Pair dummy expansion"}, bin(quant(U'∃', {typed("z", bin(T, U'×', U))}, R, P), U'=', quant(U'∃', {typed("x", T), typed("y", U)}, subst(R, {"z"}, {pair}), subst(P, {"z"}, {pair})))));

        // (8.22): the new dummy keeps the type, which f maps one to one onto itself.
        rows.push_back(law({"(8.22)"}, {"Change of dummy"}, bin(quant(U'⋆', {typed("x", T)}, R, P), U'=', quant(U'⋆', {typed("y", T)}, subst(R, {"x"}, {bin(f, U'.', y)}), subst(P, {"x"}, {bin(f, U'.', y)}))), {notOccurs({"y"}, "f")}, {bijection(f, T, T)}));

        // Instantiation and ∃-introduction: (9.13), (9.28).
        rows.push_back(law({"(9.13)"}, {"Instantiation"}, bin(quant(U'∀', {typed("x", T)}, none, P), U'⇒', subst(P, {"x"}, {E})), {}, {member(E, T)}));
        rows.push_back(law({"(9.28)"}, {"∃-Introduction"}, bin(subst(P, {"x"}, {E}), U'⇒', quant(U'∃', {typed("x", T)}, none, P)), {}, {member(E, T)}));

        // Sets read through a dummy: (11.4) to (11.62).
        rows.push_back(law({"(11.4)"}, {"Set extensionality"}, bin(bin(S, U'=', T), U'≡', quant(U'∀', {typed("x", U)}, none, bin(bin(x, U'∈', S), U'≡', bin(x, U'∈', T)))), {}, {member(S, un(U'ℙ', U)), member(T, un(U'ℙ', U))}));
        rows.push_back(law({"(11.7)"}, {}, bin(bin(x, U'∈', setCompr({typed("x", T)}, R, none)), U'≡', R), {}, {member(x, T)}));
        rows.push_back(law({"(11.9)"}, {}, bin(bin(setCompr({typed("x", T)}, Q, none), U'=', setCompr({typed("x", T)}, R, none)), U'≡', quant(U'∀', {typed("x", T)}, none, bin(Q, U'≡', R)))));
        rows.push_back(law({"(11.12)"}, {"Set size"}, bin(un(U'#', S), U'=', quant(U'∑', {typed("x", T)}, bin(x, U'∈', S), lit(1))), {}, {member(S, un(U'ℙ', T))}));
        rows.push_back(law({"(11.13)"}, {"Subset"}, bin(bin(S, U'⊆', T), U'≡', quant(U'∀', {typed("x", U)}, bin(x, U'∈', S), bin(x, U'∈', T))), {}, {member(S, un(U'ℙ', U))}));
        rows.push_back(law({"(11.48)"}, {}, bin(bin(bin(S, U'∩', T), U'=', empty), U'≡', quant(U'∀', {typed("x", U)}, none, bin(bin(x, U'∈', S), U'⇒', bin(x, U'∉', T)))), {}, {member(bin(S, U'∩', T), un(U'ℙ', U))}));
        rows.push_back(law({"(11.56)"}, {}, bin(quant(U'∀', {typed("x", T)}, none, bin(P, U'⇒', Q)), U'≡', bin(setCompr({typed("x", T)}, P, none), U'⊆', setCompr({typed("x", T)}, Q, none)))));
        rows.push_back(law({"(11.62)"}, {}, bin(bin(S, U'⊂', T), U'≡', bin(bin(S, U'⊆', T), U'∧', quant(U'∃', {typed("x", U)}, bin(x, U'∈', T), bin(x, U'∉', S)))), {}, {member(T, un(U'ℙ', U))}));

        // Relations read through dummies: (11.13r), (14.3) to (14.20). The type
        // of the inner dummy of (14.16) and (14.17) stands where the outer one
        // is bound, and the membership reads it outside.
        rows.push_back(law({"(11.13r)"}, {"Relation inclusion"}, bin(bin(S, U'⊆', T), U'≡', quant(U'∀', {typed("x", A), typed("y", B)}, bin(pair, U'∈', S), bin(pair, U'∈', T))), {}, {member(S, bin(A, U'↔', B))}));
        rows.push_back(law({"(14.3)"}, {"Axiom, Cross product"}, bin(bin(S, U'×', T), U'=', setCompr({typed("b", A), typed("c", B)}, bin(bin(b, U'∈', S), U'∧', bin(c, U'∈', T)), varArgs(U'⒯', {b, c}))), {}, {member(S, un(U'ℙ', A)), member(T, un(U'ℙ', B))}));
        rows.push_back(law({"(14.16)"}, {"Domain"}, bin(bin(dom, U'.', R), U'=', setCompr({typed("b", A)}, quant(U'∃', {typed("c", B)}, none, bin(varArgs(U'⒯', {b, c}), U'∈', R)), none)), {notOccurs({"b"}, "B")}, {member(R, bin(A, U'↔', B))}));
        rows.push_back(law({"(14.17)"}, {"Range"}, bin(bin(ran, U'.', R), U'=', setCompr({typed("c", B)}, quant(U'∃', {typed("b", A)}, none, bin(varArgs(U'⒯', {b, c}), U'∈', R)), none)), {notOccurs({"c"}, "A")}, {member(R, bin(A, U'↔', B))}));
        rows.push_back(law({"(14.20)"}, {"Relation composition"}, bin(bin(varArgs(U'⒯', {x, z}), U'∈', bin(R, U'⨾', S)), U'≡', quant(U'∃', {typed("y", B)}, none, bin(bin(pair, U'∈', R), U'∧', bin(varArgs(U'⒯', {y, z}), U'∈', S)))), {}, {member(bin(ran, U'.', R), un(U'ℙ', B))}));

        // The additive inverse in a type: (15.6).
        rows.push_back(law({"(15.6)", "(15.6a)"}, {"Axiom, Additive inverse"}, quant(U'∃', {typed("x", T)}, none, bin(bin(x, U'+', a), U'=', lit(0))), {notOccurs({"x"}, "a")}, {member(un(U'₋', a), T)}));
        rows.push_back(law({"(15.6)", "(15.6b)"}, {"Axiom, Additive inverse"}, quant(U'∃', {typed("x", T)}, none, bin(bin(a, U'+', x), U'=', lit(0))), {notOccurs({"x"}, "a")}, {member(un(U'₋', a), T)}));
        return rows;
    }();
    built = &table;
    return table;
}

bool isTypedForm(const model::Law& law) {
    if (built == nullptr) return false;
    // Copies of a law share its formula's node.
    return std::any_of(built->begin(), built->end(), [&](const model::Law& t) { return t.formula == law.formula; });
}

}  // namespace provana::laws
