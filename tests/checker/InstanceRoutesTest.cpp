// A law's instance is accepted only at the law's sorts, whichever way the
// step uses it: a rewrite either way, the whole instance turned into true or
// true into it, two rewrites and the formula between them, a \ThisIs. Each
// value is read at the sort the calculation gives it, as a reader reads it:
// a sum over a rational range is rational, a power with an integer exponent
// is rational. Whole calculations, read and checked.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using testing::expectVerdicts;

// Calculations that must not be fully checked, each with a piece of the
// verdict that says why (so that a syntax error does not pass for it).
struct Refused {
    const char* name;
    std::string calc;
    std::string why;
};
void expectRefused(const std::vector<Refused>& cases) {
    for (const Refused& tc : cases) {
        const testing::Checked got = testing::check(tc.calc);
        const std::string lines = testing::joined(got.lines);
        EXPECT_FALSE(got.fullyChecked) << tc.name << "\n" << lines;
        EXPECT_NE(lines.find(tc.why), std::string::npos) << tc.name << "\n" << lines;
    }
}

// (15.201.2) holds of the integers alone: each of these is false at 1/2.
TEST(InstanceRoutes, AnIntegerLawTakesNoRationalOnAnyRoute) {
    const std::string law = R"(x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1)";
    const std::string half = R"(1/2 \in 0 \upto 1 \equiv 0 \leq 1/2 \wedge 1/2 \leq 1)";
    expectVerdicts({
        {"the whole instance to true", R"((\forall x : \QQ \mid \bullet )" + law +
                                           R"() \CalcStep{=}{(15.201.2)} (\forall x : \QQ \mid \bullet \true))",
         false},
        {"true to the whole instance",
         R"((\forall x : \QQ \mid \bullet \true) \CalcStep{=}{(15.201.2)} (\forall x : \QQ \mid \bullet )" + law + ")",
         false},
        {"a numeral's instance to true", half + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"the instance to true, then its quantification",
         R"((\forall x : \RR \mid \bullet )" + law + R"() \CalcStep{=}{(15.201.2), (9.8)} \true)", false},
        {"a plain rewrite", R"((\forall x : \QQ \mid \bullet x \in 0 \upto 1) \CalcStep{=}{(15.201.2)} )"
                            R"((\forall x : \QQ \mid \bullet 0 \leq x \wedge x \leq 1))",
         false},
        {"a \\ThisIs", half + R"( \ThisIs{(15.201.2)})", false},
        // The same at the integers.
        {"the whole instance to true over ℤ", R"((\forall x : \ZZ \mid \bullet )" + law +
                                                  R"() \CalcStep{=}{(15.201.2)} (\forall x : \ZZ \mid \bullet \true))",
         true},
        {"true to the whole instance over ℤ",
         R"((\forall x : \ZZ \mid \bullet \true) \CalcStep{=}{(15.201.2)} (\forall x : \ZZ \mid \bullet )" + law + ")",
         true},
        {"an integer's instance to true",
         R"(2 \in 0 \upto 1 \equiv 0 \leq 2 \wedge 2 \leq 1 \CalcStep{=}{(15.201.2)} \true)", true},
    });
}

