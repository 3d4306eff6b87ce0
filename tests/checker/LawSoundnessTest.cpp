// The laws apply only where they are true: whole calculations, read from
// their text and checked, that once came out fully checked though false, and
// the right steps of the same laws, which stay justified and say what they
// leave to the author.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using testing::Checked;
using testing::check;
using testing::expectVerdicts;
using testing::joined;

// A row gives a label, a calculation as text, whether it must come out fully checked and, where
// needed, the conditions left to the author. Rows that cite a law after \ThisIs and then take a
// {Parentheses} step between two equal formulas change nothing in that step, so their verdict
// rests on the cited law. The last row alone expects true: its steps hold for an idempotent ⋆, so
// 1 = 1 + 1 is kept out by a reported condition and not by a refusal. Its text has four entries
// for six steps, because (3.26) and Substitution add none; semicolons part the steps.
TEST(LawSoundness, FalseCalculationsAreNotFullyChecked) {
    // Small values show why such rows fail. With ≡ read as equality of numbers, (2 ≡ 2) ≡ (3 ≡ 4)
    // is true ≡ false, hence false, but (2 ≡ 3) ≡ (2 ≡ 4) is false ≡ false, hence true. In
    // (15.6a), y + (2 - y) is 2 for every y, so no y makes it 0. For R = {(1, 2)} the range is
    // {2}, but with one name the inner c hides the outer one and no (c, c) is in R. Over ℕ the
    // range x = 0 - 2 is empty, so the ∃ is false although \true[x := 0 - 2] is true.
    expectVerdicts({
        // = read as ≡ between numbers, then ≡ regrouped across them.
        {"(1.3) makes = of numbers ≡", "(2 = 2) = (3 = 4) \\CalcStep{=}{(1.3)} (2 \\equiv 2) = (3 = 4)", false},
        {"(1.3) back from ≡ of numbers", "(2 \\equiv 3) = (2 = 4) \\CalcStep{=}{(1.3)} (2 = 3) = (2 = 4)", false},
        {"(1.3) with a sum", "x + 1 = y \\CalcStep{=}{(1.3)} x + 1 \\equiv y", false},
        {"(1.3) with a set", "S \\cup T = U \\CalcStep{=}{(1.3)} S \\cup T \\equiv U", false},
        {"≡ of numbers regrouped",
         "(2 \\equiv 2) \\equiv (3 \\equiv 4) \\CalcStep{=}{Parentheses} (2 \\equiv 3) \\equiv (2 \\equiv 4)", false},
        {"≢ of numbers regrouped",
         "(2 \\not\\equiv 2) \\not\\equiv (3 \\not\\equiv 4) \\CalcStep{=}{Parentheses} "
         "(2 \\not\\equiv 3) \\not\\equiv (2 \\not\\equiv 4)",
         false},
        {"≡ regrouped across numbers substituted for its operands",
         "((p \\equiv q) \\equiv (r \\equiv s))[p, q, r, s := 2, 2, 3, 4] \\CalcStep{=}{Parentheses} "
         "((p \\equiv r) \\equiv (q \\equiv s))[p, q, r, s := 2, 2, 3, 4]",
         false},
        {"(3.3) makes ≡ of a number", "x = 2 \\CalcStep{=}{(3.3)} x = (\\true \\equiv 2)", false},
        // A dummy in what a meta-variable stands for.
        {"(15.6a) with the dummy in a", "(\\exists y \\mid \\bullet y + (2 - y) = 0) \\CalcStep{=}{(15.6a)} \\true",
         false},
        {"(15.6b) with the dummy in a", "(\\exists y \\mid \\bullet (2 - y) + y = 0) \\CalcStep{=}{(15.6b)} \\true",
         false},
        // Two bound names made one.
        {"(14.17) with b and c one name",
         "\\relRan.R \\CalcStep{=}{(14.17)} \\{ c \\mid (\\exists c \\mid \\bullet (c, c) \\in R) \\}", false},
        {"(14.16) with b and c one name",
         "\\relDom.R \\CalcStep{=}{(14.16)} \\{ b \\mid (\\exists b \\mid \\bullet (b, b) \\in R) \\}", false},
        {"(14.17) cited by a formula with b and c one name",
         "\\relRan.R \\CalcStep{=}{$\\relRan.R = \\{ c \\mid (\\exists c \\mid \\bullet (c, c) \\in R) \\}$} "
         "\\{ c \\mid (\\exists c \\mid \\bullet (c, c) \\in R) \\}",
         false},
        {"(8.11) substituting for the dummy",
         "(\\star y \\mid \\bullet y = 1)[y := 1] \\CalcStep{=}{(8.11)} (\\star y \\mid \\bullet 1 = 1)", false},
        {"(8.21) renaming a dummy to itself through another", "(\\forall x, y \\mid \\bullet P) \\CalcStep{=}{(8.20.1)} "
                                                              "(\\forall y, y \\mid \\bullet P)",
         false},
        {"(8.20) nesting two dummies of one name",
         "(\\forall x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) \\CalcStep{=}{(8.20)} (\\forall x, x \\mid r \\wedge s \\bullet p)",
         false},
        // Two bound names that may be one stand for the same dummy, its type too.
        {"(8.19) with one name of two types",
         "(\\forall a : \\NN \\mid r \\bullet (\\forall a : \\ZZ \\mid s \\bullet a \\geq 0)) \\CalcStep{=}{(8.19)} "
         "(\\forall a : \\ZZ \\mid s \\bullet (\\forall a : \\NN \\mid r \\bullet a \\geq 0))",
         false},
        {"(8.19) with one name of two types, stated",
         "(\\forall a : \\NN \\mid r \\bullet (\\forall a : \\ZZ \\mid s \\bullet a \\geq 0)) = "
         "(\\forall a : \\ZZ \\mid s \\bullet (\\forall a : \\NN \\mid r \\bullet a \\geq 0)) \\ThisIs{(8.19)} "
         "\\CalcStep{=}{Parentheses} "
         "(\\forall a : \\NN \\mid r \\bullet (\\forall a : \\ZZ \\mid s \\bullet a \\geq 0)) = "
         "(\\forall a : \\ZZ \\mid s \\bullet (\\forall a : \\NN \\mid r \\bullet a \\geq 0))",
         false},
        {"(8.19) with lists sharing a name",
         "(\\forall a, b \\mid r \\bullet (\\forall b, c \\mid s \\bullet p)) \\CalcStep{=}{(8.19)} "
         "(\\forall b, c \\mid s \\bullet (\\forall a, b \\mid r \\bullet p))",
         false},
        // Dummy types.
        {"types differ", "(\\forall x : \\NN \\mid \\bullet 0 \\leq x) \\CalcStep{=}{Parentheses} "
                         "(\\forall x : \\ZZ \\mid \\bullet 0 \\leq x)",
         false},
        {"(8.21) renaming a typed dummy to an untyped one",
         "(\\forall x : \\NN \\mid \\bullet P) \\CalcStep{=}{(8.21)} (\\forall y \\mid \\bullet P[x := y])", false},
        // A value moved out of a typed dummy that is not in its type.
        {"(8.14) over a typed ∃ with a value outside the type",
         "(\\exists x : \\NN \\mid x = 0 - 2 \\bullet \\true) \\CalcStep{=}{(8.14)} \\true[x := 0 - 2]", false},
        {"(8.14) over ⋆ with a value outside the type",
         "(\\star x : \\NN \\mid x = 0 - 2 \\bullet P) \\CalcStep{=}{(8.14)} P[x := 0 - 2]", false},
        {"(9.13) instantiating a typed dummy outside its type",
         "(\\forall x : \\NN \\mid \\bullet P) \\Rightarrow P[x := 0 - 2] \\ThisIs{(9.13)} \\CalcStep{=}{Parentheses} "
         "(\\forall x : \\NN \\mid \\bullet P) \\Rightarrow P[x := 0 - 2]",
         false},
        {"(9.28) introducing a typed dummy outside its type",
         "P[x := 0 - 2] \\Rightarrow (\\exists x : \\NN \\mid \\bullet P) \\ThisIs{(9.28)} \\CalcStep{=}{Parentheses} "
         "P[x := 0 - 2] \\Rightarrow (\\exists x : \\NN \\mid \\bullet P)",
         false},
        {"(8.14) with the value a dummy of a wider type",
         "(\\forall z : \\ZZ \\mid \\bullet (\\forall x : \\NN \\mid x = z \\bullet 0 \\leq x)) \\CalcStep{=}{(8.14)} "
         "(\\forall z : \\ZZ \\mid \\bullet (0 \\leq x)[x := z])",
         false},
        // The range split over ⋆ read as + gives 1 = 1 + 1.
        {"(8.14), (3.26), (8.18), (8.14), substitution",
         "1 \\CalcStep{=}{(8.14)} (\\star y \\mid y = 1 \\bullet y) "
         "\\CalcStep{=}{(3.26)} (\\star y \\mid y = 1 \\vee y = 1 \\bullet y) "
         "\\CalcStep{=}{(8.18)} (\\star y \\mid y = 1 \\bullet y) \\star (\\star y \\mid y = 1 \\bullet y) "
         "\\CalcStep{=}{(8.14)} y[y := 1] \\star (\\star y \\mid y = 1 \\bullet y) "
         "\\CalcStep{=}{(8.14)} y[y := 1] \\star y[y := 1] "
         "\\CalcStep{=}{Substitution} 1 \\star 1",
         true, "¬occurs(‘y’, ‘1’); ⋆ is idempotent; ¬occurs(‘y’, ‘1’); ¬occurs(‘y’, ‘1’)"},
    });
}

