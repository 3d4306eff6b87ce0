// The combinators of parsers: character tests, sequence, alternatives,
// backtracking and labels, repetitions and optional parts, and
// must-not-follow tests. They build and merge the errors of their parts
// by fixed rules:
//
// - sequence (`then`, `before`, `bind`, `combine`): when the first parser
//   succeeded and the second one consumed input, the second one's outcome and
//   error stand; when the second one consumed nothing, its error is merged
//   after the first one's and the sequence has consumed input exactly when the
//   first one did;
// - ordered alternatives (`orElse`, `choice`): a later alternative runs only
//   when all earlier ones failed without consuming input; when it consumes
//   input its outcome stands, otherwise the errors are merged in order;
// - `attempt` turns a failure after consuming input into one without,
//   restoring the input position but keeping the error's position;
// - `label` replaces the expected items of an error when its parser consumed
//   nothing (on a success only when the carried error has messages);
// - repetitions end at the first run that fails without consuming input and
//   carry that run's error; a run that fails after consuming input fails the
//   repetition, and a run that succeeds without consuming input is a broken
//   grammar and throws `InternalError`. The error of a run that succeeded is
//   dropped, except where it stands after the run's end and holds failure
//   messages alone (a rule refused what an attempt inside the run read
//   further on, such as a substitution that names a variable twice): the
//   error of the last run is then merged after it as a sequence merges it
//   (`detail::keepRefusalBeyond`; not in repetitions of characters).
#pragma once

#include "combinator/ParserCore.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace provana::combinator {

// ---------------------------------------------------------------------------
// Character tests. Each looks at one character: when it qualifies it is
// consumed (the empty error at the new position is carried); otherwise the
// test fails without consuming input, the found character (or the end of the
// input) being the unexpected input, and its own expected item, if any, put in
// as a label.

namespace detail {

template <class Pred>
class SatisfyNode final : public ParserNode<char32_t> {
public:
    SatisfyNode(Pred pred, std::optional<InternedString> label) : pred_(std::move(pred)), label_(label) {}
    Reply<char32_t> run(State& s) const override {
        Reply<char32_t> r;
        if (!s.atEnd()) {
            char32_t c = s.peek();
            if (pred_(c)) {
                s.advance();
                r.value = c;
                r.consumed = true;
                r.error.position = s.position();
                return r;
            }
            r.error.position = s.position();
            r.error.messages = messages(s, ErrorMessage::unexpectedInput(c));
            return r;
        }
        r.error.position = s.position();
        r.error.messages = messages(s, ErrorMessage::unexpectedEndOfInput());
        return r;
    }

private:
    MessageList messages(const State& s, ErrorMessage found) const {
        if (label_) return s.messagesAt(s.position(), {ErrorMessage::expectedItem(*label_), found});
        return s.messagesAt(s.position(), {found});
    }
    Pred pred_;
    std::optional<InternedString> label_;
};

}  // namespace detail

// A character for which pred holds; no expected item of its own.
template <class Pred>
Parser<char32_t> satisfy(Pred pred) {
    return Parser<char32_t>(std::make_shared<detail::SatisfyNode<Pred>>(std::move(pred), std::nullopt));
}
// A character for which pred holds, with the expected item `expected`.
template <class Pred>
Parser<char32_t> satisfy(Pred pred, std::string_view expected) {
    return Parser<char32_t>(
        std::make_shared<detail::SatisfyNode<Pred>>(std::move(pred), InternedString(expected)));
}

// The character c; expected item: c in double-quoted form.
Parser<char32_t> charP(char32_t c);
// Any character of `set` / any character not in `set`; no expected item.
Parser<char32_t> oneOf(std::u32string_view set);
Parser<char32_t> noneOf(std::u32string_view set);
// Any character; no expected item.
Parser<char32_t> anyChar();
// A letter (Unicode Lu, Ll, Lt, Lm, Lo); expected item "letter".
Parser<char32_t> letter();
// An ASCII digit 0 to 9; expected item "digit".
Parser<char32_t> digit();
// A letter, mark or number (Unicode L*, M*, N*); expected item "letter or digit".
Parser<char32_t> alphaNum();
// One white-space character; expected item "space".
Parser<char32_t> space();
// Zero or more white-space characters, labelled "white space": having skipped
// nothing it expects "white space"; having skipped some, its carried error
// keeps "space" from its last, failed attempt.
Parser<Unit> spaces();

