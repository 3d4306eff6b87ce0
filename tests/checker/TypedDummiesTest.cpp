// Typed dummies are as usable as untyped ones, and their types take part in
// the scopes of the laws: one right step over typed dummies for every law of
// the collection that binds a dummy (for every quantifier copy), each
// justified with the memberships it assumes stated after "OK:" (those of
// numerals decided, and left out where they hold), and the
// wrong steps of the same laws refused, whether a type changes or is left
// out, or a step moves a type into or out of the scope of another dummy or
// of a substitution.
#include "checker/support/CalcVerdicts.h"
#include "laws/Rules.h"
#include "laws/Laws.h"
#include "model/Terms.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace provana::checker {
namespace {

using testing::expectVerdicts;

// A row holds a name, a calculation in TeX, the wanted verdict and, in many rows, the text of the
// conditions the step rests on. Laws such as (9.10) and (9.13), which are implications, are taken
// whole and stepped to true; most equalities step from one side to the other. The quantifier in a
// row's name is often not in its hint: (8.14∧), (8.14+) and (8.14↑) all cite (8.14), so the number
// must lead to the copy for the quantifier in the formula. Likewise (8.20), (8.20m) and (8.20n)
// are three forms under one number, differing in which part of the range goes to the outer dummy.
TEST(TypedDummies, EveryLawThatBindsADummyTakesATypedStep) {
    // The conditions show what typing costs a step. In (8.14) the value 3 is plainly in ℕ, so only
    // the occurs condition is stated, while y - 1 put for x : ℤ also needs y - 1 ∈ ℤ. (11.4) needs
    // both S and T within ℕ, since an element outside it would escape the quantification; (11.13)
    // needs it of S alone, because extra elements of T cannot spoil S ⊆ T. The wanted text follows
    // the order in which the checker prints a term, not the order typed: y + 1 in the (8.14∨) step
    // is expected as 1 + y.
    expectVerdicts({
        // Distributivity, range split and permutation of dummies over ⋆, ∀ and ∃.
        {"(8.15)",
         R"tex((\bigstar y : \NN \mid y < 5 \bullet y + 1) \star (\bigstar y : \NN \mid y < 5 \bullet y))tex"
         R"tex( \CalcStep{=}{(8.15)} (\bigstar y : \NN \mid y < 5 \bullet (y + 1) \star y))tex",
         true},
        {"(8.18)",
         R"tex((\bigstar y : \NN \mid y < 2 \vee y > 5 \bullet y))tex"
         R"tex( \CalcStep{=}{(8.18)} (\bigstar y : \NN \mid y < 2 \bullet y) \star (\bigstar y : \NN \mid y > 5 \bullet y))tex",
         true, "⋆ is idempotent"},
        {"(8.20.1)",
         R"tex((\bigstar x : \NN, y : \ZZ \mid x < y \bullet x + y))tex"
         R"tex( \CalcStep{=}{(8.20.1)} (\bigstar y : \ZZ, x : \NN \mid x < y \bullet x + y))tex",
         true},
        {"(8.20.1∧)",
         R"tex((\forall x : \NN, y : \ZZ \mid x < y \bullet x + y > 0))tex"
         R"tex( \CalcStep{=}{(8.20.1)} (\forall y : \ZZ, x : \NN \mid x < y \bullet x + y > 0))tex",
         true},
        {"(8.20.1∨)",
         R"tex((\exists x : \NN, y : \ZZ \mid x < y \bullet x + y > 0))tex"
         R"tex( \CalcStep{=}{(8.20.1)} (\exists y : \ZZ, x : \NN \mid x < y \bullet x + y > 0))tex",
         true},
        // Substitution, one-point rule for every quantifier, interchange, nesting, renaming, pair expansion and change of dummy.
        {"(8.11)",
         R"tex((\bigstar y : \NN \mid y < x \bullet y + x)[x := 5])tex"
         R"tex( \CalcStep{=}{(8.11)} (\bigstar y : \NN \mid y < 5 \bullet y + 5))tex",
         true, "¬occurs(‘y’, ‘5’)"},
        {"(8.14) over ⋆",
         R"tex((\bigstar x : \NN \mid x = 3 \bullet x + y))tex"
         R"tex( \CalcStep{=}{(8.14)} 3 + y)tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(8.14) over ⋆, typed",
         R"tex((\bigstar x : \ZZ \mid x = y - 1 \bullet x \cdot x))tex"
         R"tex( \CalcStep{=}{(8.14)} (y - 1) \cdot (y - 1))tex",
         true, "¬occurs(‘x’, ‘y - 1’), y - 1 ∈ ℤ"},
        {"(8.14∧)",
         R"tex((\forall x : \NN \mid x = 3 \bullet x + y > 0))tex"
         R"tex( \CalcStep{=}{(8.14)} 3 + y > 0)tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(8.14∨)",
         R"tex((\exists x : \ZZ \mid x = y + 1 \bullet x > y))tex"
         R"tex( \CalcStep{=}{(8.14)} y + 1 > y)tex",
         true, "¬occurs(‘x’, ‘1 + y’), 1 + y ∈ ℤ"},
        {"(8.14+)",
         R"tex((\sum x : \NN \mid x = 2 \bullet x \cdot x))tex"
         R"tex( \CalcStep{=}{(8.14)} 2 \cdot 2)tex",
         true, "¬occurs(‘x’, ‘2’)"},
        {"(8.14·)",
         R"tex((\prod x : \NN \mid x = 2 \bullet x + 1))tex"
         R"tex( \CalcStep{=}{(8.14)} 2 + 1)tex",
         true, "¬occurs(‘x’, ‘2’)"},
        {"(8.14∩)",
         R"tex((\bigcap x : \NN \mid x = 1 \bullet \{x, 2\}))tex"
         R"tex( \CalcStep{=}{(8.14)} \{1, 2\})tex",
         true, "¬occurs(‘x’, ‘1’)"},
        {"(8.14∪)",
         R"tex((\bigcup x : \NN \mid x = 1 \bullet \{x, 2\}))tex"
         R"tex( \CalcStep{=}{(8.14)} \{1, 2\})tex",
         true, "¬occurs(‘x’, ‘1’)"},
        {"(8.14↓)",
         R"tex((\bigMin x : \ZZ \mid x = 3 \bullet x - 1))tex"
         R"tex( \CalcStep{=}{(8.14)} 3 - 1)tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(8.14↑)",
         R"tex((\bigMax x : \ZZ \mid x = 3 \bullet x - 1))tex"
         R"tex( \CalcStep{=}{(8.14)} 3 - 1)tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(8.14⊍)",
         R"tex(\{ x : \NN \mid x = 3 \bullet x + 1 \})tex"
         R"tex( \CalcStep{=}{(8.14)} \{3 + 1\})tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(8.14≡)",
         R"tex((\bigequiv x : \NN \mid x = 3 \bullet x > 2))tex"
         R"tex( \CalcStep{=}{(8.14)} 3 > 2)tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(8.19)",
         R"tex((\bigstar x : \NN \mid x < 3 \bullet (\bigstar y : \ZZ \mid y > 0 \bullet x + y)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\bigstar y : \ZZ \mid y > 0 \bullet (\bigstar x : \NN \mid x < 3 \bullet x + y)))tex",
         true, "¬occurs(‘y’, ‘x < 3’), ¬occurs(‘x’, ‘y > 0’)"},
        {"(8.19∧)",
         R"tex((\forall x : \NN \mid x < 3 \bullet (\forall y : \ZZ \mid y > 0 \bullet x + y > 0)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\forall y : \ZZ \mid y > 0 \bullet (\forall x : \NN \mid x < 3 \bullet x + y > 0)))tex",
         true, "¬occurs(‘y’, ‘x < 3’), ¬occurs(‘x’, ‘y > 0’)"},
        {"(8.19∨)",
         R"tex((\exists x : \NN \mid x < 3 \bullet (\exists y : \ZZ \mid y > 0 \bullet x + y > 2)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\exists y : \ZZ \mid y > 0 \bullet (\exists x : \NN \mid x < 3 \bullet x + y > 2)))tex",
         true, "¬occurs(‘y’, ‘x < 3’), ¬occurs(‘x’, ‘y > 0’)"},
        {"(8.20)",
         R"tex((\bigstar x : \NN, y : \ZZ \mid x < 3 \wedge y > 0 \bullet x + y))tex"
         R"tex( \CalcStep{=}{(8.20)} (\bigstar x : \NN \mid x < 3 \bullet (\bigstar y : \ZZ \mid y > 0 \bullet x + y)))tex",
         true, "¬occurs(‘y’, ‘x < 3’)"},
        {"(8.20∧)",
         R"tex((\forall x : \NN, y : \ZZ \mid x < 3 \wedge y > 0 \bullet x + y > 0))tex"
         R"tex( \CalcStep{=}{(8.20)} (\forall x : \NN \mid x < 3 \bullet (\forall y : \ZZ \mid y > 0 \bullet x + y > 0)))tex",
         true, "¬occurs(‘y’, ‘x < 3’)"},
        {"(8.20∨)",
         R"tex((\exists x : \NN, y : \ZZ \mid x < 3 \wedge y > 0 \bullet x + y > 2))tex"
         R"tex( \CalcStep{=}{(8.20)} (\exists x : \NN \mid x < 3 \bullet (\exists y : \ZZ \mid y > 0 \bullet x + y > 2)))tex",
         true, "¬occurs(‘y’, ‘x < 3’)"},
        {"(8.20m)",
         R"tex((\bigstar x : \NN, y : \ZZ \mid x < y \bullet x + y))tex"
         R"tex( \CalcStep{=}{(8.20)} (\bigstar x : \NN \mid \bullet (\bigstar y : \ZZ \mid x < y \bullet x + y)))tex",
         true},
        {"(8.20m∧)",
         R"tex((\forall x : \NN, y : \ZZ \mid x < y \bullet x + y > 0))tex"
         R"tex( \CalcStep{=}{(8.20)} (\forall x : \NN \mid \bullet (\forall y : \ZZ \mid x < y \bullet x + y > 0)))tex",
         true},
        {"(8.20m∨)",
         R"tex((\exists x : \NN, y : \ZZ \mid x < y \bullet x + y > 2))tex"
         R"tex( \CalcStep{=}{(8.20)} (\exists x : \NN \mid \bullet (\exists y : \ZZ \mid x < y \bullet x + y > 2)))tex",
         true},
        {"(8.20n)",
         R"tex((\bigstar x : \NN, y : \ZZ \mid x < 3 \bullet x + y))tex"
         R"tex( \CalcStep{=}{(8.20)} (\bigstar x : \NN \mid x < 3 \bullet (\bigstar y : \ZZ \mid \bullet x + y)))tex",
         true, "¬occurs(‘y’, ‘x < 3’)"},
        {"(8.20n∧)",
         R"tex((\forall x : \NN, y : \ZZ \mid x < 3 \bullet x + y > 0))tex"
         R"tex( \CalcStep{=}{(8.20)} (\forall x : \NN \mid x < 3 \bullet (\forall y : \ZZ \mid \bullet x + y > 0)))tex",
         true, "¬occurs(‘y’, ‘x < 3’)"},
        {"(8.20n∨)",
         R"tex((\exists x : \NN, y : \ZZ \mid x < 3 \bullet x + y > 2))tex"
         R"tex( \CalcStep{=}{(8.20)} (\exists x : \NN \mid x < 3 \bullet (\exists y : \ZZ \mid \bullet x + y > 2)))tex",
         true, "¬occurs(‘y’, ‘x < 3’)"},
        {"(8.21)",
         R"tex((\bigstar x : \NN \mid x < 3 \bullet x + z))tex"
         R"tex( \CalcStep{=}{(8.21)} (\bigstar y : \NN \mid (x < 3)[x := y] \bullet (x + z)[x := y]))tex",
         true, "¬occurs(‘y’, ‘x < 3, x + z’)"},
        {"(8.21∧)",
         R"tex((\forall x : \NN \mid x < 3 \bullet x + z > 0))tex"
         R"tex( \CalcStep{=}{(8.21)} (\forall y : \NN \mid (x < 3)[x := y] \bullet (x + z > 0)[x := y]))tex",
         true, "¬occurs(‘y’, ‘x < 3, x + z > 0’)"},
        {"(8.21∨)",
         R"tex((\exists x : \NN \mid x < 3 \bullet x + z > 0))tex"
         R"tex( \CalcStep{=}{(8.21)} (\exists y : \NN \mid (x < 3)[x := y] \bullet (x + z > 0)[x := y]))tex",
         true, "¬occurs(‘y’, ‘x < 3, x + z > 0’)"},
        {"(8.21p)",
         R"tex((\bigstar z : \NN \times \ZZ \mid z \in S \bullet f.z))tex"
         R"tex( \CalcStep{=}{(8.21p)} (\bigstar x : \NN, y : \ZZ \mid (z \in S)[z := (x, y)] \bullet (f.z)[z := (x, y)]))tex",
         true, "¬occurs(‘x, y’, ‘f.z, z ∈ S’)"},
        {"(8.21p∧)",
         R"tex((\forall z : \NN \times \ZZ \mid z \in S \bullet z \in T))tex"
         R"tex( \CalcStep{=}{(8.21p)} (\forall x : \NN, y : \ZZ \mid (z \in S)[z := (x, y)] \bullet (z \in T)[z := (x, y)]))tex",
         true, "¬occurs(‘x, y’, ‘z ∈ S, z ∈ T’)"},
        {"(8.21p∨)",
         R"tex((\exists z : \NN \times \ZZ \mid z \in S \bullet z \in T))tex"
         R"tex( \CalcStep{=}{(8.21p)} (\exists x : \NN, y : \ZZ \mid (z \in S)[z := (x, y)] \bullet (z \in T)[z := (x, y)]))tex",
         true, "¬occurs(‘x, y’, ‘z ∈ S, z ∈ T’)"},
        {"(8.22)",
         R"tex((\bigstar x : \ZZ \mid x < 3 \bullet g.x))tex"
         R"tex( \CalcStep{=}{(8.22)} (\bigstar y : \ZZ \mid (x < 3)[x := f.y] \bullet (g.x)[x := f.y]))tex",
         true, "¬occurs(‘y’, ‘g.x, x < 3, f’), f is a bijection from ℤ onto ℤ"},
        // Empty range, distributivity and range split for every quantifier, and the laws of ∀ and ∃.
        {"(8.13∧)",
         R"tex((\forall y : \NN \mid \false \bullet y > 2))tex"
         R"tex( \CalcStep{=}{(8.13)} \true)tex",
         true},
        {"(8.13∨)",
         R"tex((\exists y : \NN \mid \false \bullet y > 2))tex"
         R"tex( \CalcStep{=}{(8.13)} \false)tex",
         true},
        {"(8.13≡)",
         R"tex((\bigequiv y : \NN \mid \false \bullet y > 2))tex"
         R"tex( \CalcStep{=}{(8.13)} \true)tex",
         true},
        {"(8.13·)",
         R"tex((\prod y : \NN \mid \false \bullet y + 2))tex"
         R"tex( \CalcStep{=}{(8.13)} 1)tex",
         true},
        {"(8.13+)",
         R"tex((\sum y : \NN \mid \false \bullet y + 2))tex"
         R"tex( \CalcStep{=}{(8.13)} 0)tex",
         true},
        {"(8.13∩)",
         R"tex((\bigcap y : \NN \mid \false \bullet \{y\}))tex"
         R"tex( \CalcStep{=}{(8.13)} \Universe)tex",
         true},
        {"(8.13∪)",
         R"tex((\bigcup y : \NN \mid \false \bullet \{y\}))tex"
         R"tex( \CalcStep{=}{(8.13)} \emptyset)tex",
         true},
        {"(8.13⊍)",
         R"tex(\{ y : \NN \mid \false \bullet y + 1 \})tex"
         R"tex( \CalcStep{=}{(8.13)} \emptyset)tex",
         true},
        {"(8.15∧)",
         R"tex((\forall y : \NN \mid y > 2 \bullet y > 1) \wedge (\forall y : \NN \mid y > 2 \bullet y > 0))tex"
         R"tex( \CalcStep{=}{(8.15)} (\forall y : \NN \mid y > 2 \bullet y > 1 \wedge y > 0))tex",
         true},
        {"(8.15∨)",
         R"tex((\exists y : \NN \mid y > 2 \bullet y > 5) \vee (\exists y : \NN \mid y > 2 \bullet y < 4))tex"
         R"tex( \CalcStep{=}{(8.15)} (\exists y : \NN \mid y > 2 \bullet y > 5 \vee y < 4))tex",
         true},
        {"(8.18∧)",
         R"tex((\forall y : \NN \mid y < 2 \vee y > 5 \bullet y \neq 3))tex"
         R"tex( \CalcStep{=}{(8.18)} (\forall y : \NN \mid y < 2 \bullet y \neq 3) \wedge (\forall y : \NN \mid y > 5 \bullet y \neq 3))tex",
         true},
        {"(8.18∨)",
         R"tex((\exists y : \NN \mid y < 2 \vee y > 5 \bullet y \neq 3))tex"
         R"tex( \CalcStep{=}{(8.18)} (\exists y : \NN \mid y < 2 \bullet y \neq 3) \vee (\exists y : \NN \mid y > 5 \bullet y \neq 3))tex",
         true},
        {"(9.2)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.2)} (\forall x : \NN \mid \bullet x > 2 \Rightarrow x > 1))tex",
         true},
        {"(9.3a)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.3a)} (\forall x : \NN \mid \bullet \neg (x > 2) \vee x > 1))tex",
         true},
        {"(9.3b)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.3b)} (\forall x : \NN \mid \bullet x > 2 \wedge x > 1 \equiv x > 2))tex",
         true},
        {"(9.3c)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.3c)} (\forall x : \NN \mid \bullet x > 2 \vee x > 1 \equiv x > 1))tex",
         true},
        {"(9.4a)",
         R"tex((\forall x : \NN \mid x > 2 \wedge x < 9 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.4a)} (\forall x : \NN \mid x > 2 \bullet x < 9 \Rightarrow x > 1))tex",
         true},
        {"(9.4b)",
         R"tex((\forall x : \NN \mid x > 2 \wedge x < 9 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.4b)} (\forall x : \NN \mid x > 2 \bullet \neg (x < 9) \vee x > 1))tex",
         true},
        {"(9.4c)",
         R"tex((\forall x : \NN \mid x > 2 \wedge x < 9 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.4c)} (\forall x : \NN \mid x > 2 \bullet x < 9 \wedge x > 1 \equiv x < 9))tex",
         true},
        {"(9.4d)",
         R"tex((\forall x : \NN \mid x > 2 \wedge x < 9 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.4d)} (\forall x : \NN \mid x > 2 \bullet x < 9 \vee x > 1 \equiv x > 1))tex",
         true},
        {"(9.8)",
         R"tex((\forall x : \NN \mid x > 2 \bullet \true))tex"
         R"tex( \CalcStep{=}{(9.8)} \true)tex",
         true},
        {"(9.9)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 1 \equiv x > 0) \Rightarrow ((\forall x : \NN \mid x > 2 \bullet x > 1) \equiv (\forall x : \NN \mid x > 2 \bullet x > 0)))tex"
         R"tex( \CalcStep{=}{(9.9)} \true)tex",
         true},
        {"(9.10)",
         R"tex((\forall x : \NN \mid x > 2 \vee x = 0 \bullet x \neq 1) \Rightarrow (\forall x : \NN \mid x > 2 \bullet x \neq 1))tex"
         R"tex( \CalcStep{=}{(9.10)} \true)tex",
         true},
        {"(9.11)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 1 \wedge x > 0) \Rightarrow (\forall x : \NN \mid x > 2 \bullet x > 1))tex"
         R"tex( \CalcStep{=}{(9.11)} \true)tex",
         true},
        {"(9.12)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x > 3 \Rightarrow x > 1) \Rightarrow ((\forall x : \NN \mid x > 2 \bullet x > 3) \Rightarrow (\forall x : \NN \mid x > 2 \bullet x > 1)))tex"
         R"tex( \CalcStep{=}{(9.12)} \true)tex",
         true},
        {"(9.12a)",
         R"tex((\forall x : \NN \mid \bullet x > 3 \Rightarrow x > 2) \Rightarrow ((\forall x : \NN \mid x > 2 \bullet x \neq 1) \Rightarrow (\forall x : \NN \mid x > 3 \bullet x \neq 1)))tex"
         R"tex( \CalcStep{=}{(9.12a)} \true)tex",
         true},
        {"(9.13)",
         R"tex((\forall x : \NN \mid \bullet x \geq 0) \Rightarrow (x \geq 0)[x := 5])tex"
         R"tex( \CalcStep{=}{(9.13)} \true)tex",
         true},
        {"(9.17)",
         R"tex((\exists x : \NN \mid x > 2 \bullet x < 4))tex"
         R"tex( \CalcStep{=}{(9.17)} \neg (\forall x : \NN \mid x > 2 \bullet \neg (x < 4)))tex",
         true},
        {"(9.18a)",
         R"tex(\neg (\exists x : \NN \mid x > 2 \bullet \neg (x > 1)))tex"
         R"tex( \CalcStep{=}{(9.18a)} (\forall x : \NN \mid x > 2 \bullet x > 1))tex",
         true},
        {"(9.18b)",
         R"tex(\neg (\exists x : \NN \mid x > 2 \bullet x < 1))tex"
         R"tex( \CalcStep{=}{(9.18b)} (\forall x : \NN \mid x > 2 \bullet \neg (x < 1)))tex",
         true},
        {"(9.18c)",
         R"tex((\exists x : \NN \mid x > 2 \bullet \neg (x > 1)))tex"
         R"tex( \CalcStep{=}{(9.18c)} \neg (\forall x : \NN \mid x > 2 \bullet x > 1))tex",
         true},
        {"(9.19)",
         R"tex((\exists x : \NN \mid x > 2 \bullet x < 4))tex"
         R"tex( \CalcStep{=}{(9.19)} (\exists x : \NN \mid \bullet x > 2 \wedge x < 4))tex",
         true},
        {"(9.19), range and body",
         R"tex((\exists x : \NN \mid x > 2 \bullet x < 4))tex"
         R"tex( \CalcStep{=}{(9.19)} (\exists x : \NN \mid x < 4 \bullet x > 2))tex",
         true},
        {"(9.20)",
         R"tex((\exists x : \NN \mid x > 2 \wedge x < 9 \bullet x < 4))tex"
         R"tex( \CalcStep{=}{(9.20)} (\exists x : \NN \mid x > 2 \bullet x < 9 \wedge x < 4))tex",
         true},
        {"(9.21)",
         R"tex(y > 0 \wedge (\exists x : \NN \mid x > 2 \bullet x < y))tex"
         R"tex( \CalcStep{=}{(9.21)} (\exists x : \NN \mid x > 2 \bullet y > 0 \wedge x < y))tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.24)",
         R"tex((\exists x : \NN \mid x > 2 \bullet \false))tex"
         R"tex( \CalcStep{=}{(9.24)} \false)tex",
         true},
        {"(9.25)",
         R"tex((\exists x : \NN \mid x > 2 \bullet x < 4) \Rightarrow (\exists x : \NN \mid x = 0 \vee x > 2 \bullet x < 4))tex"
         R"tex( \CalcStep{=}{(9.25)} \true)tex",
         true},
        {"(9.26)",
         R"tex((\exists x : \NN \mid x > 2 \bullet x < 4) \Rightarrow (\exists x : \NN \mid x > 2 \bullet x < 4 \vee x > 7))tex"
         R"tex( \CalcStep{=}{(9.26)} \true)tex",
         true},
        {"(9.27)",
         R"tex((\forall x : \NN \mid x > 2 \bullet x < 4 \Rightarrow x < 5) \Rightarrow ((\exists x : \NN \mid x > 2 \bullet x < 4) \Rightarrow (\exists x : \NN \mid x > 2 \bullet x < 5)))tex"
         R"tex( \CalcStep{=}{(9.27)} \true)tex",
         true},
        {"(9.27a)",
         R"tex((\forall x : \NN \mid \bullet x > 3 \Rightarrow x > 2) \Rightarrow ((\exists x : \NN \mid x > 3 \bullet x < 5) \Rightarrow (\exists x : \NN \mid x > 2 \bullet x < 5)))tex"
         R"tex( \CalcStep{=}{(9.27a)} \true)tex",
         true},
        {"(9.28)",
         R"tex((x \geq 0)[x := 5] \Rightarrow (\exists x : \NN \mid \bullet x \geq 0))tex"
         R"tex( \CalcStep{=}{(9.28)} \true)tex",
         true},
        // The laws with provisos ((9.21) stands here too, the same law as above).
        {"(8.19∧), ≡",
         R"tex((\forall x : \NN \mid x < 3 \bullet (\forall y : \ZZ \mid y > 0 \bullet x + y > 0)) \equiv (\forall y : \ZZ \mid y > 0 \bullet (\forall x : \NN \mid x < 3 \bullet x + y > 0)))tex"
         R"tex( \CalcStep{=}{(8.19)} \true)tex",
         true, "¬occurs(‘y’, ‘x < 3’), ¬occurs(‘x’, ‘y > 0’)"},
        {"(8.19∨), ≡",
         R"tex((\exists x : \NN \mid x < 3 \bullet (\exists y : \ZZ \mid y > 0 \bullet x + y > 2)) \equiv (\exists y : \ZZ \mid y > 0 \bullet (\exists x : \NN \mid x < 3 \bullet x + y > 2)))tex"
         R"tex( \CalcStep{=}{(8.19)} \true)tex",
         true, "¬occurs(‘y’, ‘x < 3’), ¬occurs(‘x’, ‘y > 0’)"},
        {"(9.5)",
         R"tex(y > 0 \vee (\forall x : \NN \mid x > 2 \bullet x < y))tex"
         R"tex( \CalcStep{=}{(9.5)} (\forall x : \NN \mid x > 2 \bullet y > 0 \vee x < y))tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.6)",
         R"tex((\forall x : \NN \mid x > 2 \bullet y > 0))tex"
         R"tex( \CalcStep{=}{(9.6)} y > 0 \vee (\forall x : \NN \mid \bullet \neg (x > 2)))tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.7)",
         R"tex(\neg (\forall x : \NN \mid \bullet \neg (x > 2)) \Rightarrow ((\forall x : \NN \mid x > 2 \bullet y > 0 \wedge x < y) \equiv y > 0 \wedge (\forall x : \NN \mid x > 2 \bullet x < y)))tex"
         R"tex( \CalcStep{=}{(9.7)} \true)tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.7v)",
         R"tex((\exists x : \NN \mid \bullet x > 2) \Rightarrow (y > 0 \wedge (\forall x : \NN \mid x > 2 \bullet x < y) \equiv (\forall x : \NN \mid x > 2 \bullet y > 0 \wedge x < y)))tex"
         R"tex( \CalcStep{=}{(9.7v)} \true)tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.22)",
         R"tex((\exists x : \NN \mid x > 2 \bullet y > 0))tex"
         R"tex( \CalcStep{=}{(9.22)} y > 0 \wedge (\exists x : \NN \mid \bullet x > 2))tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.23)",
         R"tex((\exists x : \NN \mid \bullet x > 2) \Rightarrow (y > 0 \vee (\exists x : \NN \mid x > 2 \bullet x < y) \equiv (\exists x : \NN \mid x > 2 \bullet y > 0 \vee x < y)))tex"
         R"tex( \CalcStep{=}{(9.23)} \true)tex",
         true, "¬occurs(‘x’, ‘y > 0’)"},
        {"(9.29)",
         R"tex((\exists x : \NN \mid x > 2 \bullet (\forall y : \ZZ \mid y < 0 \bullet x > y)) \Rightarrow (\forall y : \ZZ \mid y < 0 \bullet (\exists x : \NN \mid x > 2 \bullet x > y)))tex"
         R"tex( \CalcStep{=}{(9.29)} \true)tex",
         true, "¬occurs(‘x’, ‘y < 0’), ¬occurs(‘y’, ‘x > 2’)"},
        // Sets read through a dummy.
        {"(11.3)",
         R"tex(5 \in \{ x : \NN \mid x < 9 \bullet x + 1 \})tex"
         R"tex( \CalcStep{=}{(11.3)} (\exists x : \NN \mid x < 9 \bullet x + 1 = 5))tex",
         true, "¬occurs(‘x’, ‘5’)"},
        {"(11.4)",
         R"tex(S = T)tex"
         R"tex( \CalcStep{=}{(11.4)} (\forall x : \NN \mid \bullet x \in S \equiv x \in T))tex",
         true, "¬occurs(‘x’, ‘S, T’), S ∈ ℙ ℕ, T ∈ ℙ ℕ"},
        {"(11.4e)",
         R"tex(\{ x : \NN \mid \false \bullet x + 1 \})tex"
         R"tex( \CalcStep{=}{(11.4e)} \emptyset)tex",
         true},
        {"(11.7)",
         R"tex(y \in \{ y : \NN \mid y > 2 \})tex"
         R"tex( \CalcStep{=}{(11.7)} y > 2)tex",
         true, "y ∈ ℕ"},
        {"(11.9)",
         R"tex(\{ x : \NN \mid x > 2 \} = \{ x : \NN \mid x \geq 3 \})tex"
         R"tex( \CalcStep{=}{(11.9)} (\forall x : \NN \mid \bullet x > 2 \equiv x \geq 3))tex",
         true},
        {"(11.12)",
         R"tex(\# S)tex"
         R"tex( \CalcStep{=}{(11.12)} (\sum x : \NN \mid x \in S \bullet 1))tex",
         true, "¬occurs(‘x’, ‘S’), S ∈ ℙ ℕ"},
        {"(11.13)",
         R"tex(S \subseteq T)tex"
         R"tex( \CalcStep{=}{(11.13)} (\forall x : \NN \mid x \in S \bullet x \in T))tex",
         true, "¬occurs(‘x’, ‘S, T’), S ∈ ℙ ℕ"},
        {"(11.48)",
         R"tex(S \cap T = \emptyset)tex"
         R"tex( \CalcStep{=}{(11.48)} (\forall x : \NN \mid \bullet x \in S \Rightarrow x \notin T))tex",
         true, "¬occurs(‘x’, ‘S, T’), S ∩ T ∈ ℙ ℕ"},
        {"(11.56)",
         R"tex((\forall x : \NN \mid \bullet x > 3 \Rightarrow x > 2))tex"
         R"tex( \CalcStep{=}{(11.56)} \{ x : \NN \mid x > 3 \} \subseteq \{ x : \NN \mid x > 2 \})tex",
         true},
        {"(11.62)",
         R"tex(S \subset T)tex"
         R"tex( \CalcStep{=}{(11.62)} S \subseteq T \wedge (\exists x : \NN \mid x \in T \bullet x \notin S))tex",
         true, "¬occurs(‘x’, ‘S, T’), T ∈ ℙ ℕ"},
        // Relations read through dummies.
        {"(14.3)",
         R"tex(S \times T)tex"
         R"tex( \CalcStep{=}{(14.3)} \{ b : \NN, c : \ZZ \mid b \in S \wedge c \in T \bullet (b, c) \})tex",
         true, "¬occurs(‘b, c’, ‘S, T’), S ∈ ℙ ℕ, T ∈ ℙ ℤ"},
        {"(14.16)",
         R"tex(\relDom.R)tex"
         R"tex( \CalcStep{=}{(14.16)} \{ b : \NN \mid (\exists c : \ZZ \mid \bullet (b, c) \in R) \})tex",
         true, "¬occurs(‘b’, ‘ℤ, R’), ¬occurs(‘c’, ‘R’), R ∈ (ℕ ↔ ℤ)"},
        {"(14.17)",
         R"tex(\relRan.R)tex"
         R"tex( \CalcStep{=}{(14.17)} \{ c : \ZZ \mid (\exists b : \NN \mid \bullet (b, c) \in R) \})tex",
         true, "¬occurs(‘c’, ‘ℕ, R’), ¬occurs(‘b’, ‘R’), R ∈ (ℕ ↔ ℤ)"},
        {"(11.13r)",
         R"tex(S \subseteq T)tex"
         R"tex( \CalcStep{=}{(11.13r)} (\forall x : \NN, y : \ZZ \mid (z \in S)[z := (x, y)] \bullet (z \in T)[z := (x, y)]))tex",
         true, "¬occurs(‘x, y’, ‘S, T’), S ∈ (ℕ ↔ ℤ)"},
        {"(14.20)",
         R"tex((a, c) \in R \fcmp S)tex"
         R"tex( \CalcStep{=}{(14.20)} (\exists y : \ZZ \mid \bullet (a, y) \in R \wedge (y, c) \in S))tex",
         true, "¬occurs(‘y’, ‘R, S, a, c’), Ran.R ∈ ℙ ℤ"},
        // The additive inverse.
        {"(15.6a)",
         R"tex((\exists x : \ZZ \mid \bullet x + b = 0))tex"
         R"tex( \CalcStep{=}{(15.6a)} \true)tex",
         true, "¬occurs(‘x’, ‘b’), ₋b ∈ ℤ"},
        {"(15.6b)",
         R"tex((\exists x : \ZZ \mid \bullet b + x = 0))tex"
         R"tex( \CalcStep{=}{(15.6b)} \true)tex",
         true, "¬occurs(‘x’, ‘b’), ₋b ∈ ℤ"},
    });
}

// A substitution applied to a quantification reaches the type of its dummy as well as the range
// and body. In the first row [x := 5] turns the type {x} into {5} and the body y = x into y = 5;
// in the second the type {z} has no x and stays as it is. The condition that y does not occur in 5
// is there because the value ends up under the binder of y, which would capture a y inside it. The
// wrong counterparts, where {x} is left standing, are in the last test.
TEST(TypedDummies, TheRightResultOfASubstitutionIntoATypedQuantification) {
    // In the third row both ranges are empty and count as true, so the two conditions that (8.19)
    // states for the dummies are about the same formula and are expected as one, ¬occurs(‘x, y’,
    // ‘true’). With ranges x < 3 and y > 0, as in the test above, they stay apart. The binders may
    // change places here because the type {z} mentions neither dummy; with {x} as the type of y
    // the same exchange is refused below.
    expectVerdicts({
        {"(8.11) substitutes into the type",
         R"tex((\bigstar y : \{x\} \mid \bullet y = x)[x := 5])tex"
         R"tex( \CalcStep{=}{(8.11)} (\bigstar y : \{5\} \mid \bullet y = 5))tex",
         true, "¬occurs(‘y’, ‘5’)"},
        {"(8.11) with a type free of the substituted variable",
         R"tex((\bigstar y : \{z\} \mid \bullet y = x)[x := 5])tex"
         R"tex( \CalcStep{=}{(8.11)} (\bigstar y : \{z\} \mid \bullet y = 5))tex",
         true, "¬occurs(‘y’, ‘5’)"},
        {"(8.19) with types free of the other dummy",
         R"tex((\exists x : \{z\} \mid \bullet (\exists y : \{z\} \mid \bullet x = y)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\exists y : \{z\} \mid \bullet (\exists x : \{z\} \mid \bullet x = y)))tex",
         true, "¬occurs(‘x, y’, ‘true’)"},
    });
}

// A number that a law shares with its form over typed dummies names the law
// as a goal, and names it once in a hint.
TEST(TypedDummies, ANumberNamesTheLawBesideItsTypedForm) {
    // The number in square brackets in front of a calculation sets the law as the goal that the
    // calculation has to prove. The first row proves it by going from the left side of (11.9) to
    // the right side, the second by taking (9.13) whole to true. The dummies are untyped, so the
    // goal has to be read as the law itself: were the number taken for the form over typed
    // dummies, or held to be ambiguous, these calculations would not prove it.
    expectVerdicts({
        {"(11.9) as a goal",
         R"tex([(11.9)] \{ x \mid Q \} = \{ x \mid R \})tex"
         R"tex( \CalcStep{=}{(11.9)} (\forall x \mid \bullet Q \equiv R))tex",
         true},
        {"(9.13) as a goal",
         R"tex([(9.13)] (\forall x \mid \bullet P) \Rightarrow P[x := E])tex"
         R"tex( \CalcStep{=}{(9.13)} \true)tex",
         true},
    });
    // This calculation goes the other way about: its dummies are typed, and the number is cited in
    // a hint instead of a goal. The printed lines are kept, not just a verdict, because the point
    // is how often and in which form the report names the law, which acceptance alone would not
    // show.
    const std::vector<std::string> lines =
        testing::check(R"tex(\{ x : \NN \mid Q \} = \{ x : \NN \mid R \})tex"
                       R"tex( \CalcStep{=}{(11.9)} (\forall x : \NN \mid \bullet Q \equiv R))tex")
            .lines;
    // Calling front() on an empty vector is undefined behaviour, so the test has to stop here if
    // the check reports nothing; an EXPECT would go on to the next line.
    ASSERT_FALSE(lines.empty());
    // The whole line is compared, spacing included, so a change in how reports or formulas are
    // printed shows up here too. The law appears once and with untyped dummies, although the step
    // is over x : ℕ, and it is printed with ≡ between its sides although the step is written with
    // =. Nothing follows OK, as both sets and the quantification have the same type ℕ and no
    // membership is left to assume.
    EXPECT_EQ(lines.front(), "(11.9) { x | Q } = { x | R } ≡ (∀ x |• Q ≡ R )   ─   OK");
}

// Whether the term holds a typed dummy anywhere.
bool holdsTypedDummy(const matching::Term& t) {
    // The node itself is asked first, before its kind is looked at, so a typed dummy is found
    // whichever kind of node represents it, and the search ends at the first one.
    if (model::typedDummyName(t)) return true;
    // The remaining cases only decide where to look further down. Constants and variables have
    // nothing below them, and a C node is searched through its left and right. A kind of term
    // added later falls into the default case, so it is searched properly only if its subterms can
    // be reached through args(); otherwise it needs a case of its own, or the test of the rules
    // below would judge its laws wrongly.
    switch (t.kind()) {
        case matching::TermKind::Const:
        case matching::TermKind::Var: return false;
        case matching::TermKind::C: {
            const auto& c = *t.get<matching::C>();
            return holdsTypedDummy(c.left) || holdsTypedDummy(c.right);
        }
        // Recurses by passing the function itself as the predicate. A node without arguments gives
        // false, since any_of over an empty range is false. The two calls of args() must give
        // iterators into the same sequence, so this relies on args() not building a new container
        // at each call.
        default: return std::any_of(t.args().begin(), t.args().end(), holdsTypedDummy);
    }
}

// What lets a step between terms without typed dummies leave the forms over
// typed dummies out of its search: every rule of a law over typed dummies
// has one on its left side, so no rule brings one into a term.
TEST(TypedDummies, EveryRuleOfALawOverTypedDummiesRewritesATypedDummy) {
    // Counts the laws whose formulas really hold a typed dummy, to be compared after the loop with
    // the collection's own list of typed laws.
    std::size_t typedLaws = 0;
    // The loop takes the whole collection instead of only typedLaws(), so that a law over typed
    // dummies that is absent from that list is still found, has its rules tested and enters the
    // count.
    for (const model::Law& law : laws::laws()) {
        // Whether a law is typed is read off its formula, independently of what isTypedForm says,
        // so that the next line can hold the one against the other. The formula is turned into a
        // term first because the search above works on terms.
        const bool typed = holdsTypedDummy(model::toTerm(law.formula));
        // This is an implication: a law that isTypedForm marks must hold a typed dummy. It fails
        // only for a marked law without one. The converse is deliberately not asked, because a law
        // may hold a typed dummy and still not be marked, and such a law is tested below like the
        // others. If the implication broke, a search that leaves out the marked forms could lose a
        // law that a step without typed dummies needs.
        EXPECT_TRUE(typed || !laws::isTypedForm(law)) << law.numbers.front();
        // Laws without a typed dummy are left here: their rules are meant to apply to terms that
        // have none, so the demand on left sides below would be wrong for them.
        if (!typed) continue;
        // Counted once for each law, before its rules are made, so the total does not depend on
        // how many rules a law gives.
        ++typedLaws;
        // The rules are made from one law at a time so that a failure can name the law it comes
        // from. The first side is what a rule looks for, the second what it puts in its place, and
        // only the first is tested. Take (11.13) over typed dummies, which equates S ⊆ T with a
        // quantification over x : ℕ: a rule rewriting S ⊆ T into the quantification would fail
        // here, because S ⊆ T holds no typed dummy and the rule would bring one into a term that
        // had none; the opposite direction passes.
        for (const matching::Rule& rule : laws::mkRules({law}))
            EXPECT_TRUE(holdsTypedDummy(rule.sides.first))
                << law.numbers.front() << ": " << model::showTermText(rule.sides.first) << " into "
                << model::showTermText(rule.sides.second);
    }
    // Ties the count taken from the formulas to the length of the collection's list. A new typed
    // law that is entered in typedLaws() raises both sides alike and needs no change here; one
    // that holds a typed dummy but stays out of that list raises only the left side, and then the
    // constant added on the right has to grow with it.
    EXPECT_EQ(typedLaws, laws::typedLaws().size() + 1);  // and the typed one-point rule over ⋆
}

// Most scope rows turn on a type such as {x}, whose x is bound on one side of the step and free on
// the other. In the first row the left side is true, by x = 3 and y = 3, while the right side is
// about a free x and is false when that is 4. The same wrong exchange by (8.19) is tried as a
// numbered step, as a \ThisIs, as a formula in a hint and under a goal, since each way of citing
// has to refuse it. The Parentheses step after a \ThisIs repeats the formula unchanged, leaving
// the citation as the only thing wrong.
TEST(TypedDummies, WrongStepsOverTypedDummiesAreRefused) {
    // Refusal means that the cited law does not justify the step, not that its sides must differ:
    // in the (11.9) row with ℕ and ℤ both sides are true, but the law has one type for both sets.
    // Other rows do change the value. In (8.21) from ℕ to ℤ with z = -1, all naturals below 3
    // exceed z, but the integer -5 does not. In the (8.14) row the range x = x + 1 is empty, so
    // the left side is true, while the right side x + 1 > 0 fails for x = -1; the value holds the
    // dummy, which the occurs condition forbids.
    expectVerdicts({
        {"(8.19) moves a type out of the other dummy's scope, ∃",
         R"tex((\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3)))tex",
         false},
        {"(8.19) moves a type out of the other dummy's scope, ∀",
         R"tex((\forall x : \NN \mid \bullet (\forall y : \{x\} \mid \bullet y = 3)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\forall y : \{x\} \mid \bullet (\forall x : \NN \mid \bullet y = 3)))tex",
         false},
        {"(8.19) moves a type into the other dummy's scope",
         R"tex((\forall y : \{x\} \mid \bullet (\forall x : \NN \mid \bullet y = 3)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\forall x : \NN \mid \bullet (\forall y : \{x\} \mid \bullet y = 3)))tex",
         false},
        {"(8.19) over ⋆",
         R"tex((\bigstar x : \NN \mid \bullet (\bigstar y : \{x\} \mid \bullet y)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\bigstar y : \{x\} \mid \bullet (\bigstar x : \NN \mid \bullet y)))tex",
         false},
        {"(8.19) as a \\ThisIs",
         R"tex((\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)) = (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3)))tex"
         R"tex( \ThisIs{(8.19)} \CalcStep{=}{Parentheses} (\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)) = (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3)))tex",
         false},
        {"(8.19) as a hint's formula",
         R"tex((\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)))tex"
         R"tex( \CalcStep{=}{$(\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)) = (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3))$} (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3)))tex",
         false},
        {"(8.19) under a goal",
         R"tex([$(\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)) = (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3))$])tex"
         R"tex( (\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet y = 3)))tex"
         R"tex( \CalcStep{=}{(8.19)} (\exists y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet y = 3)))tex",
         false},
        {"(8.20) moves a type into the first dummy's scope",
         R"tex((\forall x : \NN, y : \{x\} \mid x < 3 \wedge y > 0 \bullet x = y))tex"
         R"tex( \CalcStep{=}{(8.20)} (\forall x : \NN \mid x < 3 \bullet (\forall y : \{x\} \mid y > 0 \bullet x = y)))tex",
         false},
        {"(8.20) moves a type out of the first dummy's scope",
         R"tex((\exists x : \NN \mid \bullet (\exists y : \{x\} \mid \bullet x = y)))tex"
         R"tex( \CalcStep{=}{(8.20)} (\exists x : \NN, y : \{x\} \mid \bullet x = y))tex",
         false},
        {"(9.29) moves a type out of the other dummy's scope",
         R"tex((\exists x : \NN \mid \bullet (\forall y : \{x\} \mid \bullet x = y)) \Rightarrow (\forall y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet x = y)))tex"
         R"tex( \CalcStep{=}{(9.29)} \true)tex",
         false},
        {"(9.29) as a \\ThisIs",
         R"tex((\exists x : \NN \mid \bullet (\forall y : \{x\} \mid \bullet x = y)) \Rightarrow (\forall y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet x = y)))tex"
         R"tex( \ThisIs{(9.29)} \CalcStep{=}{Parentheses} (\exists x : \NN \mid \bullet (\forall y : \{x\} \mid \bullet x = y)) \Rightarrow (\forall y : \{x\} \mid \bullet (\exists x : \NN \mid \bullet x = y)))tex",
         false},
        {"(8.11) leaves the type unsubstituted",
         R"tex((\bigstar y : \{x\} \mid \bullet y = x)[x := 5])tex"
         R"tex( \CalcStep{=}{(8.11)} (\bigstar y : \{x\} \mid \bullet y = 5))tex",
         false},
        {"(8.11) and substitution leave the type unsubstituted",
         R"tex((\bigstar y : \{x\} \mid \bullet y = x)[x := 5])tex"
         R"tex( \CalcStep{=}{(8.11), Substitution} (\bigstar y : \{x\} \mid \bullet y = 5))tex",
         false},
        {"substitution leaves the type unsubstituted",
         R"tex((\bigstar y : \{x\} \mid \bullet y = x)[x := 5])tex"
         R"tex( \CalcStep{=}{Substitution} (\bigstar y : \{x\} \mid \bullet y = 5))tex",
         false},
        {"(8.11) as a \\ThisIs",
         R"tex((\bigstar y : \{x\} \mid \bullet y = x)[x := 5] = (\bigstar y : \{x\} \mid \bullet y = 5))tex"
         R"tex( \ThisIs{(8.11)} \CalcStep{=}{Parentheses} (\bigstar y : \{x\} \mid \bullet y = x)[x := 5] = (\bigstar y : \{x\} \mid \bullet y = 5))tex",
         false},
        {"(8.21) to another type",
         R"tex((\forall x : \NN \mid x < 3 \bullet x > z))tex"
         R"tex( \CalcStep{=}{(8.21)} (\forall y : \ZZ \mid (x < 3)[x := y] \bullet (x > z)[x := y]))tex",
         false},
        {"(8.21) to an untyped dummy",
         R"tex((\forall x : \NN \mid x < 3 \bullet x > z))tex"
         R"tex( \CalcStep{=}{(8.21)} (\forall y \mid (x < 3)[x := y] \bullet (x > z)[x := y]))tex",
         false},
        {"(8.21) from an untyped dummy",
         R"tex((\forall x \mid x < 3 \bullet x > z))tex"
         R"tex( \CalcStep{=}{(8.21)} (\forall y : \NN \mid (x < 3)[x := y] \bullet (x > z)[x := y]))tex",
         false},
        {"(8.22) to another type",
         R"tex((\bigstar x : \NN \mid x < 3 \bullet g.x))tex"
         R"tex( \CalcStep{=}{(8.22)} (\bigstar y : \ZZ \mid (x < 3)[x := f.y] \bullet (g.x)[x := f.y]))tex",
         false},
        {"(8.21p) to other types",
         R"tex((\forall z : \NN \times \ZZ \mid z \in S \bullet z \in T))tex"
         R"tex( \CalcStep{=}{(8.21p)} (\forall x : \ZZ, y : \NN \mid (z \in S)[z := (x, y)] \bullet (z \in T)[z := (x, y)]))tex",
         false},
        {"(8.21p) to untyped dummies",
         R"tex((\forall z : \NN \times \ZZ \mid z \in S \bullet z \in T))tex"
         R"tex( \CalcStep{=}{(8.21p)} (\forall x, y \mid (z \in S)[z := (x, y)] \bullet (z \in T)[z := (x, y)]))tex",
         false},
        {"(11.9) with two types",
         R"tex(\{ x : \NN \mid x > 2 \} = \{ x : \ZZ \mid x > 2 \})tex"
         R"tex( \CalcStep{=}{(11.9)} (\forall x : \NN \mid \bullet x > 2 \equiv x > 2))tex",
         false},
        {"(11.56) with two types",
         R"tex((\forall x : \NN \mid \bullet x > 3 \Rightarrow x > 2))tex"
         R"tex( \CalcStep{=}{(11.56)} \{ x : \NN \mid x > 3 \} \subseteq \{ x : \ZZ \mid x > 2 \})tex",
         false},
        {"(14.16) with the inner type in the outer dummy's scope",
         R"tex(\relDom.R)tex"
         R"tex( \CalcStep{=}{(14.16)} \{ b : \NN \mid (\exists c : \{b\} \mid \bullet (b, c) \in R) \})tex",
         false},
        {"(8.14) with the value in the dummy's range",
         R"tex((\forall x : \NN \mid x = x + 1 \bullet x > 0))tex"
         R"tex( \CalcStep{=}{(8.14)} (x > 0)[x := x + 1])tex",
         false},
    });
}

}  // namespace
}  // namespace provana::checker
