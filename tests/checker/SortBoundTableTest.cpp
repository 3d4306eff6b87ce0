// Every law whose sorts bound a variable's number sort, at a value just
// outside the bound and one just inside it, delivered every way and checked
// on every route (support/SortBoundRows.h says which). Each document is read
// back first and must read as the formulas it was written from; then:
//  - a value outside the bound is refused on the route's own report (the
//    step, the \ThisIs or the goal), which names a sort: it prints a
//    refusal of the instance whose kind is one of sorts (the sort the law
//    does not take, a clash), a clash of the calculation's own sorts, or
//    the two sorts at which the step's sides read a dummy. The form of a
//    law over typed dummies may take a dummy outside the bound where it
//    states the membership it assumes (₋a ∈ ℕ for (15.6a) over x : ℕ).
//  - a value that only raises an untyped name which an operator of the law
//    holds at the bound (the bounds of a range at ℤ, the operands of an
//    order at ℝ) may leave the name at the bound, where the calculation is
//    right, or raise it, where the formula has no sort: the calculation is
//    fully checked, or some report names a sort.
//  - a value inside the bound is accepted and the calculation fully checked,
//    but where the law's own operators raise an untyped dummy (a division
//    makes it rational) on the side that holds the instance: the route that
//    makes the instance true, or takes it away, leaves two formulas whose
//    dummies differ in sort, and the step is refused with both sorts named.
//
// The faults known are listed below with the rows they show in (none
// today); a listed fault that no row shows any more fails the test: remove
// it.
#include "checker/support/CalcVerdicts.h"
#include "checker/support/DocumentText.h"
#include "checker/support/SortBoundRows.h"
#include "conditions/Admission.h"
#include "parser/Document.h"
#include "sorts/Sorts.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <variant>

namespace provana::checker {
namespace {

using testing::BoundRow;
using testing::CalcReports;
using testing::Verdict;

// What a row shows where the program is wrong.
enum class Fault {
    AcceptedOutside,  // a value outside the bound accepted: a false step confirmed
    RefusedInside,    // a value inside the bound refused: a right step refused
    NoSortReason,     // a value outside refused, but not for its sort
};

const char* faultText(Fault f) {
    switch (f) {
        case Fault::AcceptedOutside: return "accepted outside the bound";
        case Fault::RefusedInside: return "refused inside the bound";
        case Fault::NoSortReason: return "refused outside the bound without a sort named";
    }
    return "";
}

// A fault known today: the rows it shows in, each field a prefix of the
// row's (null for any), and why in words.
struct KnownFault {
    Fault fault;
    const char* law;
    const char* way;
    const char* route;
    const char* reason;

