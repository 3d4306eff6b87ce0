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
