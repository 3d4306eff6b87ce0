// Test helpers: a reader run over a text, its reply written as one line so
// that a table of cases states outcome, value, rest of the input and the
// rendered syntax error at once; and the small readers that the tests build
// on the ones under test.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "combinator/SyntaxError.h"
#include "model/TeX.h"

#include <gtest/gtest.h>

namespace provana::texreader::testing {

std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view text);

// `text` between the characters open and close: "'a'", "\"abc\"".
std::string enclosed(char open, std::string_view text, char close);

// Values as the outcome line shows them.
inline std::string showValue(combinator::Unit) { return ""; }
inline std::string showValue(char32_t c) { return enclosed('\'', encode(std::u32string_view(&c, 1)), '\''); }
inline std::string showValue(const std::u32string& s) { return enclosed('"', encode(s), '"'); }
// Tokens by structure: C(a) for a character, M(name) for a control sequence,
// G[...] for a group; a token list as a list.
std::string showValue(const model::TeX& token);
template <class T>
std::string showValue(const std::vector<T>& xs) {
    std::string out = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ' ';
        out += showValue(xs[i]);
    }
    out += ']';
    return out;
}
template <class T>
std::string showValue(const std::optional<T>& x) {
    return x ? showValue(*x) : "none";
}
template <class A, class B>
std::string showValue(const std::pair<A, B>& p) {
    std::string out = "(";
    out += showValue(p.first);
    out += ", ";
    out += showValue(p.second);
    out += ')';
    return out;
}

// One run of a reader: its reply and the input it left unread.
template <class T>
struct ReadRun {
    combinator::Reply<T> reply;
    std::u32string rest;
};

// Runs p once over input (UTF-8; empty source name, line 1, column 1).
template <class T>
ReadRun<T> runRead(const combinator::Parser<T>& p, std::string_view input) {
    std::u32string text = decode(input);
    combinator::State s(text, combinator::SourcePosition());
    combinator::Reply<T> r = p.run(s);
    return {std::move(r), s.rest().str()};
}

// Runs p over input as runRead does and describes the reply:
//   ok consumed <value> rest="<unread input>"
//   fail consumed <rendered syntax error>
//   fail empty <rendered syntax error>
// A success shows the rest of the input; the value is left out for readers
// that return nothing.
template <class T>
std::string outcome(const combinator::Parser<T>& p, std::string_view input) {
    auto [r, rest] = runRead(p, input);
    std::string out = r.ok() ? "ok " : "fail ";
    out += r.consumed ? "consumed " : "empty ";
    if (r.ok()) {
        std::string v = showValue(*r.value);
        if (!v.empty()) {
            out += v;
            out += ' ';
        }
        out += "rest=";
        out += enclosed('"', encode(rest), '"');
    } else {
        out += combinator::showSyntaxError(r.error);
    }
    return out;
}

// The rendered error that a success carries (what a following parser that
// fails there without consuming input would have merged into its own).
template <class T>
std::string carriedError(const combinator::Parser<T>& p, std::string_view input) {
    combinator::Reply<T> r = runRead(p, input).reply;
    return r.ok() ? combinator::showSyntaxError(r.error) : "failed";
}

// One row of a table: an input and the outcome line expected for it.
struct Case {
    std::string input;
    std::string expected;
};

template <class T>
void expectOutcomes(const combinator::Parser<T>& p, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("input: " + c.input);
        EXPECT_EQ(outcome(p, c.input), c.expected);
    }
}

// A formula token as the grammar reads one: a letter, then math spacing.
combinator::Parser<char32_t> token();
// A word: one letter or more.
combinator::Parser<std::u32string> word();

}  // namespace provana::texreader::testing
