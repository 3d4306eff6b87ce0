// The law collection in small finite models: every law evaluated, at the sorts
// the program infers for it, in every small model in which its provisos and
// conditions hold (laws/support/ModelCheck.h, ModelLawSorts.h and ModelEval.h
// say what a model is and how each sort and operator is read). A law that is
// false fails the test with its first number, its name, its position and a
// counter-model; a law whose sorts the program and the models infer
// differently fails it with both sorts, whatever the lists below say.
//
// Two lists keep the test passing while the collection is mended and fail it as
// soon as they are out of date: the laws known to be false today, each with the
// reason, and the laws that the models cannot evaluate. A listed law that holds
// (or becomes evaluable), and an entry that names no law, fail the test too:
// remove the entry.
//
// Models are enumerated whole where a universe has at most Limits::exhaustive
// of them and sampled (a fixed seed, Limits::sample models) where it has more;
// the test prints which laws were sampled and how many models each law got.
//
// A law is read at every sort its program sorts admit: each number sort at
// the integers, at the naturals where its least sort is ℕ and at the
// rationals where it reaches ℚ (at the naturals alone where it is ℕ at
// most), in sets, pairs and functions too; each open
// sort variable over the atoms. The atoms stand for every sort a variable
// may take, numbers and sets and pairs of them among them: a law whose sort
// is open applies no operator that tells one sort from another, so that
// over 0 to 3 atoms it is checked over every sort of 0 to 3 values.
#include "laws/LawFormula.h"
#include "laws/Laws.h"
#include "laws/support/ModelCheck.h"
#include "laws/support/ModelCoincide.h"
#include "model/Builders.h"
#include "model/FreeVars.h"
#include "model/LawShapes.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace provana::laws {
namespace {

using model::Expr;
using model::Law;
using models::Verdict;

// A law of the collection, named by its first number and its formula in the
// law-formula form (tests/laws/data/laws.txt), with the reason it is listed.
struct Listed {
    const char* number;
    const char* formula;
    const char* reason;
};

// The laws that are false in the models: none. Distinct bound names of a law
// are distinct names here; the laws that are false where two of them are one
// name, such as (8.11), (14.16) and (14.17), keep them apart in every instance
// (laws/NamesApart.h), and BoundNamesMadeOne below checks which those are.
const std::vector<Listed> knownFalse = {};

// The laws that the models cannot evaluate, with the reason: none today.
const std::vector<Listed> notEvaluable = {};

std::string formulaText(const Law& law) {
    std::string out;
    showsLawFormula(law.formula, out);
    return out;
}

const Listed* find(const std::vector<Listed>& list, const Law& law) {
    const std::string formula = formulaText(law);
    for (const Listed& l : list)
        if (!law.numbers.empty() && law.numbers.front() == l.number && formula == l.formula) return &l;
    return nullptr;
}

// The position in the collection of the table's first law.
std::size_t firstPosition(std::size_t table) {
    std::size_t p = 0;
    for (std::size_t t = 0; t < table; ++t) p += lawTables()[t].table().size();
    return p;
}

class EveryLawOfTheTable : public testing::TestWithParam<std::size_t> {};

// Every law of the table holds in every model checked, but those listed as
// false or not evaluable, which are false or not evaluable.
TEST_P(EveryLawOfTheTable, HoldsInTheSmallModels) {
    const std::size_t t = GetParam();
    const std::vector<Law>& table = lawTables()[t].table();
    const std::size_t first = firstPosition(t);
    std::uint64_t models = 0;
    std::string perLaw;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t position = first + i;
        const Law& law = laws()[position];
        ASSERT_EQ(formulaText(law), formulaText(table[i])) << "position " << position;
        const Verdict v = models::checkInModels(law, position);
        models += v.evaluated;
        perLaw += "\n  " + models::lawLabel(law, position) + ": " + std::to_string(v.evaluated) + (v.evaluated == 1 ? " model" : " models");
        for (std::size_t k = 0; k < v.sampled.size(); ++k) perLaw += (k ? "; " : "; sampled: ") + v.sampled[k];
        const Listed* isFalse = find(knownFalse, law);
        const Listed* isNotEvaluable = find(notEvaluable, law);
        switch (v.kind) {
            case Verdict::Kind::Holds:
                if (isFalse) {
                    ADD_FAILURE() << models::lawLabel(law, position) << " is listed as false (" << isFalse->reason
                                  << ") but holds in the " << v.evaluated << " models checked: remove it from knownFalse";
                }
                if (isNotEvaluable) {
                    ADD_FAILURE() << models::lawLabel(law, position)
                                  << " is listed as not evaluable but holds: remove it from notEvaluable";
                }
                break;
            case Verdict::Kind::False:
                if (isFalse) {
                    std::cout << "known false (" << isFalse->reason << "): " << v.text << "\n";
                } else {
                    ADD_FAILURE() << v.text;
                }
                EXPECT_EQ(isNotEvaluable, nullptr) << models::lawLabel(law, position)
                                                   << " is listed as not evaluable but is evaluated: remove it from notEvaluable";
                break;
            case Verdict::Kind::NotEvaluable:
                if (v.sortsDisagree) {
                    ADD_FAILURE() << "the program's sorts and the models' disagree: " << v.text;
                    break;
                }
                EXPECT_NE(isNotEvaluable, nullptr) << "not evaluable: " << v.text;
                EXPECT_EQ(isFalse, nullptr) << models::lawLabel(law, position)
                                            << " is listed as false but is not evaluable: " << v.text;
                break;
        }
    }
    std::cout << lawTables()[t].name << ": " << table.size() << " laws evaluated in " << models << " models" << perLaw << "\n";
}