// The fixed text s, compared character by character. Fails with an error at
// the position where s began, expecting s in double-quoted form and naming
// the first differing character (or the end of the input) as unexpected; the
// failure counts as after consuming input unless the first character already
// differs. The empty text succeeds without consuming input.
Parser<std::u32string> string(std::u32string s);

// Succeeds without consuming input at the end of the input; elsewhere fails
// without consuming input, refusing the next character (single-quoted) and
// expecting "end of input".
Parser<Unit> eof();

// ---------------------------------------------------------------------------
// Sequence

namespace detail {

// The sequence rule: `next` ran after a parser that succeeded, had consumed
// input as `consumed` says and carried `error`. Leaves the combined outcome in
// `next`.
template <class U>
void continueSequence(bool consumed, SyntaxError&& error, Reply<U>& next) {
    if (next.consumed) return;
    mergeIntoLater(std::move(error), next.error);
    next.consumed = consumed;
}

// The error of a run of a repetition that succeeded after consuming input,
// left at `s`: kept in `beyond` where it stands after the run's end and holds
// failure messages alone, else dropped together with what `beyond` held. The
// repetition merges what `beyond` holds into the error where it stops.
[[gnu::always_inline]] inline void keepRefusalBeyond(SyntaxError&& runError, const State& s, SyntaxError& beyond) {
    if (onlyFailures(runError) && comparePositions(runError.position, s.position()) > 0) {
        beyond = std::move(runError);
    } else if (!beyond.empty()) {
        beyond = SyntaxError();
    }
}

}  // namespace detail

// p, then q; yields q's result.
template <class T, class U>
Parser<U> then(Parser<T> p, Parser<U> q) {
    return makeParser([p = std::move(p), q = std::move(q)](State& s) -> Reply<U> {
        Reply<T> r1 = p.run(s);
        if (!r1.ok()) return failureAs<U>(std::move(r1));
        Reply<U> r2 = q.run(s);
        detail::continueSequence(r1.consumed, std::move(r1.error), r2);
        return r2;
    });
}

// p, then q; yields p's result.
template <class T, class U>
Parser<T> before(Parser<T> p, Parser<U> q) {
    return makeParser([p = std::move(p), q = std::move(q)](State& s) -> Reply<T> {
        Reply<T> r1 = p.run(s);
        if (!r1.ok()) return r1;
        Reply<U> r2 = q.run(s);
        detail::continueSequence(r1.consumed, std::move(r1.error), r2);
        return {r2.ok() ? std::move(r1.value) : std::nullopt, r2.consumed, std::move(r2.error)};
    });
}

// p, then the parser that f makes of p's result.
template <class T, class F>
auto bind(Parser<T> p, F f) {
    using P = std::invoke_result_t<F&, const T&>;
    using U = typename P::Result;
    return makeParser([p = std::move(p), f = std::move(f)](State& s) -> Reply<U> {
        Reply<T> r1 = p.run(s);
        if (!r1.ok()) return failureAs<U>(std::move(r1));
        Reply<U> r2 = f(*r1.value).run(s);
        detail::continueSequence(r1.consumed, std::move(r1.error), r2);
        return r2;
    });
}

namespace detail {

template <class T, class U, class F>
class MapNode final : public ParserNode<U> {
public:
    MapNode(Parser<T> p, F f) : p_(std::move(p)), f_(std::move(f)) {}
    Reply<U> run(State& s) const override {
        Reply<T> r = p_.run(s);
        if (!r.ok()) return failureAs<U>(std::move(r));
        return {std::optional<U>(f_(std::move(*r.value))), r.consumed, std::move(r.error)};
    }
    bool refuses(const State& s, SyntaxError& error) const override { return p_.refuses(s, error); }
    bool addStarts(StartChars& starts) const override { return p_.addStarts(starts); }

private:
    Parser<T> p_;
    F f_;
};

}  // namespace detail