// This is the counterweight to FalseCalculationsAreNotFullyChecked: a law made stricter must not
// lose its valid uses, so every row expects true. Many rows are near twins of refused ones and
// differ in one decisive point. In (15.6a) the term is 2 - z instead of 2 - y, so y = z - 2 solves
// the equation; in (14.17) the two dummies are b and c instead of c twice. Anyone changing a law's
// side conditions should compare both tables. The fourth value is the exact wording of what the
// step leaves open, with commas between the conditions of one step.
TEST(LawSoundness, RightStepsOfTheMendedLawsStayJustified) {
    // A value put in place of a typed dummy must lie in its type. For y - 2 this depends on y (5
    // gives 3, 1 gives -1), so y - 2 ∈ ℕ is reported; for 2 the numerals settle it and nothing is
    // said; 0 - 2 is refused in the first test. Untyped dummies raise no such condition, nor does
    // (9.5), which keeps its dummy. Splitting a range over ∀ or ∃ needs no remark, as ∧ and ∨ are
    // idempotent, while ⋆ needs one. Interchange under one name holds when both types agree,
    // because the body sees the inner dummy on either side.
    expectVerdicts({
        {"one-point rule, untyped dummy", "(\\forall x \\mid x = E \\bullet P) \\CalcStep{=}{(8.14)} P[x := E]", true,
         "¬occurs(‘x’, ‘E’)"},
        {"one-point rule over ⋆, typed dummy", "(\\star x : \\NN \\mid x = y - 2 \\bullet P) \\CalcStep{=}{(8.14)} "
                                               "P[x := y - 2]",
         true, "¬occurs(‘x’, ‘y - 2’), y - 2 ∈ ℕ"},
        {"range split over ∀", "(\\forall y \\mid Q \\vee R \\bullet P) \\CalcStep{=}{(8.18)} "
                               "(\\forall y \\mid Q \\bullet P) \\wedge (\\forall y \\mid R \\bullet P)",
         true},
        {"range split over ∃", "(\\exists y \\mid Q \\vee R \\bullet P) \\CalcStep{=}{(8.18)} "
                               "(\\exists y \\mid Q \\bullet P) \\vee (\\exists y \\mid R \\bullet P)",
         true},
        {"range split over ⋆", "(\\star y \\mid Q \\vee R \\bullet P) \\CalcStep{=}{(8.18)} "
                               "(\\star y \\mid Q \\bullet P) \\star (\\star y \\mid R \\bullet P)",
         true, "⋆ is idempotent"},
        {"additive inverse, fresh dummy", "(\\exists y \\mid \\bullet y + (2 - z) = 0) \\CalcStep{=}{(15.6a)} \\true",
         true, "¬occurs(‘y’, ‘2 - z’)"},
        {"range cited by a formula, distinct names",
         "\\relRan.S \\CalcStep{=}{$\\relRan.S = \\{ d \\mid (\\exists e \\mid \\bullet (e, d) \\in S) \\}$} "
         "\\{ d \\mid (\\exists e \\mid \\bullet (e, d) \\in S) \\}",
         true, "¬occurs(‘d, e’, ‘S’)"},
        {"range, distinct names", "\\relRan.R \\CalcStep{=}{(14.17)} \\{ c \\mid (\\exists b \\mid \\bullet (b, c) \\in R) \\}",
         true, "¬occurs(‘b, c’, ‘R’)"},
        {"domain, distinct names", "\\relDom.R \\CalcStep{=}{(14.16)} \\{ b \\mid (\\exists c \\mid \\bullet (b, c) \\in R) \\}",
         true, "¬occurs(‘b, c’, ‘R’)"},
        {"substitution in a quantification",
         "(\\star y \\mid \\bullet y = x)[x := 1] \\CalcStep{=}{(8.11)} (\\star y \\mid \\true[x := 1] \\bullet (y = x)[x := 1])",
         true, "¬occurs(‘y’, ‘1’)"},
        {"= as ≡ between variables", "p = q \\CalcStep{=}{(1.3)} p \\equiv q", true},
        {"≡ regrouped across booleans substituted for its operands",
         "((p \\equiv q) \\equiv (r \\equiv s))[p, q, r, s := a, x = 2, \\true, d] \\CalcStep{=}{Parentheses} "
         "((p \\equiv r) \\equiv (q \\equiv s))[p, q, r, s := a, x = 2, \\true, d]",
         true},
        {"= as ≡ between booleans", "(x = 1) = (y < 2) \\CalcStep{=}{(1.3)} (x = 1) \\equiv (y < 2)", true},
        {"≡ of booleans regrouped",
         "(x = 2 \\equiv y = 2) \\equiv (p \\equiv q) \\CalcStep{=}{Parentheses} (x = 2 \\equiv p) \\equiv (y = 2 \\equiv q)",
         true},
        {"change of dummy", "(\\star x \\mid R \\bullet P) \\CalcStep{=}{(8.22)} (\\star y \\mid R[x := f.y] \\bullet P[x := f.y])",
         true, "¬occurs(‘y’, ‘P, R, f’), f has an inverse"},
        {"pair dummy expansion", "(\\forall z \\mid R \\bullet P) \\CalcStep{=}{(8.21p)} "
                                 "(\\forall x, y \\mid R[z := (x, y)] \\bullet P[z := (x, y)])",
         true, "¬occurs(‘x, y’, ‘P, R’), z ranges over pairs"},
        {"dummy renaming", "(\\forall x \\mid R \\bullet P) \\CalcStep{=}{(8.21)} (\\forall y \\mid R[x := y] \\bullet P[x := y])",
         true, "¬occurs(‘y’, ‘P, R’)"},
        {"a typed dummy kept", "a \\vee (\\forall x : \\NN \\mid r \\bullet q) \\CalcStep{=}{(9.5)} "
                               "(\\forall x : \\NN \\mid r \\bullet a \\vee q)",
         true, "¬occurs(‘x’, ‘a’)"},
        // Laws that hold with two of their bound names made one.
        {"interchange of dummies of one name",
         "(\\forall x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) \\CalcStep{=}{(8.19)} "
         "(\\forall x \\mid s \\bullet (\\forall x \\mid r \\bullet p))",
         true, "¬occurs(‘x’, ‘r, s’)"},
        {"interchange of dummies of one name over ⋆",
         "(\\star x \\mid r \\bullet (\\star x \\mid s \\bullet p)) \\CalcStep{=}{(8.19)} "
         "(\\star x \\mid s \\bullet (\\star x \\mid r \\bullet p))",
         true, "¬occurs(‘x’, ‘r, s’)"},
        {"interchange of dummies of one name and one type",
         "(\\exists a : \\NN \\mid r \\bullet (\\exists a : \\NN \\mid s \\bullet a \\geq 1)) \\CalcStep{=}{(8.19)} "
         "(\\exists a : \\NN \\mid s \\bullet (\\exists a : \\NN \\mid r \\bullet a \\geq 1))",
         true, "¬occurs(‘a’, ‘r, s’)"},
        {"interchange of dummies of one list",
         "(\\forall a, b \\mid r \\bullet (\\forall a, b \\mid s \\bullet p)) \\CalcStep{=}{(8.19)} "
         "(\\forall a, b \\mid s \\bullet (\\forall a, b \\mid r \\bullet p))",
         true, "¬occurs(‘a, b’, ‘r, s’)"},
        {"interchange of dummies of one name, stated",
         "(\\forall x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) = (\\forall x \\mid s \\bullet (\\forall x \\mid r \\bullet p)) "
         "\\ThisIs{(8.19)} \\CalcStep{=}{Parentheses} "
         "(\\forall x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) = (\\forall x \\mid s \\bullet (\\forall x \\mid r \\bullet p))",
         true, "¬occurs(‘x’, ‘r, s’)"},
        {"interchange of dummies of one name cited by a formula",
         "(\\forall x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) "
         "\\CalcStep{=}{$(\\forall x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) = "
         "(\\forall x \\mid s \\bullet (\\forall x \\mid r \\bullet p))$} "
         "(\\forall x \\mid s \\bullet (\\forall x \\mid r \\bullet p))",
         true, "¬occurs(‘x’, ‘r, s’)"},
        {"interchange of quantifications of one name",
         "(\\exists x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) \\Rightarrow "
         "(\\forall x \\mid s \\bullet (\\exists x \\mid r \\bullet p)) \\ThisIs{(9.29)} \\CalcStep{=}{Parentheses} "
         "(\\exists x \\mid r \\bullet (\\forall x \\mid s \\bullet p)) \\Rightarrow "
         "(\\forall x \\mid s \\bullet (\\exists x \\mid r \\bullet p))",
         true, "¬occurs(‘x’, ‘r, s’)"},
        {"renaming a dummy to itself", "(\\forall x \\mid R \\bullet P) \\CalcStep{=}{(8.21)} "
                                      "(\\forall x \\mid R[x := x] \\bullet P[x := x])",
         true, "¬occurs(‘x’, ‘P, R’)"},
        {"instantiation, untyped", "(\\forall x \\mid \\bullet P) \\Rightarrow P[x := E] \\ThisIs{(9.13)} "
                                   "\\CalcStep{=}{Parentheses} (\\forall x \\mid \\bullet P) \\Rightarrow P[x := E]",
         true},
        // A typed dummy moved into a substitution: the membership of its value is stated.
        {"(8.14) over a typed ∀", "(\\forall x : \\NN \\mid x = E \\bullet P) \\CalcStep{=}{(8.14)} P[x := E]", true,
         "¬occurs(‘x’, ‘E’), E ∈ ℕ"},
        {"(8.14) over a typed ∃",
         "(\\exists x : \\NN \\mid x = y - 2 \\bullet \\true) \\CalcStep{=}{(8.14)} \\true[x := y - 2]", true,
         "¬occurs(‘x’, ‘y - 2’), y - 2 ∈ ℕ"},
        {"(9.13) instantiating a typed dummy", "(\\forall x : \\NN \\mid \\bullet P) \\Rightarrow P[x := y - 2] "
                                               "\\ThisIs{(9.13)} \\CalcStep{=}{Parentheses} "
                                               "(\\forall x : \\NN \\mid \\bullet P) \\Rightarrow P[x := y - 2]",
         true, "y - 2 ∈ ℕ"},
        {"(9.28) introducing a typed dummy", "P[x := y - 2] \\Rightarrow (\\exists x : \\NN \\mid \\bullet P) "
                                             "\\ThisIs{(9.28)} \\CalcStep{=}{Parentheses} "
                                             "P[x := y - 2] \\Rightarrow (\\exists x : \\NN \\mid \\bullet P)",
         true, "y - 2 ∈ ℕ"},
        // A membership that the numerals decide is left out where it holds.
        {"(8.14) over a typed ∃, a natural number", "(\\exists x : \\NN \\mid x = 2 \\bullet \\true) \\CalcStep{=}{(8.14)} \\true[x := 2]",
         true, "¬occurs(‘x’, ‘2’)"},
    });
}

