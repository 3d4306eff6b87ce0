// Steps that rename the dummies of a quantification or substitute into one,
// read from their text and checked, with the verdict line each must give.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

#include <string>

namespace provana::checker {
namespace {

using testing::expectStepVerdicts;

const std::string renaming = "(8.21) Dummy renaming";
const std::string bySubstitution = "   ─   OK (substitution)";

// A dummy renamed to itself leaves both sides equal once the substitutions
// are carried out: (8.21) matches with the old and the new name one, and its
// provisos fail, but the equal sides justify the step. Where the sides
// differ, the failed proviso is the verdict.
TEST(DummyRenaming, ToItselfIsEqualAfterSubstitution) {
    expectStepVerdicts({
        {"∀", R"((\forall i \mid r.i \bullet p.i) \CalcStep{=}{(8.21)}
                  (\forall i \mid (r.i)[i := i] \bullet (p.i)[i := i]))",
         renaming + bySubstitution},
        {"∀, the other way", R"((\forall i \mid (r.i)[i := i] \bullet (p.i)[i := i]) \CalcStep{=}{(8.21)}
                                (\forall i \mid r.i \bullet p.i))",
         renaming + bySubstitution},
        {"∃", R"((\exists j \mid r.j \bullet p.j) \CalcStep{=}{(8.21)}
                  (\exists j \mid (r.j)[j := j] \bullet (p.j)[j := j]))",
         renaming + bySubstitution},
        {"⋆", R"((\star k \mid r.k \bullet p.k) \CalcStep{=}{(8.21)}
                  (\star k \mid (r.k)[k := k] \bullet (p.k)[k := k]))",
         renaming + bySubstitution},
        {"★", R"((\bigstar k \mid r.k \bullet p.k) \CalcStep{=}{(8.21)}
                  (\bigstar k \mid (r.k)[k := k] \bullet (p.k)[k := k]))",
         renaming + bySubstitution},
        {"Σ", R"((\sum k \mid r.k \bullet f.k) \CalcStep{=}{(8.21)}
                  (\sum k \mid (r.k)[k := k] \bullet (f.k)[k := k]))",
         renaming + bySubstitution},
        {"typed dummy", R"((\forall i : \NN \mid r.i \bullet p.i) \CalcStep{=}{(8.21)}
                           (\forall i : \NN \mid (r.i)[i := i] \bullet (p.i)[i := i]))",
         renaming + bySubstitution},
        {"the body alone substituted", R"((\forall i \mid r.i \bullet p.i) \CalcStep{=}{(8.21)}
                                          (\forall i \mid r.i \bullet (p.i)[i := i]))",
         renaming + bySubstitution},
        {"in a context", R"(q \wedge (\forall i \mid r.i \bullet p.i) \CalcStep{=}{(8.21)}
                            q \wedge (\forall i \mid (r.i)[i := i] \bullet (p.i)[i := i]))",
         renaming + bySubstitution},
        {"beside another law", R"((\forall i \mid r.i \bullet p.i) \CalcStep{=}{(8.21), (3.36)}
                                  (\forall i \mid (r.i)[i := i] \bullet (p.i)[i := i]))",
         renaming + ", (3.36) Symmetry of ∧" + bySubstitution},
        {"(8.21p)", R"((\forall i \mid r.i \bullet p.i) \CalcStep{=}{(8.21p)}
                       (\forall i \mid (r.i)[i := i] \bullet (p.i)[i := i]))",
         "(8.21p) Pair dummy expansion" + bySubstitution},
        {"(8.22)", R"((\forall i \mid r.i \bullet p.i) \CalcStep{=}{(8.22)}
                      (\forall i \mid (r.i)[i := i] \bullet (p.i)[i := i]))",
         "(8.22) Change of dummy" + bySubstitution},
        // Sides that differ: the proviso that fails is the verdict.
        {"renamed to a name free in the body", R"((\forall x \mid r.x \bullet p.x.y) \CalcStep{=}{(8.21)}
                                                  (\forall y \mid (r.x)[x := y] \bullet (p.x.y)[x := y]))",
         renaming + "   ─   proviso violated: occurs(‘y’, ‘(p.x).y’)"},
    });
}

