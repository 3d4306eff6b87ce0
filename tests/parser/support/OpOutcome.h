// Test helpers for the operator vocabulary: a recogniser's reply on an input
// as one line of text, so that a table of cases states the outcome, the
// operator read, the rest of the input and the rendered error.
#pragma once

#include <string>
#include <string_view>

#include "combinator/Parser.h"
#include "model/Builders.h"

namespace provana::parser::testing {

std::string utf8(std::u32string_view text);

// A result as the outcome line shows it: the operator character that a
// builder puts into its node, a quantifier character, or "()".
std::string showResult(const model::BinBuilder& b);
std::string showResult(const model::UnBuilder& b);
std::string showResult(char32_t c);
inline std::string showResult(combinator::Unit) { return "()"; }

// "ok ≤ rest=\"b\"" after a success (the character of the result and the
// unread input); "fail empty @1:5 unexpected \"x\" | expecting a or b" after a
// failure (consumed or empty, then the error position and the rendered
// message lines joined by " | "). The input starts at line 1, column 1.
template <class T>
std::string outcome(const combinator::Parser<T>& p, std::u32string_view input) {
    combinator::State s(input, combinator::SourcePosition());
    combinator::Reply<T> r = p.run(s);
    if (r.ok()) {
        return std::string("ok ") + (r.consumed ? "" : "empty ") + showResult(*r.value) + " rest=\"" +
               utf8(s.rest()) + "\"";
    }
    std::string text = combinator::showSyntaxError(r.error);
    // Drop the position part "(line L, column C):" and join the lines.
    std::string body = text.substr(text.find("):") + 2);
    std::string joined;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n') {
            if (!joined.empty()) joined += " | ";
        } else {
            joined += body[i];
        }
    }
    return std::string("fail ") + (r.consumed ? "consumed" : "empty") + " @" + std::to_string(r.error.position.line) +
           ":" + std::to_string(r.error.position.column) + " " + joined;
}

// The full rendered error of a failure, or "ok".
template <class T>
std::string errorText(const combinator::Parser<T>& p, std::u32string_view input) {
    combinator::State s(input, combinator::SourcePosition());
    combinator::Reply<T> r = p.run(s);
    return r.ok() ? "ok" : combinator::showSyntaxError(r.error);
}

}  // namespace provana::parser::testing
