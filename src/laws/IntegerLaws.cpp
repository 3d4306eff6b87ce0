// The table of integer arithmetic and order.
#include "laws/Laws.h"
#include "laws/TableBuilders.h"

namespace provana::laws {

using model::Expr;

// Addition, multiplication, unary minus, subtraction, positivity, order, minimum
// and maximum, and integer ranges: (1.9) and (15.1) to (15.201.6).
//
// The laws of a commutative ring and of an ordered field hold at every number
// sort their operators take: the ring laws up to ℂ, the laws of order up to
// ℝ, where the sorts of < ≤ > ≥ ↓ ↑ stop, and down to ℕ. Only the rows
// wrapped in holdsUpTo(row, ℤ, why) are stated for the integers alone, and
// those wrapped in holdsFrom(row, ℤ, why) from the integers up, each with the
// reason; the law test in small models evaluates every other law at small
// rationals and at the naturals as well.
const std::vector<model::Law>& integerLaws() {
    // Built by the lambda on the first call and kept for the life of the process, so later calls
    // return the same table. Each row gives its labels, its names (possibly none), its formula
    // and, where it has one, a side condition.
    static const std::vector<model::Law> table = [] {
        using namespace build;
        // Why ℂ has to be kept out: by (15.33) one of i and ₋i would be positive, and by (15.31)
        // so would its square, ₋1, and then 1 as the square of ₋1. With b = 1, (15.33) then reads
        // true ≡ false.
        const char* const positivity =
            "positivity has no meaning at ℂ, and nothing else in the law stops its numbers at ℝ: "
            "no ⒫ on ℂ satisfies (15.30), (15.31) and (15.33) together";
        const char* const rangeBounds = "each of its variables is a bound of a range a ⋯ b, which takes integers";
        // The same sort serves as an upper limit in the holdsUpTo rows and as a lower limit in the
        // holdsFrom rows.
        const model::NumberSort ints = model::NumberSort::Int;
        const char* const inverse = "false at the naturals: no natural number but 0 has an additive inverse among them";
        const Expr a = var("a"), b = var("b"), c = var("c"), d = var("d"), x = var("x"), y = var("y"), z = var("z");
        const Expr& empty = model::emptyset();  // ∅
        const Expr& pos = model::positive();  // ⒫
        std::vector<model::Law> rows;
        // Grouped as (2·x)/2, so the product is formed first: x = 3 gives 6/2 = 3. The divisor is
        // the literal 2, so no antecedent has to exclude zero.
        rows.push_back(law({"(1.9)"}, {"Cancellation of division by 2"}, bin(bin(bin(lit(2), U'·', x), U'/', lit(2)), U'=', x)));
        // Grouping is spelled out by the nesting of bin, here (a + b) + c on the left and a + (b +
        // c) on the right; moving a bracket in a row changes the law it states.
        rows.push_back(law({"(15.1)", "(15.1a)"}, {"Axiom, Associativity of +", "Associativity"}, bin(bin(bin(a, U'+', b), U'+', c), U'=', bin(a, U'+', bin(b, U'+', c)))));
        rows.push_back(law({"(15.1)", "(15.1b)"}, {"Axiom, Associativity of ·", "Associativity"}, bin(bin(bin(a, U'·', b), U'·', c), U'=', bin(a, U'·', bin(b, U'·', c)))));
        // Both sides have the same shape, so the law applies again to its own result and a second
        // use undoes the first.
        rows.push_back(law({"(15.2)", "(15.2a)"}, {"Axiom, Symmetry of +", "Symmetry"}, bin(bin(a, U'+', b), U'=', bin(b, U'+', a))));
        rows.push_back(law({"(15.2)", "(15.2b)"}, {"Axiom, Symmetry of ·", "Symmetry"}, bin(bin(a, U'·', b), U'=', bin(b, U'·', a))));
        rows.push_back(law({"(15.3)", "(15.3a)"}, {"Axiom, Additive identity", "Identity of +"}, bin(bin(lit(0), U'+', a), U'=', a)));
        rows.push_back(law({"(15.3)", "(15.3b)"}, {"Axiom, Additive identity", "Identity of +"}, bin(bin(a, U'+', lit(0)), U'=', a)));
        rows.push_back(law({"(15.4)", "(15.4a)"}, {"Axiom, Multiplicative identity", "Identity of ·"}, bin(bin(lit(1), U'·', a), U'=', a)));
        rows.push_back(law({"(15.4)", "(15.4b)"}, {"Axiom, Multiplicative identity", "Identity of ·"}, bin(bin(a, U'·', lit(1)), U'=', a)));
        // This row and the next distribute a factor standing on the left and on the right of the
        // sum, so neither use needs a step by symmetry first.
        rows.push_back(law({"(15.5)", "(15.5a)"}, {"Axiom, Distributivity of · over +", "Distributivity"}, bin(bin(a, U'·', bin(b, U'+', c)), U'=', bin(bin(a, U'·', b), U'+', bin(a, U'·', c)))));
        rows.push_back(law({"(15.5)", "(15.5b)"}, {"Axiom, Distributivity of · over +", "Distributivity"}, bin(bin(bin(b, U'+', c), U'·', a), U'=', bin(bin(b, U'·', a), U'+', bin(c, U'·', a)))));
        // The dummy x ranges over numbers of the law's own sort, which is why it fails at ℕ: for a
        // = 3 no natural x gives x + 3 = 0. The condition keeps x out of what a stands for; with a
        // as x + 1 the body would read x + (x + 1) = 0, which no integer satisfies.
        rows.push_back(holdsFrom(law({"(15.6)", "(15.6a)"}, {"Axiom, Additive inverse"}, quant(U'∃', {"x"}, none, bin(bin(x, U'+', a), U'=', lit(0))), {notOccurs({"x"}, "a")}), ints, inverse));
        rows.push_back(holdsFrom(law({"(15.6)", "(15.6b)"}, {"Axiom, Additive inverse"}, quant(U'∃', {"x"}, none, bin(bin(a, U'+', x), U'=', lit(0))), {notOccurs({"x"}, "a")}), ints, inverse));
        // Without c ≠ 0 the equivalence breaks: c = 0, a = 1, b = 2 makes the products equal, 0 =
        // 0, while 1 = 2 is false.
        rows.push_back(law({"(15.7)", "(15.7a)"}, {"Axiom, Cancellation of ·", "Cancellation"}, bin(bin(c, U'≠', lit(0)), U'⇒', bin(bin(bin(c, U'·', a), U'=', bin(c, U'·', b)), U'≡', bin(a, U'=', b)))));
        rows.push_back(law({"(15.7)", "(15.7a)"}, {"Axiom, Cancellation of ·", "Cancellation"}, bin(bin(c, U'≠', lit(0)), U'⇒', bin(bin(bin(a, U'·', c), U'=', bin(b, U'·', c)), U'≡', bin(a, U'=', b)))));
        // Unlike the cancellation of ·, this needs no antecedent, because adding a number never
        // makes two different numbers equal.
        rows.push_back(law({"(15.8)", "(15.8a)"}, {"Cancellation of +", "Cancellation"}, bin(bin(bin(a, U'+', b), U'=', bin(a, U'+', c)), U'≡', bin(b, U'=', c))));
        rows.push_back(law({"(15.8)", "(15.8b)"}, {"Cancellation of +", "Cancellation"}, bin(bin(bin(b, U'+', a), U'=', bin(c, U'+', a)), U'≡', bin(b, U'=', c))));
        rows.push_back(law({"(15.9)"}, {"Multiplicative zero", "Zero", "Zero of ·"}, bin(bin(a, U'·', lit(0)), U'=', lit(0))));
        rows.push_back(law({"(15.10)", "(15.10a)"}, {"Unique identity of +"}, bin(bin(bin(a, U'+', z), U'=', a), U'≡', bin(z, U'=', lit(0)))));
        // The antecedent is needed because 0·z = 0 for any z: a = 0, z = 5 would make the left of
        // the equivalence true and z = 1 false.
        rows.push_back(law({"(15.10)", "(15.10b)"}, {"Unique identity of ·"}, bin(bin(a, U'≠', lit(0)), U'⇒', bin(bin(bin(a, U'·', z), U'=', a), U'≡', bin(z, U'=', lit(1))))));
        rows.push_back(law({"(15.11)"}, {"No zero factors"}, bin(bin(bin(a, U'·', b), U'=', lit(0)), U'≡', bin(bin(a, U'=', lit(0)), U'∨', bin(b, U'=', lit(0))))));
        // Stays true at the naturals without a wrapper: for a = 3 no natural x satisfies the
        // antecedent, so the implication holds vacuously.
        rows.push_back(law({"(15.12)"}, {"Unique additive inverse"}, bin(bin(bin(bin(x, U'+', a), U'=', lit(0)), U'∧', bin(bin(y, U'+', a), U'=', lit(0))), U'⇒', bin(x, U'=', y))));
        // Prefix minus is the character ₋ and subtraction the character -, two different
        // operators; (15.14) below is what connects them.
        rows.push_back(law({"(15.13)"}, {"Axiom, Unary minus"}, bin(bin(a, U'+', un(U'₋', a)), U'=', lit(0))));
        rows.push_back(law({"(15.14)"}, {"Axiom, Subtraction"}, bin(bin(a, U'-', b), U'=', bin(a, U'+', un(U'₋', b)))));
        // Strengthens (15.12) to an equivalence that names the inverse: x + 3 = 0 exactly when x
        // is ₋3.
        rows.push_back(law({"(15.15)"}, {}, bin(bin(bin(x, U'+', a), U'=', lit(0)), U'≡', bin(x, U'=', un(U'₋', a)))));
        rows.push_back(law({"(15.16)"}, {}, bin(bin(un(U'₋', a), U'=', un(U'₋', b)), U'≡', bin(a, U'=', b))));
        rows.push_back(law({"(15.17)"}, {}, bin(un(U'₋', un(U'₋', a)), U'=', a)));
        rows.push_back(law({"(15.18)"}, {}, bin(un(U'₋', lit(0)), U'=', lit(0))));
        rows.push_back(law({"(15.19)"}, {}, bin(un(U'₋', bin(a, U'+', b)), U'=', bin(un(U'₋', a), U'+', un(U'₋', b)))));
        rows.push_back(law({"(15.20)"}, {}, bin(un(U'₋', a), U'=', bin(un(U'₋', lit(1)), U'·', a))));
        // The sign moves from one factor to the other, (₋2)·5 = 2·(₋5) = ₋10, whereas (15.22)
        // takes it out of the product and (15.23) drops a pair of them.
        rows.push_back(law({"(15.21)"}, {}, bin(bin(un(U'₋', a), U'·', b), U'=', bin(a, U'·', un(U'₋', b)))));
        rows.push_back(law({"(15.22)"}, {}, bin(bin(a, U'·', un(U'₋', b)), U'=', un(U'₋', bin(a, U'·', b)))));
        rows.push_back(law({"(15.23)"}, {}, bin(bin(un(U'₋', a), U'·', un(U'₋', b)), U'=', bin(a, U'·', b))));
        rows.push_back(law({"(15.24)"}, {}, bin(bin(a, U'-', lit(0)), U'=', a)));
        rows.push_back(law({"(15.24a)"}, {}, bin(bin(a, U'-', a), U'=', lit(0))));
        // Regroups two differences into one: with a, b, c, d = 7, 2, 5, 1 the left is 5 + 4 = 9
        // and the right 12 - 3 = 9.
        rows.push_back(law({"(15.25)"}, {}, bin(bin(bin(a, U'-', b), U'+', bin(c, U'-', d)), U'=', bin(bin(a, U'+', c), U'-', bin(b, U'+', d)))));
        rows.push_back(law({"(15.25a)"}, {"Mutual associativity of $+$ and $-$"}, bin(bin(a, U'+', bin(b, U'-', c)), U'=', bin(bin(a, U'+', b), U'-', c))));
        // Taking the bracket away turns the + before c into -: 7 - (2 + 1) = 4 = (7 - 2) - 1. In
        // (15.25a) above, the operators stay as they are.
        rows.push_back(law({"(15.25b)"}, {}, bin(bin(a, U'-', bin(b, U'+', c)), U'=', bin(bin(a, U'-', b), U'-', c))));
        rows.push_back(law({"(15.25c)"}, {}, bin(bin(bin(a, U'-', b), U'+', bin(b, U'-', c)), U'=', bin(a, U'-', c))));
        // Here d changes sides, because subtracting c - d adds d: with 7, 2, 5, 1 the left is 5 -
        // 4 = 1 and the right 8 - 7 = 1.
        rows.push_back(law({"(15.26)"}, {}, bin(bin(bin(a, U'-', b), U'-', bin(c, U'-', d)), U'=', bin(bin(a, U'+', d), U'-', bin(b, U'+', c)))));
        // The products of like signs, a·c and b·d, are added and the mixed ones subtracted: with
        // 7, 2, 5, 1 the left is 5·4 = 20 and the right 37 - 17 = 20.
        rows.push_back(law({"(15.27)"}, {}, bin(bin(bin(a, U'-', b), U'·', bin(c, U'-', d)), U'=', bin(bin(bin(a, U'·', c), U'+', bin(b, U'·', d)), U'-', bin(bin(a, U'·', d), U'+', bin(b, U'·', c))))));
        rows.push_back(law({"(15.28)"}, {}, bin(bin(bin(a, U'-', b), U'=', bin(c, U'-', d)), U'≡', bin(bin(a, U'+', d), U'=', bin(b, U'+', c)))));
        rows.push_back(law({"(15.29)"}, {}, bin(bin(bin(a, U'-', b), U'·', c), U'=', bin(bin(a, U'·', c), U'-', bin(b, U'·', c)))));
        rows.push_back(law({"(15.29a)"}, {}, bin(bin(bin(a, U'+', b), U'·', bin(a, U'-', b)), U'=', bin(bin(a, U'·', a), U'-', bin(b, U'·', b)))));
        rows.push_back(holdsUpTo(law({"(15.30)"}, {"Axiom, Addition", "Additivity of $\\pos$"}, bin(bin(bin(pos, U'.', a), U'∧', bin(pos, U'.', b)), U'⇒', bin(pos, U'.', bin(a, U'+', b)))), ints, positivity));
        rows.push_back(holdsUpTo(law({"(15.31)"}, {"Axiom, Multiplication", "Multiplicativity of $\\pos$"}, bin(bin(bin(pos, U'.', a), U'∧', bin(pos, U'.', b)), U'⇒', bin(pos, U'.', bin(a, U'·', b)))), ints, positivity));
        rows.push_back(law({"(15.32)"}, {"Zero is not positive"}, un(U'¬', bin(pos, U'.', lit(0)))));
        // The implication is the whole left side of ≡, so b = 0 is covered too: the left then
        // holds vacuously, and the right requires that ₋0 is not positive. For b = 3 both sides
        // are true, for b = ₋3 both false.
        rows.push_back(holdsUpTo(law({"(15.33)"}, {"Axiom, Addition", "Additivity of $\\pos$"}, bin(bin(bin(b, U'≠', lit(0)), U'⇒', bin(pos, U'.', b)), U'≡', un(U'¬', bin(pos, U'.', un(U'₋', b))))), ints, positivity));
        // The difference is taken as b - a, the reverse of the operands of <: 2 < 5 because 3 is
        // positive. Although it mentions ⒫, the row needs no wrapper, since < already stops its
        // numbers at ℝ.
        rows.push_back(law({"(15.36)"}, {"Axiom, Less", "Definition of <"}, bin(bin(a, U'<', b), U'≡', bin(pos, U'.', bin(b, U'-', a)))));
        rows.push_back(law({"(15.37)"}, {"Axiom, Greater", "Definition of >"}, bin(bin(a, U'>', b), U'≡', bin(pos, U'.', bin(a, U'-', b)))));
        rows.push_back(law({"(15.37.1)"}, {"Greater as dual of less", "> as dual of <"}, bin(bin(a, U'>', b), U'≡', bin(b, U'<', a))));
        rows.push_back(law({"(15.38)"}, {"Axiom, At most", "Definition of ≤"}, bin(bin(a, U'≤', b), U'≡', bin(bin(a, U'<', b), U'∨', bin(a, U'=', b)))));
        rows.push_back(law({"(15.39)"}, {"Axiom, At least", "Definition of ≥"}, bin(bin(a, U'≥', b), U'≡', bin(bin(a, U'>', b), U'∨', bin(a, U'=', b)))));
        rows.push_back(law({"(15.39.1)"}, {"At least as dual of at most", "≥ as dual of ≤"}, bin(bin(a, U'≥', b), U'≡', bin(b, U'≤', a))));
        // In this group the conclusion is strict as soon as one of the two steps is: 1 ≤ 2 and 2 <
        // 3 give 1 < 3, while two steps by ≤ give only ≤.
        rows.push_back(law({"(15.41)", "(15.41a)"}, {"Transitivity of <", "Transitivity"}, bin(bin(bin(a, U'<', b), U'∧', bin(b, U'<', c)), U'⇒', bin(a, U'<', c))));
        rows.push_back(law({"(15.41)", "(15.41b)"}, {"Transitivity of ≤", "Transitivity"}, bin(bin(bin(a, U'≤', b), U'∧', bin(b, U'≤', c)), U'⇒', bin(a, U'≤', c))));
        rows.push_back(law({"(15.41)", "(15.41c)"}, {"< followed by ≤", "Transitivity"}, bin(bin(bin(a, U'<', b), U'∧', bin(b, U'≤', c)), U'⇒', bin(a, U'<', c))));
        rows.push_back(law({"(15.41)", "(15.41d)"}, {"≤ followed by <", "Transitivity"}, bin(bin(bin(a, U'≤', b), U'∧', bin(b, U'<', c)), U'⇒', bin(a, U'<', c))));
        rows.push_back(law({"(15.41)", "(15.41e)"}, {"Transitivity of >", "Transitivity"}, bin(bin(bin(a, U'>', b), U'∧', bin(b, U'>', c)), U'⇒', bin(a, U'>', c))));
        rows.push_back(law({"(15.41)", "(15.41f)"}, {"Transitivity of ≥", "Transitivity"}, bin(bin(bin(a, U'≥', b), U'∧', bin(b, U'≥', c)), U'⇒', bin(a, U'≥', c))));
        rows.push_back(law({"(15.41)", "(15.41g)"}, {"> followed by ≥", "Transitivity"}, bin(bin(bin(a, U'>', b), U'∧', bin(b, U'≥', c)), U'⇒', bin(a, U'>', c))));
        rows.push_back(law({"(15.41)", "(15.41h)"}, {"≥ followed by >", "Transitivity"}, bin(bin(bin(a, U'≥', b), U'∧', bin(b, U'>', c)), U'⇒', bin(a, U'>', c))));
        // Stated as an equivalence that repeats the antecedent on the right, so the conclusion a ≤
        // c can be added in a step that loses nothing.
        rows.push_back(law({"(15.41.1)", "(15.41.1b)"}, {"Transitivity of ≤", "Transitivity"}, bin(bin(bin(a, U'≤', b), U'∧', bin(b, U'≤', c)), U'≡', bin(bin(bin(a, U'≤', b), U'∧', bin(b, U'≤', c)), U'∧', bin(a, U'≤', c)))));
        // An equivalence for any d, negative ones included: 2 < 5 and, with d = ₋4, ₋2 < 1.
        rows.push_back(law({"(15.42)", "(15.42a)"}, {"Monotonicity of + wrt. <", "Monotonicity"}, bin(bin(a, U'<', b), U'≡', bin(bin(a, U'+', d), U'<', bin(b, U'+', d)))));
        rows.push_back(law({"(15.42)", "(15.42b)"}, {"Monotonicity of + wrt. ≤", "Monotonicity"}, bin(bin(a, U'≤', b), U'≡', bin(bin(a, U'+', d), U'≤', bin(b, U'+', d)))));
        rows.push_back(law({"(15.42)", "(15.42c)"}, {"Monotonicity of + wrt. >", "Monotonicity"}, bin(bin(a, U'>', b), U'≡', bin(bin(a, U'+', d), U'>', bin(b, U'+', d)))));
        rows.push_back(law({"(15.42)", "(15.42d)"}, {"Monotonicity of + wrt. ≥", "Monotonicity"}, bin(bin(a, U'≥', b), U'≡', bin(bin(a, U'+', d), U'≥', bin(b, U'+', d)))));
        // The factor has to be positive: d = 0 turns 1 < 2 into 0 < 0, and d = ₋1 turns it into ₋1
        // < ₋2, both false. The ≤ row needs this as well, since d = 0 would make 2 ≤ 1 equivalent
        // to 0 ≤ 0.
        rows.push_back(law({"(15.43)", "(15.43a)"}, {"Monotonicity of · wrt. <", "Monotonicity"}, bin(bin(lit(0), U'<', d), U'⇒', bin(bin(a, U'<', b), U'≡', bin(bin(a, U'·', d), U'<', bin(b, U'·', d))))));
        rows.push_back(law({"(15.43)", "(15.43b)"}, {"Monotonicity of · wrt. ≤", "Monotonicity"}, bin(bin(lit(0), U'<', d), U'⇒', bin(bin(a, U'≤', b), U'≡', bin(bin(a, U'·', d), U'≤', bin(b, U'·', d))))));
        rows.push_back(law({"(15.43)", "(15.43c)"}, {"Monotonicity of · wrt. >", "Monotonicity"}, bin(bin(d, U'>', lit(0)), U'⇒', bin(bin(a, U'>', b), U'≡', bin(bin(a, U'·', d), U'>', bin(b, U'·', d))))));
        rows.push_back(law({"(15.43)", "(15.43d)"}, {"Monotonicity of · wrt. ≥", "Monotonicity"}, bin(bin(d, U'>', lit(0)), U'⇒', bin(bin(a, U'≥', b), U'≡', bin(bin(a, U'·', d), U'≥', bin(b, U'·', d))))));
        // The nested ≡ is true when an odd number of the three comparisons hold, so one or all
        // three; the second conjunct rules out all three, which leaves exactly one. For 2 and 5
        // the first conjunct reads true ≡ (false ≡ false), which is true.
        rows.push_back(law({"(15.44)"}, {"Trichotomy"}, bin(bin(bin(a, U'<', b), U'≡', bin(bin(a, U'=', b), U'≡', bin(a, U'>', b))), U'∧', un(U'¬', bin(bin(bin(a, U'<', b), U'∧', bin(a, U'=', b)), U'∧', bin(a, U'>', b))))));
        rows.push_back(law({"(15.44.1)"}, {}, bin(bin(bin(a, U'<', b), U'∨', bin(a, U'=', b)), U'∨', bin(a, U'>', b))));
        rows.push_back(law({"(15.44.2)"}, {}, un(U'¬', bin(bin(a, U'<', b), U'∧', bin(a, U'=', b)))));
        // Negating a comparison swaps the operands and also changes strictness: at a = b = 2 both
        // 2 ≤ 2 and ¬(2 < 2) hold.
        rows.push_back(law({"(15.44.3)"}, {}, bin(bin(a, U'≤', b), U'≡', un(U'¬', bin(b, U'<', a)))));
        rows.push_back(law({"(15.44.4)"}, {}, bin(bin(a, U'<', b), U'≡', un(U'¬', bin(b, U'≤', a)))));
        rows.push_back(law({"(15.45)", "(15.45a)"}, {"Antisymmetry of ≤", "Antisymmetry"}, bin(bin(bin(a, U'≤', b), U'∧', bin(b, U'≤', a)), U'⇒', bin(a, U'=', b))));
        rows.push_back(law({"(15.45)", "(15.45a)"}, {"Antisymmetry of ≥", "Antisymmetry"}, bin(bin(bin(a, U'≥', b), U'∧', bin(b, U'≥', a)), U'⇒', bin(a, U'=', b))));
        rows.push_back(law({"(15.46)", "(15.46a)"}, {"Reflexivity of ≤", "Reflexivity"}, bin(a, U'≤', a)));
        rows.push_back(law({"(15.46)", "(15.46a)"}, {"Reflexivity of ≥", "Reflexivity"}, bin(a, U'≥', a)));
        // Fixes the minimum by what lies below it rather than by cases: for 5 ↓ 4, z = 4 satisfies
        // both sides, and z = 5 neither, as 5 ≤ 4 fails. The next row does the same for the
        // maximum with ≥.
        rows.push_back(law({"(15.53)", "(15.53a)"}, {"Definition of ↓"}, bin(bin(z, U'≤', bin(x, U'↓', y)), U'≡', bin(bin(z, U'≤', x), U'∧', bin(z, U'≤', y)))));
        rows.push_back(law({"(15.53)", "(15.53b)"}, {"Definition of ↑"}, bin(bin(z, U'≥', bin(x, U'↑', y)), U'≡', bin(bin(z, U'≥', x), U'∧', bin(z, U'≥', y)))));
        // x is compared with the bounds of a range, which are integers: its
        // sort is theirs, so the law needs no narrowing to stay false of 1/2.
        rows.push_back(law({"(15.201.2)"}, {"Upto Sets"}, bin(bin(x, U'∈', bin(a, U'⋯', b)), U'≡', bin(bin(a, U'≤', x), U'∧', bin(x, U'≤', b)))));
        // Both sides say a ≤ b ≤ c ≤ d, once with b chosen first and once with c. With 1, 2, 4, 6
        // the left has 2 in 1⋯6 and 4 in 2⋯6, the right 4 in 1⋯6 and 2 in 1⋯4; with b = 5 and c =
        // 4 both sides are false.
        rows.push_back(holdsUpTo(law({"(15.201.4)"}, {}, bin(bin(bin(b, U'∈', bin(a, U'⋯', d)), U'∧', bin(c, U'∈', bin(b, U'⋯', d))), U'≡', bin(bin(c, U'∈', bin(a, U'⋯', d)), U'∧', bin(b, U'∈', bin(a, U'⋯', c))))), ints, rangeBounds));
        // The antecedent is strict because both bounds belong to the range: 5⋯3 is empty, but 3⋯3
        // still contains 3. The next row gives the size of the same empty range.
        rows.push_back(holdsUpTo(law({"(15.201.5)"}, {}, bin(bin(b, U'<', a), U'⇒', bin(bin(a, U'⋯', b), U'=', empty))), ints, rangeBounds));
        rows.push_back(holdsUpTo(law({"(15.201.6)"}, {}, bin(bin(b, U'<', a), U'⇒', bin(un(U'#', bin(a, U'⋯', b)), U'=', lit(0)))), ints, rangeBounds));
        // The rows keep the order in which they were added, and several share a label such as
        // (15.41), so a label alone need not pick out a single row.
        return rows;
    }();
    return table;
}

}  // namespace provana::laws