// A law applies only to terms of its sorts: a law of numbers to no set, a
// law of the integers alone to no rational or real number, a law of order to
// no complex number, a law of booleans to no number, and nothing to a
// formula that has no sorts at all. Each reproducer comes as a step, and
// where it can, as a \ThisIs, a goal and a hint's formula.
TEST(LawSoundness, LawsApplyOnlyAtTheirSorts) {
    expectVerdicts({
        // A law of numbers over sets: both ends are sets, the way between them is not.
        {"(15.26) over sets, there and back in one step",
         "(\\{2\\} - \\{3\\}) - (\\{2\\} - \\{2\\}) \\CalcStep{=}{(15.26)} (\\{2\\} - \\{2\\}) - (\\{3\\} - \\{2\\})",
         false},
        {"(15.26) over sets, through a sum of sets",
         "(\\{2\\} - \\{3\\}) - (\\{2\\} - \\{2\\}) \\CalcStep{=}{(15.26)} (\\{2\\} + \\{2\\}) - (\\{3\\} + \\{2\\}) "
         "\\CalcStep{=}{(15.26)} (\\{2\\} - \\{2\\}) - (\\{3\\} - \\{2\\})",
         false},
        {"(15.26) over dummies typed as sets",
         "(\\forall S, T, U, V : \\power \\ZZ \\mid \\bullet (S - T) - (U - V) = (S - U) - (T - V)) "
         "\\CalcStep{=}{(15.26)} "
         "(\\forall S, T, U, V : \\power \\ZZ \\mid \\bullet (S - T) - (U - V) = (S - T) - (U - V))",
         false},
        {"(15.26) over operands of - that may be sets",
         "(x - y) - (z - w) \\CalcStep{=}{(15.26)} (x - z) - (y - w)", false},
        {"(15.26) by \\ThisIs over sets",
         "(\\{2\\} - \\{3\\}) - (\\{2\\} - \\{2\\}) = (\\{2\\} - \\{2\\}) - (\\{3\\} - \\{2\\}) \\ThisIs{(15.24a)} "
         "\\CalcStep{=}{Parentheses} (\\{2\\} - \\{3\\}) - (\\{2\\} - \\{2\\}) = (\\{2\\} - \\{2\\}) - (\\{3\\} - \\{2\\})",
         false},
        {"(15.24a) over a set", "\\{1\\} - \\{1\\} \\CalcStep{=}{(15.24a)} 0", false},
        // A law of the integers alone over the rationals and the reals, and a
        // law of order or positivity over the complex numbers.
        {"(15.201.2) over a real dummy",
         "(\\forall x : \\RR \\mid \\bullet x \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} "
         "(\\forall x : \\RR \\mid \\bullet 0 \\leq x \\wedge x \\leq 1)",
         false},
        {"(15.201.2) over a rational",
         "1 / 2 \\in 0 \\upto 1 \\CalcStep{=}{(15.201.2)} 0 \\leq 1 / 2 \\wedge 1 / 2 \\leq 1", false},
        {"(15.201.2) by \\ThisIs over a rational",
         "1 / 2 \\in 0 \\upto 1 \\equiv 0 \\leq 1 / 2 \\wedge 1 / 2 \\leq 1 \\ThisIs{(15.201.2)} \\CalcStep{=}{Parentheses} "
         "1 / 2 \\in 0 \\upto 1 \\equiv 0 \\leq 1 / 2 \\wedge 1 / 2 \\leq 1",
         false},
        {"(15.201.2) by a hint's formula over a rational",
         "1 / 2 \\in 0 \\upto 1 \\CalcStep{=}{$1 / 2 \\in 0 \\upto 1 \\equiv 0 \\leq 1 / 2 \\wedge 1 / 2 \\leq 1$} "
         "0 \\leq 1 / 2 \\wedge 1 / 2 \\leq 1",
         false},
        {"(15.30) over complex dummies",
         "(\\forall z, w : \\CC \\mid \\bullet \\pos.z \\wedge \\pos.w \\Rightarrow \\pos.(z + w)) \\CalcStep{=}{(15.30)} "
         "(\\forall z, w : \\CC \\mid \\bullet \\true)",
         false},
        {"(15.46a) over a complex dummy",
         "(\\forall z : \\CC \\mid \\bullet z \\leq z) \\CalcStep{=}{(15.46a)} (\\forall z : \\CC \\mid \\bullet \\true)",
         false},
        // Formulas without sorts.
        {"Russell's set by (11.3)",
         "\\{z \\mid \\neg(z \\in z) \\bullet z\\} \\in \\{z \\mid \\neg(z \\in z) \\bullet z\\} \\CalcStep{=}{(11.3)} "
         "(\\exists z \\mid \\neg(z \\in z) \\bullet z = \\{z \\mid \\neg(z \\in z) \\bullet z\\})",
         false},
        {"a set added to a number", "\\{1\\} + 2 \\CalcStep{=}{(15.2a)} 2 + \\{1\\}", false},
        {"an integer dummy as an operand of ∧",
         "(\\forall i : \\ZZ \\mid \\bullet i \\wedge p) \\CalcStep{=}{(3.36)} (\\forall i : \\ZZ \\mid \\bullet p \\wedge i)",
         false},
        {"a number as an operand of ≡ by the second of fst",
         "(\\forall i : \\ZZ \\mid \\bullet \\fst.(i, 2) = 1) = \\snd.(1, 2) \\CalcStep{=}{(2.10)} "
         "(\\forall i : \\ZZ \\mid \\bullet \\fst.(i, 2) = 1) \\equiv \\snd.(1, 2)",
         false},
        {"one variable a boolean and a number",
         "p \\wedge q \\CalcStep{=}{(3.36)} q \\wedge p \\CalcStep{=}{Parentheses} q \\wedge (p + 1 = 2)", false},
        {"a goal without sorts",
         "[$p \\wedge q = \\{1\\} + 2$] p \\wedge q \\CalcStep{=}{(3.36)} q \\wedge p", false},
        // = read as ≡ only between booleans.
        {"(2.10) between integer dummies",
         "(\\forall m, n : \\ZZ \\mid \\bullet (m = n) = (n = m)) \\CalcStep{=}{(2.10)} "
         "(\\forall m, n : \\ZZ \\mid \\bullet (m \\equiv n) = (n = m))",
         false},
        {"(3.38) doubling a universe", "\\Universe = S \\CalcStep{=}{(3.38)} \\Universe \\wedge \\Universe = S", false},
        {"a goal of = read as ≡ between numbers",
         "[$1 + 1 \\equiv 2$] 1 + 1 \\CalcStep{=}{(15.3b)} 2", false},
    });
}

