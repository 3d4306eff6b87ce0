// The parser library over a decoded text, in one include: the core
// (combinator/ParserCore.h: state, replies, parsers), the combinators
// (combinator/Combinators.h, with the rules by which they merge errors),
// recursion, nesting and memoisation (combinator/Recursion.h), and here the
// operators for grammar texts and the running of a parse.
#pragma once

#include "combinator/Combinators.h"
#include "combinator/ParserCore.h"
#include "combinator/Recursion.h"

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace provana::combinator {

// ---------------------------------------------------------------------------
// Operators for grammar texts: p >> q is then(p, q), p << q is before(p, q),
// p | q is orElse(p, q).

template <class T, class U>
Parser<U> operator>>(Parser<T> p, Parser<U> q) {
    return then(std::move(p), std::move(q));
}
template <class T, class U>
Parser<T> operator<<(Parser<T> p, Parser<U> q) {
    return before(std::move(p), std::move(q));
}
template <class T>
Parser<T> operator|(Parser<T> p, Parser<T> q) {
    return orElse(std::move(p), std::move(q));
}

// ---------------------------------------------------------------------------
// Running a parse

// The outcome of a whole parse: the value, or the syntax error.
template <class T>
class ParseResult {
public:
    explicit ParseResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    explicit ParseResult(SyntaxError error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const SyntaxError& error() const { return std::get<1>(v_); }

private:
    std::variant<T, SyntaxError> v_;
};

// Runs p as a parse of its own over input from the position `start` (source
// name, line, column). Nothing tests for the end of the input: the parse ends
// where p ends. May be called from inside another parse, which goes on
// unaffected.
//
// The parse builds no error messages (`ErrorDetail::none()`). Only when it
// fails is it run once more, building the messages of the errors at the
// place of its error, which are the only ones its error can hold; so the
// error is the one a parse that builds every message would give. That run
// goes on at once from the items where the loops of the first gave up
// (`FailedItems`), unless the shortcuts are off.
namespace detail {
// Whether shortcuts are taken (`shortcutsTaken`, combinator/QuickRefusal.h).
extern bool shortcutsOn;
}  // namespace detail

template <class T>
ParseResult<T> runParserAt(const Parser<T>& p, text::TextView input, SourcePosition start) {
    SourcePosition where;
    FailedItems failed;
    {
        State s(input, start, ErrorDetail::none());
        if (detail::shortcutsOn) s.noteFailedItems(&failed);
        Reply<T> r = p.run(s);
        if (r.ok()) return ParseResult<T>(std::move(*r.value));
        where = r.error.position;
    }
    State s(input, start, ErrorDetail::from(where));
    s.goOnFromFailedItems(&failed);
    Reply<T> r = p.run(s);
    if (r.ok() || r.error.position != where) {
        throw InternalError("runParserAt: a parse gave another outcome when it built its error messages");
    }
    return ParseResult<T>(std::move(r.error));
}

// Runs p over input from line 1, column 1 of the source `sourceName`.
template <class T>
ParseResult<T> runParser(const Parser<T>& p, std::string_view sourceName, text::TextView input) {
    return runParserAt(p, input, SourcePosition(sourceName, 1, 1));
}

// Runs p over input from line 1, column 1 for its value alone: nothing of an
// error is built, and a failure gives no value.
template <class T>
std::optional<T> parseValue(const Parser<T>& p, text::TextView input) {
    State s(input, SourcePosition(), ErrorDetail::none());
    Reply<T> r = p.run(s);
    return std::move(r.value);
}

}  // namespace provana::combinator
