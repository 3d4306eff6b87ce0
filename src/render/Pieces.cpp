#include "render/Pieces.h"

#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/Print.h"

namespace provana::render {

void showsCharsWith(CharPrinter ch, std::string_view text, std::string& out) {
    for (char32_t c : model::codePoints(text)) ch(c, out);
}

void showsTextChars(std::string_view text, std::string& out) { showsCharsWith(model::opShows, text, out); }

void showsHTMLChars(std::string_view text, std::string& out) { model::showsTextHTML(text, out); }

void showsEscapedHTML(std::string_view text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

void showsExprTop(const model::Expr& e, std::string& out) { model::showsExprText(0, e, out); }

}  // namespace provana::render
