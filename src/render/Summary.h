// The summary of a checked document: how many of its calculations are fully
// checked, as at most two reports (the fully checked ones first, confirmed; the
// others second, not confirmed). The summary lines themselves are printed by
// itemsSummaryP (render/Items.h).
#pragma once

#include "model/Calc.h"

#include <vector>

namespace provana::render {

// Whether every goal-check report of the calculation is confirmed (so also
// when it has none).
bool okCalc(const model::Calc& calc);
// The summary reports of the calculations: none, one or two.
std::vector<model::Report> okCalcs(const std::vector<model::Calc>& calcs);
// The summary reports of all calculations of the document, in document order.
std::vector<model::Report> itemsSummary(const std::vector<model::Item>& items);

}  // namespace provana::render
