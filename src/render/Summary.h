// The summary of a checked document: how many of its calculations are fully
// checked, as at most two reports (the fully checked ones first, confirmed; the
// others second, not confirmed), and which calculations were not read at all
// because their "\begin{calc}" was read as text. The summary lines themselves
// are printed by itemsSummaryP (render/Items.h).
#pragma once

#include "model/Calc.h"

#include <vector>

namespace provana::render {

// Whether every goal-check report of the calculation is confirmed (so also
// when it has none).
bool okCalc(const model::Calc& calc);
// The summary reports of the calculations: none, one or two.
std::vector<model::Report> okCalcs(const std::vector<model::Calc>& calcs);
// The summary reports of all calculations of the document: the counts, then,
// not confirmed, one report for each "\begin{calc}" read as text, in
// document order.
std::vector<model::Report> itemsSummary(const std::vector<model::Item>& items);
// The report of one "\begin{calc}" read as text: that the calculation was not
// checked, where it stands and how to have it read.
model::Report calcAsTextReport(const model::CalcAsText& calc);

}  // namespace provana::render