// p with f applied to its result; outcome and error unchanged.
template <class T, class F>
auto map(Parser<T> p, F f) {
    using U = std::invoke_result_t<const F&, T&&>;
    return Parser<U>(std::make_shared<detail::MapNode<T, U, F>>(std::move(p), std::move(f)));
}

namespace detail {

template <class F, class... Ts>
class CombineNode final : public ParserNode<std::invoke_result_t<F&, Ts&&...>> {
public:
    using R = std::invoke_result_t<F&, Ts&&...>;
    CombineNode(F f, Parser<Ts>... ps) : f_(std::move(f)), ps_(std::move(ps)...) {}

    Reply<R> run(State& s) const override { return runAll(s, std::index_sequence_for<Ts...>{}); }

private:
    template <std::size_t... I>
    Reply<R> runAll(State& s, std::index_sequence<I...>) const {
        std::tuple<std::optional<Ts>...> values;
        bool consumed = false;
        SyntaxError error(s.position());
        bool ok = (step<I>(s, values, consumed, error) && ...);
        if (!ok) return {std::nullopt, consumed, std::move(error)};
        return {std::optional<R>(f_(std::move(*std::get<I>(values))...)), consumed, std::move(error)};
    }

    template <std::size_t I, class Values>
    bool step(State& s, Values& values, bool& consumed, SyntaxError& error) const {
        auto r = std::get<I>(ps_).run(s);
        if constexpr (I == 0) {
            consumed = r.consumed;
            error = std::move(r.error);
        } else {
            continueSequence(consumed, std::move(error), r);
            consumed = r.consumed;
            error = std::move(r.error);
        }
        if (!r.ok()) return false;
        std::get<I>(values) = std::move(r.value);
        return true;
    }

    F f_;
    std::tuple<Parser<Ts>...> ps_;
};

}  // namespace detail

// The parsers in order, by the sequence rule; yields f of all their results.
template <class F, class... Ts>
auto combine(F f, Parser<Ts>... ps) {
    using Node = detail::CombineNode<F, Ts...>;
    return Parser<typename Node::R>(std::make_shared<Node>(std::move(f), std::move(ps)...));
}

// ---------------------------------------------------------------------------
// Alternatives, backtracking, labels

// p, else q: q runs only when p failed without consuming input.
template <class T>
Parser<T> orElse(Parser<T> p, Parser<T> q) {
    return makeParser([p = std::move(p), q = std::move(q)](State& s) -> Reply<T> {
        Reply<T> r1 = p.run(s);
        if (r1.ok() || r1.consumed) return r1;
        Reply<T> r2 = q.run(s);
        if (!r2.consumed) mergeIntoLater(std::move(r1.error), r2.error);
        return r2;
    });
}

// Whether the reply r of one alternative of a choice decides the choice: it
// does when the alternative consumed input or succeeded, and the choice then
// gives r (a success without consuming carries the errors of all alternatives
// tried, joined in `error`). Otherwise r's error joins `error` and the next
// alternative is tried.
template <class T>
[[gnu::always_inline]] inline bool decidesChoice(Reply<T>& r, SyntaxError& error) {
    if (r.consumed) return true;
    mergeInto(error, std::move(r.error));
    if (!r.ok()) return false;
    r.error = std::move(error);
    return true;
}

namespace detail {

template <class T>
class ChoiceNode final : public ParserNode<T> {
public:
    explicit ChoiceNode(std::vector<Parser<T>> ps) : ps_(std::move(ps)) {}
    Reply<T> run(State& s) const override {
        SyntaxError error(s.position());
        for (const auto& p : ps_) {
            Reply<T> r = p.run(s);
            if (decidesChoice(r, error)) return r;
        }
        return emptyError<T>(std::move(error));
    }
    // Where every alternative refuses, their errors merged in order.
    bool refuses(const State& s, SyntaxError& error) const override {
        if (ps_.empty()) return false;
        SyntaxError merged(s.position());
        for (const auto& p : ps_) {
            SyntaxError e;
            if (!p.refuses(s, e)) return false;
            mergeInto(merged, std::move(e));
        }
        error = std::move(merged);
        return true;
    }
    bool addStarts(StartChars& starts) const override {
        for (const auto& p : ps_) {
            if (!p.addStarts(starts)) return false;
        }
        return true;
    }

private:
    std::vector<Parser<T>> ps_;
};

}  // namespace detail