// The value of a law variable is read as the calculation reads it, never by
// a shortcut that sees less: a quantification whose dummy only its range
// makes rational, and a power.
TEST(InstanceRoutes, ValuesAreReadAtTheirWholeSort) {
    auto upto = [](const std::string& v) {
        return v + R"( \in 0 \upto 1 \equiv 0 \leq )" + v + R"( \wedge )" + v + R"( \leq 1)";
    };
    const std::string sum = R"((\sum i \mid i = 1/2 \vee i = 1/4 \bullet i))";
    expectVerdicts({
        {"a sum over a rational range", upto(sum) + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"a sum over a rational range, then (3.5)",
         upto(sum) + R"( \CalcStep{=}{(15.201.2)} )" + sum + R"( \in 0 \upto 1 \equiv )" + sum +
             R"( \in 0 \upto 1 \CalcStep{=}{(3.5)} \true)",
         false},
        {"a sum of an enumeration's elements, stated",
         upto(R"((\sum i \mid i \in \{1/2\} \bullet i))") + R"( \ThisIs{(15.201.2)})", false},
        {"a maximum over a rational enumeration",
         upto(R"((\bigMax q \mid q \in \{1/2\} \bullet q))") + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"a product over a rational enumeration",
         upto(R"((\prod q \mid q \in \{1/2\} \bullet q))") + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"a sum over a set equated with rationals",
         "(" + upto(R"((\sum q \mid q \in S \bullet q))") +
             R"()) \wedge S = \{1/3, 1/6\} \CalcStep{=}{(15.201.2)} \true \wedge S = \{1/3, 1/6\})",
         false},
        {"a sum of rationals written out", upto("(1/2 + 1/4)") + R"( \ThisIs{(15.201.2)})", false},
        {"a sum over an integer range",
         upto(R"((\sum i \mid i \in \{1, 2\} \bullet i))") + R"( \CalcStep{=}{(15.201.2)} \true)", true},
        // An integer to an integer exponent is a rational; to a natural one, an integer.
        {"an integer to a negative exponent", upto("2^{0-1}") + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"an integer to an integer exponent",
         R"((\forall n : \ZZ \mid \bullet )" + upto("2^n") +
             R"() \CalcStep{=}{(15.201.2)} (\forall n : \ZZ \mid \bullet \true))",
         false},
        {"an integer to a natural exponent",
         R"((\forall n : \NN \mid \bullet )" + upto("2^n") +
             R"() \CalcStep{=}{(15.201.2)} (\forall n : \NN \mid \bullet \true))",
         true},
        {"a natural numeral exponent", upto("2^3") + R"( \CalcStep{=}{(15.201.2)} \true)", true},
    });
}

// Two rewrites that justify a step read one sort of each variable of the
// formula between them: a binder that the first makes keeps its law dummy's
// sort where the second consumes it, however the search meets in between
// (from either end, or a rewrite from each).
TEST(InstanceRoutes, TwoRewritesMeetInAWellSortedMiddle) {
    const std::string p = R"((\exists a, b \mid \bullet a \neq b \wedge a \neq y \wedge b \neq y))";
    auto split = [&](const std::string& r, const std::string& s, const std::string& r2, const std::string& s2) {
        return R"((\exists y \mid )" + r + R"( \bullet )" + p + R"() \vee (\exists y \mid )" + s + R"( \bullet )" + p +
               R"() \CalcStep{=}{(8.18), (8.18)} (\exists y \mid )" + r2 + R"( \bullet )" + p +
               R"() \vee (\exists y \mid )" + s2 + R"( \bullet )" + p + ")";
    };
    // True on the left (some number has two others apart from it), false
    // on the right (no boolean has): a boolean y and a number y meet in the
    // middle.
    expectRefused({
        {"a boolean binder and a number binder made one on the way",
         split(R"(y \wedge \neg y)", R"(\true \vee y + 0 \neq y)", R"((y \wedge \neg y) \vee \true)", "y + 0 \\neq y"),
         "proviso violated: ‘y’ is"},
        {"the same the other way",
         split(R"((y \wedge \neg y) \vee \true)", "y + 0 \\neq y", R"(y \wedge \neg y)", R"(\true \vee y + 0 \neq y)"),
         "proviso violated: ‘y’ is"},
    });
    expectVerdicts({
        {"two boolean binders", split(R"(y \wedge \neg y)", R"(\true \vee y)", R"((y \wedge \neg y) \vee \true)", "y"),
         true},
        {"two number binders", split("y < 0", R"(\true \vee y > 0)", R"(y < 0 \vee \true)", "y > 0"), true},
    });
}

