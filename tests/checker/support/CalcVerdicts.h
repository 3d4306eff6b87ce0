// Test helpers for whole calculations: one calc environment read from its
// text and checked, its verdict lines and whether it is fully checked; the
// reports of every calculation of a document, one by one; and a table of
// calculations with what each must come to.
#pragma once

#include "model/Calc.h"

#include <string>
#include <vector>

namespace provana::checker::testing {

// The verdict lines of every step, \ThisIs and goal of one calc environment,
// in order, and whether the calculation is fully checked.
struct Checked {
    std::vector<std::string> lines;
    bool fullyChecked = true;
};

// The calc environment around `calc` (its goal, start, steps and \ThisIs
// statements), read and checked.
Checked check(const std::string& calc);
// The same for a calculation built of expressions.
Checked check(model::Calc calc);

// One report of a step, a \ThisIs or a goal: its lines, and whether it
// confirms what it reports on.
struct Verdict {
    std::vector<std::string> lines;
    bool ok = false;
};
// The reports of one calculation: each step's in order, then its own (the
// steps' summary, its \ThisIs, its goal, in the order the checker gives
// them).
struct CalcReports {
    std::vector<Verdict> steps;
    std::vector<Verdict> statements;
};
// Every calculation of a document read, checked, in document order (and
// checked again with the sorts read the plain way, which must agree).
std::vector<CalcReports> checkReports(const std::vector<model::Item>& items);

// The lines, each followed by a line end.
std::string joined(const std::vector<std::string>& lines);

// What the reports of the lines state after "OK: ", report by report, joined
// by "; " (empty: nothing stated).
std::string statedOf(const std::vector<std::string>& lines);

// What a calculation must come to: not fully checked, or fully checked with
// what its reports state after "OK: " (as statedOf gives it).
struct Case {
    const char* name;
    std::string calc;
    bool holds;
    std::string stated = {};
};

// Checks every case, failing with its name and its verdict lines.
void expectVerdicts(const std::vector<Case>& cases);

// What the first step of a calculation must read: its verdict line.
struct StepVerdict {
    const char* name;
    std::string calc;
    std::string verdict;
};

// Checks every case, failing with its name and its verdict lines.
void expectStepVerdicts(const std::vector<StepVerdict>& cases);

}  // namespace provana::checker::testing