INSTANTIATE_TEST_SUITE_P(LawModels, EveryLawOfTheTable, testing::Range<std::size_t>(0, lawTables().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::string(lawTables()[info.param].name);
                         });

// Every entry of the two lists names a law of the collection.
TEST(LawModels, ListsNameLawsOfTheCollection) {
    for (const auto* list : {&knownFalse, &notEvaluable}) {
        for (const Listed& l : *list) {
            const bool found = std::any_of(laws().begin(), laws().end(), [&](const Law& law) { return find(*list, law) == &l; });
            EXPECT_TRUE(found) << "no law " << l.number << " " << l.formula;
        }
    }
}

// The law of the collection with the given first number and formula (in the
// law-formula form), and its position; null when there is none.
std::pair<const Law*, std::size_t> lawNamed(const char* number, const char* formula) {
    for (std::size_t position = 0; position < laws().size(); ++position) {
        const Law& law = laws()[position];
        if (law.numbers.front() == number && formulaText(law) == formula) return {&law, position};
    }
    ADD_FAILURE() << "no law " << number << " " << formula;
    return {nullptr, 0};
}

// The expression with every binary operator `from` made `to` (not inside
// tuples, enumerations or dummies' types, which no case below needs).
Expr replaceOp(const Expr& e, char32_t from, char32_t to) {
    auto inside = [&](const std::optional<Expr>& x) -> std::optional<Expr> {
        if (!x) return std::nullopt;
        return replaceOp(*x, from, to);
    };
    if (auto* u = model::as<model::Un>(e)) return model::mkUn(u->op, replaceOp(u->operand, from, to));
    if (auto* b = model::as<model::Bin>(e))
        return model::mkBin(b->op == from ? to : b->op, replaceOp(b->left, from, to), replaceOp(b->right, from, to));
    if (auto* q = model::as<model::Quant>(e))
        return model::mkQuant(q->quantifier, q->dummies, inside(q->range), replaceOp(q->body, from, to));
    if (auto* c = model::as<model::SetCompr>(e)) return model::mkSetCompr(c->dummies, inside(c->range), inside(c->term));
    if (auto* s = model::as<model::Subst>(e)) {
        std::vector<Expr> replacements;
        for (const Expr& r : s->replacements) replacements.push_back(replaceOp(r, from, to));
        return model::mkSubst(replaceOp(s->body, from, to), s->vars, replacements);
    }
    return e;
}

Law withOp(const Law& law, char32_t from, char32_t to) {
    Law changed = law;
    changed.formula = replaceOp(law.formula, from, to);
    return changed;
}