// A quantification without a range has the range true, and true[x := y] is
// true: the laws that rename or change a dummy match a range not written
// where they write R[x := …], in both directions, over typed dummies and
// inside a context, and their provisos are checked as with a range.
TEST(DummyRenaming, AbsentRangeIsTrueSubstituted) {
    const std::string pairs = "(8.21p) Pair dummy expansion";
    const std::string change = "(8.22) Change of dummy";
    auto ok = [](const std::string& law, const std::string& stated) { return law + "\n         ─   OK: " + stated; };
    expectStepVerdicts({
        {"∀", R"((\forall x \mid \bullet p.x) \CalcStep{=}{(8.21)} (\forall y \mid \bullet (p.x)[x := y]))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"∀, the other way", R"((\forall y \mid \bullet (p.x)[x := y]) \CalcStep{=}{(8.21)} (\forall x \mid \bullet p.x))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"∃", R"((\exists x \mid \bullet p.x) \CalcStep{=}{(8.21)} (\exists y \mid \bullet (p.x)[x := y]))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"★", R"((\bigstar x \mid \bullet f.x) \CalcStep{=}{(8.21)} (\bigstar y \mid \bullet (f.x)[x := y]))",
         ok(renaming, "¬occurs(‘y’, ‘f.x’)")},
        {"typed ∀", R"((\forall x : \NN \mid \bullet p.x) \CalcStep{=}{(8.21)}
                       (\forall y : \NN \mid \bullet (p.x)[x := y]))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"typed ∃, the other way", R"((\exists y : \ZZ \mid \bullet (p.x)[x := y]) \CalcStep{=}{(8.21)}
                                      (\exists x : \ZZ \mid \bullet p.x))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"in a context", R"(q \wedge (\forall x \mid \bullet p.x) \CalcStep{=}{(8.21)}
                            q \wedge (\forall y \mid \bullet (p.x)[x := y]))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"true written on one side", R"((\forall x \mid \true \bullet p.x) \CalcStep{=}{(8.21)}
                                        (\forall y \mid \bullet (p.x)[x := y]))",
         ok(renaming, "¬occurs(‘y’, ‘p.x’)")},
        {"(8.21p)", R"((\forall z \mid \bullet p.z) \CalcStep{=}{(8.21p)} (\forall x, y \mid \bullet (p.z)[z := (x, y)]))",
         ok(pairs, "¬occurs(‘x, y’, ‘p.z’), z ranges over pairs")},
        {"(8.21p), the other way", R"((\exists x, y \mid \bullet (p.z)[z := (x, y)]) \CalcStep{=}{(8.21p)}
                                      (\exists z \mid \bullet p.z))",
         ok(pairs, "¬occurs(‘x, y’, ‘p.z’), z ranges over pairs")},
        {"(8.21p) typed", R"((\exists z : \NN \times \ZZ \mid \bullet p.z) \CalcStep{=}{(8.21p)}
                             (\exists x : \NN, y : \ZZ \mid \bullet (p.z)[z := (x, y)]))",
         ok(pairs, "¬occurs(‘x, y’, ‘p.z’)")},
        {"(8.22)", R"((\star x \mid \bullet g.x) \CalcStep{=}{(8.22)} (\star y \mid \bullet (g.x)[x := f.y]))",
         ok(change, "¬occurs(‘y’, ‘g.x, f’), f has an inverse")},
        {"(8.22), the other way", R"((\star y \mid \bullet (g.x)[x := f.y]) \CalcStep{=}{(8.22)} (\star x \mid \bullet g.x))",
         ok(change, "¬occurs(‘y’, ‘g.x, f’), f has an inverse")},
        {"(8.22) typed", R"((\bigstar x : \ZZ \mid \bullet g.x) \CalcStep{=}{(8.22)}
                            (\bigstar y : \ZZ \mid \bullet (g.x)[x := f.y]))",
         ok(change, "¬occurs(‘y’, ‘g.x, f’), f is a bijection from ℤ onto ℤ")},
        // The provisos still count, and a range on one side only is no renaming.
        {"renamed to a name free in the body", R"((\forall x \mid \bullet p.x.y) \CalcStep{=}{(8.21)}
                                                  (\forall y \mid \bullet (p.x.y)[x := y]))",
         renaming + "   ─   proviso violated: occurs(‘y’, ‘(p.x).y’)"},
        {"a range after only", R"((\forall x \mid \bullet p.x) \CalcStep{=}{(8.21)}
                                  (\forall y \mid r \bullet (p.x)[x := y]))",
         renaming + "; could not justify this step!"},
        {"a range before only", R"((\forall x \mid r.x \bullet p.x) \CalcStep{=}{(8.21)}
                                   (\forall y \mid \bullet (p.x)[x := y]))",
         renaming + "; could not justify this step!"},
    });
}

// (8.11) holds only where the substituted variable is not the dummy: a step
// that would need the two one name names that condition; so does one whose
// dummy's type mentions the substituted variable.
TEST(SubstitutionInQuantification, RefusalNamesTheConditionThatFails) {
    const std::string law = "(8.11) Substitution in Quantification";
    const std::string distinctK = law + "   ─   proviso violated: distinct(‘k’, ‘k’)";
    expectStepVerdicts({
        {"★", R"((\bigstar k \mid k > 0 \bullet k)[k := 2] \CalcStep{=}{(8.11)} (\bigstar k \mid 2 > 0 \bullet 2))",
         distinctK},
        {"★, the other way", R"((\bigstar k \mid 2 > 0 \bullet 2) \CalcStep{=}{(8.11)}
                                (\bigstar k \mid k > 0 \bullet k)[k := 2])",
         distinctK},
        {"⋆, another name", R"((\star j \mid j < n \bullet f.j)[j := n] \CalcStep{=}{(8.11)}
                               (\star j \mid n < n \bullet f.n))",
         law + "   ─   proviso violated: distinct(‘j’, ‘j’)"},
        {"typed dummy", R"((\bigstar k : \NN \mid k > 0 \bullet k)[k := 2] \CalcStep{=}{(8.11)}
                           (\bigstar k : \NN \mid 2 > 0 \bullet 2))",
         distinctK},
        {"substitutions left pending", R"((\bigstar k \mid k > 0 \bullet k)[k := 2] \CalcStep{=}{(8.11)}
                                          (\bigstar k \mid (k > 0)[k := 2] \bullet k[k := 2]))",
         distinctK},
        {"in a context", R"(1 + (\bigstar k \mid k > 0 \bullet k)[k := 2] \CalcStep{=}{(8.11)}
                            1 + (\bigstar k \mid 2 > 0 \bullet 2))",
         distinctK},
        {"the dummy's type mentions the substituted variable",
         R"((\bigstar y : \{x\} \mid \bullet y = x)[x := 5] \CalcStep{=}{(8.11)} (\bigstar y : \{x\} \mid \bullet y = 5))",
         law + "   ─   proviso violated: occurs(‘x’, ‘{x}’)"},
        // No match of the law rewrites one side into the other.
        {"another range", R"((\bigstar k \mid k > 0 \bullet k)[k := 2] \CalcStep{=}{(8.11)}
                             (\bigstar k \mid 3 > 0 \bullet 2))",
         law + "; could not justify this step!"},
    });
}

}  // namespace
}  // namespace provana::checker
