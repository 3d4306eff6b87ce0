// The law collection as data: the tables joined in order, the copies of the
// laws of the generic quantifier, the typed forms and their untyped laws,
// sorts, and lookup by number. Laws are named by their numbers here, never by
// their positions, so that adding a law touches its table alone (and the
// generated tests/laws/data/laws.txt and docs/laws.md).
#include "conditions/LawConditions.h"
#include "laws/LawFormula.h"
#include "laws/Laws.h"
#include "laws/Rules.h"
#include "model/Chars.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace provana::laws {
namespace {

// The first number of a law and its formula in the tables' written form, as
// a failure names the law.
std::string lawText(const model::Law& law) {
    std::string text;
    showsLawLine(law, text);
    return text;
}

// `laws` is the tables of `lawTables` one after the other, each law the
// table's own, and each law carries only numbers of its table's chapters,
// where a citation of the number looks for it.
TEST(LawCollection, JoinsItsTablesInOrder) {
    const auto& all = laws();
    std::size_t at = 0;
    std::set<std::string_view> names;
    for (const LawTable& table : lawTables()) {
        SCOPED_TRACE(table.name);
        EXPECT_TRUE(names.insert(table.name).second) << "two tables of one name";
        EXPECT_FALSE(table.table().empty()) << "an empty table";
        for (const model::Law& law : table.table()) {
            ASSERT_LT(at, all.size()) << "the joined list ends before the table";
            EXPECT_EQ(all[at].formula, law.formula) << "the law at position " << at << " is not the table's "
                                                    << lawText(law);
            for (const std::string& number : law.numbers) {
                const std::string chapter = number.substr(1, number.find_first_of(".)") - 1);
                EXPECT_NE(std::find(table.chapters.begin(), table.chapters.end(), chapter), table.chapters.end())
                    << lawText(law) << " carries " << number << ", of chapter " << chapter
                    << ", which the table's chapters leave out: a citation of it would not find the law";
            }
            ++at;
        }
    }
    EXPECT_EQ(at, all.size()) << "the joined list holds laws of no table";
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

// A law stated for the generic quantifier ⋆ is followed in its table by its
// copies for particular quantifiers: the same formula over that quantifier,
// the generic law's first number, then its last number with the quantifier's
// operator put before the closing parenthesis, and the generic law's name (or
// that name "for" the quantifier).
TEST(LawCollection, QuantifierCopiesFollowTheirGenericLaw) {
    // The first law over ⋆ of each last number, outside the typed forms (a
    // typed form over ⋆ may follow it); the laws after it in its table whose
    // last number is that number with a quantifier's operator before the
    // closing parenthesis are its copies.
    std::size_t generics = 0, copiesSeen = 0;
    std::set<std::string> numbers;
    for (const LawTable& table : lawTables()) {
        if (table.table == typedLaws) continue;
        const std::vector<model::Law>& laws = table.table();
        for (std::size_t at = 0; at < laws.size(); ++at) {
            const model::Law& law = laws[at];
            if (formulaText(law).find("⋆") == std::string::npos || law.numbers.back().back() != ')' ||
                !numbers.insert(law.numbers.back()).second)
                continue;
            ++generics;
            const std::string& number = law.numbers.back();
            SCOPED_TRACE(number);
            const model::Law* generic = &law;
            std::vector<const model::Law*> copies;
            const std::string stem = number.substr(0, number.size() - 1);
            for (std::size_t next = at + 1; next < laws.size(); ++next) {
                const std::string& last = laws[next].numbers.back();
                if (last.size() > stem.size() + 1 && last.starts_with(stem) && last.back() == ')' &&
                    model::binToQuant(model::codePoints(last.substr(stem.size(), last.size() - stem.size() - 1)).front()))
                    copies.push_back(&laws[next]);
            }
            copiesSeen += copies.size();
            std::u32string quantifiers;
            for (const model::Law* copy : copies) {
                const std::string& last = copy->numbers.back();
                const std::string op = last.substr(stem.size(), last.size() - stem.size() - 1);
                const char32_t q = *model::binToQuant(model::codePoints(op).front());
                EXPECT_EQ(quantifiers.find(q), std::u32string::npos) << "two copies over " << model::charText(q);
                quantifiers += q;
                const std::string quantifier = model::charText(q);
                SCOPED_TRACE(last);
                EXPECT_EQ(formulaText(*copy), replaceAll(formulaText(*generic), "⋆", quantifier))
                    << "the copy is not the generic law over " << quantifier;
                EXPECT_EQ(copy->numbers.front(), generic->numbers.front());
                EXPECT_EQ(copy->numbers.size(), 2u);
                if (copy->names != generic->names) {
                    EXPECT_EQ(copy->names, std::vector<std::string>{generic->names.front() + " for " + quantifier})
                        << "the copy has neither the generic law's name nor that name for its quantifier";
                }
            }
        }
    }
    // The collection holds generic laws with copies (else the test reads nothing).
    EXPECT_GT(generics, 0u);
    EXPECT_GT(copiesSeen, 0u);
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
        EXPECT_TRUE(found) << "no law of the other tables has the numbers and names of this typed form "
                              "and its formula without the types";
    }
}

// The names of a law term that some quantification binds as its dummies, and
// those that stand as a plain variable: free in an expression, or as a
// variable or a replacement of a substitution.
struct DummyUses {
    std::set<std::string> dummies, plain;
};

void collectDummyUses(const matching::Term& t, DummyUses& uses) {
    if (auto name = matching::unVar(t)) {
        uses.plain.insert(*name);
        return;
    }
    if (t.kind() == matching::TermKind::Const) return;
    if (const matching::Term* name = model::typedDummyName(t)) {
        // x : T among the dummies: the name binds, its type is an expression.
        uses.dummies.insert(*matching::unVar(*name));
        collectDummyUses(t.args()[1], uses);
        return;
    }
    if (t.kind() == matching::TermKind::C) {
        const auto& c = *t.get<matching::C>();
        collectDummyUses(c.left, uses);
        collectDummyUses(c.right, uses);
        return;
    }
    const std::vector<matching::Term>& args = t.args();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (t.kind() == matching::TermKind::Appl && model::bindsArgument(t, i) && t.op() != U'⇇') {
            // The dummies of a quantification, each a name or a typed dummy.
            std::vector<matching::Term> parts{args[i]};
            while (!parts.empty()) {
                const matching::Term part = parts.back();
                parts.pop_back();
                if (auto name = matching::unVar(part)) uses.dummies.insert(*name);
                else if (model::typedDummyName(part)) collectDummyUses(part, uses);
                else for (const matching::Term& p : part.args()) parts.push_back(p);
            }
        } else {
            collectDummyUses(args[i], uses);
        }
    }
}