// A law's variables are not the author's names: a bound name spelled like
// one of them is read where it stands, as any other name is.
TEST(InstanceRoutes, ABoundNameSpelledLikeALawVariable) {
    auto inverse = [](const std::string& a) {
        return R"((\forall )" + a + R"( : \ZZ \mid \bullet (\exists x \mid \bullet x + )" + a +
               R"( = 0)) \CalcStep{=}{(15.6a)} (\forall )" + a + R"( : \ZZ \mid \bullet \true))";
    };
    auto onePoint = [](const std::string& e, const std::string& type) {
        return R"((\forall )" + e + " : " + type + R"( \mid \bullet (\forall x : \NN \mid x = )" + e +
               R"( \bullet f.x)) \CalcStep{=}{(8.14)} (\forall )" + e + " : " + type + R"( \mid \bullet f.)" + e + ")";
    };
    expectVerdicts({
        {"(15.6a) over a dummy a", inverse("a"), true, "¬occurs(‘x’, ‘a’)"},
        {"(15.6a) over a dummy b", inverse("b"), true, "¬occurs(‘x’, ‘b’)"},
        {"(8.14) over a natural dummy E", onePoint("E", R"(\NN)"), true, "¬occurs(‘x’, ‘E’)"},
        {"(8.14) over a natural dummy b", onePoint("b", R"(\NN)"), true, "¬occurs(‘x’, ‘b’)"},
    });
    expectRefused({
        {"(8.14) over an integer dummy E", onePoint("E", R"(\ZZ)"), "proviso violated: (∀ E : ℤ |• E ∈ ℕ )"},
        {"(8.14) over an integer dummy b", onePoint("b", R"(\ZZ)"), "proviso violated: (∀ b : ℤ |• b ∈ ℕ )"},
    });
}

// What a variable is drawn from bounds it as a declared type does, and a
// number that nothing raises defaults to an integer only where nothing
// declared bounds it: a free name drawn from pairs of naturals stays a pair
// of naturals.
TEST(InstanceRoutes, ADefaultNeverOverridesWhatAVariableIsDrawnFrom) {
    expectVerdicts({
        {"drawn from naturals", R"(q \CalcStep{=}{(11.7)} z \in \{z : \NN \mid q\})", true, "z ∈ ℕ"},
        {"drawn from pairs of naturals", R"(q \CalcStep{=}{(11.7)} z \in \{z : \NN \times \NN \mid q\})", true,
         "z ∈ ℕ × ℕ"},
        {"drawn from sets of naturals", R"(q \CalcStep{=}{(11.7)} z \in \{z : \power \NN \mid q\})", true,
         "z ∈ ℙ ℕ"},
    });
}

// An untyped variable that an operator bounds from above (a range's bound,
// a minimum's operand) is not raised past that bound by a comparison, a
// division or another operand: the operation is made at the higher sort,
// and the variable stays below its bound, whichever formula is read first.
TEST(InstanceRoutes, UpperBoundsBeforeRaises) {
    expectVerdicts({
        {"a range's bound compared with a real",
         R"((\forall x : \RR \mid 0 \leq x \wedge x \leq n \bullet x \geq 0) \wedge \#(0 \upto n) = n + 1)", true},
        {"the same, the range first",
         R"(\#(0 \upto n) = n + 1 \wedge (\forall x : \RR \mid 0 \leq x \wedge x \leq n \bullet x \geq 0))", true},
        {"a range's bound divided",
         R"((\sum i \mid i \in 0 \upto n \bullet i) = n \cdot (n + 1) / 2 \CalcStep{=}{(1.3)} )"
         R"(n \cdot (n + 1) / 2 = (\sum i \mid i \in 0 \upto n \bullet i))",
         true},
        {"a range's bound beside a rational", R"(T = 0 \upto n \wedge 1/2 < n)", true},
        {"a minimum beside a complex number", R"((\forall x : \CC \mid \bullet x = m \downarrow 0))", true},
        // The bound is the variable's sort: an integer law holds of it.
        {"an integer law of a range's bound", R"(T = 0 \upto n \wedge 1/2 < n + 0 \CalcStep{=}{(15.3b)} T = 0 \upto n \wedge 1/2 < n)",
         true},
    });
    expectRefused({
        // A variable drawn from the range is no bound of it: 1/2 raises it.
        {"a rational drawn from a range", R"(x = 1/2 \wedge x \in 0 \upto n \CalcStep{=}{(15.201.2)} )"
                                          R"(x = 1/2 \wedge 0 \leq x \wedge x \leq n)",
         "proviso violated: ‘x’ is ℚ here (x = 1 / 2) but (15.201.2) takes ℤ at most"},
        // The relation named is the one through which the variable rose.
        {"the link that reaches the variable",
         R"((\pos.c \wedge \pos.d \Rightarrow \pos(c + d)) \wedge d = 1/2 \CalcStep{=}{(15.30)} \true \wedge d = 1/2)",
         "‘c’ is ℚ here (⒫(c + d))"},
    });
}