// A law with a fault planted in it, its provisos dropped or an operator
// changed, is false, and the counter-model shows the fault; the law as it
// stands holds.
TEST(LawModels, FindsPlantedFaults) {
    struct Case {
        const char* fault;
        const char* number;
        const char* formula;
        bool dropProvisos;
        char32_t from, to;     // the operator changed, or 0
        std::string counterModel;  // the lines after the verdict's first, or empty where any counter-model does
    };
    const std::vector<Case> cases = {
        {"(8.14∧) without ¬occurs(x, E)", "(8.14)", "((∀ x | (x = E) : P) = P[x := E])", true, 0, 0,
         "\n  universe {u0, u1}\n"
         "  x = u0\n"
         "  E(x) = {u0 ↦ u1, u1 ↦ u0}\n"
         "  P(x) = {u0 ↦ false, u1 ↦ false}\n"
         "  left side true, right side false"},
        {"(3.47a) with ∧ made ∨", "(3.47)", "((¬ (p ∧ q)) ≡ ((¬ p) ∨ (¬ q)))", false, U'∧', U'∨',
         "\n  p = true\n"
         "  q = false\n"
         "  left side false, right side true"},
        {"(9.5) without ¬occurs(x, P)", "(9.5)", "((P ∨ (∀ x | R : Q)) ≡ (∀ x | R : (P ∨ Q)))", true, 0, 0, ""},
        {"(11.3) without ¬occurs(x, F)", "(11.3)", "((F ∈ {x | R : E}) ≡ (∃ x | R : (E = F)))", true, 0, 0, ""},
        {"(8.19) without ¬occurs(y, R) and ¬occurs(x, S)", "(8.19)",
         "((⋆ x | R : (⋆ y | S : P)) = (⋆ y | S : (⋆ x | R : P)))", true, 0, 0, ""},
        {"(8.20) without ¬occurs(y, R)", "(8.20)", "((⋆ x, y | (R ∧ S) : P) = (⋆ x | R : (⋆ y | S : P)))", true, 0,
         0, ""},
        {"(14.20) with ∧ made ∨", "(14.20)",
         "((⒯⟨x, z⟩ ∈ (R ⨾ S)) ≡ (∃ y | : ((⒯⟨x, y⟩ ∈ R) ∧ (⒯⟨y, z⟩ ∈ S))))", false, U'∧', U'∨', ""},
        {"(15.53a) with ↓ made ↑", "(15.53)", "((z ≤ (x ↓ y)) ≡ ((z ≤ x) ∧ (z ≤ y)))", false, U'↓', U'↑', ""},
        {"(11.12) with ∈ made ∉", "(11.12)", "((# S) = (∑ x | (x ∈ S) : 1))", false, U'∈', U'∉', ""},
        {"(8.15∧) with ∧ made ∨", "(8.15)", "(((∀ y | R : P) ∧ (∀ y | R : Q)) ≡ (∀ y | R : (P ∧ Q)))", false, U'∧',
         U'∨', ""},
    };
    for (const Case& c : cases) {
        const auto [law, position] = lawNamed(c.number, c.formula);
        if (!law) continue;
        ASSERT_EQ(models::checkInModels(*law, position).kind, Verdict::Kind::Holds) << c.fault;
        const Law faulty = c.from ? withOp(*law, c.from, c.to) : *law;
        std::vector<model::NotOccurs> provisos = model::lawProvisos(faulty);
        if (c.dropProvisos) {
            EXPECT_FALSE(provisos.empty()) << c.fault << ": the law has no proviso to drop";
            provisos.clear();
        }
        const Verdict v = models::checkInModels(faulty, position, provisos);
        EXPECT_EQ(v.kind, Verdict::Kind::False) << c.fault << "\n" << v.text;
        const std::string header = models::lawLabel(*law, position) + " is false";
        EXPECT_EQ(v.text.substr(0, header.size()), header) << c.fault;
        if (!c.counterModel.empty()) {
            EXPECT_EQ(v.text.substr(v.text.find('\n')), c.counterModel) << c.fault;
        }
    }
}

// The sorts of a law as the program infers them, with the sort of one
// variable planted: a node of the given kind (a tuple's components, where it
// has any, of any sort each) in place of its own.
sorts::SortSchema plantSort(const Law& law, const std::string& name, sorts::SortSolver::Kind kind,
                            std::size_t components = 0) {
    std::optional<sorts::SortSchema> sorts = sorts::lawSorts(model::toTerm(law.formula), sorts::lawSortMarks(law));
    if (!sorts) {
        ADD_FAILURE() << "the program finds no sorts for " << formulaText(law);
        return {};
    }
    sorts::SortSchema::Node planted;
    planted.kind = kind;
    planted.lo = planted.hi = sorts::NumLevel::Int;
    for (std::size_t i = 0; i < components; ++i) {
        sorts::SortSchema::Node any;
        any.var = sorts->vars++;
        sorts->nodes.push_back(any);
        planted.kids.push_back(static_cast<int>(sorts->nodes.size()) - 1);
    }
    sorts->nodes.push_back(planted);
    bool found = false;
    for (auto& [root, node] : sorts->roots) {
        if (root != name) continue;
        node = static_cast<int>(sorts->nodes.size()) - 1;
        found = true;
    }
    EXPECT_TRUE(found) << "the program's sorts of " << formulaText(law) << " name no " << name;
    return *sorts;
}

