/*
 * Writes the parts of a parser's reply as single-line text: showMessages keeps each stored message
 * with its kind, while errorLines starts from the rendered error.
 */
#include "ParseTestSupport.h"

#include "text/Utf8.h"

namespace provana::parser::testing {

std::string utf8(std::u32string_view text) { return text::encodeUtf8(text); }

std::string showPosition(const combinator::SourcePosition& p) {
    std::string out = "@";
    out += std::to_string(p.line);
    out += ':';
    out += std::to_string(p.column);
    return out;
}

std::string showMessages(const combinator::SyntaxError& e) {
    std::string out = "{";
    for (std::size_t i = 0; i < e.messages.size(); ++i) {
        if (i) out += "; ";
        switch (e.messages[i].kind()) {
            case combinator::MessageKind::UnexpectedInput: out += "in "; break;
            case combinator::MessageKind::UnexpectedItem: out += "item "; break;
            case combinator::MessageKind::ExpectedItem: out += "exp "; break;
            case combinator::MessageKind::FailureMessage: out += "msg "; break;
        }
        out += e.messages[i].text();
    }
    out += '}';
    return out;
}

std::string errorLines(const combinator::SyntaxError& e) {
    std::string text = combinator::showSyntaxError(e);
    std::string out;
    // Reading starts behind the first "):", which ends the position. The line break that follows
    // is dropped because out is still empty; later ones become separators, so "\nunexpected
    // \"x\"\nexpecting a" gives "unexpected \"x\" | expecting a".
    for (char c : std::string_view(text).substr(text.find("):") + 2)) {
        if (c == '\n') {
            if (!out.empty()) out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace provana::parser::testing