// The two sides of a step are two formulas, each read as it stands: where
// the rewrites reach the other side's term, its binders have the sorts the
// rewrites gave them, and a quantification whose dummy is read at another
// sort there is another formula.
TEST(InstanceRoutes, TheRewritesReachTheOtherSideAsItIsRead) {
    expectRefused({
        {"a rational dummy made an integer by dropping what raised it",
         R"((\exists x \mid \bullet (x = 1/2 \wedge \false) \vee (0 < x \wedge x < 1)) \CalcStep{=}{(3.40), (3.30)} )"
         R"((\exists x \mid \bullet 0 < x \wedge x < 1))",
         "sort clash: ‘x’ is ℚ in ‘(∃ x |• (x = 1 / 2 ∧ false) ∨ (0 < x ∧ x < 1) )’ but ℤ in ‘(∃ x |• 0 < x ∧ x < 1 )’"},
        {"the same the other way",
         R"((\exists x \mid \bullet 0 < x \wedge x < 1) \CalcStep{=}{(3.40), (3.30)} )"
         R"((\exists x \mid \bullet (x = 1/2 \wedge \false) \vee (0 < x \wedge x < 1)))",
         "sort clash: ‘x’ is ℚ in ‘(∃ x |• (x = 1 / 2 ∧ false) ∨ (0 < x ∧ x < 1) )’ but ℤ in ‘(∃ x |• 0 < x ∧ x < 1 )’"},
        // A range's bounds hold x at ℤ on the right (x = 1/2 compared at ℚ),
        // where 1/2 raises it on the left: an integer law does not take it.
        {"an integer law read back from an integer dummy",
         R"((\exists x \mid \bullet x = 1/2 \wedge x \leq x \wedge x \leq x) \CalcStep{=}{(15.201.2)} )"
         R"((\exists x \mid \bullet x = 1/2 \wedge x \in x \upto x))",
         "proviso violated: ‘x’ is ℚ here (x = 1 / 2) but (15.201.2) takes ℤ at most"},
        {"a dummy in another's type that is a value too",
         R"((\exists x \mid \bullet (\forall y : \power\{x\} \mid \bullet (x = 1/2 \wedge \false) \vee (0 < x \wedge x < 1))) )"
         R"(\CalcStep{=}{(3.40), (3.30)} (\exists x \mid \bullet (\forall y : \power\{x\} \mid \bullet 0 < x \wedge x < 1)))",
         "sort clash: ‘x’ is ℚ"},
        // Beside an untouched quantification the rewritten one stands alike
        // with the target's operand: it is still compared.
        {"the rewritten quantification an operand beside one left alone",
         R"((\exists x \mid \bullet (x = 1/2 \wedge \false) \vee (0 < x \wedge x < 1)) \wedge (\forall y \mid \bullet y = y) )"
         R"(\CalcStep{=}{(3.40), (3.30)} (\exists x \mid \bullet 0 < x \wedge x < 1) \wedge (\forall y \mid \bullet y = y))",
         "sort clash: ‘x’ is ℚ"},
    });
    expectVerdicts({
        {"a quantification left alone beside the rewrite",
         R"((\forall y \mid \bullet 0 < y \wedge y < 1) \wedge (p \wedge q) \CalcStep{=}{(3.36)} )"
         R"((\forall y \mid \bullet 0 < y \wedge y < 1) \wedge (q \wedge p))",
         true},
        {"a dummy whose sort the rewrite keeps",
         R"((\exists x \mid \bullet (x > 2 \wedge \false) \vee (0 < x \wedge x < 1)) \CalcStep{=}{(3.40), (3.30)} )"
         R"((\exists x \mid \bullet 0 < x \wedge x < 1))",
         true},
        {"a typed dummy", R"((\exists x : \QQ \mid \bullet (x = 1/2 \wedge \false) \vee (0 < x \wedge x < 1)) )"
                          R"(\CalcStep{=}{(3.40), (3.30)} (\exists x : \QQ \mid \bullet 0 < x \wedge x < 1))",
         true},
        // Dummies that occur nowhere but in their types take those types'
        // sorts alone (the plain reading, which reads them, agrees).
        {"a typed dummy that occurs nowhere",
         R"((\forall x : \power \power \ZZ \mid \bullet p \wedge q) \CalcStep{=}{(3.36)} )"
         R"((\forall x : \power \power \ZZ \mid \bullet q \wedge p))",
         true},
        {"an untyped dummy that occurs nowhere",
         R"((\exists x, y : \ZZ \mid \true \bullet p \vee q) \CalcStep{=}{(3.24)} (\exists x, y : \ZZ \mid \true \bullet q \vee p))",
         true},
        {"a dummy typed by a name", R"(S = S \wedge (\forall x : S \mid \bullet p \wedge q) \CalcStep{=}{(3.36)} )"
                                    R"(S = S \wedge (\forall x : S \mid \bullet q \wedge p))",
         true},
        {"dummies that occur only in the types of others'",
         R"((\forall x1 : \power(S \times S) \mid \bullet (\forall x2 : \power(x1 \times x1) \mid \bullet p \wedge q)) )"
         R"(\CalcStep{=}{(3.36)} (\forall x1 : \power(S \times S) \mid \bullet (\forall x2 : \power(x1 \times x1) \mid \bullet q \wedge p)))",
         true},
        {"a sum whose dummy occurs nowhere",
         R"((\sum i : \NN \mid \false \bullet 1/2) + 0 = 0 \CalcStep{=}{(3.5)} (\sum i : \NN \mid \false \bullet 1/2) + 0 = 0)",
         true},
    });
}