// The law test evaluates each law at the program's sorts, and finds planted
// faults of sorts: a law that holds over the integers only, written with -
// alone, so that its sorts are open to sets as well unless it is marked as a
// law of the integers; a law that holds over the integers only, not over the
// rationals, which the program applies to every number unless it is marked
// so; a law that needs negatives, which the program applies at the naturals
// unless it is marked as a law from the integers up; and a program sort that
// is not the one the law's operators give (the two inferences then disagree)
// or that has no reading in the models. A law true at the rationals holds,
// evaluated at the integers, the naturals and the rationals: ＾ is defined
// where its exponent is a natural number, and / where its divisor is not 0.
TEST(LawModels, FindsPlantedFaultsOfSorts) {
    using Kind = sorts::SortSolver::Kind;
    const Expr a = model::mkVar("a"), b = model::mkVar("b"), c = model::mkVar("c");
    auto minus = [](const Expr& l, const Expr& r) { return model::mkBin(U'-', l, r); };
    // a - (b - c) = (a - b) - ((c - c) - c)
    const Expr subtraction =
        model::mkBin(U'=', minus(a, minus(b, c)), minus(minus(a, b), minus(minus(c, c), c)));
    const Law overSetsToo{{"(0.1)"}, {"Planted subtraction"}, subtraction};
    Law overIntegers = overSetsToo;
    overIntegers.numberSorts.highest = model::NumberSort::Int;
    auto plus = [](const Expr& l, const Expr& r) { return model::mkBin(U'+', l, r); };
    auto power = [](const Expr& l, const Expr& r) { return model::mkBin(U'＾', l, r); };
    const Expr one = model::mkIntLit(mpz_class(1)), two = model::mkIntLit(mpz_class(2));
    // (a < b) ≡ ((a + 1) ≤ b): there is no number between a and a + 1.
    const Law successor{{"(0.4)"}, {"Planted successor"},
                        model::mkBin(U'≡', model::mkBin(U'<', a, b), model::mkBin(U'≤', plus(a, one), b))};
    Law successorOverIntegers = successor;
    successorOverIntegers.numberSorts.highest = model::NumberSort::Int;
    // (a ＾ 2) ≥ a: no number lies strictly between 0 and 1.
    const Law square{{"(0.5)"}, {"Planted square"}, model::mkBin(U'≥', power(a, two), a)};
    // ((a ＾ b) · (a ＾ c)) = (a ＾ (b + c)), where the exponents are natural numbers.
    const Law exponents{{"(0.6)"}, {"Planted exponents"},
                        model::mkBin(U'=', model::mkBin(U'·', power(a, b), power(a, c)), power(a, plus(b, c)))};
    // ((a ↓ b) ≤ ((a + b) / 2)) ∧ (((a + b) / 2) ≤ (a ↑ b)): the mean lies between.
    const Expr mean = model::mkBin(U'/', plus(a, b), two);
    const Law between{{"(0.7)"}, {"Planted mean"},
                      model::mkBin(U'∧', model::mkBin(U'≤', model::mkBin(U'↓', a, b), mean),
                                   model::mkBin(U'≤', mean, model::mkBin(U'↑', a, b)))};
    const Expr S = model::mkVar("S"), T = model::mkVar("T");
    // (S ∪ T) ≡ (T ∪ S): the models read ≡ between sets as their equality,
    // the program gives ≡ booleans only.
    const Law equivalentSets{{"(0.2)"}, {"Planted equivalence of sets"},
                             model::mkBin(U'≡', model::mkBin(U'∪', S, T), model::mkBin(U'∪', T, S))};
    // (S ∪ T) = (S ∧ T): no sorts at all.
    const Law unsorted{{"(0.3)"}, {"Planted clash"},
                       model::mkBin(U'=', model::mkBin(U'∪', S, T), model::mkBin(U'∧', S, T))};
    const auto [inverse, inverseAt] = lawNamed("(15.6)", "(∃ x | : ((x + a) = 0))");
    const auto [symmetry, symmetryAt] = lawNamed("(3.24)", "((p ∨ q) ≡ (q ∨ p))");
    const auto [size, sizeAt] = lawNamed("(11.12)", "((# S) = (∑ x | (x ∈ S) : 1))");
    const auto [pairs, pairsAt] =
        lawNamed("(8.21p)", "((∀ z | R : P) = (∀ x, y | R[z := ⒯⟨x, y⟩] : P[z := ⒯⟨x, y⟩]))");
    if (!inverse || !symmetry || !size || !pairs) return;
    // (15.6a) with its number sorts as its formula gives them, ℕ at least.
    const std::optional<sorts::SortSchema> inverseUnmarked =
        sorts::lawSorts(model::toTerm(inverse->formula), sorts::LawSortMarks{});
    struct Case {
        const char* fault;
        const Law& law;
        std::size_t position;
        std::optional<sorts::SortSchema> sorts;  // planted, or the program's own
        Verdict::Kind expected;
        bool disagree;
        std::string text;  // the verdict's text after the law's label
        std::uint64_t evaluated = 0;  // the models it holds in, or 0 where any number does
    };
    const std::vector<Case> cases = {
        {"- open to sets", overSetsToo, 0, std::nullopt, Verdict::Kind::False, false,
         " is false with a, b and c sets:\n"
         "  universe {u0}\n"
         "  a = {u0}\n"
         "  b = {u0}\n"
         "  c = {u0}\n"
         "  left side {u0}, right side {}"},
        {"- over the integers", overIntegers, 0, std::nullopt, Verdict::Kind::Holds, false, ""},
        {"a successor between two numbers", successor, 0, std::nullopt, Verdict::Kind::False, false,
         " is false with a and b rational:\n"
         "  a = -1/2\n"
         "  b = 0\n"
         "  left side true, right side false"},
        // The integers from -3 to 3, two by two, then the naturals from 0 to 3.
        {"a successor over the integers", successorOverIntegers, 0, std::nullopt, Verdict::Kind::Holds, false, "",
         49 + 16},
        {"a square below its root", square, 0, std::nullopt, Verdict::Kind::False, false,
         " is false with a rational:\n"
         "  a = 1/2\n"
         "  left side 1/4, right side 1/2"},
        // The integers with natural exponents b and c from 0 to 3 (7 · 4 · 4),
        // the naturals (4 · 4 · 4), then the 11 rationals with natural
        // exponents 0 to 2 (11 · 3 · 3).
        {"powers of natural exponents", exponents, 0, std::nullopt, Verdict::Kind::Holds, false, "", 112 + 64 + 99},
        // 7 · 7 integers, then 11 · 11 rationals.
        {"the mean between two numbers", between, 0, std::nullopt, Verdict::Kind::Holds, false, "", 49 + 121},
        {"an additive inverse at the naturals", *inverse, inverseAt, inverseUnmarked, Verdict::Kind::False, false,
         " is false with a and x natural:\n"
         "  a = 1"},
        // The integers from -3 to 3 for a (x ranges over them), then the
        // rationals: with its mark it is not read at the naturals.
        {"an additive inverse from the integers up", *inverse, inverseAt, std::nullopt, Verdict::Kind::Holds, false, "",
         7 + 11},
        {"(3.24) with p an integer", *symmetry, symmetryAt, plantSort(*symmetry, "p", Kind::Num),
         Verdict::Kind::NotEvaluable, true,
         ": the program's sort of p is ℤ but the models' own is bool: one of the two inferences is wrong"},
        {"(11.12) with S a boolean", *size, sizeAt, plantSort(*size, "S", Kind::Bool), Verdict::Kind::NotEvaluable,
         true, ": the program's sort of S is 𝔹 but the models' own is set(?): one of the two inferences is wrong"},
        {"(8.21p∧) with z a boolean", *pairs, pairsAt, plantSort(*pairs, "z", Kind::Bool), Verdict::Kind::NotEvaluable,
         true, ": the program's sort of z is 𝔹 but the models' own is (? × ?): one of the two inferences is wrong"},
        {"≡ between sets", equivalentSets, 0, std::nullopt, Verdict::Kind::NotEvaluable, true,
         ": the program finds no sorts for it, but the models do"},
        {"∪ and ∧ of the same operands", unsorted, 0, std::nullopt, Verdict::Kind::NotEvaluable, false,
         ": the sorts set(?) and bool differ in the operands of ∧"},
        {"(3.24) with p a triple", *symmetry, symmetryAt, plantSort(*symmetry, "p", Kind::Tuple, 3),
         Verdict::Kind::NotEvaluable, false, ": the program gives p the sort α × β × γ, a tuple of 3 components"},
    };
    for (const Case& c : cases) {
        const std::vector<model::NotOccurs> provisos = model::lawProvisos(c.law);
        const Verdict v = c.sorts ? models::checkInModels(c.law, c.position, provisos, *c.sorts)
                                  : models::checkInModels(c.law, c.position, provisos);
        EXPECT_EQ(v.kind, c.expected) << c.fault << "\n" << v.text;
        EXPECT_EQ(v.sortsDisagree, c.disagree) << c.fault << "\n" << v.text;
        if (c.evaluated) {
            EXPECT_EQ(v.evaluated, c.evaluated) << c.fault;
        }
        const std::string label = models::lawLabel(c.law, c.position);
        if (!c.text.empty()) {
            EXPECT_EQ(v.text.substr(0, label.size()), label) << c.fault;
            EXPECT_EQ(v.text.substr(std::min(label.size(), v.text.size())), c.text) << c.fault;
        }
    }
}