    bool covers(Fault f, const BoundRow& row) const {
        auto fits = [](const char* want, const std::string& got) { return want == nullptr || got.rfind(want, 0) == 0; };
        return f == fault && fits(law, row.law) && fits(way, row.way) && fits(route, row.route);
    }
};

// The faults known today, the first that covers a row taken. An entry that
// no row shows fails the test: remove it.
const std::vector<KnownFault> knownFaults = {};

// A row's calculation checked: its reports, the refusals of instances told
// while it was checked (each with its kind), and the clashes of its own
// formulas' sorts.
struct RowCheck {
    CalcReports reports;
    std::vector<conditions::Refusal> told;
    std::vector<std::string> clashes;
};

bool printedIn(const std::vector<std::string>& lines, const std::string& text) {
    if (text.empty()) return false;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Whether the lines print a refusal of this kind told while the row was checked.
bool printsTold(const std::vector<std::string>& lines, const RowCheck& c, conditions::RefusalKind kind) {
    for (const conditions::Refusal& r : c.told)
        if (r.kind == kind && printedIn(lines, r.text)) return true;
    return false;
}

// Whether the verdict lines name a sort: they print a refusal of an instance
// for its sorts (by its kind: a sort the law does not take, a clash, no
// sort, the two sorts at which the step's sides read one dummy), or a clash
// of the calculation's own sorts.
bool namesASort(const std::vector<std::string>& lines, const RowCheck& c) {
    for (const conditions::Refusal& r : c.told)
        if (conditions::isSortRefusal(r.kind) && printedIn(lines, r.text)) return true;
    for (const std::string& clash : c.clashes)
        if (printedIn(lines, clash)) return true;
    return false;
}

std::string allLines(const CalcReports& c) {
    std::string out;
    for (const Verdict& v : c.steps) out += (v.ok ? "  [ok] " : "  [no] ") + testing::joined(v.lines);
    for (const Verdict& v : c.statements) out += (v.ok ? "  [ok] " : "  [no] ") + testing::joined(v.lines);
    return out;
}

std::string described(const BoundRow& row) {
    return "law " + row.law + ": " + row.formula + "\nvariable " + row.variable + ", " + row.bound + ", at " +
           std::string(sorts::levelSymbol(row.level)) + (row.outside ? " (outside)" : " (inside)") + "\nway: " +
           row.way + "\nroute: " + row.route + "\n" + row.document;
}

// The document read, and compared with what it was written from; the
// calculation checked, or nothing (with a failure) where it reads otherwise.
std::optional<RowCheck> readAndCheck(const BoundRow& row) {
    auto read = parser::readDocument(*text::decodeUtf8(row.document), "table.tex");
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << "a syntax error: " << *error << "\n" << described(row);
        return std::nullopt;
    }
    const auto& items = std::get<std::vector<model::Item>>(read);
    std::vector<std::pair<std::string, model::Expr>> declared;
    const model::Calc* calc = nullptr;
    std::size_t calcs = 0;
    for (const model::Item& item : items) {
        if (const auto* d = std::get_if<model::Decls>(&item))
            for (const model::Decl& decl : d->decls)
                if (const auto* t = std::get_if<model::DeclType>(&decl))
                    for (const std::string& name : t->names) declared.emplace_back(name, t->type);
        if (const auto* c = std::get_if<model::Calcs>(&item)) {
            calcs += c->calcs.size();
            if (!c->calcs.empty()) calc = &c->calcs.front();
        }
    }
    bool same = calcs == 1 && declared.size() == row.declared.size();
    for (std::size_t i = 0; same && i < declared.size(); ++i)
        same = declared[i].first == row.declared[i].first && testing::sameTerm(declared[i].second, row.declared[i].second);
    if (same) {
        std::vector<model::Expr> formulas{calc->calcStart};
        for (const model::CalcStep& s : calc->calcSteps) formulas.push_back(s.calcResult);
        same = formulas.size() == row.formulas.size();
        for (std::size_t i = 0; same && i < formulas.size(); ++i) same = testing::sameTerm(formulas[i], row.formulas[i]);
        const auto& stated = calc->calcStartDecl.goalExpr;
        same = same && stated.has_value() == row.statedFormula.has_value() &&
               (!stated || testing::sameTerm(*stated, *row.statedFormula));
    }
    if (!same) {
        ADD_FAILURE() << "the document reads back as other formulas than it was written from\n" << described(row);
        return std::nullopt;
    }
    RowCheck out;
    std::vector<CalcReports> reports;
    {
        const conditions::ToldRefusals told;
        reports = testing::checkReports(items);
        out.told = told.all();
    }
    if (reports.size() != 1) {
        ADD_FAILURE() << "not one calculation checked\n" << described(row);
        return std::nullopt;
    }
    out.reports = std::move(reports.front());
    sorts::DeclaredTypes types;
    for (const auto& [name, type] : declared) types[name] = &type;
    const sorts::CalcSorts sorts = sorts::calcSorts(*calc, types);
    for (const std::vector<std::string>* clashes : {&sorts.formulaClash, &sorts.relationClash})
        out.clashes.insert(out.clashes.end(), clashes->begin(), clashes->end());
    out.clashes.push_back(sorts.goalClash);
    return out;
}

// The report that says whether the route took the law: the first step's,
// or the statement that names a \ThisIs or a goal (the checker puts the
// steps' summary, the \ThisIs and the goal among the statements).
const Verdict* routeVerdict(const BoundRow& row, const CalcReports& c) {
    if (row.report == testing::RouteReport::FirstStep) return c.steps.empty() ? nullptr : &c.steps.front();
    const char* mark = row.report == testing::RouteReport::ThisIs ? "\\ThisIs" : "oal";
    for (const Verdict& v : c.statements)
        if (!v.lines.empty() && v.lines.front().find(mark) != std::string::npos) return &v;
    return nullptr;
}

// What the row shows where the program is wrong; nothing where it is right.
std::optional<Fault> faultOf(const BoundRow& row, const RowCheck& check, const Verdict& verdict,
                             testing::Tally& tally) {
    const CalcReports& reports = check.reports;
    bool fully = true, sortNamed = false;
    std::string stated;
    auto read = [&](const Verdict& v) {
        fully = fully && v.ok;
        sortNamed = sortNamed || namesASort(v.lines, check);
        stated += testing::statedOf(v.lines);
    };
    for (const Verdict& v : reports.steps) read(v);
    for (const Verdict& v : reports.statements) read(v);
    if (!row.outside) {
        if (fully) return std::nullopt;
        // A dummy that the law's own operators raise (a division makes it
        // rational) reads at another sort on the side without the instance:
        // the two sides are two formulas, and the step says so.
        if (printsTold(verdict.lines, check, conditions::RefusalKind::DummyAtTwoSorts)) {
            ++tally["rows inside refused: the sides read the dummy at two sorts, the law's operators raising it on one"];
            return std::nullopt;
        }
        return Fault::RefusedInside;
    }
    if (row.raisedPastAHold) {
        ++tally[fully ? "rows raised past a hold: the name kept at the bound, accepted"
                      : "rows raised past a hold: refused for a sort"];
        return fully || sortNamed ? std::nullopt : std::optional(Fault::NoSortReason);
    }
    if (verdict.ok) {
        const bool underMembership =
            row.dummy && fully &&
            stated.find(std::string("∈ ") + std::string(sorts::levelSymbol(row.level))) != std::string::npos;
        if (!underMembership) return Fault::AcceptedOutside;
        ++tally["rows outside accepted under the membership they state"];
        return std::nullopt;
    }
    return namesASort(verdict.lines, check) ? std::nullopt : std::optional(Fault::NoSortReason);
}

TEST(SortBoundTable, EveryBoundOnEveryRouteEveryWay) {
    testing::Tally tally;
    const std::vector<BoundRow> rows = testing::boundRows(tally);
    std::map<const KnownFault*, std::size_t> shown;
    std::map<const KnownFault*, std::string> firstShown;
    std::size_t outside = 0, inside = 0, sampled = 0;
    std::set<std::string> laws, ways, routes;
    for (const BoundRow& row : rows) {
        (row.outside ? outside : inside) += 1;
        sampled += row.sampled ? 1 : 0;
        laws.insert(row.law + " " + row.formula);
        ways.insert(row.way);
        routes.insert(row.route);
        SCOPED_TRACE(described(row));
        const auto reports = readAndCheck(row);
        if (!reports) continue;
        const Verdict* verdict = routeVerdict(row, reports->reports);
        if (!verdict) {
            ADD_FAILURE() << "the route's report is missing\n" << allLines(reports->reports);
            continue;
        }
        const std::optional<Fault> fault = faultOf(row, *reports, *verdict, tally);
        if (!fault) continue;
        const KnownFault* known = nullptr;
        for (const KnownFault& k : knownFaults)
            if (!known && k.covers(*fault, row)) known = &k;
        if (known) {
            if (shown[known]++ == 0) firstShown[known] = described(row) + allLines(reports->reports);
            continue;
        }
        ADD_FAILURE() << faultText(*fault) << "\n" << described(row) << allLines(reports->reports);
    }
    for (const KnownFault& k : knownFaults) {
        if (shown.count(&k)) {
            std::cout << "known fault, " << faultText(k.fault) << " (" << k.reason << "): " << shown[&k]
                      << " rows, the first:\n"
                      << firstShown[&k];
        } else {
            ADD_FAILURE() << "the known fault " << faultText(k.fault) << " (" << k.reason
                          << ") shows in no row: remove it from knownFaults";
        }
    }
    std::cout << laws.size() << " laws, " << ways.size() << " ways, " << routes.size() << " routes; " << rows.size()
              << " rows (" << outside << " outside the bound, " << inside << " inside; " << sampled
              << " on a route chosen in turn)\n";
    for (const auto& [what, count] : tally) std::cout << "  " << count << " " << what << "\n";
    EXPECT_GT(outside, 0u);
    EXPECT_GT(inside, 0u);
}

}  // namespace
}  // namespace provana::checker
