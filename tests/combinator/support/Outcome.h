// Test helpers: a parser's reply written as one line of text, so that a table
// of cases can state the outcome, the value, the error position and the
// messages in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"

namespace provana::combinator::testing {

// UTF-8 of a decoded text.
std::string utf8(std::u32string_view text);

// Values as the outcome line shows them.
inline std::string showValue(Unit) { return "()"; }
inline std::string showValue(int x) { return std::to_string(x); }
inline std::string showValue(const std::string& s) { return s; }
inline std::string showValue(char32_t c) { return std::string("'") + utf8(std::u32string_view(&c, 1)) + "'"; }
inline std::string showValue(const std::u32string& s) { return std::string("\"") + utf8(s) + "\""; }
template <class T>
std::string showValue(const std::vector<T>& xs) {
    std::string out = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ',';
        out += showValue(xs[i]);
    }
    return out + "]";
}
template <class T>
std::string showValue(const std::optional<T>& x) {
    return x ? std::string("some ") + showValue(*x) : "none";
}

// The messages as "{exp \"a\"; in \"b\"}": in = UnexpectedInput, item =
// UnexpectedItem, exp = ExpectedItem, msg = FailureMessage.
std::string showMessages(const MessageList& messages);

// "@line:column {messages}".
std::string showError(const SyntaxError& e);

// Runs p over input (empty source name, line 1, column 1) and describes the
// reply: "ok consumed 'a' @1:2 {} rest=\"b\"" or "fail empty @1:1 {...}". The
// rest of the input is shown only after a success or a failure without
// consuming input.
template <class T>
std::string outcome(const Parser<T>& p, std::u32string_view input) {
    State s(input, SourcePosition());
    Reply<T> r = p.run(s);
    std::string out = r.ok() ? "ok " : "fail ";
    out += r.consumed ? "consumed " : "empty ";
    if (r.ok()) out += showValue(*r.value) + " ";
    out += showError(r.error);
    if (r.ok() || !r.consumed) out += " rest=\"" + utf8(s.rest().str()) + "\"";
    return out;
}

// The rendered syntax error of running p over input, or "ok".
template <class T>
std::string errorText(const Parser<T>& p, std::u32string_view input) {
    auto r = runParser(p, "", input);
    return r.ok() ? "ok" : showSyntaxError(r.error());
}

}  // namespace provana::combinator::testing
