/*
 * Turns the check results of calculations into report lines. Both okCalcs, for a plain list, and
 * itemsSummary, for a whole document, count with the predicate okCalc and pass the two numbers to
 * summaryReports, so their wording cannot differ. Nothing is kept between calls.
 */
#include "render/Summary.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace provana::render {

namespace {

// The report of a "\begin{calc}" read as text: these words around what was
// written and its line.
constexpr std::string_view calcAsTextOpening = "Calculation not checked: the ";
constexpr std::string_view calcAsTextLine = " in line ";
constexpr std::string_view calcAsTextRead = " was read as text; ";
constexpr std::string_view calcBegin = "\\begin{calc}";
constexpr std::string_view calcAsTextAdvice = "start it on a line of its own";
constexpr std::string_view calcAsTextSpacedAdvice = "write \\begin{calc}, without blanks, on a line of its own";

// The reports for `checked` fully checked calculations out of `total`.
std::vector<model::Report> summaryReports(std::size_t checked, std::size_t total) {
    // The count text depends on the total alone: "1 calculation" only when
    // there is exactly one calculation.
    auto countText = [total](std::size_t x) {
        if (total == 1) return std::string("1 calculation");
        return std::to_string(x) + " out of " + std::to_string(total) + " calculations";
    };
    std::vector<model::Report> reports;
    if (checked > 0) reports.push_back({{countText(checked) + " fully checked"}, true});
    if (total - checked > 0) reports.push_back({{countText(total - checked) + " not fully justified"}, false});
    return reports;
}

}  // namespace

bool okCalc(const model::Calc& calc) {
    return std::all_of(calc.calcGoalCheck.begin(), calc.calcGoalCheck.end(),
                       [](const model::Report& r) { return r.confirmedOK; });
}

std::vector<model::Report> okCalcs(const std::vector<model::Calc>& calcs) {
    return summaryReports(static_cast<std::size_t>(std::count_if(calcs.begin(), calcs.end(), okCalc)),
                          calcs.size());
}

model::Report calcAsTextReport(const model::CalcAsText& calc) {
    std::string line(calcAsTextOpening);
    line += calc.written;
    line += calcAsTextLine;
    line += std::to_string(calc.line);
    line += calcAsTextRead;
    // The comparison is exact, so any other spelling, such as one with a blank before the brace,
    // gets the advice about blanks.
    line += calc.written == calcBegin ? calcAsTextAdvice : calcAsTextSpacedAdvice;
    return {{std::move(line)}, false};
}

std::vector<model::Report> itemsSummary(const std::vector<model::Item>& items) {
    std::size_t checked = 0;
    std::size_t total = 0;
    for (const model::Item& item : items) {
        // Other kinds of item give null and are skipped; a calculation read as text therefore
        // counts in neither number.
        if (const auto* calcs = std::get_if<model::Calcs>(&item)) {
            total += calcs->calcs.size();
            checked += static_cast<std::size_t>(std::count_if(calcs->calcs.begin(), calcs->calcs.end(), okCalc));
        }
    }
    std::vector<model::Report> reports = summaryReports(checked, total);
    // A second pass, since the counts are complete only after the first and their reports must
    // come before these.
    for (const model::Item& item : items)
        if (const auto* calc = std::get_if<model::CalcAsText>(&item)) reports.push_back(calcAsTextReport(*calc));
    return reports;
}

}  // namespace provana::render
