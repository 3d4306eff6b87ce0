/*
 * Turns parsed values and errors of the lexical tests into text that can be compared. Strings go
 * through inQuotes, which escapes nothing, and a single character gets single quotes instead, so
 * 'a' and "a" stay distinct.
 */
#include "LexOutcome.h"

namespace provana::parser::lextest {

namespace {

std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

}  // namespace

std::string showValue(combinator::Unit) { return "()"; }
std::string showValue(const std::string& s) { return inQuotes(s); }
std::string showValue(const std::u32string& s) { return inQuotes(utf8(s)); }
std::string showValue(const mpz_class& n) { return n.get_str(); }
std::string showValue(const model::BinBuilder& b) { return showValue(model::unBin(b)); }

std::string showValue(char32_t c) {
    std::string out = "'";
    out += utf8(std::u32string_view(&c, 1));
    out += '\'';
    return out;
}

std::string showValue(const model::Expr& e) {
    // Any other kind of node gives a marker text, so a row that expects a constant fails on
    // comparison.
    if (const auto* c = model::as<model::Const>(e)) {
        std::string out = "Const ";
        out += utf8(std::u32string_view(&c->constant, 1));
        return out;
    }
    return "<not a constant>";
}

std::string showError(const combinator::SyntaxError& e) {
    std::string out = testing::showPosition(e.position);
    out += ' ';
    out += testing::showMessages(e);
    return out;
}

// An empty error yields "", which makes `outcome` leave out the " | " part.
std::string shownLines(const combinator::SyntaxError& e) { return e.empty() ? "" : testing::errorLines(e); }

}  // namespace provana::parser::lextest