// What the reasons of a table's narrowed laws say, checked: each bound that
// a row narrows is taken back (its highest sort to ℂ, its least to ℕ, the
// other kept). A reason "false at the <numbers>: ..." must name the sort one
// beyond the bound, "false at the rationals" beside a highest sort ℤ, "false
// at the integers" beside ℕ, "false at the naturals" beside a least sort ℤ,
// and the law must then be false read there; a law narrowed for another
// reason must hold. One line per fault, naming the law; and how many bounds
// were narrowed.
struct NarrowedReasons {
    std::vector<std::string> faults;
    std::size_t narrowed = 0;
};

NarrowedReasons checkNarrowedReasons(const std::vector<Law>& table, std::size_t first) {
    using model::NumberSort;
    // The number sorts that the models read, and how.
    struct Place {
        NumberSort sort;
        models::ReadAs way;
    };
    const Place places[] = {{NumberSort::Nat, models::ReadAs::Nat},
                            {NumberSort::Int, models::ReadAs::Int},
                            {NumberSort::Rat, models::ReadAs::Rat}};
    struct Bound {
        const char* holds;  // "up to", "from"
        NumberSort model::NumberSorts::*bound;
        std::string Law::*because;
        NumberSort whole;  // the bound that narrows nothing
        int beyond;        // the step from the bound to the sort where the law is false
    };
    const Bound bounds[] = {{"up to", &model::NumberSorts::highest, &Law::highestBecause, NumberSort::Complex, 1},
                            {"from", &model::NumberSorts::least, &Law::leastBecause, NumberSort::Nat, -1}};
    NarrowedReasons out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Law& law = table[i];
        const std::string label = models::lawLabel(law, first + i);
        for (const Bound& bound : bounds) {
            const NumberSort sort = law.numberSorts.*bound.bound;
            if (sort == bound.whole) continue;
            ++out.narrowed;
            const std::string marked =
                label + " holds " + bound.holds + " " + std::string(model::nameOf(sort).symbol) + " (" + law.*bound.because + ")";
            Law unmarked = law;
            unmarked.numberSorts.*bound.bound = bound.whole;
            const Verdict v = models::checkInModels(unmarked, first + i);
            const std::string& because = law.*bound.because;
            if (!because.starts_with("false at the ")) {
                if (v.kind != Verdict::Kind::Holds)
                    out.faults.push_back(marked + ", for a reason other than where it is false, but without the mark: " +
                                         v.text);
                continue;
            }
            const NumberSort beyond = static_cast<NumberSort>(static_cast<int>(sort) + bound.beyond);
            const std::string there = "false at the " + std::string(model::nameOf(beyond).numbers);
            const Place* place = nullptr;
            for (const Place& p : places)
                if (p.sort == beyond) place = &p;
            if (!because.starts_with(there + ":")) {
                out.faults.push_back(marked + ", but the sort beyond its bound is " +
                                     std::string(model::nameOf(beyond).symbol) + ": its reason must begin \"" + there +
                                     ":\" or give another reason");
            } else if (!place) {
                out.faults.push_back(marked + ", but the models read no " + std::string(model::nameOf(beyond).numbers));
            } else if (v.kind != Verdict::Kind::False || v.falseAs != place->way) {
                out.faults.push_back(marked + ", but without the mark it " +
                                     (v.kind == Verdict::Kind::Holds ? std::string("holds there") : "gives: " + v.text));
            } else {
                std::cout << marked << ": " << v.text << "\n";
            }
        }
    }
    return out;
}

