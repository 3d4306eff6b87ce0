#include "checker/support/CalcVerdicts.h"

#include "checker/CheckCalcs.h"
#include "parser/Document.h"
#include "sorts/SortInference.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <variant>

namespace provana::checker::testing {

namespace {

// Every calculation's reports, checked once.
std::vector<CalcReports> reportsOnce(std::vector<model::Item> items) {
    std::vector<CalcReports> out;
    auto verdict = [](const model::Report& r) { return Verdict{r.message, r.confirmedOK}; };
    for (const model::Item& item : checkItems(std::move(items))) {
        const auto* calcs = std::get_if<model::Calcs>(&item);
        if (!calcs) continue;
        for (const model::Calc& c : calcs->calcs) {
            CalcReports reports;
            for (const model::CalcStep& s : c.calcSteps) reports.steps.push_back(verdict(s.provana));
            for (const model::Report& r : c.calcGoalCheck) reports.statements.push_back(verdict(r));
            out.push_back(std::move(reports));
        }
    }
    return out;
}

// The reports, each with whether it confirms, as one text.
std::string shown(const std::vector<CalcReports>& calcs) {
    std::string out;
    for (const CalcReports& c : calcs) {
        for (const Verdict& v : c.steps) out += (v.ok ? "+ " : "- ") + joined(v.lines);
        for (const Verdict& v : c.statements) out += (v.ok ? "+ " : "- ") + joined(v.lines);
    }
    return out;
}

// The lines of every report in order, and whether all confirm.
Checked flattened(const std::vector<CalcReports>& calcs) {
    Checked out;
    auto add = [&](const Verdict& v) {
        out.lines.insert(out.lines.end(), v.lines.begin(), v.lines.end());
        out.fullyChecked = out.fullyChecked && v.ok;
    };
    for (const CalcReports& c : calcs) {
        for (const Verdict& v : c.steps) add(v);
        for (const Verdict& v : c.statements) add(v);
    }
    return out;
}

}  // namespace

// Checked, and checked again with the sorts read the plain way (every part
// of a step's terms read anew where an instance's test needs its sort, set
// enumerations read as unions): the shortcuts of reading must give the
// verdicts and the messages of the plain readings.
std::vector<CalcReports> checkReports(const std::vector<model::Item>& items) {
    std::vector<CalcReports> out = reportsOnce(items);
    const sorts::PlainReading plain;
    const std::vector<CalcReports> fresh = reportsOnce(items);
    EXPECT_EQ(shown(out), shown(fresh)) << "the shortcuts of reading sorts differ from the plain readings";
    return out;
}

Checked check(const std::string& calc) {
    const std::string doc = "\\begin{calc}" + calc + "\n\\end{calc}\n";
    auto read = parser::readDocument(*text::decodeUtf8(doc), "doc.tex");
    if (const auto* error = std::get_if<std::string>(&read)) return {{"syntax error: " + *error}, false};
    return flattened(checkReports(std::get<std::vector<model::Item>>(std::move(read))));
}

Checked check(model::Calc calc) { return flattened(checkReports({model::Calcs{{std::move(calc)}}})); }

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string statedOf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        const std::size_t ok = line.find("OK: ");
        if (ok == std::string::npos) continue;
        if (!out.empty()) out += "; ";
        out += line.substr(ok + 4);
    }
    return out;
}

void expectVerdicts(const std::vector<Case>& cases) {
    for (const Case& tc : cases) {
        const Checked got = check(tc.calc);
        EXPECT_EQ(got.fullyChecked, tc.holds) << tc.name << "\n" << joined(got.lines);
        if (tc.holds && got.fullyChecked) {
            EXPECT_EQ(statedOf(got.lines), tc.stated) << tc.name;
        }
    }
}

void expectStepVerdicts(const std::vector<StepVerdict>& cases) {
    for (const StepVerdict& tc : cases) {
        const Checked got = check(tc.calc);
        ASSERT_FALSE(got.lines.empty()) << tc.name;
        EXPECT_EQ(got.lines.front(), tc.verdict) << tc.name << "\n" << joined(got.lines);
    }
}

}  // namespace provana::checker::testing