// The dummies of the law that stand as plain variables too, ascending.
std::vector<std::string> dummiesReadAsVariables(const matching::Term& t) {
    DummyUses uses;
    collectDummyUses(t, uses);
    std::vector<std::string> both;
    std::set_intersection(uses.dummies.begin(), uses.dummies.end(), uses.plain.begin(), uses.plain.end(),
                          std::back_inserter(both));
    return both;
}

// A law whose dummy also stands as a plain variable (in its range or body,
// or moved into a substitution or out of one) matches no quantification over
// a typed dummy: the dummy x : T is not the variable x. Such a law needs its
// form over typed dummies in TypedLaws.cpp, under its numbers and names, with
// the membership that its instances assume; without it a step over a typed
// dummy is "could not justify this step!", with nothing to say why.
TEST(LawCollection, ALawThatReadsItsDummyAsAVariableHasATypedForm) {
    // The laws over typed dummies: those of typedLaws(), and the typed ⋆
    // forms that stand beside their untyped law.
    std::vector<std::pair<const model::Law*, matching::Term>> forms;
    for (const LawTerm& law : lawsP()) {
        const matching::Term untyped = withoutTypes(law.second);
        if (!model::sameTerm(untyped, law.second)) forms.emplace_back(&law.first, untyped);
    }
    for (std::size_t i = 0; i < laws().size(); ++i) {
        const model::Law& law = laws()[i];
        const matching::Term& term = lawsP()[i].second;
        if (!model::sameTerm(withoutTypes(term), term)) continue;
        const std::vector<std::string> both = dummiesReadAsVariables(term);
        if (both.empty()) continue;
        const bool hasTypedForm = std::any_of(forms.begin(), forms.end(), [&](const auto& form) {
            return form.first->numbers == law.numbers && form.first->names == law.names &&
                   model::sameTerm(form.second, term);
        });
        if (!hasTypedForm) {
            std::string names;
            for (const std::string& n : both) names += (names.empty() ? "" : ", ") + n;
            ADD_FAILURE() << lawText(law) << "\n  binds " << names
                          << " as a dummy and reads it as a plain variable too, but typedLaws() holds no form "
                             "of it over typed dummies: add one to src/laws/TypedLaws.cpp, with the numbers "
                             "and names of the law and the membership its instances assume";
        }
    }
}