// The laws whose number sorts their rows narrow are so for their reason,
// checked both ways with each bound taken back (checkNarrowedReasons). Every
// law not narrowed holds at the rationals and the naturals by
// EveryLawOfTheTable.
TEST(LawModels, TheNarrowedLawsAreFalseWhereTheySaySo) {
    const NarrowedReasons found = checkNarrowedReasons(laws(), 0);
    for (const std::string& fault : found.faults) ADD_FAILURE() << fault;
    EXPECT_GT(found.narrowed, 0u);
}

// A law that holds at the naturals alone, 0 ≤ a, is read there: with its
// mark it holds in the models of ℕ (a from 0 to 3), without it it is false at
// the integers, and its reason is checked as the collection's are. A law of
// a small table of its own: the collection holds no such law.
TEST(LawModels, ALawOfTheNaturalsAloneIsReadAtTheNaturals) {
    const Expr a = model::mkVar("a");
    const Law unmarked{{"(0.8)"}, {"Planted naturals"}, model::mkBin(U'≤', model::mkIntLit(mpz_class(0)), a)};
    Law atNaturals = unmarked, elsewhere = unmarked, otherReason = unmarked;
    atNaturals.numberSorts.highest = model::NumberSort::Nat;
    atNaturals.highestBecause = "false at the integers: 0 ≤ ₋1 is false";
    elsewhere.numberSorts.highest = model::NumberSort::Nat;
    elsewhere.highestBecause = "false at the rationals: 0 ≤ ₋1/2 is false";
    otherReason.numberSorts.highest = model::NumberSort::Nat;
    otherReason.highestBecause = "a law of counting";
    struct Case {
        const char* what;
        const Law& law;
        Verdict::Kind expected;
        std::string text;            // the verdict's text after the law's label, or empty for any
        std::uint64_t evaluated;     // where it holds
        std::string fault;           // the end of the one fault of its reason, or empty for none
    };
    const std::vector<Case> cases = {
        {"ℕ at most", atNaturals, Verdict::Kind::Holds, "", 4, ""},
        {"no mark", unmarked, Verdict::Kind::False, " is false:\n  a = -1\n  left side 0, right side -1", 0, ""},
        {"a reason that names the rationals", elsewhere, Verdict::Kind::Holds, "", 4,
         "but the sort beyond its bound is ℤ: its reason must begin \"false at the integers:\" or give another reason"},
        {"another reason", otherReason, Verdict::Kind::Holds, "", 4,
         "for a reason other than where it is false, but without the mark: (0.8) Planted naturals [position 0] is "
         "false:\n  a = -1\n  left side 0, right side -1"},
    };
    for (const Case& c : cases) {
        const Verdict v = models::checkInModels(c.law, 0);
        EXPECT_EQ(v.kind, c.expected) << c.what << "\n" << v.text;
        const std::string label = models::lawLabel(c.law, 0);
        if (!c.text.empty()) {
            EXPECT_EQ(v.text, label + c.text) << c.what;
        }
        if (c.evaluated) {
            EXPECT_EQ(v.evaluated, c.evaluated) << c.what;
        }
        const NarrowedReasons reasons = checkNarrowedReasons({c.law}, 0);
        if (c.fault.empty()) {
            EXPECT_TRUE(reasons.faults.empty()) << c.what << ": " << (reasons.faults.empty() ? "" : reasons.faults[0]);
        } else {
            ASSERT_EQ(reasons.faults.size(), 1u) << c.what;
            EXPECT_TRUE(reasons.faults[0].ends_with(c.fault)) << c.what << ": " << reasons.faults[0];
        }
    }
}

// The rules of a law whose ranges are substitutions of a variable come also
// from its form at an absent range (model::absentRangeForm): that form holds
// wherever its provisos and conditions do, and some laws have one.
TEST(LawModels, EveryAbsentRangeFormHolds) {
    std::size_t forms = 0;
    for (std::size_t position = 0; position < laws().size(); ++position) {
        const std::optional<Law> form = model::absentRangeForm(laws()[position]);
        if (!form) continue;
        ++forms;
        const Verdict v = models::checkInModels(*form, position);
        EXPECT_EQ(v.kind, Verdict::Kind::Holds) << models::lawLabel(*form, position) << " " << formulaText(*form) << ": "
                                               << v.text;
    }
    EXPECT_GT(forms, 0u);
}

