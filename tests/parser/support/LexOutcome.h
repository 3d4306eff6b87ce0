// Test helpers for the lexical parsers: a parser's reply on an input written
// as one line of text, so that a table of cases states the outcome, the
// value, the error position, every message in order and the unread input.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "model/Expr.h"
#include "ParseTestSupport.h"

namespace provana::parser::lextest {

using testing::Case;
using testing::utf8;

// Values as the outcome line shows them: texts in double quotes, a constant
// as its character, an integer in decimal.
std::string showValue(combinator::Unit);
std::string showValue(const std::string& s);
std::string showValue(const std::u32string& s);
std::string showValue(const model::Expr& e);
std::string showValue(const mpz_class& n);
std::string showValue(char32_t c);
// A binary builder as the character of the node it builds.
std::string showValue(const model::BinBuilder& b);

// "@line:column {exp \"a\"; in \"b\"}": in = UnexpectedInput, item =
// UnexpectedItem, exp = ExpectedItem, msg = FailureMessage, in their order.
std::string showError(const combinator::SyntaxError& e);

// The message lines of an error as the user sees them, without the
// position part, joined by " | "; the empty text for an empty error.
std::string shownLines(const combinator::SyntaxError& e);

// Runs p over input from line 1, column 1 and describes the reply in one
// line: "ok consumed \"x\" @1:2 rest=\" y\" | expecting ..." or
// "fail empty @1:1 rest=\"1\" | unexpected \"1\" | expecting letter". The
// position is that of the error (after a success, where reading stopped);
// the rest of the input is shown after a success or a failure without
// consuming input; the lines are those of the error that the reply
// carries, as rendered for the user.
template <class T>
std::string outcome(const combinator::Parser<T>& p, std::u32string_view input) {
    testing::ParseRun<T> r = testing::runParse(p, input);
    std::string out = r.ok() ? "ok " : "fail ";
    out += r.consumed ? "consumed " : "empty ";
    if (r.ok()) {
        out += showValue(*r.value);
        out += ' ';
    }
    out += testing::showPosition(r.error.position);
    if (r.ok() || !r.consumed) {
        out += " rest=\"";
        out += utf8(r.rest);
        out += '"';
    }
    std::string lines = shownLines(r.error);
    if (!lines.empty()) {
        out += " | ";
        out += lines;
    }
    return out;
}

// The whole reply (see `testing::fullReply`) from line 1, column 1 of
// "doc.tex", for comparing two parsers.
template <class T>
std::string reply(const combinator::Parser<T>& p, std::u32string_view input) {
    return testing::fullReply(
        p, input, [](const T& v) { return showValue(v); }, combinator::SourcePosition("doc.tex", 1, 1));
}

// The messages of the reply's error in order (see `showError`).
template <class T>
std::string messages(const combinator::Parser<T>& p, std::u32string_view input) {
    return showError(testing::runParse(p, input).error);
}

// Checks every row of the table against p.
template <class T>
void expectOutcomes(const combinator::Parser<T>& p, const std::vector<Case>& cases) {
    testing::expectRows(cases, [&](std::u32string_view input) { return outcome(p, input); });
}

}  // namespace provana::parser::lextest
