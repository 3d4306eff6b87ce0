// Test helpers for the operator vocabulary: a recogniser's reply on an input
// as one line of text, so that a table of cases states the outcome, the
// operator read, the rest of the input and the rendered error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "ParseTestSupport.h"

namespace provana::parser::testing {

// A result as the outcome line shows it: the operator character that a
// builder puts into its node, a quantifier character, or "()".
std::string showResult(const model::BinBuilder& b);
std::string showResult(const model::UnBuilder& b);
std::string showResult(char32_t c);
inline std::string showResult(combinator::Unit) { return "()"; }

// "ok ≤ rest=\"b\"" after a success (the character of the result and the
// unread input; "ok empty ..." when nothing was consumed); "fail empty @1:5
// unexpected \"x\" | expecting a or b" after a failure (consumed or empty,
// then the error position and the rendered message lines joined by " | ").
// The input starts at line 1, column 1.
template <class T>
std::string outcome(const combinator::Parser<T>& p, std::u32string_view input) {
    ParseRun<T> r = runParse(p, input);
    if (r.ok()) {
        std::string out = r.consumed ? "ok " : "ok empty ";
        out += showResult(*r.value);
        out += " rest=\"";
        out += utf8(r.rest);
        out += '"';
        return out;
    }
    std::string out = r.consumed ? "fail consumed " : "fail empty ";
    out += showPosition(r.error.position);
    out += ' ';
    out += errorLines(r.error);
    return out;
}

// The outcome line of a success that read the operator character op and left
// rest unread.
std::string ok(char32_t op, std::string_view rest);

// Checks every row of the table against p.
template <class T>
void expectOutcomes(const combinator::Parser<T>& p, const std::vector<Case>& cases) {
    expectRows(cases, [&](std::u32string_view input) { return outcome(p, input); });
}

}  // namespace provana::parser::testing
