// The law collection as data: every law against the fixture, the tables' sizes
// and places in the joined list, and lookup by number.
#include "conditions/LawConditions.h"
#include "laws/LawFormula.h"
#include "laws/Laws.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace provana::laws {
namespace {

struct FixtureLine {
    int lineNo;
    std::string position;
    std::string law;  // numbers, names and formula as the law line prints them
};

std::vector<FixtureLine> readFixture() {
    std::ifstream in(std::string(PROVANA_TEST_DATA) + "/laws.txt");
    EXPECT_TRUE(in) << "cannot read the fixture laws.txt";
    std::vector<FixtureLine> lines;
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        lines.push_back({no, line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

// Every law, printed in the law-formula form with its numbers and names, equals
// its line of the fixture; a mistyped row shows up as the line that differs.
TEST(LawCollection, PrintsAsTheFixture) {
    const auto fixture = readFixture();
    const auto& all = laws();
    ASSERT_EQ(fixture.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(fixture[i].position, std::to_string(i)) << "fixture line " << fixture[i].lineNo;
        std::string printed;
        showsLawLine(all[i], printed);
        if (printed != fixture[i].law) {
            ADD_FAILURE() << "law at position " << i << ", fixture line " << fixture[i].lineNo
                          << "\n  printed: " << printed << "\n  fixture: " << fixture[i].law;
        }
    }
}

TEST(LawCollection, JoinsTheTenTablesInOrder) {
    struct Row {
        const char* table;
        const std::vector<model::Law>& laws;
        std::size_t size, first;
        const char* firstNumber;
        const char* lastNumber;
    };
    const Row rows[] = {
        {"propLaws", propLaws(), 105, 0, "(1.0)", "(4.3)"},
        {"substLaws", substLaws(), 11, 105, "(3.83)", "(3.89)"},
        {"quantLaws", quantLaws(), 5, 116, "(8.15)", "(8.20.1)"},
        {"quantLawsP", quantLawsP(), 32, 121, "(8.11)", "(8.22)"},
        {"predLaws", predLaws(), 41, 153, "(8.13)", "(9.28)"},
        {"predLawsP", predLawsP(), 10, 194, "(8.19)", "(9.29)"},
        {"setLaws", setLaws(), 89, 204, "(11.2e)", "(11.91.8)"},
        {"relLaws", relLaws(), 45, 293, "(14.2)", "(14.22iR)"},
        {"integerLaws", integerLaws(), 86, 338, "(1.9)", "(15.201.6)"},
        {"typedLaws", typedLaws(), 35, 424, "(8.11)", "(15.6)"},
    };
    const auto& all = laws();
    ASSERT_EQ(all.size(), 459u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        ASSERT_EQ(row.laws.size(), row.size);
        EXPECT_EQ(row.laws.front().numbers.front(), row.firstNumber);
        EXPECT_EQ(row.laws.back().numbers.front(), row.lastNumber);
        for (std::size_t i = 0; i < row.size; ++i) {
            // The joined list holds the table's own laws, not copies of other ones.
            EXPECT_EQ(all[row.first + i].formula, row.laws[i].formula) << "index " << i;
        }
    }
}


std::string formulaText(const model::Law& law) {
    std::string text;
    showsLawFormula(law.formula, text);
    return text;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A law stated for the generic quantifier ⋆ is followed by its copies for
// particular quantifiers: the same formula over that quantifier, the generic
// law's first number, then its last number with the quantifier's operator put
// before the closing parenthesis, and the generic law's name.
TEST(LawCollection, QuantifierCopiesFollowTheirGenericLaw) {
    struct Copy {
        const std::vector<model::Law>& table;
        std::size_t generic, copy;
        const char* quantifier;
        const char* op;
        const char* name;  // null: the generic law's name
    };
    const auto& q = quantLaws();
    const auto& p = quantLawsP();
    const Copy copies[] = {
        {q, 2, 3, "∀", "∧", nullptr},  {q, 2, 4, "∃", "∨", nullptr},
        {p, 1, 3, "∀", "∧", nullptr},  {p, 1, 4, "∃", "∨", nullptr},  {p, 1, 5, "∑", "+", nullptr},
        {p, 1, 6, "∏", "·", nullptr},  {p, 1, 7, "⋂", "∩", nullptr},  {p, 1, 8, "⋃", "∪", nullptr},
        {p, 1, 9, "⇊", "↓", nullptr},  {p, 1, 10, "⇈", "↑", nullptr}, {p, 1, 11, "⨃", "⊍", nullptr},
        {p, 1, 12, "≣", "≡", nullptr},
        {p, 13, 14, "∀", "∧", "Interchange of dummies for ∀"},
        {p, 13, 15, "∃", "∨", "Interchange of dummies for ∃"},
        {p, 16, 17, "∀", "∧", nullptr}, {p, 16, 18, "∃", "∨", nullptr},
        {p, 19, 20, "∀", "∧", nullptr}, {p, 19, 21, "∃", "∨", nullptr},
        {p, 22, 23, "∀", "∧", nullptr}, {p, 22, 24, "∃", "∨", nullptr},
        {p, 25, 26, "∀", "∧", nullptr}, {p, 25, 27, "∃", "∨", nullptr},
        {p, 28, 29, "∀", "∧", nullptr}, {p, 28, 30, "∃", "∨", nullptr},
    };
    for (const Copy& c : copies) {
        const model::Law& generic = c.table[c.generic];
        const model::Law& copy = c.table[c.copy];
        SCOPED_TRACE(generic.numbers.back() + " for " + c.quantifier);
        EXPECT_EQ(formulaText(copy), replaceAll(formulaText(generic), "⋆", c.quantifier));
        std::string suffixed = generic.numbers.back();
        suffixed.insert(suffixed.size() - 1, c.op);
        EXPECT_EQ(copy.numbers, (std::vector<std::string>{generic.numbers.front(), suffixed}));
        EXPECT_EQ(copy.names, c.name ? std::vector<std::string>{c.name} : generic.names);
    }
}

// The term with every typed dummy x : T replaced by its name x.
matching::Term withoutTypes(const matching::Term& t) {
    if (const matching::Term* name = model::typedDummyName(t)) return *name;
    switch (t.kind()) {
        case matching::TermKind::Const:
        case matching::TermKind::Var: return t;
        case matching::TermKind::C: {
            const auto& c = *t.get<matching::C>();
            return matching::applyC(c.op, withoutTypes(c.left), withoutTypes(c.right));
        }
        case matching::TermKind::AC: {
            std::vector<matching::Term> args;
            for (const matching::Term& a : t.args()) args.push_back(withoutTypes(a));
            return matching::applyACs(t.op(), args);
        }
        case matching::TermKind::Appl: break;
    }
    std::vector<matching::Term> args;
    for (const matching::Term& a : t.args()) args.push_back(withoutTypes(a));
    return matching::apply(t.op(), std::move(args));
}

// Every law over typed dummies is the typed form of a law of the other tables:
// the same numbers and names, and the same formula once its types are dropped.
TEST(LawCollection, TypedFormsFollowTheirUntypedLaw) {
    const auto& typed = typedLaws();
    const std::size_t untypedCount = laws().size() - typed.size();
    for (const model::Law& form : typed) {
        SCOPED_TRACE(formulaText(form));
        const matching::Term untyped = withoutTypes(model::toTerm(form.formula));
        EXPECT_FALSE(model::sameTerm(untyped, model::toTerm(form.formula)));
        bool found = false;
        for (std::size_t i = 0; i < untypedCount && !found; ++i) {
            const model::Law& law = laws()[i];
            found = law.numbers == form.numbers && law.names == form.names &&
                    model::sameTerm(lawsP()[i].second, untyped);
        }
        EXPECT_TRUE(found);
    }
}

// The positions in `laws` of the laws that a citation of the number selects.
std::vector<std::size_t> selectedPositions(const std::string& number) {
    std::vector<std::size_t> positions;
    const auto& all = laws();
    for (const model::Law& law : lawsNumbered(number)) {
        std::size_t i = 0;
        while (i < all.size() && all[i].formula != law.formula) ++i;
        positions.push_back(i);
    }
    return positions;
}

struct NumberCase {
    std::string number;
    std::vector<std::size_t> positions;
};

// The numbers that several laws share select all of them, in collection order,
// across tables where two tables share a number.
TEST(LawCollection, NoLawMakesEquivalenceOfNonBooleans) {
    // ≡ joins booleans only: a law that joined numbers, sets or pairs by ≡
    // would have no rules, and nothing regroups across such an operand.
    for (const LawTerm& law : lawsP())
        EXPECT_FALSE(conditions::equivalenceOfNonBoolean(law.second))
            << law.first.numbers.front() << " " << model::showTermText(law.second);
}

// Every law has sorts, narrowed to the integers for the laws stated for them
// and raised to them for the laws stated from them up: a law without sorts
// would give no rules at all, and one whose sorts were wider than its truth
// would apply where it is false. The laws so narrowed are these, each with
// its reason; every other law of chapter 15 applies at every number sort its
// operators take (the law test in small models checks them at the naturals
// and the rationals, and the reasons of these).
TEST(LawCollection, EveryLawHasSorts) {
    std::vector<std::string> overIntegers, fromIntegers;
    for (const LawTerm& law : lawsP()) {
        const auto sorts = sorts::lawSorts(law.second, sorts::lawSortMarks(law.first));
        EXPECT_TRUE(sorts.has_value()) << law.first.numbers.front() << " " << model::showTermText(law.second);
        EXPECT_EQ(law.first.integersBecause.empty(), !law.first.overIntegers)
            << law.first.numbers.front() << ": a law is stated for the integers with a reason, and only then";
        EXPECT_EQ(law.first.fromIntegersBecause.empty(), !law.first.fromIntegers)
            << law.first.numbers.front() << ": a law is stated from the integers up with a reason, and only then";
        if (!sorts) continue;
        if (law.first.fromIntegers) {
            fromIntegers.push_back(law.first.numbers.front());
            // Every number sort of it is ℤ at least.
            for (const auto& node : sorts->nodes)
                if (node.kind == sorts::SortSolver::Kind::Num || node.kind == sorts::SortSolver::Kind::SetOrNum) {
                    EXPECT_GE(node.lo, sorts::NumLevel::Int) << law.first.numbers.front();
                }
        }
        if (!law.first.overIntegers) continue;
        overIntegers.push_back(law.first.numbers.front());
        // Every number sort of an integer law is ℤ at most, and it leaves no
        // operand of - open to sets.
        for (const auto& node : sorts->nodes) {
            EXPECT_NE(node.kind, sorts::SortSolver::Kind::SetOrNum) << law.first.numbers.front();
            if (node.kind == sorts::SortSolver::Kind::Num) {
                EXPECT_LE(node.hi, sorts::NumLevel::Int) << law.first.numbers.front();
            }
        }
    }
    // Positivity, which has no meaning at ℂ, and the ranges of integers.
    const std::vector<std::string> expected = {"(15.30)", "(15.31)", "(15.33)", "(15.201.4)", "(15.201.5)",
                                               "(15.201.6)"};
    EXPECT_EQ(overIntegers, expected);
    // The additive inverse (15.6a) and (15.6b), which needs negatives; its
    // form over a typed dummy states that the inverse is in the type.
    EXPECT_EQ(fromIntegers, (std::vector<std::string>{"(15.6)", "(15.6)"}));
}

// A variable of a law compared with the bounds of a range takes their sort,
// as a variable of the author's does: (15.201.2) holds at the integers only,
// and its operators say so without a mark.
TEST(LawCollection, ARangeNarrowsWhatItsBoundsAreComparedWith) {
    for (const LawTerm& law : lawsP()) {
        if (law.first.numbers.front() != "(15.201.2)") continue;
        const auto sorts = sorts::lawSorts(law.second, sorts::lawSortMarks(law.first));
        ASSERT_TRUE(sorts.has_value());
        ASSERT_FALSE(law.first.overIntegers);
        for (const char* name : {"a", "b", "x"}) {
            const auto* root = sorts->root(name);
            ASSERT_NE(root, nullptr) << name;
            const auto& node = sorts->nodes[static_cast<std::size_t>(root->second)];
            EXPECT_EQ(node.kind, sorts::SortSolver::Kind::Num) << name;
            EXPECT_EQ(node.hi, sorts::NumLevel::Int) << name;
        }
    }
}

TEST(LawLookup, SharedNumbersSelectEveryCarrier) {
    const std::vector<NumberCase> cases = {
        {"(3.43)", {39, 40}},
        {"(3.44)", {41, 42, 43, 44}},
        {"(3.44a)", {41, 42}},
        {"(3.44b)", {43, 44}},
        {"(3.47)", {47, 48, 49, 50}},
        {"(3.47a)", {47, 48}},
        {"(3.47b)", {49, 50}},
        {"(3.59)", {60, 61}},
        {"(3.75)", {77, 78}},
        {"(3.76)", {79, 80, 81, 82, 83}},
        {"(3.82)", {91, 92, 93}},
        {"(3.84)", {106, 107, 108}},
        {"(3.85)", {109, 110}},
        {"(3.86)", {111, 112}},
        {"(8.15)", {116, 161, 162}},
        {"(8.18)", {117, 163, 164}},
        {"(8.20.1)", {118, 119, 120}},
        {"(8.11)", {121, 424}},
        {"(8.14)", {122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 425, 426, 427, 428, 429, 430, 431, 432, 433, 434}},
        {"(8.14∧)", {124, 425}},
        {"(8.14∨)", {125, 426}},
        {"(8.14+)", {126, 427}},
        {"(8.14·)", {127, 428}},
        {"(8.14∩)", {128, 429}},
        {"(8.14∪)", {129, 430}},
        {"(8.14↓)", {130, 431}},
        {"(8.14↑)", {131, 432}},
        {"(8.14⊍)", {132, 433}},
        {"(8.14≡)", {133, 434}},
        {"(8.19)", {134, 135, 136, 194, 195}},
        {"(8.19∧)", {135, 194}},
        {"(8.19∨)", {136, 195}},
        {"(8.20)", {137, 138, 139, 140, 141, 142, 143, 144, 145}},
        {"(8.21)", {146, 147, 148, 435, 436, 437}},
        {"(8.21∧)", {147, 436}},
        {"(8.21∨)", {148, 437}},
        {"(8.21p)", {149, 150, 151, 438, 439, 440}},
        {"(8.21p∧)", {150, 439}},
        {"(8.21p∨)", {151, 440}},
        {"(8.22)", {152, 441}},
        {"(8.13)", {153, 154, 155, 156, 157, 158, 159, 160}},
        {"(9.3)", {166, 167, 168}},
        {"(9.4)", {169, 170, 171, 172}},
        {"(9.12)", {177, 178}},
        {"(9.13)", {179, 442}},
        {"(9.18)", {181, 182, 183}},
        {"(9.19)", {184, 185}},
        {"(9.21)", {187, 200}},
        {"(9.27)", {191, 192}},
        {"(9.28)", {193, 443}},
        {"(9.7)", {198, 199}},
        {"(11.2e)", {204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223}},
        {"(11.2f)", {225, 226}},
        {"(11.4)", {228, 444}},
        {"(11.7)", {230, 445}},
        {"(11.9)", {231, 446}},
        {"(11.12)", {232, 447}},
        {"(11.13)", {233, 448}},
        {"(11.17)", {238, 239, 323, 324}},
        {"(11.20)", {240, 325}},
        {"(11.21)", {241, 326}},
        {"(11.22)", {242, 243, 327}},
        {"(11.48)", {262, 449}},
        {"(11.56)", {269, 450}},
        {"(11.62)", {275, 451}},
        {"(11.70)", {282, 283, 284}},
        {"(14.3)", {294, 453}},
        {"(14.4p)", {296, 297}},
        {"(14.6)", {301, 302, 303, 304}},
        {"(14.8)", {306, 307}},
        {"(14.9)", {308, 309}},
        {"(14.10)", {310, 311}},
        {"(14.11)", {312, 313}},
        {"(14.16)", {320, 454}},
        {"(14.17)", {321, 455}},
        {"(11.13r)", {322, 452}},
        {"(11.17r)", {323, 324}},
        {"(14.19)", {329, 330, 331, 332, 333}},
        {"(14.20)", {334, 456}},
        {"(14.22i)", {336, 337}},
        {"(15.1)", {339, 340}},
        {"(15.2)", {341, 342}},
        {"(15.3)", {343, 344}},
        {"(15.4)", {345, 346}},
        {"(15.5)", {347, 348}},
        {"(15.6)", {349, 350, 457, 458}},
        {"(15.6a)", {349, 457}},
        {"(15.6b)", {350, 458}},
        {"(15.7)", {351, 352}},
        {"(15.7a)", {351, 352}},
        {"(15.8)", {353, 354}},
        {"(15.10)", {356, 357}},
        {"(15.41)", {392, 393, 394, 395, 396, 397, 398, 399}},
        {"(15.42)", {401, 402, 403, 404}},
        {"(15.43)", {405, 406, 407, 408}},
        {"(15.45)", {414, 415}},
        {"(15.45a)", {414, 415}},
        {"(15.46)", {416, 417}},
        {"(15.46a)", {416, 417}},
        {"(15.53)", {418, 419}},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(selectedPositions(c.number), c.positions) << c.number;

    // These are all the shared numbers: every other number selects exactly one law.
    std::map<std::string, int> carriers;
    for (const model::Law& law : laws()) {
        for (const std::string& number : law.numbers) ++carriers[number];
    }
    std::size_t shared = 0;
    for (const auto& [number, count] : carriers) shared += count > 1;
    EXPECT_EQ(shared, cases.size());
    EXPECT_EQ(carriers.size(), 434u);
}

// A citation looks only into the tables of its number's chapter: for every
// number of the collection it selects what a look through all laws selects.
TEST(LawLookup, EveryNumberSelectsWhatTheWholeCollectionHolds) {
    std::set<std::string> numbers;
    for (const model::Law& law : laws()) numbers.insert(law.numbers.begin(), law.numbers.end());
    for (const std::string& number : numbers) {
        std::vector<std::size_t> carriers;
        for (std::size_t i = 0; i < laws().size(); ++i) {
            const auto& ns = laws()[i].numbers;
            if (std::find(ns.begin(), ns.end(), number) != ns.end()) carriers.push_back(i);
        }
        EXPECT_EQ(selectedPositions(number), carriers) << number;
    }
    EXPECT_EQ(numbers.size(), 434u);
}

// A number matches as a whole text with its parentheses, never by a prefix,
// and numbers that no law carries select nothing.
TEST(LawLookup, ComparesWholeNumberTexts) {
    const std::vector<NumberCase> cases = {
        {"(3.2)", {6}},
        {"(3.44aN)", {42}},
        {"(3.59N)", {61}},
        {"(6.3.A)", {98}},
        {"(8.13∧)", {153}},
        {"(8.14∧)", {124, 425}},
        {"(8.20m)", {140}},
        {"(9.2)", {165}},
        {"(9.12a)", {178}},
        {"(9.7v)", {199}},
        {"(15.24)", {371}},
        {"(15.41.1)", {400}},
        {"(15.44)", {409}},
        {"(14.16R)", {317}},
        {"(14.16r)", {318}},
        {"(15.201.6)", {423}},
        {"(15.34)", {}},
        {"(15.201.1)", {}},
        {"(3.4", {}},
        {"3.2", {}},
        {"(3.2) ", {}},
        {"", {}},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(selectedPositions(c.number), c.positions) << c.number;
}

}  // namespace
}  // namespace provana::laws