// These rows keep the sort rules from growing too strict: all expect true and none leaves a
// condition to the author. Sorts may come from the context as well as from a declared type. In (x
// - y) - (z - w) nothing but - appears, which could act on sets, but the sum x + w at the other
// end, or x + 0 beside it, makes the operands numbers. That is the difference from the refused row
// of LawsApplyOnlyAtTheirSorts with the same left side. In the same way the 0 that ends x - x
// settles the sort there, while {1} - {1} cannot equal it.
TEST(LawSoundness, RightStepsKeepTheirSorts) {
    // Laws that hold in any commutative ring, such as (15.3b), are tried at ℕ, ℤ, ℝ, ℂ and a
    // quotient, and also through \ThisIs and a hint's formula, so that a limit set for one number
    // sort or one way of citing shows up. The long chain mixes a cancelled quotient with ring
    // laws: for a = 3 and b = 4 it runs from 14 / 2 - 4 through 7 - 4 to 3, which is a. In the
    // last row x is an integer in one quantification and a boolean in the other, which is right
    // because a sort belongs to the binding and not to the spelling of the name.
    expectVerdicts({
        {"(15.3b) untyped", "x + 0 = x \\CalcStep{=}{(15.3b)} x = x", true},
        {"(15.3b) over an integer dummy",
         "(\\forall x : \\ZZ \\mid \\bullet x + 0 = x) \\CalcStep{=}{(15.3b)} (\\forall x : \\ZZ \\mid \\bullet x = x)",
         true},
        {"(15.3b) over a natural dummy",
         "(\\forall x : \\NN \\mid \\bullet x + 0 = x) \\CalcStep{=}{(15.3b)} (\\forall x : \\NN \\mid \\bullet x = x)",
         true},
        {"(15.26) over numbers", "(x - y) - (z - w) \\CalcStep{=}{(15.26)} (x + w) - (y + z)", true},
        {"(15.26) over numbers, there and back", "(x - y) - (z - w) = x + 0 \\CalcStep{=}{(15.26)} "
                                                 "(x - z) - (y - w) = x + 0",
         true},
        {"(15.24a) untyped", "x - x \\CalcStep{=}{(15.24a)} 0", true},
        {"(15.3b) by \\ThisIs", "x + 0 = x \\ThisIs{(15.3b)} \\CalcStep{=}{Parentheses} x + 0 = x", true},
        {"(15.3b) by a hint's formula", "y + 0 \\CalcStep{=}{$y + 0 = y$} y", true},
        {"(1.9) over the rationals", "(2 \\cdot (1 / 3)) / 2 \\CalcStep{=}{(1.9)} 1 / 3", true},
        // The laws of a commutative ring and of an ordered field at every number
        // sort where they hold.
        {"(15.3b) over a real dummy",
         "(\\forall x : \\RR \\mid \\bullet x + 0 = x) \\CalcStep{=}{(15.3b)} (\\forall x : \\RR \\mid \\bullet x = x)",
         true},
        {"(15.3b) over a complex dummy",
         "(\\forall x : \\CC \\mid \\bullet x + 0 = x) \\CalcStep{=}{(15.3b)} (\\forall x : \\CC \\mid \\bullet x = x)",
         true},
        {"(15.3b) over a rational", "1 / 2 + 0 \\CalcStep{=}{(15.3b)} 1 / 2", true},
        {"(15.3b) by \\ThisIs over a rational",
         "1 / 2 + 0 = 1 / 2 \\ThisIs{(15.3b)} \\CalcStep{=}{Parentheses} 1 / 2 + 0 = 1 / 2", true},
        {"(15.3b) by a hint's formula over a rational", "1 / 2 + 0 \\CalcStep{=}{$1 / 2 + 0 = 1 / 2$} 1 / 2", true},
        {"(15.17) over a real dummy",
         "(\\forall x : \\RR \\mid \\bullet -(-x) = x) \\CalcStep{=}{(15.17)} (\\forall x : \\RR \\mid \\bullet x = x)",
         true},
        {"(15.36) over a real dummy",
         "(\\forall x : \\RR \\mid \\bullet x < x + 1) \\CalcStep{=}{(15.36)} "
         "(\\forall x : \\RR \\mid \\bullet \\pos.((x + 1) - x))",
         true},
        {"ring laws over a quotient",
         "(2 \\cdot (a + b)) / 2 - b \\CalcStep{=}{(1.9)} (a + b) - b \\CalcStep{=}{(15.14)} (a + b) + -b "
         "\\CalcStep{=}{(15.1a)} a + (b + -b) \\CalcStep{=}{(15.13)} a + 0 \\CalcStep{=}{(15.3b)} a",
         true},
        {"(11.22c) over sets", "S - T \\CalcStep{=}{(11.22c)} S \\cap \\compl T", true},
        {"(11.22c) over dummies typed as sets",
         "(\\forall S, T : \\power \\ZZ \\mid \\bullet S - T = S) \\CalcStep{=}{(11.22c)} "
         "(\\forall S, T : \\power \\ZZ \\mid \\bullet S \\cap \\compl T = S)",
         true},
        {"(3.36) over comparisons", "x < 1 \\wedge p \\CalcStep{=}{(3.36)} p \\wedge x < 1", true},
        {"(2.10) between booleans", "(x = 1) = p \\CalcStep{=}{(2.10)} (x = 1) \\equiv p", true},
        {"(2.10) between variables of any sort", "a = b \\CalcStep{=}{(2.10)} a \\equiv b", true},
        {"a goal of = read as ≡ between booleans",
         "[$p \\wedge q \\equiv q \\wedge p$] p \\wedge q \\CalcStep{=}{(3.36)} q \\wedge p", true},
        {"one name bound at two sorts", "(\\forall x : \\ZZ \\mid \\bullet x + 0 = x) \\wedge (\\forall x \\mid \\bullet x \\vee \\neg x) "
                                        "\\CalcStep{=}{(3.36)} "
                                        "(\\forall x \\mid \\bullet x \\vee \\neg x) \\wedge (\\forall x : \\ZZ \\mid \\bullet x + 0 = x)",
         true},
    });
}

