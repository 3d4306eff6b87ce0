/*
 * Turns stored reports into verdict text, and joins reports with one another. The step and
 * goal-check printers append to the caller's string: the text forms write the message directly,
 * while the HTML forms wrap it in a font element whose colour follows the report's flag. The
 * summary entry is returned as a new string instead, and the combinators return new reports
 * without changing their arguments.
 */
#include "render/Reports.h"

#include "model/Version.h"
#include "render/Pieces.h"

#include <utility>

namespace provana::render {

namespace {

// The colour of a report: green when confirmed, red when not.
std::string_view colourOf(const model::Report& report) { return report.confirmedOK ? darkGreen : darkRed; }


}  // namespace

std::string unlinesP(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The test is on the index, not on whether the text is still empty, so an empty first line
        // keeps its line end: {"", "a"} gives "\na".
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

void breakA(std::string& out) { out += breakText; }

void breakNL(std::string& out) { out += '\n'; }

// The colour comes without its "#", which is added here. The inner printer runs once, before this
// function returns, and must only append, since the opening tag is already in the same string.
void fontColor(std::string_view colour, const Printer& inner, std::string& out) {
    out += "<font color=\"#";
    out += colour;
    out += "\">";
    inner(out);
    out += "</font>";
}

void ccDarkGreen(const Printer& inner, std::string& out) { fontColor(darkGreen, inner, out); }

void ccDarkRed(const Printer& inner, std::string& out) { fontColor(darkRed, inner, out); }

void showsCalcStepReport(const model::ProvanaOpts& opts, const model::Report& report, std::string& out) {
    breakA(out);
    model::programIdPrefix(opts, out);
    // Only the first message line gets the break text's indentation; further lines start at column
    // 0.
    showsTextChars(unlinesP(report.message), out);
}

void showsCalcStepReportHTML(const model::ProvanaOpts& opts, const model::Report& report, std::string& out) {
    fontColor(
        colourOf(report),
        [&](std::string& o) {
            breakA(o);
            model::programIdPrefixHTML(opts, o);
            showsHTMLChars(unlinesP(report.message), o);
        },
        out);
}

void showsCalcGoalCheck(const model::ProvanaOpts& opts, const std::vector<model::Report>& reports,
                        std::string& out) {
    if (reports.empty()) return;
    // All lines are gathered before joining, so a report without lines leaves no blank line: {a,
    // b}, {} and {c} give "a\nb\nc" after a single prefix.
    std::vector<std::string> lines;
    for (const model::Report& report : reports) lines.insert(lines.end(), report.message.begin(), report.message.end());
    out += "\n\n";
    model::programIdPrefix(opts, out);
    out += unlinesP(lines);
    out += "\n\n";
}

void showsCalcGoalReportHTML(const model::ProvanaOpts& opts, const model::Report& report, std::string& out) {
    fontColor(
        colourOf(report),
        [&](std::string& o) {
            model::programIdPrefixHTML(opts, o);
            for (const std::string& line : report.message) {
                showsHTMLChars(line, o);
                // The line end is added outside the character printer, so it stays a plain one for
                // the page body to convert.
                o += '\n';
            }
        },
        out);
}

void showsCalcGoalCheckHTML(const model::ProvanaOpts& opts, const std::vector<model::Report>& reports,
                            std::string& out) {
    if (reports.empty()) return;
    out += "\n\n";
    for (const model::Report& report : reports) showsCalcGoalReportHTML(opts, report, out);
    out += "\n\n";
}

std::string showsCalcGoalCheckReport(const model::ProvanaOpts& opts, const model::Report& report) {
    std::string entry(model::programId(opts));
    entry += ": ";
    for (const std::string& line : report.message) {
        entry += line;
        entry += '\n';
    }
    return entry;
}

// One unconfirmed part makes the whole unconfirmed: {"a"} confirmed with {"b"} unconfirmed gives
// {"a", "b"} unconfirmed, which the HTML printers then colour red throughout.
model::Report concatReport(const model::Report& first, const model::Report& second) {
    model::Report joined{first.message, first.confirmedOK && second.confirmedOK};
    joined.message.insert(joined.message.end(), second.message.begin(), second.message.end());
    return joined;
}

// An absent report does not count as unconfirmed: the other one comes back with its flag
// unchanged. When both are absent, the first test already returns the empty second.
std::optional<model::Report> concatMReport(const std::optional<model::Report>& first,
                                           const std::optional<model::Report>& second) {
    if (!first) return second;
    if (!second) return first;
    return concatReport(*first, *second);
}

// The flag is kept, and no separator is added: "x: " before {"a", "b"} gives {"x: a", "b"}.
model::Report prependReport(std::string_view text, const model::Report& report) {
    model::Report result = report;
    if (result.message.empty()) {
        result.message.emplace_back(text);
    } else {
        result.message.front().insert(0, text);
    }
    return result;
}

}  // namespace provana::render
