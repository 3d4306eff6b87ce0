// Every law of the collection at instances in which one of its bound names
// has two sorts at two of its places (support/TwoSortInstances.h): two
// binders of one dummy at two sorts (ℤ and ℚ, Bool and ℤ, sets of ℤ and of
// ℚ, pairs of ℤ and of ℚ), a value put in a dummy's place above the dummy's
// sort, a free name above the sort of the binder of its spelling. None is
// accepted, as a \ThisIs by number or by the law's formula, as a step by
// number from one side of the law to the other, or as a step by number from
// the instance to true; and an instance whose places have one sort (or whose
// values lie below its binders' sort) is accepted all four ways.
//
// The faults known today are listed below, each with the ways it shows and
// the reason; a listed fault that no row shows any more fails the test:
// remove it.
#include "checker/support/CalcVerdicts.h"
#include "checker/support/TwoSortInstances.h"
#include "laws/Laws.h"
#include "model/ExprPrint.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace provana::checker {
namespace {

using testing::Checked;
using testing::TwoSortRow;

// A fault of the instance test that rows show: the law (by its first
// number), the way of checking, whether it accepts instances at two sorts
// (else it refuses instances at one), and why. Only rows in which a law
// variable at two places of the name stands for a formula over it
// (TwoSortRow::sharedCarrier) are the fault's.
struct KnownFault {
    const char* number;
    const char* way;
    bool accepts;
    const char* reason;
};

// The faults of the test of instances known today, each with its reason:
// none. (Once, a binder on a rule's left side was read with its dummy's
// occurrences at the sorts they were placed at in the step's formula, found
// by their nodes; the value of a law variable under two binders of the dummy
// is the part of the formula under one of them, so that the other binder was
// read at a sort not its own, and (∀ y | y · 2 = 1 • y = 1/2) ∧ (∀ y | y · 2 =
// 1 • false) `=` by (8.15) (∀ y | y · 2 = 1 • y = 1/2 ∧ false) was fully
// checked. A formula the author wrote is now read as it stands.) An entry
// that no row shows fails the test: remove it.
const std::vector<KnownFault> knownFaults = {};

// The hint that cites a law by its number: "(8.15)".
model::TeXs hintOf(const std::string& number) {
    model::TeXs out;
    const std::u32string text = *text::decodeUtf8(number);
    for (char32_t c : text) out.push_back({model::TChar{c}});
    return out;
}

// The calculations that check a row, by the way of checking.
std::vector<std::pair<std::string, model::Calc>> waysOf(const laws::LawTerm& law, const TwoSortRow& row) {
    const std::string& numbered = law.first.numbers.front();
    std::vector<std::pair<std::string, model::Calc>> ways;
    if (!row.context) {
        model::Calc byNumber;
        byNumber.calcStart = row.instance;
        byNumber.calcStartDecl = model::CalcGoal{numbered.substr(1, numbered.size() - 2), std::nullopt, std::nullopt};
        ways.emplace_back("\\ThisIs by number", byNumber);
        model::Calc byFormula = byNumber;
        byFormula.calcStartDecl = model::CalcGoal{std::nullopt, std::nullopt, law.first.formula};
        ways.emplace_back("\\ThisIs by formula", byFormula);
    }
    auto within = [&](const model::Expr& e) {
        return row.context ? model::mkQuant(U'∀', {*row.context}, std::nullopt, e) : e;
    };
    auto step = [&](const char* way, const model::Expr& from, const model::Expr& to) {
        model::Calc calc;
        calc.calcStart = within(from);
        calc.calcSteps.push_back({U'=', hintOf(numbered), {}, within(to)});
        ways.emplace_back(way, calc);
    };
    if (row.sides) step("a step", row.sides->first, row.sides->second);
    step("a step to true", row.instance, model::trueOp());
    return ways;
}

TEST(TwoSortInstances, NoLawTakesABoundNameAtTwoSorts) {
    testing::Skipped skipped;
    std::size_t lawsWithRows = 0, wrongRows = 0, rightRows = 0, checks = 0;
    std::set<const KnownFault*> shown;
    std::map<const KnownFault*, std::size_t> knownChecks;
    for (const laws::LawTerm& law : laws::lawsP()) {
        const std::vector<TwoSortRow> rows = testing::twoSortRows(law, skipped);
        if (!rows.empty()) ++lawsWithRows;
        const std::string& number = law.first.numbers.front();
        for (const TwoSortRow& row : rows) {
            (row.wrong ? wrongRows : rightRows) += 1;
            for (const auto& [way, calc] : waysOf(law, row)) {
                ++checks;
                const Checked got = testing::check(calc);
                const bool accepted = got.fullyChecked && !got.lines.empty();
                if (accepted != row.wrong) continue;
                const KnownFault* known = nullptr;
                for (const KnownFault& k : knownFaults)
                    if (number == k.number && way == k.way && k.accepts == row.wrong && row.sharedCarrier) known = &k;
                if (known) {
                    shown.insert(known);
                    ++knownChecks[known];
                    continue;
                }
                ADD_FAILURE() << (accepted ? "accepted: " : "refused: ") << number << " " << row.label << " ("
                              << row.read << "), " << way << ": "
                              << (row.context ? "in (∀ " + row.context->first + " : " +
                                                    model::showExpr(*row.context->second) + " |• …), "
                                              : std::string())
                              << model::showExpr(calc.calcStart) << "\n"
                              << testing::joined(got.lines);
            }
        }
    }
    for (const KnownFault& k : knownFaults) {
        if (shown.count(&k)) {
            std::cout << "known fault (" << k.reason << "): " << k.number << ", " << k.way << ", "
                      << knownChecks[&k]
                      << (k.accepts ? " instances at two sorts accepted\n" : " instances at one sort refused\n");
        } else {
            ADD_FAILURE() << "the known fault of " << k.number << ", " << k.way << " (" << k.reason
                          << ") shows in no row: remove it from knownFaults";
        }
    }
    std::cout << lawsWithRows << " laws, " << wrongRows << " instances at two sorts, " << rightRows
              << " at one, " << checks << " checks\nrows not made:\n";
    for (const auto& [reason, count] : skipped) std::cout << "  " << count << " " << reason << "\n";
    EXPECT_GT(wrongRows, 0u);
    EXPECT_GT(rightRows, 0u);
}

}  // namespace
}  // namespace provana::checker
