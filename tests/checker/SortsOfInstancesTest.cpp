// The sorts of a law's instance: one sort per law variable, dummies included,
// at every binder it matched; number sorts ordered, so that an integer stays
// an integer beside a rational or a real; every binding a variable of its
// own; the formula between two rewrites read as if written; and a formula
// alone without a sort left unchecked. Whole calculations, read and checked.
#include "checker/support/CalcVerdicts.h"
#include "laws/Laws.h"
#include "matching/Match.h"
#include "model/ExprPrint.h"
#include "model/Terms.h"
#include "parser/Document.h"
#include "sorts/SortInstance.h"
#include "sorts/SortTestNeeds.h"
#include "sorts/Sorts.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <algorithm>
#include <regex>
#include <set>

namespace provana::checker {
namespace {

using testing::Checked;
using testing::check;
using testing::expectVerdicts;
using testing::joined;

// A law's dummy that matched binders of different sorts makes no instance.
TEST(SortsOfInstances, ADummyHasOneSortAtEveryBinder) {
    const std::string mixed2 =
        "(\\forall y \\mid \\bullet (y \\vee \\neg y) \\wedge (\\forall a, b \\mid \\bullet a = b \\vee a = y \\vee b = y)) "
        "\\wedge (\\forall y \\mid \\bullet y + 0 = y)";
    const std::string antitone =
        "(\\forall x \\mid \\bullet \\fst.x = 1 \\Rightarrow \\snd.x) \\Rightarrow ((\\forall x \\mid \\snd.x \\bullet "
        "\\fst.x = \\snd.x) \\Rightarrow (\\forall x \\mid \\fst.x = 1 \\bullet \\fst.x = \\snd.x))";
    expectVerdicts({
        // Two rewrites whose middle formula is hidden: split, then merged.
        {"(8.15) by two rewrites", mixed2 +
                                       " \\CalcStep{=}{(8.15)} (\\forall y \\mid \\bullet y \\vee \\neg y) \\wedge "
                                       "(\\forall y \\mid \\bullet (\\forall a, b \\mid \\bullet a = b \\vee a = y "
                                       "\\vee b = y) \\wedge y + 0 = y)",
         false},
        {"(8.15) by two rewrites, as a goal",
         "[$" + mixed2 +
             " \\equiv (\\forall y \\mid \\bullet y \\vee \\neg y) \\wedge (\\forall y \\mid \\bullet (\\forall a, b "
             "\\mid \\bullet a = b \\vee a = y \\vee b = y) \\wedge y + 0 = y)$] " +
             mixed2 +
             " \\CalcStep{=}{(8.15)} (\\forall y \\mid \\bullet y \\vee \\neg y) \\wedge (\\forall y \\mid \\bullet "
             "(\\forall a, b \\mid \\bullet a = b \\vee a = y \\vee b = y) \\wedge y + 0 = y)",
         false},
        {"(8.15) for ∃ by two rewrites",
         "(\\exists y \\mid \\bullet y \\wedge (\\forall a, b \\mid \\bullet a = b \\vee a = y \\vee b = y)) \\vee "
         "(\\exists y \\mid \\bullet y + 0 = 1) \\CalcStep{=}{(8.15)} (\\exists y \\mid \\bullet y) \\vee (\\exists y "
         "\\mid \\bullet (\\forall a, b \\mid \\bullet a = b \\vee a = y \\vee b = y) \\vee y + 0 = 1)",
         false},
        // One rewrite whose three binders take three sorts.
        {"(9.12a) to true", antitone + " \\CalcStep{=}{(9.12a)} \\true", false},
        {"(9.12a) stated", antitone + " \\ThisIs{(9.12a)}", false},
        {"(9.12a) stated by formula",
         antitone + " \\ThisIs{$(\\forall x \\mid \\bullet Q \\Rightarrow R) \\Rightarrow ((\\forall x \\mid R "
                    "\\bullet P) \\Rightarrow (\\forall x \\mid Q \\bullet P))$}",
         false},
        {"(9.12a) as a hint's formula",
         antitone + " \\CalcStep{=}{$(\\forall x \\mid \\bullet Q \\Rightarrow R) \\Rightarrow ((\\forall x \\mid R "
                    "\\bullet P) \\Rightarrow (\\forall x \\mid Q \\bullet P)) \\equiv \\true$} \\true",
         false},
        {"(9.27a) to true",
         "(\\forall x \\mid \\bullet \\fst.x = 1 \\Rightarrow \\snd.x) \\Rightarrow ((\\exists x \\mid \\fst.x = 1 "
         "\\bullet \\fst.x = \\snd.x) \\Rightarrow (\\exists x \\mid \\snd.x \\bullet \\fst.x = \\snd.x)) "
         "\\CalcStep{=}{(9.27a)} \\true",
         false},
        // Merging binders of two sorts, the result written out.
        {"(8.15) merging typed dummies of the universe",
         "(\\forall y : \\Universe \\mid \\bullet y + 0 = y) \\wedge (\\forall y : \\Universe \\mid \\bullet y \\vee \\neg y) "
         "\\CalcStep{=}{(8.15)} (\\forall y : \\Universe \\mid \\bullet y + 0 = y \\wedge (y \\vee \\neg y))",
         false},
        {"(8.18) merging a boolean and a numeric range",
         "(\\forall y \\mid y = 1 \\bullet P) \\wedge (\\forall y \\mid y \\bullet P) \\CalcStep{=}{(8.18)} "
         "(\\forall y \\mid y = 1 \\vee y \\bullet P)",
         false},
        // Where the binders have one sort, nothing changes.
        {"(8.15) over numbers", "(\\forall y \\mid \\bullet y + 1 = 1 + y) \\wedge (\\forall y \\mid \\bullet y + 0 = y) "
                                "\\CalcStep{=}{(8.15)} (\\forall y \\mid \\bullet y + 1 = 1 + y \\wedge y + 0 = y)",
         true},
        {"(8.18) over numbers", "(\\forall y \\mid y = 1 \\bullet y + 0 = y) \\wedge (\\forall y \\mid y = 2 \\bullet "
                                "y + 0 = y) \\CalcStep{=}{(8.18)} (\\forall y \\mid y = 1 \\vee y = 2 \\bullet y + 0 = y)",
         true},
        {"(8.15) one sort and one open", "(\\forall y \\mid \\bullet P.y) \\wedge (\\forall y \\mid \\bullet y + 0 = y) "
                                         "\\CalcStep{=}{(8.15)} (\\forall y \\mid \\bullet P.y \\wedge y + 0 = y)",
         true},
        {"(9.12a) at one sort",
         "(\\forall x \\mid \\bullet \\fst.x = 1 \\Rightarrow \\snd.x = 1) \\Rightarrow ((\\forall x \\mid \\snd.x = 1 "
         "\\bullet \\fst.x = \\snd.x) \\Rightarrow (\\forall x \\mid \\fst.x = 1 \\bullet \\fst.x = \\snd.x)) "
         "\\ThisIs{(9.12a)}",
         true},
    });
}

// Number sorts are ordered: an integer stays an integer beside a quotient or
// a real, a declared type stays the sort of its dummy, and a bound name is a
// variable of its own.
TEST(SortsOfInstances, NumberSortsAreOrdered) {
    expectVerdicts({
        {"a homework over the integers",
         "[Exercise: $(2 \\cdot (a + b)) / 2 - b = a$] (2 \\cdot (a + b)) / 2 - b \\CalcStep{=}{Cancellation (1.9)} "
         "(a + b) - b \\CalcStep{=}{Subtraction (15.14)} (a + b) + -b \\CalcStep{=}{Associativity (15.1a)} "
         "a + (b + -b) \\CalcStep{=}{Unary minus (15.13)} a + 0 \\CalcStep{=}{Identity of $+$ (15.3b)} a",
         true},
        {"an integer dummy compared with a real one",
         "(\\forall n : \\ZZ; x : \\RR \\mid \\bullet n + 0 \\leq x) \\CalcStep{=}{(15.3b)} "
         "(\\forall n : \\ZZ; x : \\RR \\mid \\bullet n \\leq x)",
         true},
        {"an integer dummy divided", "(\\forall n : \\ZZ \\mid \\bullet n / 2 = 1 \\wedge n + 0 = n) "
                                     "\\CalcStep{=}{(15.3b)} (\\forall n : \\ZZ \\mid \\bullet n / 2 = 1 \\wedge n = n)",
         true},
        {"a free name beside a real dummy of its spelling",
         "x + 0 = 1 \\wedge (\\forall x : \\RR \\mid \\bullet x = x) \\CalcStep{=}{(15.3b)} "
         "x = 1 \\wedge (\\forall x : \\RR \\mid \\bullet x = x)",
         true},
        {"a free name beside a set dummy of its spelling",
         "x + 0 = 1 \\wedge (\\forall x : \\power \\ZZ \\mid \\bullet x = x) \\CalcStep{=}{(15.3b)} "
         "x = 1 \\wedge (\\forall x : \\power \\ZZ \\mid \\bullet x = x)",
         true},
        {"a free name equal to a quotient keeps its own sort",
         "x = y \\wedge y = 1 / 2 \\wedge x + 0 = x \\CalcStep{=}{(15.3b)} x = y \\wedge y = 1 / 2 \\wedge x = x",
         true},
        {"names of two quantifications of one spelling",
         "(\\forall n : \\NN \\mid \\bullet n + 0 = n) \\wedge (\\forall n : \\power \\NN \\mid \\bullet n = n) "
         "\\CalcStep{=}{(15.3b)} (\\forall n : \\NN \\mid \\bullet n = n) \\wedge (\\forall n : \\power \\NN \\mid "
         "\\bullet n = n)",
         true},
        // What stays refused.
        {"a quotient is no integer", "(\\forall n : \\ZZ \\mid \\bullet n / 2 \\in 0 \\upto n) "
                                     "\\CalcStep{=}{(15.201.2)} (\\forall n : \\ZZ \\mid \\bullet 0 \\leq n / 2 "
                                     "\\wedge n / 2 \\leq n)",
         false},
        {"an integer divided stays an integer",
         "(\\forall n : \\ZZ \\mid \\bullet n / 2 = 1 \\wedge n \\in 0 \\upto n) \\CalcStep{=}{(15.201.2)} "
         "(\\forall n : \\ZZ \\mid \\bullet n / 2 = 1 \\wedge 0 \\leq n \\wedge n \\leq n)",
         true},
        {"a rational bound of a range", "1 / 2 \\in 0 \\upto 1 \\CalcStep{=}{(15.201.2)} 0 \\leq 1 / 2 \\wedge 1 / 2 \\leq 1",
         false},
    });
}

// What the reports say.
TEST(SortsOfInstances, Messages) {
    struct Row {
        const char* calc;
        const char* line;
    };
    const std::vector<Row> rows = {
        // Two rewrites whose second merges a binder that the first split off.
        {"(\\forall y \\mid \\bullet (y \\vee \\neg y) \\wedge (\\forall a, b \\mid \\bullet a = b \\vee a = y \\vee b "
         "= y)) \\wedge (\\forall y \\mid \\bullet y + 0 = y) \\CalcStep{=}{(8.15)} (\\forall y \\mid \\bullet y \\vee "
         "\\neg y) \\wedge (\\forall y \\mid \\bullet (\\forall a, b \\mid \\bullet a = b \\vee a = y \\vee b = y) "
         "\\wedge y + 0 = y)",
         "proviso violated: ‘y’ is"},

        {"(\\forall x : \\RR \\mid \\bullet x \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} "
         "(\\forall x : \\RR \\mid \\bullet 0 \\leq x \\wedge x \\leq 1)",
         "‘x’ is ℝ here but (15.201.2) takes ℤ at most"},
        {"i < 1 \\wedge (\\forall z : \\CC \\mid \\bullet z < 1) \\CalcStep{=}{(3.36)} "
         "(\\forall z : \\CC \\mid \\bullet z < 1) \\wedge i < 1",
         "‘z’ is ℂ but must be ℝ"},
        {"\\{1\\} + 2", "Formula not checked: sort clash in ‘{1} + 2’"},
        // A value quoted as written, its operands in the author's order.
        {"(\\forall m : \\RR \\mid \\bullet m + n + 1 + n \\in 0 \\upto 3) \\CalcStep{=}{(15.201.2)} "
         "(\\forall m : \\RR \\mid \\bullet 0 \\leq m + n + 1 + n \\wedge m + n + 1 + n \\leq 3)",
         "proviso violated: ‘m + n + 1 + n’ is ℝ here but (15.201.2) takes ℤ at most"},
        {"x \\wedge x + 1 = 2", "Formula not checked: sort clash in ‘x + 1’: ‘x’ is Bool but must be a number"},
        // The term that does not fit is named: the value where a declared
        // type decides the sort, the sort that holds itself where it is made.
        {"b[x := \\emptyset] \\Rightarrow (\\exists x : \\QQ \\mid \\bullet b) \\CalcStep{=}{(9.28)} \\true",
         "proviso violated: ‘∅’ is set(α) but must be a number"},
        {"x \\notin x", "Formula not checked: sort clash in ‘x ∉ x’: ‘x’ is α but must be set(α)"},
        {"(\\forall x : \\NN \\mid \\bullet x \\wedge p)", "sort clash in ‘x ∧ p’: ‘x’ is ℕ but must be Bool"},
        // A range from a natural holds naturals.
        {"(\\forall x : 0 \\upto 3 \\mid \\bullet x \\wedge p)", "sort clash in ‘x ∧ p’: ‘x’ is ℕ but must be Bool"},
        {"x = \\{x\\} \\wedge x = 1", "sort clash in ‘x = {x}’: ‘{x}’ is set(α) but must be α"},
        {"S = S \\times S \\wedge S = 1", "sort clash in ‘S = S × S’: ‘S × S’ is set(α × α) but must be set(α)"},
        {"(\\forall x \\mid \\bullet \\fst.x = 1 \\Rightarrow \\snd.x) \\Rightarrow ((\\forall x \\mid \\snd.x "
         "\\bullet \\fst.x = \\snd.x) \\Rightarrow (\\forall x \\mid \\fst.x = 1 \\bullet \\fst.x = \\snd.x)) "
         "\\ThisIs{(9.12a)}",
         "does not match: proviso violated: ‘x’ is Bool × Bool here but ℤ × Bool there"},
        // The sort a variable was read at, and what made it so.
        {"(\\forall x \\mid x \\in \\{1/2\\} \\bullet x \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} "
         "(\\forall x \\mid x \\in \\{1/2\\} \\bullet 0 \\leq x \\wedge x \\leq 1)",
         "proviso violated: ‘x’ is ℚ here (x ∈ {1 / 2}) but (15.201.2) takes ℤ at most"},
        {"(x + x \\in \\{1\\})[x := 1/2] \\Rightarrow (\\exists x \\mid \\bullet x + x \\in \\{1\\}) "
         "\\CalcStep{=}{(9.28)} \\true",
         "proviso violated: ‘1 / 2’ is ℚ but must be ℤ"},
    };
    for (const Row& row : rows) {
        const Checked got = check(row.calc);
        EXPECT_FALSE(got.fullyChecked) << row.calc;
        EXPECT_NE(joined(got.lines).find(row.line), std::string::npos) << row.calc << "\n" << joined(got.lines);
    }
}

// A variable without a type, free or bound, takes the least sort that holds
// every value its formulas relate it to (equated, compared, drawn from a
// set, combined with, put in its place), through other such variables too;
// a number that nothing raises is an integer. That sort is decided once for
// the calculation, and a law applies only where each of its variables has
// one sort that the law admits: an integer law does not take a dummy that a
// rational reaches, and a one-point rule takes the value that made the sort.
TEST(SortsOfInstances, AVariableWithoutATypeTakesTheSortOfWhatItMeets) {
    const std::string range = "(\\exists x \\mid x = 1/2 \\bullet 0 \\leq x \\wedge x \\leq 1)";
    const std::string put = "(0 \\leq x \\wedge x \\leq 1)[x := 1/2]";
    expectVerdicts({
        // False calculations: each reaches a false formula, or starts from one.
        {"a subset of a range, the dummy drawn from rationals",
         "[$\\{1/2\\} \\subseteq 0 \\upto 1 \\equiv (\\forall x \\mid x \\in \\{1/2\\} \\bullet 0 \\leq x \\wedge x "
         "\\leq 1)$] \\{1/2\\} \\subseteq 0 \\upto 1 \\CalcStep{=}{(11.13)} (\\forall x \\mid x \\in \\{1/2\\} "
         "\\bullet x \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} (\\forall x \\mid x \\in \\{1/2\\} \\bullet 0 "
         "\\leq x \\wedge x \\leq 1)",
         false},
        {"an integer law, then the one-point rule at a rational",
         "(\\exists x \\mid x = 1/2 \\bullet x \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} " + range +
             " \\CalcStep{=}{(8.14)} " + put + " \\CalcStep{=}{Substitution} 0 \\leq 1/2 \\wedge 1/2 \\leq 1",
         false},
        {"a range reached by a rational dummy",
         "(\\exists x \\mid \\bullet x = 1/2 \\wedge x \\leq x \\wedge x \\leq x) \\CalcStep{=}{(15.201.2)} "
         "(\\exists x \\mid \\bullet x = 1/2 \\wedge x \\in x \\upto x)",
         false},
        {"a comprehension's dummy joined with a rational by membership",
         "(\\forall x : \\QQ \\mid \\bullet x \\in \\{x \\mid x \\in 0 \\upto 1 \\equiv 0 \\leq x \\wedge x \\leq "
         "1\\}) \\CalcStep{=}{(15.201.2)} (\\forall x : \\QQ \\mid \\bullet x \\in \\{x \\mid 0 \\leq x \\wedge x "
         "\\leq 1 \\equiv 0 \\leq x \\wedge x \\leq 1\\})",
         false},
        {"∃-introduction where the value lies above the dummy's sort",
         "(x + x \\in \\{1\\})[x := 1/2] \\Rightarrow (\\exists x \\mid \\bullet x + x \\in \\{1\\}) "
         "\\CalcStep{=}{(9.28)} \\true",
         false},
        {"∃-introduction at a rational, stated",
         "(x \\cdot 2 = 1)[x := 1/2] \\Rightarrow (\\exists x \\mid \\bullet x \\cdot 2 = 1) \\ThisIs{(9.28)}",
         false},
        {"∃-introduction at a rational, to true",
         "(x \\cdot 2 = 1)[x := 1/2] \\Rightarrow (\\exists x \\mid \\bullet x \\cdot 2 = 1) "
         "\\CalcStep{=}{(9.28)} \\true",
         false},
        {"instantiation at a rational, stated",
         "(\\forall x \\mid \\bullet x \\cdot 2 \\neq 1) \\Rightarrow (x \\cdot 2 \\neq 1)[x := 1/2] "
         "\\ThisIs{(9.13)}",
         false},
        {"a range shared by two binders read at two sorts",
         "(\\forall y \\mid y \\cdot 2 = 1 \\bullet y = 1/2) \\wedge (\\forall y \\mid y \\cdot 2 = 1 \\bullet \\false) "
         "\\CalcStep{=}{(8.15)} (\\forall y \\mid y \\cdot 2 = 1 \\bullet y = 1/2 \\wedge \\false)",
         false},
        {"sets of two element sorts made one quantification",
         "(\\forall y \\mid \\bullet y = \\{1/2\\} \\Rightarrow \\true) \\wedge (\\forall y \\mid \\bullet (\\forall z "
         ": y \\mid \\bullet z \\in 0 \\upto 1)) \\CalcStep{=}{(8.15)} (\\forall y \\mid \\bullet (y = \\{1/2\\} "
         "\\Rightarrow \\true) \\wedge (\\forall z : y \\mid \\bullet z \\in 0 \\upto 1))",
         false},
        {"a function applied beyond its declared domain",
         "(\\forall f : \\NN \\rightarrow \\NN \\mid \\bullet f.(1/2) = f.(1/2)) \\CalcStep{=}{(3.5)} "
         "(\\forall f : \\NN \\rightarrow \\NN \\mid \\bullet \\true)",
         false},
        // The values of a function and the components of a pair written
        // without a type are read as the variable is.
        {"a function's value equated with a rational",
         "(\\forall g \\mid g.0 = 1/2 \\bullet g.0 \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} (\\forall g \\mid g.0 "
         "= 1/2 \\bullet 0 \\leq g.0 \\wedge g.0 \\leq 1)",
         false},
        {"a pair's first component equated with a rational",
         "(\\forall p \\mid \\fst.p = 1/2 \\bullet \\fst.p \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} (\\forall p "
         "\\mid \\fst.p = 1/2 \\bullet 0 \\leq \\fst.p \\wedge \\fst.p \\leq 1)",
         false},
        {"a free function's value compared with a rational",
         "f.x < 1/2 \\wedge f.x \\in 0 \\upto 1 \\CalcStep{=}{(15.201.2)} f.x < 1/2 \\wedge 0 \\leq f.x \\wedge f.x "
         "\\leq 1",
         false},
        // Right steps: the value put in a dummy's place made its sort.
        {"a pair's second component, an integer, in a range",
         "(\\forall p \\mid p \\in \\{(1/2, 1)\\} \\bullet \\snd.p \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} "
         "(\\forall p \\mid p \\in \\{(1/2, 1)\\} \\bullet 0 \\leq \\snd.p \\wedge \\snd.p \\leq 1)",
         true},
        {"a declared function's values compared with a rational beside an untyped one",
         "(\\forall h : \\NN \\rightarrow \\NN \\mid h = g \\bullet h.0 = 1/2 \\wedge g.0 = 1/2) \\CalcStep{=}{(3.5)} "
         "(\\forall h : \\NN \\rightarrow \\NN \\mid h = g \\bullet h.0 = 1/2 \\wedge g.0 = 1/2)",
         true},
        {"a function's integer values in a range",
         "(\\forall g \\mid g.0 = 0 - 1 \\bullet g.0 \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} (\\forall g \\mid g.0 "
         "= 0 - 1 \\bullet 0 \\leq g.0 \\wedge g.0 \\leq 1)",
         true},
        {"the one-point rule at a negative number",
         "(\\forall x \\mid x = -1 \\bullet x + 1 = 0) \\CalcStep{=}{(8.14)} (x + 1 = 0)[x := -1]", true, "¬occurs(‘x’, ‘₋1’)"},
        {"the one-point rule at a quotient that is an integer",
         "(\\forall x \\mid x = 4/2 \\bullet x + 1 = 0) \\CalcStep{=}{(8.14)} (x + 1 = 0)[x := 4/2]", true, "¬occurs(‘x’, ‘4 / 2’)"},
        {"the one-point rule at a difference",
         "(\\forall x \\mid x = 1 - 1 \\bullet x + 1 = 0) \\CalcStep{=}{(8.14)} (x + 1 = 0)[x := 1 - 1]", true, "¬occurs(‘x’, ‘1 - 1’)"},
        {"the one-point rule at a double negation",
         "(\\forall x \\mid x = -(-1) \\bullet x + 1 = 0) \\CalcStep{=}{(8.14)} (x + 1 = 0)[x := -(-1)]", true, "¬occurs(‘x’, ‘₋(₋1)’)"},
        {"the one-point rule at a quotient of a free name",
         "(\\forall x \\mid x = n / 2 \\bullet x + 1 = 0) \\CalcStep{=}{(8.14)} (x + 1 = 0)[x := n / 2]", true, "¬occurs(‘x’, ‘n / 2’)"},
        {"the one-point rule over ∀ at a negative value",
         "(\\forall x \\mid x = 0 - y \\bullet p.x) \\CalcStep{=}{(8.14)} (p.x)[x := 0 - y]", true, "¬occurs(‘x’, ‘0 - y’)"},
        {"the one-point rule at a rational", range + " \\CalcStep{=}{(8.14)} " + put, true, "¬occurs(‘x’, ‘1 / 2’)"},
        {"the one-point rule at a rational, backwards", put + " \\CalcStep{=}{(8.14)} " + range, true, "¬occurs(‘x’, ‘1 / 2’)"},
        {"the one-point rule at a rational, in a context",
         "q \\wedge " + range + " \\CalcStep{=}{(8.14)} q \\wedge " + put, true, "¬occurs(‘x’, ‘1 / 2’)"},
        {"the one-point rule at a rational, stated", range + " \\equiv " + put + " \\ThisIs{(8.14)}", true, "¬occurs(‘x’, ‘1 / 2’)"},
        {"instantiation at a negative number",
         "(\\forall x \\mid \\bullet x \\cdot 0 = 0) \\Rightarrow (x \\cdot 0 = 0)[x := -1] \\CalcStep{=}{(9.13)} "
         "\\true",
         true},
        {"∃-introduction at a negative number",
         "(x < 0)[x := -1] \\Rightarrow (\\exists x \\mid \\bullet x < 0) \\CalcStep{=}{(9.28)} \\true", true},
        {"a rational's membership in a comprehension, to the one-point rule",
         "1/2 \\in \\{x \\mid x > 0\\} \\CalcStep{=}{(11.3)} (\\exists x \\mid x > 0 \\bullet x = 1/2) "
         "\\CalcStep{=}{(9.19)} (\\exists x \\mid x = 1/2 \\bullet x > 0) \\CalcStep{=}{(8.14)} (x > 0)[x := 1/2]",
         true, "¬occurs(‘x’, ‘1 / 2’); ¬occurs(‘x’, ‘1 / 2’)"},
        {"a comprehension's range read inside and outside it",
         "(\\forall x : \\ZZ \\mid \\bullet x \\in \\{x \\mid x = 1/2\\} \\equiv x = 1/2) \\CalcStep{=}{(11.7)} "
         "(\\forall x : \\ZZ \\mid \\bullet \\true)",
         true},
        {"an additive inverse among rationals",
         "(\\exists y \\mid \\bullet y + 1/2 = 0) \\CalcStep{=}{(15.6a)} \\true", true, "¬occurs(‘y’, ‘1 / 2’)"},
        {"an additive inverse among integers", "(\\exists y \\mid \\bullet y + 1 = 0) \\CalcStep{=}{(15.6a)} \\true",
         true, "¬occurs(‘y’, ‘1’)"},
        {"instantiation at a rational, typed, to true",
         "(\\forall x : \\QQ \\mid \\bullet x \\cdot 2 \\neq 1) \\Rightarrow (x \\cdot 2 \\neq 1)[x := 1/2] "
         "\\CalcStep{=}{(9.13)} \\true",
         true},
        {"the one-point rule at a natural number",
         "(\\exists x \\mid x = 2 \\bullet 0 \\leq x) \\CalcStep{=}{(8.14)} (0 \\leq x)[x := 2]", true,
         "¬occurs(‘x’, ‘2’)"},
        {"the one-point rule at a free variable",
         "(\\exists x \\mid x = y \\bullet 0 \\leq x) \\CalcStep{=}{(8.14)} (0 \\leq x)[x := y]", true,
         "¬occurs(‘x’, ‘y’)"},
        {"the one-point rule at a rational, typed",
         "(\\exists x : \\QQ \\mid x = 1/2 \\bullet 0 \\leq x) \\CalcStep{=}{(8.14)} (0 \\leq x)[x := 1/2]",
         true, "¬occurs(‘x’, ‘1 / 2’)"},
        {"the one-point rule at a negative value, typed, backwards",
         "(p.x)[x := 0 - 1] \\CalcStep{=}{(8.14)} (\\forall x : \\ZZ \\mid x = 0 - 1 \\bullet p.x)", true,
         "¬occurs(‘x’, ‘0 - 1’)"},
        {"∃-introduction at a rational, typed, to true",
         "(x \\cdot 2 = 1)[x := 1/2] \\Rightarrow (\\exists x : \\QQ \\mid \\bullet x \\cdot 2 = 1) "
         "\\CalcStep{=}{(9.28)} \\true",
         true},
        {"renaming a dummy without a type",
         "(\\exists x \\mid x = 1/2 \\bullet p.x) \\CalcStep{=}{(8.21)} "
         "(\\exists y \\mid (x = 1/2)[x := y] \\bullet (p.x)[x := y])",
         true, "¬occurs(‘y’, ‘p.x, 1 / 2 = x’)"},
    });
}

// The formula of a calculation written in TeX, as a term; nothing (and a
// failure) where it does not parse.
std::optional<matching::Term> termOfTeX(const std::string& tex) {
    auto read = parser::readDocument(*text::decodeUtf8("\\begin{calc}\n" + tex + "\n\\end{calc}\n"), "doc.tex");
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << tex << " does not parse: " << *error;
        return std::nullopt;
    }
    return model::toTerm(std::get<model::Calcs>(std::get<std::vector<model::Item>>(read).at(0)).calcs.at(0).calcStart);
}

// Whether some match of a law's formula with a part of a formula, in the
// formula's own sorts as a step from it to itself reads them, is an instance
// at the law's sorts as the marks give them; else the refusal of the first
// match, or the formula's clash.
struct Admitted {
    bool admitted = false;
    std::string refusal;
    sorts::SortFault fault = sorts::SortFault::NoSort;
};
Admitted admittedAt(const matching::Term& law, const sorts::LawSortMarks& marks, const matching::Term& formula,
                    const matching::Term& part) {
    Admitted out;
    const sorts::CalcSorts sorts = sorts::stepSorts(formula, formula, U'=');
    if (const std::string& clash = sorts.stepClash(0); !clash.empty()) {
        out.refusal = clash;
        return out;
    }
    const sorts::SortScope scope(*sorts.env);
    const sorts::StepSortScope step(formula, formula, 0);
    const sorts::SortRoot root(formula);
    const sorts::SortCheck check = sorts::statementSortCheck(law, marks);
    matching::matchResults(model::termLeafPrinters(), model::freshVars(), matching::initSMP({{law, part}}),
                           [&](const matching::Subst& sigma) {
                               out.admitted = !check || check->admits(sigma);
                               if (!out.admitted && out.refusal.empty()) {
                                   const sorts::SortRefusal refusal = check->refusal(sigma);
                                   out.refusal = refusal.text;
                                   out.fault = refusal.fault;
                               }
                               return !out.admitted;
                           });
    return out;
}

// A law that needs negatives, marked from the integers up, takes no dummy
// that ranges over the naturals, and takes one of ℤ or ℚ. (15.6a) meets no
// such dummy in a calculation: a typed one goes to its form over typed
// dummies, which states the inverse's membership in the type, and an untyped
// one is read at ℤ at least, its one place an operand of + beside a value it
// must not occur in. The instance test is shown the dummy of ℕ by (15.6a)
// with a law variable for its 0, through which a function of the naturals
// caps it; without the mark it takes that dummy.
TEST(SortsOfInstances, ALawFromTheIntegersUpTakesNoNaturalDummy) {
    expectVerdicts({
        {"an additive inverse among naturals, by the typed form",
         "(\\exists y : \\NN \\mid \\bullet y + \\# S = 0) \\CalcStep{=}{(15.6a)} \\true", true,
         "¬occurs(‘y’, ‘#S’), ₋(#S) ∈ ℕ"},
        {"an additive inverse among naturals that fails",
         "(\\exists y : \\NN \\mid \\bullet y + 1 = 0) \\CalcStep{=}{(15.6a)} \\true", false},
        {"an additive inverse among integers", "(\\exists y : \\ZZ \\mid \\bullet y + \\# S = 0) \\CalcStep{=}{(15.6a)} \\true",
         true, "¬occurs(‘y’, ‘#S’), ₋(#S) ∈ ℤ"},
        {"an additive inverse of a size, the dummy read at ℤ",
         "(\\exists y \\mid \\bullet y + \\# S = 0) \\CalcStep{=}{(15.6a)} \\true", true, "¬occurs(‘y’, ‘#S’)"},
    });
    // (∃ x |• x + a = b), from the integers up as (15.6a) is.
    const model::Expr x = model::mkVar("x");
    const matching::Term inverse = model::toTerm(model::mkQuant(
        U'∃', {{"x", std::nullopt}}, std::nullopt, model::mkBin(U'=', model::mkBin(U'+', x, model::mkVar("a")), model::mkVar("b"))));
    sorts::LawSortMarks marked{"(0.6)", {model::NumberSort::Int}}, unmarked{"(0.6)"};
    struct Row {
        const char* formula;  // a ∀ around the instance, or the instance
        bool marked, admitted;
        const char* refusal;
    };
    const std::vector<Row> rows = {
        {"(\\forall g : \\NN \\rightarrow \\NN \\mid \\bullet (\\exists y \\mid \\bullet y + 1 = g.y))", true, false,
         "‘y’ is ℕ here but (0.6) takes ℤ at least"},
        {"(\\forall g : \\NN \\rightarrow \\NN \\mid \\bullet (\\exists y \\mid \\bullet y + 1 = g.y))", false, true, ""},
        {"(\\forall g : \\ZZ \\rightarrow \\NN \\mid \\bullet (\\exists y \\mid \\bullet y + 1 = g.y))", true, true, ""},
        {"(\\exists y \\mid \\bullet y + 1 = 0)", true, true, ""},
        {"(\\exists y \\mid \\bullet y + 1/2 = 0)", true, true, ""},
    };
    for (const Row& row : rows) {
        const std::optional<matching::Term> t = termOfTeX(row.formula);
        if (!t) continue;
        // The instance: the formula, or the body of the ∀ around it.
        const matching::Term& part = t->op() == U'∀' ? t->args()[2] : *t;
        const Admitted got = admittedAt(inverse, row.marked ? marked : unmarked, *t, part);
        EXPECT_EQ(got.admitted, row.admitted) << row.formula << (row.marked ? "" : " without the mark") << ": "
                                              << got.refusal;
        if (!row.admitted) {
            EXPECT_EQ(got.refusal, row.refusal) << row.formula;
            EXPECT_EQ(got.fault, sorts::SortFault::Bound) << row.formula;
        }
    }
}

// A declared type that holds no name is read once in a step: the tests of
// its instances make its sort anew from what that read kept. Types large
// enough to be kept, of numbers, rationals, pairs and sets, where the law
// fits and where it does not; `check` compares each with fresh readings.
TEST(SortsOfInstances, LargeDeclaredTypesAreReadOnce) {
    // {f(0), …, f(n - 1)} in TeX.
    auto enumeration = [](int n, const std::function<std::string(int)>& f) {
        std::string out = "\\{";
        for (int i = 0; i < n; ++i) out += (i ? ", " : "") + f(i);
        return out + "\\}";
    };
    const std::string pairs = enumeration(20, [](int i) { return "(" + std::to_string(i) + ", " + std::to_string(i) + ")"; });
    const std::string naturals = enumeration(40, [](int i) { return std::to_string(i); });
    const std::string rationals = enumeration(40, [](int i) { return i == 7 ? std::string("1/2") : std::to_string(i); });
    const std::string halfPairs =
        enumeration(20, [](int i) { return i == 3 ? std::string("(1/2, 0)") : "(" + std::to_string(i) + ", 1)"; });
    const std::string integers = enumeration(40, [](int i) { return std::to_string(i - 1); });
    const std::string sets = enumeration(20, [](int i) { return "\\{" + std::to_string(i) + "\\}"; });
    auto range = [](const std::string& dummy, const std::string& type, const std::string& body) {
        return "(\\forall " + dummy + " : " + type + " \\mid \\bullet " + body + ")";
    };
    // part ∈ 0 ⋯ 1 by (15.201.2), under a dummy of the type.
    auto upto = [&](const std::string& dummy, const std::string& type, const std::string& part) {
        return range(dummy, type, part + " \\in 0 \\upto 1") + " \\CalcStep{=}{(15.201.2)} " +
               range(dummy, type, "0 \\leq " + part + " \\wedge " + part + " \\leq 1");
    };
    expectVerdicts({
        {"the one-point rule over a type of pairs",
         "(\\forall z : " + pairs + " \\mid z = (0, 0) \\bullet P.z) \\CalcStep{=}{(8.14)} P.(0, 0)", true,
         "¬occurs(‘z’, ‘(0, 0)’)"},
        {"the one-point rule over a type of sets",
         "(\\forall S : " + sets + " \\mid S = \\{0\\} \\bullet P.S) \\CalcStep{=}{(8.14)} P.\\{0\\}", true,
         "¬occurs(‘S’, ‘{0}’), {0} ∈ {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, "
         "{15}, {16}, {17}, {18}, {19}}"},
        {"a range over a type of naturals", upto("x", naturals, "x"), true},
        {"a range over a type that holds a rational", upto("x", rationals, "x"), false},
        {"a range over the integer components of a type of pairs", upto("p", halfPairs, "\\snd.p"), true},
        {"a range over the rational components of a type of pairs", upto("p", halfPairs, "\\fst.p"), false},
        {"an inverse in a type of naturals, by a law from the integers up",
         "(\\exists y : " + naturals + " \\mid \\bullet y + 1 = 0) \\CalcStep{=}{(15.6a)} \\true", false},
        {"an inverse in a type that holds a negative, by a law from the integers up",
         "(\\exists y : " + integers + " \\mid \\bullet y + 1 = 0) \\CalcStep{=}{(15.6a)} \\true", true,
         "¬occurs(‘y’, ‘1’)"},
        {"a type of pairs where a boolean must stand",
         range("z", pairs, "z \\wedge p") + " \\CalcStep{=}{(3.36)} " + range("z", pairs, "p \\wedge z"), false},
        {"the same type at two dummies",
         "(\\forall y : " + naturals + " \\mid \\bullet (\\forall x : " + naturals +
             " \\mid \\bullet x + y = y + x)) \\CalcStep{=}{(8.19)} (\\forall x : " + naturals +
             " \\mid \\bullet (\\forall y : " + naturals + " \\mid \\bullet x + y = y + x))",
         true, "¬occurs(‘x, y’, ‘true’)"},
    });
    const Checked rational = check(upto("x", rationals, "x"));
    EXPECT_NE(joined(rational.lines).find("(15.201.2) takes ℤ at most"), std::string::npos) << joined(rational.lines);
}

// A large part without names that both sides of a step hold has one sort on
// both: rational or integer, where the law takes it and where it does not.
TEST(SortsOfInstances, LargeGroundPartsOnBothSides) {
    // a · a · … of n factors.
    auto product = [](const std::string& a, int n) {
        std::string out = a;
        for (int i = 1; i < n; ++i) out += " \\cdot " + a;
        return out;
    };
    const std::string halves = "(" + product("1/2", 40) + ")", twos = "(" + product("2", 40) + ")";
    std::string printedTwos = "2";
    for (int i = 1; i < 40; ++i) printedTwos += " · 2";
    auto upto = [](const std::string& v) {
        return v + " \\in 0 \\upto 1 \\CalcStep{=}{(15.201.2)} 0 \\leq " + v + " \\wedge " + v + " \\leq 1";
    };
    auto backwards = [](const std::string& v) {
        return "0 \\leq " + v + " \\wedge " + v + " \\leq 1 \\CalcStep{=}{(15.201.2)} " + v + " \\in 0 \\upto 1";
    };
    expectVerdicts({
        {"a rational product in a range", upto(halves), false},
        {"a rational product in a range, backwards", backwards(halves), false},
        {"an integer product in a range, backwards", backwards(twos), true},
        {"an integer product in a range", upto(twos), true},
        {"a product on both sides of a swap",
         "x = " + halves + " \\wedge p.(" + halves + ") \\CalcStep{=}{(3.36)} p.(" + halves + ") \\wedge x = " + halves,
         true},
        {"the one-point rule at a product",
         "(\\forall x : \\QQ \\mid x = " + twos + " \\bullet P.x) \\CalcStep{=}{(8.14)} P.(" + twos + ")", true,
         "¬occurs(‘x’, ‘" + printedTwos + "’)"},
        // The calculation reads a product that several formulas hold once:
        // a place in a later formula that it cannot stand at is a clash
        // there, and one that bounds it does not bound the earlier one.
        {"a shared product where a boolean must stand",
         "x = " + halves + " \\wedge p \\CalcStep{=}{(3.36)} p \\wedge " + halves, false},
        {"a shared product in an integer place, later",
         "x = " + twos + " \\wedge p \\CalcStep{=}{(3.36)} p \\wedge x = " + twos + " \\wedge " + twos +
             " \\in 0 \\upto 1",
         false},
        {"a shared integer product in a range, then rational",
         upto(twos) + " \\CalcStep{=}{(3.36)} " + twos + " \\leq 1 \\wedge 0 \\leq " + twos, true},
    });
}

// A set enumeration takes the least sort that holds its elements, and names
// the relation through which it got that sort; an element
// that is a variable, or one that cannot stand beside the others, is told
// as the unions of the enumeration's term tell it. (A step's read takes an
// enumeration of elements without names at once; `check` compares every
// verdict with the plain reading.)
TEST(SortsOfInstances, SetEnumerationsTakeTheSortOfTheirElements) {
    auto range = [](const std::string& set, const std::string& part, const std::string& bound) {
        return "(\\forall " + bound + " \\mid " + bound + " \\in " + set + " \\bullet " + part +
               " \\in 0 \\upto 1) \\CalcStep{=}{(15.201.2)} (\\forall " + bound + " \\mid " + bound + " \\in " +
               set + " \\bullet 0 \\leq " + part + " \\wedge " + part + " \\leq 1)";
    };
    testing::expectStepVerdicts({
        {"the first rational named", range("\\{1, 1/3, 1/2\\}", "x", "x"),
         "(15.201.2) Upto Sets   ─   proviso violated: ‘x’ is ℚ here (x ∈ {1, 1 / 3, 1 / 2}) but (15.201.2) takes ℤ "
         "at most"},
        {"a variable first among the elements", range("\\{y, 1/2, 1\\}", "x", "x"),
         "(15.201.2) Upto Sets   ─   proviso violated: ‘x’ is ℚ here (x ∈ {y, 1 / 2, 1}) but (15.201.2) takes ℤ at most"},
        {"a variable last among the elements", range("\\{1, 1/2, y\\}", "x", "x"),
         "(15.201.2) Upto Sets   ─   proviso violated: ‘x’ is ℚ here (x ∈ {1, 1 / 2, y}) but (15.201.2) takes ℤ at most"},
        {"pairs, the first rational component named",
         range("\\{(1, 1), (1/3, 1), (1/2, 2)\\}", "\\fst.p", "p"),
         "(15.201.2) Upto Sets   ─   proviso violated: ‘fst.p’ is ℚ here (p ∈ {(1, 1), (1 / 3, 1), (1 / 2, 2)}) but "
         "(15.201.2) takes ℤ at most"},
        {"pairs, integer components", range("\\{(1, 1), (1/3, 1), (1/2, 2)\\}", "\\snd.p", "p"),
         "(15.201.2) Upto Sets   ─   OK"},
        {"an element that cannot stand beside the others",
         "p \\wedge \\{1, \\true\\} = S \\CalcStep{=}{(3.36)} \\{1, \\true\\} = S \\wedge p",
         "(3.36) Symmetry of ∧; sort clash in ‘{1, true}’: ‘true’ is Bool but must be a number"},
        {"sets of sets", "p \\wedge \\{\\{1\\}, \\{1/2\\}\\} = S \\CalcStep{=}{(3.36)} \\{\\{1\\}, \\{1/2\\}\\} = S \\wedge p",
         "(3.36) Symmetry of ∧   ─   OK"},
    });
}

// The sorts of a calculation are worked out within a budget: where they are
// not, no step, \ThisIs or goal of it is checked, and each says why.
TEST(SortsOfInstances, SortsBeyondTheirBudgetAreNotDecided) {
    struct LoweredSortWork {
        LoweredSortWork() { sorts::setSortWorkDivisor(sorts::sortWork); }  // one unit
        ~LoweredSortWork() { sorts::setSortWorkDivisor(1); }
    } lowered;
    const Checked got = check("[$p \\wedge q = q \\wedge p$] p \\wedge q \\ThisIs{(3.36)} \\CalcStep{=}{(3.36)} q \\wedge p");
    EXPECT_FALSE(got.fullyChecked);
    const std::string lines = joined(got.lines);
    EXPECT_NE(lines.find("(3.36) Symmetry of ∧; not decided: the sort inference of this calculation stopped at its "
                         "limit of 20 million steps"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Stated goal not checked: not decided"), std::string::npos) << lines;
}

// Every law of the collection whose dummy binds two or more of its binders,
// stated at instances whose binders get their sorts from what the law's
// variables stand for: an instance whose binders take different sorts is
// refused, one whose binders take one sort is accepted.
TEST(SortsOfInstances, LawsOfOneDummyAtSeveralBinders) {
    // What a law variable under the binders of the dummy stands for (written
    // here for the dummy y), by the sort it gives the dummy: a boolean, a
    // number, a set, a pair whose first is a number, one whose second is a
    // boolean, one of two parts of one sort; or nothing.
    const std::map<char, std::string> forms = {
        {'B', "(y \\vee \\neg y)"}, {'N', "(y + 0 = y)"},            {'S', "(y \\cup y = y)"},
        {'F', "(\\fst.y = 1)"},      {'G', "\\snd.y"},               {'E', "(\\fst.y = \\snd.y)"},
        {'-', "\\true"}};
    const std::string sortsOf = "BNSFGE-";
    // Those sorts: a kind ('?' open), the kinds of a pair's parts, and
    // whether the parts are one sort.
    struct Sort {
        char kind = '?', first = '?', second = '?';
        bool same = false;
    };
    const std::map<char, Sort> sortOfForm = {{'B', {'B'}},           {'N', {'N'}},           {'S', {'S'}},
                                             {'F', {'P', 'N', '?'}}, {'G', {'P', '?', 'B'}}, {'E', {'P', '?', '?', true}},
                                             {'-', {}}};
    auto meet = [](char a, char b, char& out) {
        out = a == '?' ? b : a;
        return a == '?' || b == '?' || a == b;
    };
    // The one sort of some sorts, where they have one.
    auto oneOf = [&](const std::vector<Sort>& sorts, Sort& out) {
        out = Sort{};
        for (const Sort& x : sorts) {
            if (!meet(out.kind, x.kind, out.kind) || !meet(out.first, x.first, out.first) ||
                !meet(out.second, x.second, out.second))
                return false;
            out.same = out.same || x.same;
            if (out.same && !meet(out.first, out.second, out.first)) return false;
            if (out.same) out.second = out.first;
        }
        return true;
    };
    std::size_t lawsTried = 0, refused = 0, accepted = 0;
    for (const laws::LawTerm& law : laws::lawsP()) {
        if (laws::isTypedForm(law.first) || !sorts::dummyOfTwoBinders(law.second)) continue;
        const std::string formula = model::showExpr(law.first.formula);
        if (formula.find("⋆") != std::string::npos) continue;
        // The binders: where a quantification opens, its dummy, and the law
        // variables P, Q, R in its parentheses.
        struct Binder {
            std::string dummy;
            std::set<char> under;
        };
        std::vector<Binder> binders;
        std::vector<char> vars;
        std::string outside = formula;  // the formula with every binder's parentheses blanked
        for (char v : std::string("PQR"))
            if (std::regex_search(formula, std::regex(std::string("\\b") + v + "\\b"))) vars.push_back(v);
        for (const std::string opening : {"(∀ ", "(∃ "})
            for (std::size_t at = formula.find(opening); at != std::string::npos; at = formula.find(opening, at + 1)) {
                const std::size_t name = at + opening.size();
                const std::string dummy = formula.substr(name, formula.find(' ', name) - name);
                int depth = 0;
                std::size_t end = at;
                for (; end < formula.size(); ++end) {
                    if (formula[end] == '(') ++depth;
                    if (formula[end] == ')' && --depth == 0) break;
                }
                std::fill(outside.begin() + static_cast<std::ptrdiff_t>(at),
                          outside.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, outside.size())), ' ');
                Binder b{dummy, {}};
                for (char v : vars)
                    if (formula.substr(at, end - at).find(v) != std::string::npos) b.under.insert(v);
                binders.push_back(b);
            }
        // Laws of one dummy, all of whose binders hold a variable, and whose
        // variables all stand under the dummy.
        if (binders.size() < 2 || vars.empty() ||
            std::any_of(vars.begin(), vars.end(),
                        [&](char v) { return outside.find(v) != std::string::npos; }) ||
            std::any_of(binders.begin(), binders.end(),
                        [&](const Binder& b) { return b.dummy != binders.front().dummy || b.under.empty(); }))
            continue;
        const std::string dummy = binders.front().dummy;
        ++lawsTried;
        // Every way of giving each variable a form.
        std::vector<std::size_t> choice(vars.size(), 0);
        for (;;) {
            std::map<char, char> sortOf;
            for (std::size_t i = 0; i < vars.size(); ++i) sortOf[vars[i]] = sortsOf[choice[i]];
            std::vector<Sort> bindersSorts;
            bool eachBinderOneSort = true;
            for (const Binder& b : binders) {
                std::vector<Sort> here;
                for (char v : b.under) here.push_back(sortOfForm.at(sortOf[v]));
                Sort one;
                eachBinderOneSort = eachBinderOneSort && oneOf(here, one);
                bindersSorts.push_back(one);
            }
            if (eachBinderOneSort) {
                std::string instance = formula;
                for (char v : vars)
                    instance = std::regex_replace(instance, std::regex(std::string("\\b") + v + "\\b"),
                                                  std::regex_replace(forms.at(sortOf[v]), std::regex("y"), dummy));
                const std::string calc = instance + " \\ThisIs{" + law.first.numbers.front() + "}";
                const Checked got = check(calc);
                Sort all;
                const bool oneSort = oneOf(bindersSorts, all);
                EXPECT_EQ(got.fullyChecked, oneSort) << calc << "\n" << joined(got.lines);
                (oneSort ? accepted : refused) += 1;
            }
            std::size_t i = 0;
            while (i < choice.size() && ++choice[i] == sortsOf.size()) choice[i++] = 0;
            if (i == choice.size()) break;
        }
    }
    EXPECT_GE(lawsTried, 4u);
    EXPECT_GT(refused, 0u);
    EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace provana::checker