// How many laws carrying the number each table holds: "propLaws 2,
// typedLaws 1", tables in collection order.
std::string carriersByTable(const std::string& number) {
    std::string text;
    for (const LawTable& table : lawTables()) {
        const auto count = std::count_if(table.table().begin(), table.table().end(), [&](const model::Law& law) {
            return std::find(law.numbers.begin(), law.numbers.end(), number) != law.numbers.end();
        });
        if (count == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(table.name) + " " + std::to_string(count);
    }
    return text;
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

// What a citation of the number selects, counted by the table that holds
// each law selected, as carriersByTable counts the rows: "propLaws 2,
// typedLaws 1".
std::string selectedByTable(const std::string& number) {
    const std::vector<std::size_t> positions = selectedPositions(number);
    if (std::adjacent_find(positions.begin(), positions.end(), std::greater_equal<>()) != positions.end())
        return "laws out of collection order";
    std::string text;
    std::size_t first = 0;
    for (const LawTable& table : lawTables()) {
        const std::size_t end = first + table.table().size();
        const auto count =
            std::count_if(positions.begin(), positions.end(), [&](std::size_t p) { return p >= first && p < end; });
        first = end;
        if (count == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(table.name) + " " + std::to_string(count);
    }
    return text;
}

TEST(LawCollection, NoLawMakesEquivalenceOfNonBooleans) {
    // ≡ joins booleans only: a law that joined numbers, sets or pairs by ≡
    // would have no rules, and nothing regroups across such an operand.
    for (const LawTerm& law : lawsP())
        EXPECT_FALSE(conditions::equivalenceOfNonBoolean(law.second))
            << law.first.numbers.front() << " " << model::showTermText(law.second);
}

// Every law has sorts, each number sort of it within the number sorts of its
// row: a law without sorts would give no rules at all, and one whose sorts
// were wider than its truth would apply where it is false. A row narrows a
// bound with a reason, and only then (the law test in small models checks
// the reasons); a law narrowed from above is a law of numbers, which leaves
// no operand of - open to sets.
TEST(LawCollection, EveryLawHasSorts) {
    std::size_t narrowed = 0;
    for (const LawTerm& law : lawsP()) {
        const std::string& number = law.first.numbers.front();
        const model::NumberSorts& within = law.first.numberSorts;
        const auto sorts = sorts::lawSorts(law.second, sorts::lawSortMarks(law.first));
        EXPECT_TRUE(sorts.has_value()) << number << " " << model::showTermText(law.second);
        EXPECT_EQ(law.first.leastBecause.empty(), within.least == model::NumberSort::Nat)
            << number << ": its least number sort is " << model::nameOf(within.least).symbol
            << ", and a row narrows it with a reason, and only then";
        EXPECT_EQ(law.first.highestBecause.empty(), within.highest == model::NumberSort::Complex)
            << number << ": its highest number sort is " << model::nameOf(within.highest).symbol
            << ", and a row narrows it with a reason, and only then";
        EXPECT_LE(within.least, within.highest) << number << ": its number sorts are empty";
        if (!sorts || within == model::NumberSorts{}) continue;
        ++narrowed;
        for (const auto& node : sorts->nodes) {
            if (node.kind != sorts::SortSolver::Kind::Num && node.kind != sorts::SortSolver::Kind::SetOrNum) continue;
            EXPECT_GE(node.lo, sorts::numLevel(within.least))
                << number << ": a number sort of it is below " << model::nameOf(within.least).symbol;
            EXPECT_LE(node.hi, sorts::numLevel(within.highest))
                << number << ": a number sort of it is above " << model::nameOf(within.highest).symbol;
            if (within.highest != model::NumberSort::Complex) {
                EXPECT_NE(node.kind, sorts::SortSolver::Kind::SetOrNum)
                    << number << ": an operand of it is open to sets though it holds up to "
                    << model::nameOf(within.highest).symbol;
            }
        }
    }
    EXPECT_GT(narrowed, 0u);
}

// A law that holds from the integers up (or from a higher sort) and binds a
// dummy takes no dummy of a narrower type: a step over one, such as an
// additive inverse among the naturals, uses its form over typed dummies,
// which states the membership it assumes.
TEST(LawCollection, ALawFromTheIntegersUpHasATypedForm) {
    std::size_t raised = 0;
    for (std::size_t i = 0; i < laws().size(); ++i) {
        const model::Law& law = laws()[i];
        const matching::Term& term = lawsP()[i].second;
        if (law.numberSorts.least == model::NumberSort::Nat || isTypedForm(law)) continue;
        DummyUses uses;
        collectDummyUses(term, uses);
        if (uses.dummies.empty()) continue;
        ++raised;
        const bool hasTypedForm = std::any_of(typedLaws().begin(), typedLaws().end(), [&](const model::Law& form) {
            return form.numbers == law.numbers && form.names == law.names &&
                   model::sameTerm(withoutTypes(model::toTerm(form.formula)), term);
        });
        EXPECT_TRUE(hasTypedForm) << law.numbers.front() << ": holds from the "
                                  << model::nameOf(law.numberSorts.least).numbers
                                  << " up but has no typed row in src/laws/TypedLaws.cpp";
    }
    EXPECT_GT(raised, 0u);
}

// A variable of a law compared with the bounds of a range takes their sort,
// as a variable of the author's does: (15.201.2) holds at the integers only,
// and its operators say so without a mark.
TEST(LawCollection, ARangeNarrowsWhatItsBoundsAreComparedWith) {
    for (const LawTerm& law : lawsP()) {
        if (law.first.numbers.front() != "(15.201.2)") continue;
        const auto sorts = sorts::lawSorts(law.second, sorts::lawSortMarks(law.first));
        ASSERT_TRUE(sorts.has_value());
        ASSERT_EQ(law.first.numberSorts, model::NumberSorts{});
        for (const char* name : {"a", "b", "x"}) {
            const auto* root = sorts->root(name);
            ASSERT_NE(root, nullptr) << name;
            const auto& node = sorts->nodes[static_cast<std::size_t>(root->second)];
            EXPECT_EQ(node.kind, sorts::SortSolver::Kind::Num) << name;
            EXPECT_EQ(node.hi, sorts::NumLevel::Int) << name;
        }
    }
}

// The numbers that several laws share select every law that carries them, in
// collection order, across tables where two tables share a number: what a
// citation selects is counted table by table and compared with the rows of
// the tables, "quantLawsP 12, typedLaws 10" for (8.14).
TEST(LawLookup, SharedNumbersSelectEveryCarrier) {
    std::map<std::string, int> carriers;
    for (const LawTable& table : lawTables())
        for (const model::Law& law : table.table())
            for (const std::string& number : law.numbers) ++carriers[number];
    std::size_t shared = 0;
    for (const auto& [number, count] : carriers) {
        if (count < 2) continue;
        ++shared;
        EXPECT_EQ(selectedByTable(number), carriersByTable(number))
            << number << ": a citation selects these laws of the tables, but the tables' rows that carry it are those";
    }
    EXPECT_GT(shared, 0u);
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
}

// A number matches as a whole text with its parentheses, never by a prefix,
// and numbers that no law carries select nothing.
TEST(LawLookup, ComparesWholeNumberTexts) {
    struct Row {
        std::string number;
        std::size_t laws;  // how many a citation selects, each carrying the number itself
    };
    const std::vector<Row> rows = {
        {"(3.2)", 1},
        {"(3.44aN)", 1},
        {"(3.59N)", 1},
        {"(6.3.A)", 1},
        {"(8.13∧)", 1},
        {"(8.14∧)", 2},
        {"(8.20m)", 1},
        {"(9.2)", 1},
        {"(9.12a)", 1},
        {"(9.7v)", 1},
        {"(15.24)", 1},
        {"(15.41.1)", 1},
        {"(15.44)", 1},
        {"(14.16R)", 1},
        {"(14.16r)", 1},
        {"(15.201.6)", 1},
        {"(15.34)", 0},
        {"(15.201.1)", 0},
        {"(3.4", 0},
        {"3.2", 0},
        {"(3.2) ", 0},
        {"", 0},
    };
    for (const Row& row : rows) {
        const std::vector<model::Law> selected = lawsNumbered(row.number);
        EXPECT_EQ(selected.size(), row.laws) << row.number;
        for (const model::Law& law : selected)
            EXPECT_NE(std::find(law.numbers.begin(), law.numbers.end(), row.number), law.numbers.end())
                << row.number << " selects " << lawText(law);
    }
}

}  // namespace
}  // namespace provana::laws
