// The page's escaper: report text, as the HTML printers of the reports write
// it, made fit for the body of the page. Outside markup every blank becomes
// "&nbsp;" and every line feed "\n<br/>\n", so that the page keeps the
// report's layout; markup, from "<" to the next ">" (or the end of the
// text), is copied untouched: document text must reach the report text in
// its HTML form (model::opHTML, showsEscapedHTML), so that none of it opens
// markup here.
#pragma once

#include <string>
#include <string_view>

namespace provana::render {

// Appends the text made fit for the page body.
void showsItemsHTML_f(std::string_view text, std::string& out);

}  // namespace provana::render
