#include "LexOutcome.h"

#include "text/Utf8.h"

namespace provana::parser::lextest {

std::string utf8(std::u32string_view text) { return text::encodeUtf8(text); }

std::string showValue(combinator::Unit) { return "()"; }
std::string showValue(const std::string& s) { return "\"" + s + "\""; }
std::string showValue(const std::u32string& s) { return "\"" + utf8(s) + "\""; }
std::string showValue(char32_t c) { return "'" + utf8(std::u32string(1, c)) + "'"; }
std::string showValue(const mpz_class& n) { return n.get_str(); }
std::string showValue(const model::BinBuilder& b) { return showValue(model::unBin(b)); }

std::string showValue(const model::Expr& e) {
    if (const auto* c = model::as<model::Const>(e)) return "Const " + utf8(std::u32string(1, c->constant));
    return "<not a constant>";
}

std::string showError(const combinator::SyntaxError& e) {
    std::string out = "@" + std::to_string(e.position.line) + ":" + std::to_string(e.position.column) + " {";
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
    return out + "}";
}

std::string shownLines(const combinator::SyntaxError& e) {
    if (e.empty()) return "";
    std::string text = combinator::showSyntaxError(e);
    std::string body = text.substr(text.find("):") + 2);
    std::string out;
    for (char c : body) {
        if (c == '\n') {
            if (!out.empty()) out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace provana::parser::lextest
