#include "render/Items.h"

#include "render/Reports.h"
#include "render/Summary.h"

namespace provana::render {

// Placeholders until the calculation and declaration printers land; they
// print nothing.

void showsItems(const driver::ProvanaOpts&, const std::vector<model::Item>&, std::string&) {}

void showsItemsHTML(const driver::ProvanaOpts&, const std::vector<model::Item>&, std::string&) {}

std::string itemsSummaryP(const driver::ProvanaOpts& opts, const std::vector<model::Item>& items) {
    std::string lines;
    for (const model::Report& report : itemsSummary(items)) lines += showsCalcGoalCheckReport(opts, report);
    return lines;
}

}  // namespace provana::render
