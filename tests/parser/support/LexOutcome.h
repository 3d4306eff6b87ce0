// Test helpers for the lexical parsers: a parser's reply on an input written
// as one line of text, so that a table of cases states the outcome, the
// value, the error position, every message in order and the unread input.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "model/Expr.h"

namespace provana::parser::lextest {

std::string utf8(std::u32string_view text);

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
    combinator::State s(input, combinator::SourcePosition());
    combinator::Reply<T> r = p.run(s);
    std::string out = r.ok() ? "ok " : "fail ";
    out += r.consumed ? "consumed " : "empty ";
    if (r.ok()) out += showValue(*r.value) + " ";
    out += "@" + std::to_string(r.error.position.line) + ":" + std::to_string(r.error.position.column);
    if (r.ok() || !r.consumed) out += " rest=\"" + utf8(s.rest()) + "\"";
    std::string lines = shownLines(r.error);
    if (!lines.empty()) out += " | " + lines;
    return out;
}

// The whole reply: outcome, value, the error with every message in order
// (see `showError`) and the unread input, for comparing two parsers.
template <class T>
std::string reply(const combinator::Parser<T>& p, std::u32string_view input) {
    combinator::State s(input, combinator::SourcePosition("doc.tex", 1, 1));
    combinator::Reply<T> r = p.run(s);
    std::string out = r.ok() ? "ok " + showValue(*r.value) : "fail";
    out += r.consumed ? " consumed " : " empty ";
    out += showError(r.error);
    if (r.ok() || !r.consumed) out += " rest=\"" + utf8(s.rest()) + "\"";
    return out;
}

// The messages of the reply's error in order (see `showError`).
template <class T>
std::string messages(const combinator::Parser<T>& p, std::u32string_view input) {
    combinator::State s(input, combinator::SourcePosition());
    return showError(p.run(s).error);
}

// One row of a table: an input and the outcome expected.
struct Case {
    std::u32string input;
    std::string expected;
};

// Checks every row of the table against p.
template <class T>
void expectOutcomes(const combinator::Parser<T>& p, const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(outcome(p, c.input), c.expected) << "input: " << utf8(c.input);
}

}  // namespace provana::parser::lextest
