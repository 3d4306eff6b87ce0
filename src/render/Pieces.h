// The small printers that the text and HTML reports share: document text
// written character by character in its text or HTML form, text escaped for
// HTML as it stands, and expressions as text at the top level.
#pragma once

#include "model/Expr.h"

#include <string>
#include <string_view>

namespace provana::render {

// A printer of one character, such as the model's opShows or opHTML.
using CharPrinter = void (*)(char32_t, std::string&);

// Every character of the UTF-8 text through the character printer, in order.
void showsCharsWith(CharPrinter ch, std::string_view text, std::string& out);
// Every character of the UTF-8 text in its text form (opShows).
void showsTextChars(std::string_view text, std::string& out);
// Every character of the UTF-8 text in its HTML form (opHTML).
void showsHTMLChars(std::string_view text, std::string& out);

// The UTF-8 text with "&", "<" and ">" as character references and every
// other character as it stands: text from the document or the command line
// shown on the page for what it is.
void showsEscapedHTML(std::string_view text, std::string& out);

// An expression as text, with no parent operator at context precedence 0.
void showsExprTop(const model::Expr& e, std::string& out);

}  // namespace provana::render
