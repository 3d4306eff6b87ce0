#include "render/Pieces.h"

#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/Print.h"

namespace provana::render {

void showsCharsWith(CharPrinter ch, std::string_view text, std::string& out) {
    for (char32_t c : model::codePoints(text)) ch(c, out);
}

void showsTextChars(std::string_view text, std::string& out) {
    // Runs of ASCII characters, which opShows writes as they are, are copied
    // whole; an ASCII byte is never part of a longer UTF-8 sequence, so the
    // text may be cut before and after it.
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(text[j]) < 0x80) ++j;
        out.append(text.data() + i, j - i);
        i = j;
        while (i < n && static_cast<unsigned char>(text[i]) >= 0x80) model::opShows(model::nextCodePoint(text, i), out);
    }
}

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