// Every proviso of the collection is needed: without any one name of any
// proviso its law is false in the models. So the models see what each proviso
// guards against, and no law refuses right steps for a proviso it does not
// need. Left out: the laws listed above, and a proviso that keeps a name out of
// a bound name rather than out of a law variable (distinct names are distinct
// in the models anyway).
TEST(LawModels, EveryProvisoIsNeeded) {
    std::size_t checked = 0;
    for (std::size_t position = 0; position < laws().size(); ++position) {
        const Law& law = laws()[position];
        if (find(knownFalse, law) || find(notEvaluable, law)) continue;
        const std::set<std::string> bound = models::boundNames(law.formula);
        const std::vector<model::NotOccurs> provisos = model::lawProvisos(law);
        for (std::size_t k = 0; k < provisos.size(); ++k) {
            const model::NameSet names = model::freeVarss(provisos[k].notOccExprs);
            if (std::all_of(names.begin(), names.end(), [&](const std::string& n) { return bound.count(n) > 0; })) continue;
            for (std::size_t j = 0; j < provisos[k].notOccVars.size(); ++j) {
                std::vector<model::NotOccurs> fewer = provisos;
                fewer[k].notOccVars.erase(fewer[k].notOccVars.begin() + static_cast<std::ptrdiff_t>(j));
                if (fewer[k].notOccVars.empty()) fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
                std::string exprs;
                for (const Expr& e : provisos[k].notOccExprs) showsLawFormula(e, exprs);
                EXPECT_EQ(models::checkInModels(law, position, fewer).kind, Verdict::Kind::False)
                    << models::lawLabel(law, position) << " holds without ¬occurs(" << provisos[k].notOccVars[j] << ", "
                    << exprs << ")";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// The conditions and provisos that the known-false laws lack make them true:
// the models read each kind of condition, and an explicit proviso of a row.
// Each case starts from the law's formula alone, without the provisos and
// conditions its row may state, and gets fewer models than the collection's
// test: enough to show that.
TEST(LawModels, ReadsConditionsAndProvisos) {
    const models::Limits fewModels{20000, 2000};
    using model::ConditionKind;
    using model::LawCondition;
    const Expr E = model::mkVar("E"), T = model::mkVar("T"), f = model::mkVar("f"), z = model::mkVar("z"),
               a = model::mkVar("a");
    const char* const typedOnePoint = "((⋆ x:T | (x = E) : P) = P[x := E])";
    const char* const changeOfDummy = "((⋆ x | R : P) = (⋆ y | R[x := (f . y)] : P[x := (f . y)]))";
    struct Case {
        const char* mend;
        const char* number;
        const char* formula;
        std::vector<model::NotOccurs> provisos;
        std::vector<LawCondition> conditions;
        Verdict::Kind expected;
    };
    const std::vector<Case> cases = {
        {"(8.14) typed, with E ∈ T", "(8.14)", typedOnePoint, {}, {{ConditionKind::Member, {E, T}}},
         Verdict::Kind::Holds},
        {"(8.18) for idempotent ⋆ only", "(8.18)", "((⋆ y | (Q ∨ R) : P) = ((⋆ y | Q : P) ⋆ (⋆ y | R : P)))", {},
         {{ConditionKind::Idempotent, {}}}, Verdict::Kind::Holds},
        {"(8.21p) with z ranging over pairs", "(8.21p)",
         "((⋆ z | R : P) = (⋆ x, y | R[z := ⒯⟨x, y⟩] : P[z := ⒯⟨x, y⟩]))", {},
         {{ConditionKind::RangesOverPairs, {z}}}, Verdict::Kind::Holds},
        {"(8.21p∧) with z ranging over pairs", "(8.21p)",
         "((∀ z | R : P) = (∀ x, y | R[z := ⒯⟨x, y⟩] : P[z := ⒯⟨x, y⟩]))", {},
         {{ConditionKind::RangesOverPairs, {z}}}, Verdict::Kind::Holds},
        {"(8.22) with f having an inverse and not depending on y", "(8.22)", changeOfDummy, {{{"y"}, {f}}},
         {{ConditionKind::HasInverse, {f}}}, Verdict::Kind::Holds},
        // An f that depends on y may be a bijection for each y and still not
        // make y ↦ f.y one.
        {"(8.22) with f having an inverse only", "(8.22)", changeOfDummy, {}, {{ConditionKind::HasInverse, {f}}},
         Verdict::Kind::False},
        {"(8.22) with f not depending on y only", "(8.22)", changeOfDummy, {{{"y"}, {f}}}, {}, Verdict::Kind::False},
        {"(15.6a) with ¬occurs(x, a)", "(15.6)", "(∃ x | : ((x + a) = 0))", {{{"x"}, {a}}}, {},
         Verdict::Kind::Holds},
        {"(15.6b) with ¬occurs(x, a)", "(15.6)", "(∃ x | : ((a + x) = 0))", {{{"x"}, {a}}}, {},
         Verdict::Kind::Holds},
        // A condition that no model satisfies leaves nothing to evaluate.
        {"(8.14) typed, with E ∈ ∅", "(8.14)", typedOnePoint, {}, {{ConditionKind::Member, {E, model::emptyset()}}},
         Verdict::Kind::NotEvaluable},
    };
    for (const Case& c : cases) {
        const auto [found, position] = lawNamed(c.number, c.formula);
        if (!found) continue;
        Law law{found->numbers, found->names, found->formula, c.provisos, c.conditions};
        // The sorts are the row's: a condition does not stand for a mark of them.
        law.numberSorts = found->numberSorts;
        const Verdict v = models::checkInModels(law, position, fewModels);
        EXPECT_EQ(v.kind, c.expected) << c.mend << "\n" << v.text;
    }
}

// The ways of making names one: every pair, then every other partition with
// a block of two or more.
TEST(BoundNamesMadeOne, EveryWayOfMakingNamesOne) {
    auto shown = [](const std::set<std::string>& names) {
        std::vector<std::string> out;
        for (const models::Coincidence& c : models::coincidences(names)) out.push_back(models::showCoincidence(c));
        return out;
    };
    EXPECT_EQ(shown({"x"}), std::vector<std::string>{});
    EXPECT_EQ(shown({"x", "y"}), std::vector<std::string>{"x and y made one"});
    EXPECT_EQ(shown({"x", "y", "z"}), (std::vector<std::string>{"x and y made one", "x and z made one",
                                                                "y and z made one", "x, y and z made one"}));
    const std::vector<std::string> four = shown({"a", "b", "c", "d"});
    ASSERT_EQ(four.size(), 14u);  // the 15 partitions of four names but the one of four blocks
    EXPECT_EQ(four[5], "c and d made one");
    EXPECT_NE(std::find(four.begin(), four.end(), "a and b made one, c and d made one"), four.end());
    EXPECT_NE(std::find(four.begin(), four.end(), "a, b, c and d made one"), four.end());
}

// The outcome of one law with its bound names made one: whether a match may
// make them one, and the lines that say why.
struct NamesMadeOne {
    bool mayBeOne = true;
    std::string apartBecause;  // where not: the first pair's counter-model or repeated list
    std::string otherwise;     // where a pair or more made one is false, not a formula or not evaluable
    std::string outcomes;      // each way of making names one and the models it was evaluated in
};

NamesMadeOne namesMadeOne(const Law& law, std::size_t position) {
    using Kind = models::CoincidenceVerdict::Kind;
    NamesMadeOne out;
    for (const models::Coincidence& c : models::coincidences(models::boundNames(law.formula))) {
        const models::CoincidenceVerdict v = models::checkCoinciding(law, position, c);
        out.outcomes += "\n  " + models::showCoincidence(c) + ": " +
                        (v.kind == Kind::NoInstance ? "no instance" : std::to_string(v.evaluated) + " models");
        switch (v.kind) {
            case Kind::Holds:
            case Kind::NoInstance: break;
            case Kind::False:
            case Kind::NotAFormula:
                if (out.apartBecause.empty() && c.blocks.size() == 1 && c.blocks[0].size() == 2) out.apartBecause = v.text;
                [[fallthrough]];
            case Kind::NotEvaluable:
                out.mayBeOne = false;
                out.otherwise += "\n" + v.text;
                break;
        }
    }
    return out;
}

// The marks of the laws that keep their bound names apart are right both
// ways: each law that binds two names or more is checked once more with its
// bound names made one, pair by pair and all the other ways. A law marked
// apart is false, or no formula, with some pair of them made one: the test
// names the pair and the counter-model. A law not marked holds with every way
// of making them one, or gives no such instance (a proviso keeps one name
// out of the other).
TEST(BoundNamesMadeOne, OnlyTheLawsMarkedApartAreFalse) {
    std::size_t marked = 0, mayBeOne = 0;
    for (std::size_t position = 0; position < laws().size(); ++position) {
        const Law& law = laws()[position];
        const std::string label = models::lawLabel(law, position);
        if (models::boundNames(law.formula).size() < 2) {
            EXPECT_FALSE(law.boundNamesApart) << label << " is marked apart but binds fewer than two names";
            continue;
        }
        const NamesMadeOne found = namesMadeOne(law, position);
        if (law.boundNamesApart) {
            ++marked;
            if (found.apartBecause.empty()) {
                ADD_FAILURE() << label << " is marked apart, but no pair of its bound names made one is false:"
                              << (found.otherwise.empty() ? " it holds with each" : found.otherwise);
            } else {
                std::cout << "apart: " << found.apartBecause << "\n";
            }
        } else {
            ++mayBeOne;
            EXPECT_TRUE(found.mayBeOne) << label << " is not marked apart:" << found.otherwise;
            if (found.mayBeOne) std::cout << "may be one: " << label << found.outcomes << "\n";
        }
    }
    EXPECT_GT(marked, 0u);
    EXPECT_GT(mayBeOne, 0u);
}

}  // namespace
}  // namespace provana::laws
