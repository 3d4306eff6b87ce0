// The memberships that laws state, in whole calculations: decided where
// numerals or the declared types of dummies decide them (a false one refuses
// the step or \ThisIs, as a violated proviso does; a true one is not
// listed), the others stated, under the binder of a dummy bound outside the
// step where the place of the step tells which binder that is.
#include "checker/support/CalcVerdicts.h"

#include "LargeStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::checker {
namespace {

// Checks every case; one that does not hold must be refused for a violated
// proviso (not for a syntax error or a sort clash).
void expectVerdicts(const std::vector<testing::Case>& cases) {
    // The qualified name reaches the shared helper, which compares the verdicts themselves; this
    // wrapper adds only the reason for a refusal. Without that, a mistyped formula in a row
    // expected to fail would pass as a refusal.
    testing::expectVerdicts(cases);
    for (const testing::Case& c : cases) {
        if (c.holds) continue;
        // The calculation is checked a second time to get its output text. The lines are joined
        // because the refusal may belong to a later step or to \ThisIs, so the search does not say
        // which line carried it.
        const std::string lines = testing::joined(testing::check(c.calc).lines);
        EXPECT_NE(lines.find("proviso violated: "), std::string::npos) << c.name << "\n" << lines;
    }
}

// A row gives a name, a calculation, whether it holds and, for some, the conditions listed with
// it. A membership has three outcomes here: decided true it is left out of that list, decided
// false it refuses the calculation, and undecided it stays in the list. For x : ℕ, the value 4 / 2
// is 2 and leaves only the occurs condition, 0 - 1 is refused, and 1 / 0 is listed as 1 / 0 ∈ ℕ.
TEST(StatedConditions, NumeralsDecideMemberships) {
    // The first row shows why the type matters: no natural equals 0 - 1, so the quantification has
    // an empty range and is true, yet dropping the membership would prove it equal to false.
    // Undecided does not mean doubtful: 3 ∈ { z | z > 0 } is true but stays stated, as the
    // comprehension is not evaluated. In the (15.6a) rows x + 3 = 0 has the solution -3, which ℤ
    // holds and ℕ does not. In the (11.13) rows the elements of the left set must lie in the
    // dummy's type, so {1, 2} passes for ℕ and {0 - 1} does not.
    expectVerdicts({
        {"a goal proved through a value outside the type",
         R"tex([$(\forall x : \NN \mid x = 0 - 1 \bullet \false) = \false$] (\forall x : \NN \mid x = 0 - 1 \bullet \false))tex"
         R"tex( \CalcStep{=}{(8.14)} \false[x := 0 - 1] \CalcStep{=}{Substitution} \false)tex",
         false},
        {"a value in the type", R"tex((\forall x : \NN \mid x = 3 \bullet f.x) \CalcStep{=}{(8.14)} f.3)tex", true,
         "¬occurs(‘x’, ‘3’)"},
        {"a negative integer", R"tex((\forall x : \ZZ \mid x = 0 - 3 \bullet f.x) \CalcStep{=}{(8.14)} f.(0 - 3))tex",
         true, "¬occurs(‘x’, ‘0 - 3’)"},
        {"a fraction that is an integer",
         R"tex((\forall x : \NN \mid x = 4 / 2 \bullet f.x) \CalcStep{=}{(8.14)} f.(4 / 2))tex", true,
         "¬occurs(‘x’, ‘4 / 2’)"},
        {"a fraction", R"tex((\forall x : \ZZ \mid x = 1 / 2 \bullet f.x) \CalcStep{=}{(8.14)} f.(1 / 2))tex", false},
        {"a division by zero stays stated",
         R"tex((\forall x : \NN \mid x = 1 / 0 \bullet f.x) \CalcStep{=}{(8.14)} f.(1 / 0))tex", true,
         "¬occurs(‘x’, ‘1 / 0’), 1 / 0 ∈ ℕ"},
        {"a free variable stays stated", R"tex((\forall x : \NN \mid x = n \bullet f.x) \CalcStep{=}{(8.14)} f.n)tex",
         true, "¬occurs(‘x’, ‘n’), n ∈ ℕ"},
        {"in a range", R"tex((\forall x : 1 \upto 3 \mid x = 2 \bullet f.x) \CalcStep{=}{(8.14)} f.2)tex", true,
         "¬occurs(‘x’, ‘2’)"},
        {"outside a range", R"tex((\forall x : 1 \upto 3 \mid x = 5 \bullet f.x) \CalcStep{=}{(8.14)} f.5)tex", false},
        {"outside an enumeration", R"tex((\star x : \{1, 2\} \mid x = 3 \bullet P) \CalcStep{=}{(8.14)} P[x := 3])tex",
         false},
        {"in a comprehension stays stated",
         R"tex((\forall x : \{z \mid z > 0\} \mid x = 3 \bullet f.x) \CalcStep{=}{(8.14)} f.3)tex", true,
         "¬occurs(‘x’, ‘3’), 3 ∈ { z | z > 0 }"},
        // Other laws that state a membership.
        {"(9.13) instantiating",
         R"tex((\forall x : \NN \mid \bullet x \geq 0) \Rightarrow (x \geq 0)[x := 5])tex"
         R"tex( \CalcStep{=}{(9.13)} \true)tex",
         true},
        {"(9.13) instantiating outside the type",
         R"tex((\forall x : \NN \mid \bullet x \geq 0) \Rightarrow (x \geq 0)[x := 0 - 5])tex"
         R"tex( \CalcStep{=}{(9.13)} \true)tex",
         false},
        {"(11.13) of a set of naturals",
         R"tex(\{1, 2\} \subseteq T \CalcStep{=}{(11.13)} (\forall x : \NN \mid x \in \{1, 2\} \bullet x \in T))tex",
         true, "¬occurs(‘x’, ‘{1, 2}, T’)"},
        {"(11.13) of a set of integers",
         R"tex(\{0 - 1\} \subseteq T \CalcStep{=}{(11.13)} (\forall x : \NN \mid x \in \{0 - 1\} \bullet x \in T))tex",
         false},
        // \ThisIs statements.
        {"(9.28) as a \\ThisIs",
         R"tex((x = 5)[x := 5] \Rightarrow (\exists x : \NN \mid \bullet x = 5) \ThisIs{(9.28)})tex"
         R"tex( \CalcStep{=}{Parentheses} (x = 5)[x := 5] \Rightarrow (\exists x : \NN \mid \bullet x = 5))tex",
         true},
        {"(9.28) as a \\ThisIs outside the type",
         R"tex((x = 0 - 1)[x := 0 - 1] \Rightarrow (\exists x : \NN \mid \bullet x = 0 - 1) \ThisIs{(9.28)})tex"
         R"tex( \CalcStep{=}{Parentheses} (x = 0 - 1)[x := 0 - 1] \Rightarrow (\exists x : \NN \mid \bullet x = 0 - 1))tex",
         false},
        {"(15.6a) as a \\ThisIs over ℤ",
         R"tex((\exists x : \ZZ \mid \bullet x + 3 = 0) \ThisIs{(15.6a)})tex"
         R"tex( \CalcStep{=}{Parentheses} (\exists x : \ZZ \mid \bullet x + 3 = 0))tex",
         true, "¬occurs(‘x’, ‘3’)"},
        {"(15.6a) as a \\ThisIs over ℕ",
         R"tex((\exists x : \NN \mid \bullet x + 3 = 0) \ThisIs{(15.6a)})tex"
         R"tex( \CalcStep{=}{Parentheses} (\exists x : \NN \mid \bullet x + 3 = 0))tex",
         false},
    });
}

// Pins the exact wording of a refusal, where the other tables only look for the proviso text
// somewhere in the output. The three rows cover a step, a \ThisIs and a step whose value is a
// dummy bound around it.
TEST(StatedConditions, AFalseMembershipIsAViolatedProviso) {
    struct Row {
        const char* name;
        std::string calc;
        // The complete first line of output, spacing included.
        std::string verdict;
    };
    // The step row prints the value as it was written, 0 - 1, while the \ThisIs row prints the
    // solved numeral ₋3, which does not occur in the formula. In the last row z is bound outside
    // the rewritten part, so the refused condition is quantified over z : ℤ; z = -1 makes it
    // false.
    const std::vector<Row> rows = {
        {"step", R"tex((\forall x : \NN \mid x = 0 - 1 \bullet \false) \CalcStep{=}{(8.14)} \false[x := 0 - 1])tex",
         "(8.14) One-point rule   ─   proviso violated: 0 - 1 ∈ ℕ"},
        {"\\ThisIs", R"tex((\exists x : \NN \mid \bullet x + 3 = 0) \ThisIs{(15.6a)})tex",
         "Initial \\ThisIs{  (15.6a)} does not match: proviso violated: ₋3 ∈ ℕ"},
        {"step under a binder",
         R"tex((\forall z : \ZZ \mid \bullet (\forall x : \NN \mid x = z \bullet 0 \leq x)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \ZZ \mid \bullet (0 \leq x)[x := z]))tex",
         "(8.14) One-point rule   ─   proviso violated: (∀ z : ℤ |• z ∈ ℕ )"},
    };
    for (const Row& row : rows) {
        const testing::Checked got = testing::check(row.calc);
        // An empty result must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(got.lines.empty()) << row.name;
        EXPECT_EQ(got.lines.front(), row.verdict) << row.name;
    }
}

// A condition stands where the rule applied, in the context of the
// substitutions and binders around that place (their types and ranges): the
// false calculations are not fully checked, the right steps state their
// conditions in that context.
TEST(StatedConditions, ConditionsCarryTheirContext) {
    // The same membership can go either way by its surroundings. With S := \emptyset around the
    // rewrite, n ∈ S becomes n ∈ ∅ and is refused; with S := \NN and n : ℕ it is true and
    // unlisted. A range counts only for a place in the body or element: there z > 0 joins the
    // condition, which is then stated, but a rewrite inside the range itself gets z : ℤ alone and
    // is refused. Where a step has two rewrites, one false condition refuses the step: z : ℕ is
    // fine, w : ℤ is not.
    expectVerdicts({
        {"a substitution for the dummy's type",
         R"tex((\forall n : S \mid \bullet (\forall x : S \mid x = n \bullet \false)[S := \emptyset]))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall n : S \mid \bullet \false[x := n][S := \emptyset]))tex",
         false},
        {"a substitution for the dummy's type, a type that holds it",
         R"tex((\forall n : \NN \mid \bullet (\forall x : S \mid x = n \bullet P)[S := \NN]))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall n : \NN \mid \bullet P[x := n][S := \NN]))tex",
         true, "¬occurs(‘x’, ‘n’)"},
        {"a value substituted outside, a goal that is false",
         R"tex([$(\forall x : \NN \mid x = n \bullet \false)[n := 0 - 1] = \false$])tex"
         R"tex( (\forall x : \NN \mid x = n \bullet \false)[n := 0 - 1])tex"
         R"tex( \CalcStep{=}{(8.14)} \false[x := n][n := 0 - 1] \CalcStep{=}{Substitution} \false)tex",
         false},
        {"a value substituted outside, in the type",
         R"tex((\forall x : \NN \mid x = n \bullet \false)[n := 3] \CalcStep{=}{(8.14)} \false[x := n][n := 3])tex",
         true, "¬occurs(‘x’, ‘n’)"},
        {"in a comprehension's range",
         R"tex(\{z : \ZZ \mid (\forall x : \NN \mid x = z - 1 \bullet 0 \leq x)\})tex"
         R"tex( \CalcStep{=}{(8.14)} \{z : \ZZ \mid (0 \leq x)[x := z - 1]\})tex",
         true, "¬occurs(‘x’, ‘z - 1’), (∀ z : ℤ |• z - 1 ∈ ℕ )"},
        {"in a comprehension's element",
         R"tex(\{z : \ZZ \mid z > 0 \bullet (\sum x : \NN \mid x = z \bullet x)\})tex"
         R"tex( \CalcStep{=}{(8.14)} \{z : \ZZ \mid z > 0 \bullet x[x := z]\})tex",
         true, "¬occurs(‘x’, ‘z’), (∀ z : ℤ | z > 0 • z ∈ ℕ )"},
        {"in a quantification's range",
         R"tex((\forall z : \ZZ \mid (\forall x : \NN \mid x = z \bullet 0 \leq x) \bullet 0 \leq z))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \ZZ \mid 0 \leq z \bullet 0 \leq z))tex",
         false},
        {"in a quantification's range, a type that holds it",
         R"tex((\forall z : \NN \mid (\forall x : \NN \mid x = z \bullet 0 \leq x) \bullet 0 \leq z))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \NN \mid 0 \leq z \bullet 0 \leq z))tex",
         true, "¬occurs(‘x’, ‘z’)"},
        {"beside a binder of the name at a narrower type",
         R"tex((\forall z : \NN \mid \bullet 0 \leq z) \wedge (\forall z : \ZZ \mid \bullet (\forall x : \NN \mid x = z \bullet 0 \leq x)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \NN \mid \bullet 0 \leq z) \wedge (\forall z : \ZZ \mid \bullet 0 \leq z))tex",
         false},
        // Each rewrite of a step carries its own context.
        {"two rewrites under different binders",
         R"tex((\forall z : \NN \mid \bullet (\forall x : \NN \mid x = z \bullet P)) \wedge (\forall w : \ZZ \mid \bullet (\forall y : \NN \mid y = w \bullet Q)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \NN \mid \bullet P[x := z]) \wedge (\forall w : \ZZ \mid \bullet Q[y := w]))tex",
         false},
        {"two rewrites under binders that hold their values",
         R"tex((\forall z : \NN \mid \bullet (\forall x : \NN \mid x = z \bullet P)) \wedge (\forall w \mid \bullet (\forall y : \NN \mid y = w \bullet Q)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \NN \mid \bullet P[x := z]) \wedge (\forall w \mid \bullet Q[y := w]))tex",
         true, "¬occurs(‘y’, ‘w’), ¬occurs(‘x’, ‘z’), (∀ w |• w ∈ ℕ )"},
    });
}

// The conditions of large formulas are placed and decided within the
// budget of a step: under 300 binders, and a range or an enumeration of
// 10,000 numbers in the power set of an enumeration.
TEST(StatedConditions, LargeContextsWithinTheBudget) {
    // The sum starts at z0 and the loop adds z1 to z299, so the value put for x names each of the
    // 300 dummies and its condition depends on every binder around it. One closing parenthesis is
    // gathered for each binder opened.
    std::string binders, closing, sum = "z0";
    for (int i = 0; i < 300; ++i) {
        binders += "(\\forall z" + std::to_string(i) + " : \\ZZ \\mid \\bullet ";
        closing += ")";
        if (i > 0) sum += " + z" + std::to_string(i);
    }
    // The same 10,000 numbers in opposite orders, 0 to 9999 and 9999 to 0, so that the last case
    // cannot succeed by comparing the two lists position by position.
    std::string ascending, descending;
    for (int i = 0; i < 10000; ++i) {
        ascending += (i > 0 ? ", " : "") + std::to_string(i);
        descending += (i > 0 ? ", " : "") + std::to_string(9999 - i);
    }
    // A value of this type is a subset of the enumeration, so the condition asks whether each of
    // 10,000 members is among 10,000 others. Comparing every pair would take up to 100 million
    // comparisons.
    const std::string type = "\\power \\{" + ascending + "\\}";
    // The verdict here is only the beginning of the expected line, unlike the complete line in the
    // table of refusals above.
    const std::vector<testing::StepVerdict> cases = {
        {"300 binders",
         binders + "(\\forall x : \\NN \\mid x = " + sum + " \\bullet f.x)" + closing + " \\CalcStep{=}{(8.14)} " +
             binders + "f.(" + sum + ")" + closing,
         "(8.14) One-point rule"},
        {"a range in the power set of an enumeration",
         "(\\forall S : " + type + " \\mid S = 0 \\upto 9999 \\bullet P.S) \\CalcStep{=}{(8.14)} P.(0 \\upto 9999)",
         "(8.14) One-point rule"},
        {"the enumeration reversed",
         "(\\forall S : " + type + " \\mid S = \\{" + descending + "\\} \\bullet P.S) \\CalcStep{=}{(8.14)} P.\\{" +
             descending + "\\}",
         "(8.14) One-point rule"},
    };
    for (const testing::StepVerdict& c : cases) {
        // An enumeration of 10,000 elements nests as deep: read on a large stack, as the program does.
        testing::Checked got;
        // The result is assigned through the reference capture, so got is declared outside the
        // lambda and is read only after the call has returned.
        runOnLargeStack([&] { got = testing::check(c.calc); });
        ASSERT_FALSE(got.lines.empty()) << c.name;
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // a prefix. The OK mark is looked for separately, which leaves the rest of the line, such
        // as long conditions, unpinned.
        EXPECT_EQ(got.lines.front().rfind(c.verdict, 0), 0u) << c.name << ": " << got.lines.front();
        EXPECT_NE(got.lines.front().find("─   OK"), std::string::npos) << c.name << ": " << got.lines.front();
        // An accepted step is not enough: the calculation must also count as fully checked.
        EXPECT_TRUE(got.fullyChecked) << c.name;
    }
}

// In these rows the rewrite lies under a binder that the step itself leaves in place. Its
// membership is therefore judged for the values that binder allows, by type and, in the body, by
// range.
TEST(StatedConditions, AConditionUnderABinderOutsideTheStep) {
    // The one-point rule applied in the body of a quantification over z:
    // the step needs its membership for every value of z.
    auto under = [](const std::string& binder, const std::string& value = "z") {
        // The binder text must stop after \mid and any range, because \bullet is added here. For
        // \forall z : \NN \mid the start is (∀ z : ℕ |• (∀ x : ℕ | x = z • P)) and the result (∀ z
        // : ℕ |• P[x := z]). The same binder text goes on both sides, so the inner quantification
        // is all that changes.
        return "(" + binder + R"tex( \bullet (\forall x : \NN \mid x = )tex" + value +
               R"tex( \bullet P)) \CalcStep{=}{(8.14)} ()tex" + binder + R"tex( \bullet P[x := )tex" + value + "])";
    };
    // Types decide what they can: z : 1 ⋯ 3 lies in ℕ, while 0 - 3 ⋯ 3 holds negative numbers and
    // is refused. An ∃ binder still gives a condition under ∀, as the untyped row shows. The range
    // 0 ≤ z would make z ∈ ℕ true for z : ℤ, yet the condition is stated, not decided. So is the
    // one for n + z, although n = 0 and z = -1 break it. Expected texts follow the printed order,
    // which can differ from the input: z + n is listed as n + z, and w comes before z.
    expectVerdicts({
        {"a dummy of a wider type", under(R"tex(\forall z : \ZZ \mid)tex"), false},
        {"a dummy of a wider type under ∃", under(R"tex(\exists z : \ZZ \mid)tex"), false},
        {"a dummy of a wider type, with more dummies", under(R"tex(\forall z : \ZZ; w, v : \NN \mid)tex"), false},
        {"a dummy of a narrower type", under(R"tex(\forall z : \NN \mid)tex"), true, "¬occurs(‘x’, ‘z’)"},
        {"a dummy of a range type", under(R"tex(\forall z : 1 \upto 3 \mid)tex"), true, "¬occurs(‘x’, ‘z’)"},
        {"a dummy of a range type with a negative end", under(R"tex(\forall z : 0 - 3 \upto 3 \mid)tex"), false},
        {"an untyped dummy", under(R"tex(\exists z \mid)tex"), true, "¬occurs(‘x’, ‘z’), (∀ z |• z ∈ ℕ )"},
        {"a range of another dummy", under(R"tex(\forall z : \ZZ; w : \NN \mid w > 0)tex"), true,
         "¬occurs(‘x’, ‘z’), (∀ w : ℕ; z : ℤ | w > 0 • z ∈ ℕ )"},
        {"a dummy whose type reads another",
         R"tex((\forall n : \NN \mid \bullet (\forall z : 0 \upto n \mid \bullet (\forall x : \NN \mid x = z \bullet P))))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall n : \NN \mid \bullet (\forall z : 0 \upto n \mid \bullet P[x := z])))tex",
         true, "¬occurs(‘x’, ‘z’), (∀ n : ℕ |• (∀ z : (0 ⋯ n) |• z ∈ ℕ ) )"},
        {"a sum of two dummies",
         R"tex((\forall n : \NN \mid \bullet (\forall z : \ZZ \mid \bullet (\forall x : \NN \mid x = z + n \bullet P))))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall n : \NN \mid \bullet (\forall z : \ZZ \mid \bullet P[x := z + n])))tex",
         true, "¬occurs(‘x’, ‘n + z’), (∀ n : ℕ |• (∀ z : ℤ |• n + z ∈ ℕ ) )"},
        {"a comprehension",
         R"tex(\{z : \ZZ \mid \bullet (\sum x : \NN \mid x = z \bullet x)\})tex"
         R"tex( \CalcStep{=}{(8.14)} \{z : \ZZ \mid \bullet x[x := z]\})tex",
         false},
        // The binder around the place of the rewrite, with its range where
        // the place is in its body, whatever else binds the name.
        {"a range of the dummy", under(R"tex(\forall z : \ZZ \mid 0 \leq z)tex"), true,
         "¬occurs(‘x’, ‘z’), (∀ z : ℤ | 0 ≤ z • z ∈ ℕ )"},
        {"a range of the dummy, a narrower type", under(R"tex(\forall z : \NN \mid 0 \leq z)tex"), true,
         "¬occurs(‘x’, ‘z’)"},
        {"bound at two places with different types",
         R"tex((\forall z : \ZZ \mid \bullet z > 0) \wedge (\forall z : \NN \mid \bullet (\forall x : \NN \mid x = z \bullet P)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \ZZ \mid \bullet z > 0) \wedge (\forall z : \NN \mid \bullet P[x := z]))tex",
         true, "¬occurs(‘x’, ‘z’)"},
        {"free beside the binder",
         R"tex(z > 0 \wedge (\forall z : \ZZ \mid \bullet (\forall x : \NN \mid x = z \bullet P)))tex"
         R"tex( \CalcStep{=}{(8.14)} z > 0 \wedge (\forall z : \ZZ \mid \bullet P[x := z]))tex",
         false},
        {"a step of two rewrites",
         R"tex((\forall z : \ZZ \mid \bullet (\forall x : \NN \mid x = z \bullet P) \wedge (\forall y : \NN \mid y = z \bullet Q)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \ZZ \mid \bullet P[x := z] \wedge Q[y := z]))tex",
         false},
        {"under a substitution of the name",
         R"tex((\forall y : \NN \mid y = x \bullet y > 0)[x := 3] \CalcStep{=}{(8.14)} (y > 0)[y := x][x := 3])tex",
         true, "¬occurs(‘y’, ‘x’)"},
        // Other laws that state a membership, under a binder.
        {"(11.13) over a dummy set of integers",
         R"tex((\forall S : \power \ZZ \mid \bullet S \subseteq T))tex"
         R"tex( \CalcStep{=}{(11.13)} (\forall S : \power \ZZ \mid \bullet (\forall x : \NN \mid x \in S \bullet x \in T)))tex",
         false},
        {"(11.13) over a dummy set of naturals",
         R"tex((\forall S : \power \NN \mid \bullet S \subseteq T))tex"
         R"tex( \CalcStep{=}{(11.13)} (\forall S : \power \NN \mid \bullet (\forall x : \ZZ \mid x \in S \bullet x \in T)))tex",
         true, "¬occurs(‘x’, ‘S, T’)"},
        {"(9.13) instantiating with a dummy of a narrower type",
         R"tex((\forall n : \NN \mid \bullet (\forall x : \ZZ \mid \bullet P) \Rightarrow P[x := n]))tex"
         R"tex( \CalcStep{=}{(9.13)} (\forall n : \NN \mid \bullet \true))tex",
         true},
        {"(8.22) with a function of a dummy",
         R"tex((\forall n : \NN \mid \bullet (\bigstar x \mid x < 3 \bullet h.x)))tex"
         R"tex( \CalcStep{=}{(8.22)} (\forall n : \NN \mid \bullet (\bigstar y \mid (x < 3)[x := (g.n).y] \bullet (h.x)[x := (g.n).y])))tex",
         true, "¬occurs(‘y’, ‘g.n, h.x, x < 3’), (∀ n : ℕ |• g.n has an inverse )"},
    });
}

}  // namespace
}  // namespace provana::checker