// The alternatives in order; an empty list fails without consuming input and
// with the empty error.
template <class T>
Parser<T> choice(std::vector<Parser<T>> ps) {
    return Parser<T>(std::make_shared<detail::ChoiceNode<T>>(std::move(ps)));
}

// p with backtracking: a failure after consuming input becomes one without,
// with the same error; the input position is restored.
template <class T>
Parser<T> attempt(Parser<T> p) {
    return makeParser([p = std::move(p)](State& s) -> Reply<T> {
        State::Mark start = s.mark();
        Reply<T> r = p.run(s);
        if (!r.ok() && r.consumed) {
            s.reset(start);
            r.consumed = false;
        }
        return r;
    });
}

// Applies the label rule to a reply of a parser run on s: when nothing was
// consumed, the expected items of a failure (or of a success's non-empty
// error) become `text` alone.
template <class T>
void applyLabel(Reply<T>& r, InternedString text, const State& s) {
    if (r.consumed) return;
    if (r.ok() && r.error.empty()) return;
    if (!s.detailsAt(r.error.position)) {
        if (r.error.empty()) r.error.messages.push_back(ErrorMessage::placeholder());
        return;
    }
    r.error.messages.setExpected(text);
}

namespace detail {

template <class T>
class LabelNode final : public ParserNode<T> {
public:
    LabelNode(Parser<T> p, InternedString text) : p_(std::move(p)), text_(text) {}
    Reply<T> run(State& s) const override {
        Reply<T> r = p_.run(s);
        applyLabel(r, text_, s);
        return r;
    }
    bool refuses(const State& s, SyntaxError& error) const override {
        Reply<T> r;
        if (!p_.refuses(s, r.error)) return false;
        applyLabel(r, text_, s);
        error = std::move(r.error);
        return true;
    }
    bool addStarts(StartChars& starts) const override { return p_.addStarts(starts); }

private:
    Parser<T> p_;
    InternedString text_;
};

}  // namespace detail

// p labelled with `text` (the empty text removes the expected items).
template <class T>
Parser<T> label(Parser<T> p, std::string_view text) {
    return Parser<T>(std::make_shared<detail::LabelNode<T>>(std::move(p), InternedString(text)));
}

// ---------------------------------------------------------------------------
// Repetitions and optional parts

namespace detail {

// Runs `each` while it succeeds after consuming input (see the file comment),
// after an optional first element. Acc collects the results.
template <class T, class Acc>
class RepeatNode final : public ParserNode<typename Acc::Result> {
public:
    using R = typename Acc::Result;
    RepeatNode(std::optional<Parser<T>> first, Parser<T> each, const char* name)
        : first_(std::move(first)), each_(std::move(each)), name_(name) {}

