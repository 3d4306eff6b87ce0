// Test helpers for every parser of the system: one run of a parser over a
// text, with all that its reply tells (outcome, value, whether it consumed
// input, the error it reports or carries, where it stopped), the parts of
// that reply as text, and tables of inputs with the line expected for each.
// The outcome lines of each group of tests are built from these.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "combinator/SyntaxError.h"

namespace provana::parser::testing {

// The UTF-8 form of a decoded text.
std::string utf8(std::u32string_view text);

// What one run of a parser gave.
template <class T>
struct ParseRun {
    std::optional<T> value;         // set after a success
    bool consumed = false;          // whether the parser consumed input
    combinator::SyntaxError error;  // the error of a failure, or the one a success carries
    std::size_t offset = 0;         // where reading stopped, in characters
    std::u32string rest;            // the unread input

    bool ok() const { return value.has_value(); }
};

// Runs p once over input, from `start` (by default: no source name, line 1,
// column 1).
template <class T>
ParseRun<T> runParse(const combinator::Parser<T>& p, std::u32string_view input,
                     const combinator::SourcePosition& start = combinator::SourcePosition()) {
    combinator::State s(input, start);
    combinator::Reply<T> r = p.run(s);
    return {std::move(r.value), r.consumed, std::move(r.error), s.offset(), s.rest().str()};
}

// "@line:column".
std::string showPosition(const combinator::SourcePosition& p);

// Every message of an error in its order, each with its kind: "{exp \"a\";
// in \"b\"}" (in = UnexpectedInput, item = UnexpectedItem, exp =
// ExpectedItem, msg = FailureMessage).
std::string showMessages(const combinator::SyntaxError& e);

// The lines of an error as the user reads them, without the position part,
// joined by " | ": "unexpected \"x\" | expecting a or b".
std::string errorLines(const combinator::SyntaxError& e);

// Everything a run tells, for checking that two parsers answer alike:
// "ok <value> consumed at <offset> @l:c {<messages>}" or "fail empty at 0
// @l:c {...}"; the offset is left out after a failure that consumed input.
// showValue writes the value.
template <class T, class ShowValue>
std::string fullReply(const combinator::Parser<T>& p, std::u32string_view input, ShowValue showValue,
                      const combinator::SourcePosition& start = combinator::SourcePosition()) {
    ParseRun<T> r = runParse(p, input, start);
    std::string out = r.ok() ? "ok " : "fail";
    if (r.ok()) out += showValue(*r.value);
    out += r.consumed ? " consumed" : " empty";
    if (r.ok() || !r.consumed) {
        out += " at ";
        out += std::to_string(r.offset);
    }
    out += ' ';
    out += showPosition(r.error.position);
    out += ' ';
    out += showMessages(r.error);
    return out;
}

// One row of a table: an input and the line expected for it.
struct Case {
    std::u32string input;
    std::string expected;
};

// Checks every row: describe(input) gives the line compared with the row's.
template <class Describe>
void expectRows(const std::vector<Case>& cases, Describe describe) {
    for (const Case& c : cases) {
        SCOPED_TRACE("input: " + utf8(c.input));
        EXPECT_EQ(describe(std::u32string_view(c.input)), c.expected);
    }
}

}  // namespace provana::parser::testing