// The report of a step that touches a formula without sorts names the
// subformula and the clash.
TEST(LawSoundness, AFormulaWithoutSortsNamesItsClash) {
    // One case pairs a calculation with the text its report must contain. The verdict is not part
    // of the row, because this test looks at the wording of the message; two of the calculations,
    // {1} + 2 and the one with p + 1, also stand in LawsApplyOnlyAtTheirSorts, where they are
    // expected not to be fully checked. Both members can be bare pointers because they point at
    // string literals, which live as long as the program; a row built from a temporary string
    // would dangle.
    struct Row {
        const char* calc;
        const char* line;
    };
    // Each text names the hint's law, then the smallest clashing formula, the part at fault, the
    // sort it has and the sort it needs. The rows clash in different ways: a set beside +; z
    // needing to be both α and set(α), which no sort satisfies; p boolean through ∧ at one end of
    // a step and a number through + at the other; and two ends that each have sorts but do not fit
    // each other, so the step ‘=’ is named. The third begins with "Could not extract theorem
    // information" because its hint is Parentheses and cites no law. Quotes and symbols must match
    // the report byte for byte.
    const std::vector<Row> rows = {
        {"\\{1\\} + 2 \\CalcStep{=}{(15.2a)} 2 + \\{1\\}",
         "(15.2) Axiom, Symmetry of +; sort clash in ‘{1} + 2’: ‘{1}’ is set(ℕ) but must be a number"},
        {"z \\in z \\CalcStep{=}{(3.5)} z \\in z", "(3.5) Reflexivity of ≡; sort clash in ‘z ∈ z’: ‘z’ is α but must be set(α)"},
        {"p \\wedge q \\CalcStep{=}{(3.36)} q \\wedge p \\CalcStep{=}{Parentheses} q \\wedge (p + 1 = 2)",
         "Could not extract theorem information; sort clash in ‘p + 1’: ‘p’ is Bool but must be a number"},
        {"x + 1 \\CalcStep{=}{(3.5)} \\true", "(3.5) Reflexivity of ≡; sort clash in the step ‘=’: ‘true’ is Bool but must be a number"},
    };
    // The rows do not depend on one another, so their order is free and a new kind of clash needs
    // just another entry in the table. The loop goes on after a mismatch, since the expectation
    // inside it is not a fatal one, and a single run shows every message whose wording has
    // changed.
    for (const Row& row : rows) {
        // The calculation goes through the checker as a whole, so its report can hold lines for
        // several steps: the third row has two, and the clash is expected under the hint of the
        // second. Only the lines of the result are used here, which means that a calculation
        // wrongly passed as fully checked would be noticed by this test just through its missing
        // message.
        const Checked got = check(row.calc);
        // The lines are joined and searched for the text, so it may stand anywhere in the report
        // and other lines around it do no harm; comparing for equality would tie the test to the
        // rest of the layout. The search cannot tell which step produced the line, so an expected
        // text must be distinctive, which the law's title together with the clash provides. The
        // calculation and the full report are added to the failure message because the rows have
        // no labels, and without them a failure would not show which row it came from.
        EXPECT_NE(joined(got.lines).find(row.line), std::string::npos) << row.calc << "\n" << joined(got.lines);
    }
}

}  // namespace
}  // namespace provana::checker