    Reply<R> run(State& s) const override {
        Acc acc;
        bool firstConsumed = false;
        SyntaxError firstError;
        if (first_) {
            Reply<T> r = first_->run(s);
            if (!r.ok()) return failureAs<R>(std::move(r));
            acc.add(std::move(*r.value));
            firstConsumed = r.consumed;
            firstError = std::move(r.error);
        }
        bool consumed = false;
        SyntaxError beyond;
        for (;;) {
            Reply<T> r = each_.run(s);
            if (r.ok()) {
                if (!r.consumed) {
                    throw InternalError(std::string(name_) +
                                        ": the repeated parser succeeded without consuming input");
                }
                acc.add(std::move(*r.value));
                consumed = true;
                if constexpr (Acc::keepsRefusals) keepRefusalBeyond(std::move(r.error), s, beyond);
                continue;
            }
            if (r.consumed) return failureAs<R>(std::move(r));
            Reply<R> out{std::optional<R>(acc.take()), consumed, std::move(r.error)};
            if (!beyond.empty()) mergeIntoLater(std::move(beyond), out.error);
            if (first_) continueSequence(firstConsumed, std::move(firstError), out);
            return out;
        }
    }
    // With a first element, where that element refuses.
    bool refuses(const State& s, SyntaxError& error) const override { return first_ && first_->refuses(s, error); }
    bool addStarts(StartChars& starts) const override { return first_ && first_->addStarts(starts); }

private:
    std::optional<Parser<T>> first_;
    Parser<T> each_;
    const char* name_;
};

// An accumulator's `keepsRefusals` says whether its repetition keeps a
// refusal that its last run met further on (`keepRefusalBeyond`): not one of
// characters, each read by a parser of one character that looks no further.
template <class T>
struct VectorAcc {
    static constexpr bool keepsRefusals = true;
    using Result = std::vector<T>;
    std::vector<T> items;
    void add(T&& x) { items.push_back(std::move(x)); }
    Result take() { return std::move(items); }
};

struct TextAcc {
    static constexpr bool keepsRefusals = false;
    using Result = std::u32string;
    std::u32string text;
    void add(char32_t c) { text.push_back(c); }
    Result take() { return std::move(text); }
};

template <class T>
struct SkipAcc {
    static constexpr bool keepsRefusals = true;
    using Result = Unit;
    void add(T&&) {}
    Result take() { return {}; }
};

template <class T, class Acc>
Parser<typename Acc::Result> repeat(std::optional<Parser<T>> first, Parser<T> each, const char* name) {
    return Parser<typename Acc::Result>(
        std::make_shared<RepeatNode<T, Acc>>(std::move(first), std::move(each), name));
}

}  // namespace detail

// Zero or more p.
template <class T>
Parser<std::vector<T>> many(Parser<T> p) {
    return detail::repeat<T, detail::VectorAcc<T>>(std::nullopt, std::move(p), "many");
}
// One or more p: p, then zero or more p, by the sequence rule.
template <class T>
Parser<std::vector<T>> many1(Parser<T> p) {
    return detail::repeat<T, detail::VectorAcc<T>>(p, p, "many1");
}
// Zero or more p, results dropped.
template <class T>
Parser<Unit> skipMany(Parser<T> p) {
    return detail::repeat<T, detail::SkipAcc<T>>(std::nullopt, std::move(p), "skipMany");
}
// Zero or more / one or more characters, yielded as one text. p reads one
// character and looks no further: the error of a run is always dropped.
Parser<std::u32string> manyChars(Parser<char32_t> p);
Parser<std::u32string> many1Chars(Parser<char32_t> p);

// One or more p separated by sep: p, then zero or more of sep followed by p.
// After a separator that consumed input the element is required.
template <class T, class S>
Parser<std::vector<T>> sepBy1(Parser<T> p, Parser<S> sep) {
    return detail::repeat<T, detail::VectorAcc<T>>(p, then(std::move(sep), p), "sepBy1");
}

// p, or absent when p fails without consuming input (then carrying p's error).
template <class T>
Parser<std::optional<T>> optional(Parser<T> p) {
    return makeParser([p = std::move(p)](State& s) -> Reply<std::optional<T>> {
        Reply<T> r = p.run(s);
        if (r.ok()) return {std::optional<std::optional<T>>(std::move(r.value)), r.consumed, std::move(r.error)};
        if (r.consumed) return failureAs<std::optional<T>>(std::move(r));
        SyntaxError none(s.position());
        mergeIntoLater(std::move(r.error), none);
        return emptyOk<std::optional<T>>(std::nullopt, std::move(none));
    });
}

// p, or x when p fails without consuming input (then carrying p's error).
template <class T>
Parser<T> option(T x, Parser<T> p) {
    return orElse(std::move(p), pure(std::move(x)));
}

// ---------------------------------------------------------------------------
// Must-not-follow tests. q runs at the current position and the input is
// always given back. When q fails in any way, the test succeeds without
// consuming input and carries q's error. When q succeeds after reading, the
// test fails without consuming input; its error stands after what q read and
// refuses q's result as an `UnexpectedItem` (merged after q's carried error).
// (When q succeeds without reading, the refusal does not apply and the test
// succeeds, carrying the same error.)

// Refuses a character (shown in single-quoted form).
Parser<Unit> notFollowedBy(Parser<char32_t> q);
// Refuses a text (shown in double-quoted form).
Parser<Unit> notFollowedBy(Parser<std::u32string> q);

}  // namespace provana::combinator
