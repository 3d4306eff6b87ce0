// Report lines: the verdict under a calculation step, the goal-check block that
// closes a calculation and the entries of the document summary, each as text
// for the terminal and as HTML for the page; the coloured parts of the HTML
// forms; and the small combinators of reports.
//
// The HTML printers write plain blanks and line ends and complete tags; the
// page body turns the blanks and line ends into their HTML forms later.
#pragma once

#include "model/Calc.h"
#include "model/Options.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace provana::render {

using Printer = std::function<void(std::string&)>;

// The break text that starts every step report: a line end and six blanks.
inline constexpr std::string_view breakText = "\n      ";
// The colours of confirmed and unconfirmed reports.
inline constexpr std::string_view darkGreen = "00AA00";
inline constexpr std::string_view darkRed = "AA0000";

// The lines joined with one line end between neighbours; "" for no lines.
std::string unlinesP(const std::vector<std::string>& lines);
// Appends the break text.
void breakA(std::string& out);
// Appends one line end.
void breakNL(std::string& out);
// Appends the inner printer's text inside <font color="#colour"> ... </font>.
void fontColor(std::string_view colour, const Printer& inner, std::string& out);
void ccDarkGreen(const Printer& inner, std::string& out);
void ccDarkRed(const Printer& inner, std::string& out);

// The verdict under a step: the break text, " ─ ", the program identification,
// ": " and the message lines, each character in its text form.
void showsCalcStepReport(const model::ProvanaOpts& opts, const model::Report& report, std::string& out);
// The same in HTML, the whole verdict in the colour of its flag.
void showsCalcStepReportHTML(const model::ProvanaOpts& opts, const model::Report& report, std::string& out);

// The goal-check block: nothing for no reports; otherwise "\n\n", one prefix,
// all lines of all reports joined by line ends (characters unchanged), "\n\n".
void showsCalcGoalCheck(const model::ProvanaOpts& opts, const std::vector<model::Report>& reports,
                        std::string& out);
// One report of the HTML block: a coloured part with its own prefix and every
// line followed by a line end.
void showsCalcGoalReportHTML(const model::ProvanaOpts& opts, const model::Report& report, std::string& out);
// The HTML goal-check block: nothing for no reports; otherwise "\n\n", each
// report's coloured part, "\n\n".
void showsCalcGoalCheckHTML(const model::ProvanaOpts& opts, const std::vector<model::Report>& reports,
                            std::string& out);

// One summary entry: the program identification, ": " and every line followed
// by a line end.
std::string showsCalcGoalCheckReport(const model::ProvanaOpts& opts, const model::Report& report);

// The lines of both reports; confirmed only when both are.
model::Report concatReport(const model::Report& first, const model::Report& second);
// concatReport when both are present, else the one present, else none.
std::optional<model::Report> concatMReport(const std::optional<model::Report>& first,
                                           const std::optional<model::Report>& second);
// The text joined in front of the first line, or the only line of a report without lines.
model::Report prependReport(std::string_view text, const model::Report& report);

}  // namespace provana::render