// Sorts inside pairs, sets and functions are ordered as number sorts are:
// a function into ℕ stands where one into ℤ is needed, one from ℤ where one
// from ℕ is; and a clash of two sides names each side's own sort.
TEST(InstanceRoutes, SortsInsideSortsAreOrdered) {
    expectVerdicts({
        {"a function into ℕ composed with itself",
         R"((\forall f : \ZZ \rightarrow \NN \mid \bullet p \wedge (f \circ f).1 = 0) \CalcStep{=}{(3.36)} )"
         R"((\forall f : \ZZ \rightarrow \NN \mid \bullet (f \circ f).1 = 0 \wedge p))",
         true},
        {"sets of naturals and of rationals joined",
         R"((\forall S : \power \NN; T : \power \QQ \mid \bullet S \cup T = T \cup S \wedge p) \CalcStep{=}{(3.36)} )"
         R"((\forall S : \power \NN; T : \power \QQ \mid \bullet p \wedge S \cup T = T \cup S))",
         true},
    });
    testing::expectStepVerdicts({
        {"a set of naturals is no set of booleans", R"(\NN \CalcStep{=}{(3.5)} \BB)",
         "(3.5) Reflexivity of ≡; sort clash in the step ‘=’: ‘Bool’ is set(Bool) but must be set(ℕ)"},
        {"a pair with a boolean", R"((1, 2) \CalcStep{=}{(3.5)} (1, \true))",
         "(3.5) Reflexivity of ≡; sort clash in the step ‘=’: ‘(1, true)’ is ℕ × Bool but must be ℕ × ℕ"},
    });
}

}  // namespace
}  // namespace provana::checker
