// Steps that rename the dummies of a quantification, read from their text and
// checked, with the verdict line each must give.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::checker {
namespace {

using testing::check;
using testing::joined;

struct StepCase {
    const char* name;
    std::string calc;
    std::string verdict;  // the verdict line of its one step
};

void expectVerdictLines(const std::vector<StepCase>& cases) {
    for (const StepCase& tc : cases) {
        const testing::Checked got = check(tc.calc);
        ASSERT_FALSE(got.lines.empty()) << tc.name;
        EXPECT_EQ(got.lines.front(), tc.verdict) << tc.name << "\n" << joined(got.lines);
    }
}

const std::string renaming = "(8.21) Dummy renaming";
const std::string bySubstitution = "   ─   OK (substitution)";

// A dummy renamed to itself leaves both sides equal once the substitutions
// are carried out: (8.21) matches with the old and the new name one, and its
// provisos fail, but the equal sides justify the step. Where the sides
// differ, the failed proviso is the verdict.
TEST(DummyRenaming, ToItselfIsEqualAfterSubstitution) {
    expectVerdictLines({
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

}  // namespace
}  // namespace provana::checker
