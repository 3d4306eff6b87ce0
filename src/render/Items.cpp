#include "render/Items.h"

namespace provana::render {

// Placeholders until the reports land; the render module replaces these
// bodies. They print nothing.

void showsItems(const driver::ProvanaOpts&, const std::vector<model::Item>&, std::string&) {}

void showsItemsHTML(const driver::ProvanaOpts&, const std::vector<model::Item>&, std::string&) {}

std::string itemsSummaryP(const driver::ProvanaOpts&, const std::vector<model::Item>&) { return ""; }

}  // namespace provana::render
