// A calculation's sorts are one solution of its relations: the same whatever
// the order of its formulas and conjuncts and the names of its variables. A
// bound holds only the value at its place (never an operand there, never
// another variable through a set, a function or a pair they share); a
// formula's relations count also where the formula has a clash; sets,
// pairs and functions are ordered by their parts; a power or a range has
// the sort of its values. Whole calculations, read and checked.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

#include <regex>

namespace provana::checker {
namespace {

using testing::Checked;
using testing::check;
using testing::joined;

// A calculation that must not be fully checked, with a piece of a report
// that says why.
struct Refused {
    const char* name;
    std::string calc;
    std::string why;
};
void expectRefused(const std::vector<Refused>& cases) {
    for (const Refused& tc : cases) {
        const Checked got = check(tc.calc);
        const std::string lines = joined(got.lines);
        EXPECT_FALSE(got.fullyChecked) << tc.name << "\n" << lines;
        EXPECT_NE(lines.find(tc.why), std::string::npos) << tc.name << "\n" << lines;
    }
}

// A calculation that must be fully checked (whatever it states after "OK:").
struct Accepted {
    const char* name;
    std::string calc;
};
void expectAccepted(const std::vector<Accepted>& cases) {
    for (const Accepted& tc : cases) {
        const Checked got = check(tc.calc);
        EXPECT_TRUE(got.fullyChecked) << tc.name << "\n" << joined(got.lines);
    }
}

// The step over x ∈ 0 ⋯ 1 by (15.201.2), a law of the integers alone, after
// a context that makes x rational: false at x = 1/2 whatever else holds.
std::string integerStep(const std::string& context) {
    return context + R"( \Rightarrow (x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1) \CalcStep{=}{(15.201.2)} )" +
           context + R"( \Rightarrow (0 \leq x \wedge x \leq 1 \equiv 0 \leq x \wedge x \leq 1))";
}

// A bound of a range makes that bound an integer; nothing makes x an integer
// because 2·x is one. Each calculation is false at x = 1/2.
TEST(OneSolution, ABoundHoldsNoOperandAtItsPlace) {
    expectRefused({
        {"an operand of a range's bound, the bound first",
         integerStep(R"(0 \upto 2 \cdot x = S \wedge x = 1/2)"), "sort clash in ‘0 ⋯ 2 · x’: ‘2 · x’ is ℚ but must be ℤ"},
        {"the same, the value first", integerStep(R"(x = 1/2 \wedge 0 \upto 2 \cdot x = S)"),
         "sort clash in ‘0 ⋯ 2 · x’: ‘2 · x’ is ℚ but must be ℤ"},
        {"a sum over such a range",
         integerStep(R"((\sum i \mid i \in 0 \upto 2 \cdot x \bullet i) = 1 \wedge x = 1/2)"), "‘2 · x’ is ℚ but must be ℤ"},
        {"a sum of two names at the bound", integerStep(R"(0 \upto (x + y) = S \wedge x = 1/2)"),
         "‘x + y’ is ℚ but must be ℤ"},
        {"the argument of a function of the integers",
         R"((\forall g : \ZZ \rightarrow \BB \mid \bullet g.(2 \cdot x) \wedge x = 1/2 \wedge x \in 0 \upto 1) )"
         R"(\CalcStep{=}{(15.201.2)} (\forall g : \ZZ \rightarrow \BB \mid \bullet g.(2 \cdot x) \wedge x = 1/2 \wedge )"
         R"(0 \leq x \wedge x \leq 1))",
         "‘2 · x’ is ℚ but must be ℤ"},
        {"a power to a negative exponent",
         R"(0 \upto 2^n \cdot 2 = S \wedge n = 0 - 1 \wedge 2^n \in 0 \upto 1 \CalcStep{=}{(15.201.2)} )"
         R"(0 \upto 2^n \cdot 2 = S \wedge n = 0 - 1 \wedge 0 \leq 2^n \wedge 2^n \leq 1)",
         "‘2 ＾ n · 2’ is ℚ but must be ℤ"},
        {"a dummy made an integer by dropping what raised it, beside a range of 2·x",
         R"(\#(0 \upto 2 \cdot x) = 2 \wedge (\exists x \mid \bullet (x = 1/2 \wedge \false) \vee (0 < x \wedge x < 1)) )"
         R"(\CalcStep{=}{(3.40), (3.30)} \#(0 \upto 2 \cdot x) = 2 \wedge (\exists x \mid \bullet 0 < x \wedge x < 1))",
         "sort clash: ‘x’ is ℚ"},
    });
}

// Two variables drawn from one set, applied to one function, paired in one
// relation, or dummies of two quantifications over one predicate, each
// keep their own sort: a bound of one does not reach the other.
TEST(OneSolution, TwoVariablesAreOneOnlyWhereEquated) {
    const std::string why = "‘x’ is ℚ here (x = 1 / 2) but (15.201.2) takes ℤ at most";
    expectRefused({
        {"drawn from one set", integerStep(R"(x \in T \wedge y \in T \wedge 0 \upto y = S \wedge x = 1/2)"), why},
        {"applied to one function", integerStep(R"(f.x \wedge f.y \wedge 0 \upto y = S \wedge x = 1/2)"), why},
        {"paired in one relation", integerStep(R"((x, 0) \in R \wedge (y, 1) \in R \wedge 0 \upto y = S \wedge x = 1/2)"), why},
        {"dummies of two quantifications",
         R"((\forall n \mid f.n \bullet \#(0 \upto n) = n + 1) \wedge (\forall i \mid f.i \wedge i = 1/2 \bullet i \in 0 \upto 1) )"
         R"(\CalcStep{=}{(15.201.2)} (\forall n \mid f.n \bullet \#(0 \upto n) = n + 1) \wedge )"
         R"((\forall i \mid f.i \wedge i = 1/2 \bullet 0 \leq i \wedge i \leq 1))",
         "‘i’ is ℚ here (i = 1 / 2) but (15.201.2) takes ℤ at most"},
    });
    const std::string typed = R"(x \in T \wedge y \in T \wedge g.y \wedge x = 1/2)";
    expectRefused({
        {"the other applied to a typed function",
         "(\\forall g : \\ZZ \\rightarrow \\BB \\mid \\bullet " + typed +
             R"( \Rightarrow (x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1)) \CalcStep{=}{(15.201.2)} )" +
             "(\\forall g : \\ZZ \\rightarrow \\BB \\mid \\bullet " + typed +
             R"( \Rightarrow (0 \leq x \wedge x \leq 1 \equiv 0 \leq x \wedge x \leq 1)))",
         why},
    });
}

// The sorts do not depend on the order of the formulas or of the conjuncts,
// nor on the names: each pair reads one verdict.
TEST(OneSolution, OrderAndNamesDecideNothing) {
    expectAccepted({
        {"a rational beside a range's bound, the value first", R"(n = 1/2 \wedge T = 0 \upto n)"},
        {"the sides swapped", R"(1/2 = n \wedge T = 0 \upto n)"},
        {"the bound first", R"(T = 0 \upto n \wedge n = 1/2)"},
        {"a range's bound beside a quotient, either way",
         R"(n = m/2 \wedge \#(0 \upto n) = n + 1 \CalcStep{=}{(3.36)} \#(0 \upto n) = n + 1 \wedge n = m/2 )"
         R"(\CalcStep{=}{(3.36)} n = m/2 \wedge \#(0 \upto n) = n + 1)"},
        {"the same under a typed dummy",
         R"((\forall m : \ZZ \mid \bullet n = m/2 \Rightarrow \#(0 \upto n) = n + 1) \CalcStep{=}{(3.59)} )"
         R"((\forall m : \ZZ \mid \bullet \neg(n = m/2) \vee \#(0 \upto n) = n + 1))"},
        {"a complex value compared, an order's operand real",
         R"(x = (e : \CC) \wedge x \leq 1 \CalcStep{=}{(15.44.3)} x = (e : \CC) \wedge \neg(1 < x))"},
        {"the same, the conjuncts swapped",
         R"(x \leq 1 \wedge x = (e : \CC) \CalcStep{=}{(15.44.3)} \neg(1 < x) \wedge x = (e : \CC))"},
        {"a pair of naturals named a", R"((\forall a : \NN \times \NN \mid \bullet (\forall x : \ZZ \times \ZZ \mid x = a )"
                                       R"(\bullet p.x)) \CalcStep{=}{(8.14)} (\forall a : \NN \times \NN \mid \bullet (p.x)[x := a]))"},
        {"the same named z", R"((\forall z : \NN \times \NN \mid \bullet (\forall x : \ZZ \times \ZZ \mid x = z )"
                             R"(\bullet p.x)) \CalcStep{=}{(8.14)} (\forall z : \NN \times \NN \mid \bullet (p.x)[x := z]))"},
    });
}

// A clash elsewhere in a formula drops none of its relations: x = 1/2 makes
// x rational beside a sum of a set and a number.
TEST(OneSolution, EveryRelationCounts) {
    const std::string clashing = R"(x = 1/2 \wedge \{1\} + 2 = 3)";
    expectRefused({
        {"a step after the formula with a clash",
         clashing + R"( \CalcStep{=}{(3.5)} x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1 \CalcStep{=}{(15.201.2)} \true)",
         "‘x’ is ℚ here (x = 1 / 2) but (15.201.2) takes ℤ at most"},
        {"a \\ThisIs there",
         clashing + R"( \CalcStep{=}{(3.5)} x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1 \ThisIs{(15.201.2)})",
         "does not match: proviso violated: ‘x’ is ℚ"},
        {"the clash first", R"(\{1\} + 2 = 3 \wedge x = 1/2 \CalcStep{=}{(3.5)} )"
                            R"(x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1 \CalcStep{=}{(15.201.2)} \true)",
         "‘x’ is ℚ here (x = 1 / 2) but (15.201.2) takes ℤ at most"},
    });
}

// Pairs, sets and functions are ordered by their parts: a typed dummy takes
// a value of a lower type.
TEST(OneSolution, TypesAreOrderedByTheirParts) {
    expectAccepted({
        {"a pair of naturals for a pair of integers",
         R"((\forall n : \NN \times \NN \mid \bullet (\forall x : \ZZ \times \ZZ \mid x = n \bullet p.x)) )"
         R"(\CalcStep{=}{(8.14)} (\forall n : \NN \times \NN \mid \bullet (p.x)[x := n]))"},
        {"a function into ℕ for one into ℤ",
         R"((\forall f : \NN \rightarrow \NN \mid \bullet (\forall x : \NN \rightarrow \ZZ \mid x = f \bullet p.x)) )"
         R"(\CalcStep{=}{(8.14)} (\forall f : \NN \rightarrow \NN \mid \bullet (p.x)[x := f]))"},
        {"∃-introduction of a pair of naturals",
         R"((\forall n : \NN \times \NN \mid \bullet (p.x)[x := n] \Rightarrow (\exists x : \ZZ \times \ZZ \mid \bullet p.x)) )"
         R"(\CalcStep{=}{(9.28)} (\forall n : \NN \times \NN \mid \bullet \true))"},
    });
}

// Right steps: a dummy held by its range reads alike at either sort; a power
// of naturals is a natural, of a natural to a rational exponent real; a
// range from a natural holds naturals.
TEST(OneSolution, RightStepsOverRangesAndPowers) {
    expectAccepted({
        {"a dummy held to a natural", R"((\forall x \mid x = 1 \bullet x + 1/2 = 1/2 + x) \CalcStep{=}{(15.2a)} )"
                                      R"((\forall x \mid x = 1 \bullet \true))"},
        {"a dummy held to a range", R"((\forall x \mid x \in 0 \upto 5 \bullet x + 1/2 = 1/2 + x) \CalcStep{=}{(15.2a)} )"
                                    R"((\forall x \mid x \in 0 \upto 5 \bullet \true))"},
        {"a dummy held to an integer",
         R"((\forall w \mid w = 0 - 1 \bullet 0 + 3/4 = 0 \wedge (2 \cdot w)/2 = 0) \CalcStep{=}{(15.3a), (1.9)} )"
         R"((\forall w \mid w = 0 - 1 \bullet 3/4 = 0 \wedge w = 0))"},
        {"a power of a natural drawn from ℕ",
         R"((\forall n \mid n \in \NN \bullet 2^n \in 0 \upto 2^n) \CalcStep{=}{(15.201.2)} )"
         R"((\forall n \mid n \in \NN \bullet 0 \leq 2^n \wedge 2^n \leq 2^n))"},
        {"a power of a natural drawn from a range",
         R"((\forall n \mid n \in 0 \upto 5 \bullet 2^n \in 1 \upto 32) \CalcStep{=}{(15.201.2)} )"
         R"((\forall n \mid n \in 0 \upto 5 \bullet 1 \leq 2^n \wedge 2^n \leq 32))"},
        {"a root of a natural is real", R"(2^{1/2} \leq y \CalcStep{=}{(15.38)} 2^{1/2} < y \vee 2^{1/2} = y)"},
    });
    expectRefused({
        // Held to a natural on the left, but 1/2 is no natural on the right.
        {"a dummy held to a rational is no integer",
         R"((\forall x \mid x = 1/2 \bullet x \in 0 \upto 1) \CalcStep{=}{(15.201.2)} )"
         R"((\forall x \mid x = 1/2 \bullet 0 \leq x \wedge x \leq 1))",
         "takes ℤ at most"},
        {"a root of an integer is complex", R"((0 - 2)^{1/2} \leq y \CalcStep{=}{(15.38)} )"
                                            R"((0 - 2)^{1/2} < y \vee (0 - 2)^{1/2} = y)",
         "is ℂ but must be ℝ"},
    });
}

// The messages name the relation through which the variable got its sort,
// the declared type as declared, no bound a law does not have.
TEST(OneSolution, MessagesNameWhatRaisedTheVariable) {
    expectRefused({
        {"a pair's component", R"((x, w) = (1/2, 1) \wedge x \in 0 \upto 1 \CalcStep{=}{(15.201.2)} )"
                               R"((x, w) = (1/2, 1) \wedge 0 \leq x \wedge x \leq 1)",
         "‘x’ is ℚ here ((x, w) = (1 / 2, 1))"},
        {"a singleton's element", R"(\{x\} = \{1/2\} \wedge x \in 0 \upto 1 \CalcStep{=}{(15.201.2)} )"
                                  R"(\{x\} = \{1/2\} \wedge 0 \leq x \wedge x \leq 1)",
         "‘x’ is ℚ here ({x} = {1 / 2})"},
        {"the relation that raised it, not the first that names it",
         R"(x \neq 3 \wedge x = 1/2 \wedge x \in 0 \upto 1 \CalcStep{=}{(15.201.2)} )"
         R"(x \neq 3 \wedge x = 1/2 \wedge 0 \leq x \wedge x \leq 1)",
         "‘x’ is ℚ here (x = 1 / 2)"},
        {"binders of one dummy at two sorts",
         R"((\exists x \mid \bullet x = 1/2) \vee (\exists x \mid \bullet x = 1) \CalcStep{=}{(8.15)} )"
         R"((\exists x \mid \bullet x = 1/2 \vee x = 1))",
         "‘x’ is ℤ here but ℚ there"},
        {"an operand of - that may be a set", R"((x - y) - (z - w) \CalcStep{=}{(15.26)} (x - z) - (y - w))",
         "nothing tells whether ‘x’ is a set or a number, and (15.26) takes a number"},
    });
}

}  // namespace
}  // namespace provana::checker
