// The reports of a whole checked document: the text report (every item in
// document order, with a rule line between items), the body of the HTML page
// (every item's HTML escaped for the page, then the coloured summary, with a
// horizontal rule between them) and the summary lines; and the page body of a
// document that could not be read. Declarations are laid
// out here; calculations by render/Calcs.h.
#pragma once

#include "model/Calc.h"
#include "model/Options.h"

#include <string>
#include <string_view>
#include <vector>

namespace provana::render {

// Appends the text report of the items, in document order.
void showsItems(const model::ProvanaOpts& opts, const std::vector<model::Item>& items, std::string& out);

// Appends the HTML report body of the items; it may contain line ends.
void showsItemsHTML(const model::ProvanaOpts& opts, const std::vector<model::Item>& items, std::string& out);

// The page body of a document that has a syntax error: the error, a line of
// text that may span several lines (file, position, unexpected and expected
// input), in red after the program's identification and "syntax error: ", as
// the terminal shows it, escaped for the page.
void showsSyntaxErrorHTML(const model::ProvanaOpts& opts, std::string_view error, std::string& out);

// The summary lines of the document's calculations, each ending in a line end.
std::string itemsSummaryP(const model::ProvanaOpts& opts, const std::vector<model::Item>& items);

// The text of one item: its calculations, or its declarations joined by "\n\n".
void showsItem(const model::ProvanaOpts& opts, const model::Item& item, std::string& out);
// The HTML of one item, not yet escaped for the page.
void showsItemHTML(const model::ProvanaOpts& opts, const model::Item& item, std::string& out);

// The printers that set the text and the HTML form of a declaration apart.
using TextPrinter = void (*)(std::string_view, std::string&);
using OpPrinter = void (*)(char32_t, std::string&);
using ExprPrinter = void (*)(const model::Expr&, std::string&);

// The layout of a declaration with its parts supplied by the caller: the names
// joined by ", ", the left-side separator, " : " and the type; or the left
// side, the separator, " :", the operator, a blank and the right side (text or
// expression); then the remark when there is one.
void genShowsDecl(std::string_view leftSep, TextPrinter name, OpPrinter op, ExprPrinter expr, TextPrinter text,
                  TextPrinter remark, const model::Decl& decl, std::string& out);
// A declaration as text.
void showsDecl(const model::Decl& decl, std::string& out);
// A declaration as HTML, not yet escaped for the page.
void showsDeclHTML(const model::Decl& decl, std::string& out);
// " ─ " and the remark unchanged.
void textDashSeparator(std::string_view remark, std::string& out);
// The HTML twin: a dash between no-break spaces, then the remark, every
// character in its HTML form (model::opHTML).
void htmlDashSeparator(std::string_view remark, std::string& out);

}  // namespace provana::render
