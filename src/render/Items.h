// The text and HTML reports of a checked document and its summary.
#pragma once

#include "driver/Options.h"
#include "model/Calc.h"

#include <string>
#include <vector>

namespace provana::render {

// Appends the text report of the items, in document order.
void showsItems(const driver::ProvanaOpts& opts, const std::vector<model::Item>& items, std::string& out);

// Appends the HTML report body of the items; it may contain line ends.
void showsItemsHTML(const driver::ProvanaOpts& opts, const std::vector<model::Item>& items, std::string& out);

// The summary lines of the document's calculations, each ending in a line end.
std::string itemsSummaryP(const driver::ProvanaOpts& opts, const std::vector<model::Item>& items);

}  // namespace provana::render
