// Parsers and their combinators over a decoded text (`text::TextView`: the
// characters as code points, kept one, two or four bytes each).
//
// A `Parser<T>` is a value: a shared, immutable parsing function that reads
// from a `State` (the input and the current position) and returns a
// `Reply<T>`. A reply ends in one of four ways: succeeded after consuming
// input, succeeded without consuming input, failed after consuming input,
// failed without consuming input; every reply carries a `SyntaxError` (on a
// success it records what else could have been accepted where the success
// ended). The combinators below build and merge these errors by fixed rules:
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
//
// Rules of a parsing function (for parsers written with `makeParser`): a
// failure without consuming input leaves the state where it started; a
// success leaves it after what was read. After a failure that consumed input
// the state is left anywhere: `attempt` (or the caller that gives up) puts
// it back.
//
// Recursive grammars refer to rules that are completed later through `Rule`
// (a named forward declaration) or `lazy` (a rule built on its first use).
// A rule that refers to itself keeps itself alive; grammars are meant to be
// built once and kept.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "InternalError.h"
#include "combinator/SyntaxError.h"
#include "text/DecodedText.h"

namespace provana::combinator {

// The result of parsers that yield nothing.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

class MemoTable;
struct StartChars;

// How much of its syntax errors a parse builds. Whether a parser succeeds,
// and what it consumes, never depends on the messages of the errors, so a
// parse may leave them out where no one will read them. Errors whose
// messages are not built keep their positions, their failure messages and,
// for all other messages, one placeholder (`summaryOf`): an error has
// messages exactly when it would have them in full, so errors merge to the
// same positions as in full.
class ErrorDetail {
public:
    // Every message (the default).
    static ErrorDetail all() { return ErrorDetail(Kind::All, {}); }
    // No messages but failure messages.
    static ErrorDetail none() { return ErrorDetail(Kind::None, {}); }
    // Every message of the errors at p or further on; no others.
    static ErrorDetail from(SourcePosition p) { return ErrorDetail(Kind::From, p); }

    // Whether the messages of an error at p are built.
    bool at(const SourcePosition& p) const {
        return kind_ == Kind::All || (kind_ == Kind::From && comparePositions(p, from_) >= 0);
    }

private:
    enum class Kind { All, None, From };
    ErrorDetail(Kind kind, SourcePosition from) : kind_(kind), from_(from) {}
    Kind kind_;
    SourcePosition from_;
};

// The input of one parse and the current place in it. The input text is not
// copied: it must outlive the parse.
class State {
public:
    // A parse of input from `start`, building its errors as `detail` says,
    // inside `depth` levels of nesting (see `nestingLimit`).
    State(text::TextView input, SourcePosition start, ErrorDetail detail = ErrorDetail::all(), int depth = 0);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool atEnd() const { return cur_ == end_; }
    // The character at the current place; only when not at the end.
    char32_t peek() const {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t word;
            std::memcpy(&word, cur_, sizeof word);
            return word & mask_;
        } else {
            return text::TextView::load(cur_, shift_);
        }
    }
    // Consumes the current character; only when not at the end.
    void advance() {
        char32_t c = peek();
        cur_ += std::size_t{1} << shift_;
        if (c == U'\n') {
            ++position_.line;
            position_.column = 1;
        } else if (c == U'\t') {
            position_.column += 8 - ((position_.column - 1) % 8);
        } else {
            ++position_.column;
        }
    }
    const SourcePosition& position() const { return position_; }
    // Characters consumed since the start of the parse.
    std::size_t offset() const { return static_cast<std::size_t>(cur_ - begin_) >> shift_; }
    // The unread rest of the input.
    text::TextView rest() const {
        return text::TextView::withShift(cur_, static_cast<std::size_t>(end_ - cur_) >> shift_,
                                         static_cast<unsigned char>(shift_));
    }
    // Consumes the next n characters, all on the current line and none of
    // them a tab.
    void advanceOnLine(std::size_t n) {
        cur_ += n << shift_;
        position_.column += static_cast<int>(n);
    }

    // A saved place, to return to with `reset`.
    struct Mark {
        const unsigned char* at;
        int line;
        int column;
    };
    Mark mark() const { return {cur_, position_.line, position_.column}; }
    void reset(const Mark& m) {
        cur_ = m.at;
        position_.line = m.line;
        position_.column = m.column;
    }

    // The memo table of this parse, made on first use.
    MemoTable& memoTable() {
        if (!memo_) makeMemoTable();
        return *memo_;
    }

    // Whether the messages of an error at p are built (`ErrorDetail`).
    bool detailsAt(const SourcePosition& p) const { return detail_.at(p); }
    // The messages of an error at p: `messages` or their summary.
    MessageList messagesAt(const SourcePosition& p, std::initializer_list<ErrorMessage> messages) const {
        if (detailsAt(p)) return MessageList(messages);
        for (const ErrorMessage& m : messages) {
            if (m.kind() == MessageKind::FailureMessage) return summaryOf(messages.begin(), messages.end());
        }
        return {ErrorMessage::placeholder()};
    }
    MessageList messagesAt(const SourcePosition& p, const MessageList& messages) const {
        if (detailsAt(p)) return messages;
        return summaryOf(messages);
    }
    // The error with `messages` at the current place.
    SyntaxError error(std::initializer_list<ErrorMessage> messages) const {
        return SyntaxError(position_, messagesAt(position_, messages));
    }
    SyntaxError error(const MessageList& messages) const { return SyntaxError(position_, messagesAt(position_, messages)); }

    // How many nested constructs the parse is inside (see `nestingLimit`).
    int depth() const { return depth_; }
    // One level deeper for as long as it lives.
    class Deeper {
    public:
        explicit Deeper(State& s) : s_(s) { ++s_.depth_; }
        ~Deeper() { --s_.depth_; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        State& s_;
    };

private:
    const unsigned char* begin_;
    const unsigned char* cur_;
    const unsigned char* end_;
    unsigned shift_;  // log2 of the bytes per character
    std::uint32_t mask_;  // the bits of a character in four bytes read at one
    SourcePosition position_;
    ErrorDetail detail_;
    int depth_;
    std::unique_ptr<MemoTable> memo_;
    void makeMemoTable();
};

// The outcome of running a parser: a value exactly on success, whether input
// was consumed, and the error that comes with every outcome.
template <class T>
struct Reply {
    std::optional<T> value;
    bool consumed = false;
    SyntaxError error;

    bool ok() const { return value.has_value(); }
};

template <class T>
Reply<T> consumedOk(T value, SyntaxError&& error) {
    return {std::optional<T>(std::move(value)), true, std::move(error)};
}
template <class T>
Reply<T> emptyOk(T value, SyntaxError&& error) {
    return {std::optional<T>(std::move(value)), false, std::move(error)};
}
template <class T>
Reply<T> consumedError(SyntaxError&& error) {
    return {std::nullopt, true, std::move(error)};
}
template <class T>
Reply<T> emptyError(SyntaxError&& error) {
    return {std::nullopt, false, std::move(error)};
}
// A failed reply passed on as a failure of another result type.
template <class U, class T>
Reply<U> failureAs(Reply<T>&& r) {
    return {std::nullopt, r.consumed, std::move(r.error)};
}

template <class T>
class ParserNode {
public:
    virtual ~ParserNode() = default;
    virtual Reply<T> run(State& s) const = 0;
    // See `Parser::refuses`.
    virtual bool refuses(const State&, SyntaxError&) const { return false; }
    // See `Parser::addStarts`.
    virtual bool addStarts(StartChars&) const { return false; }
};

template <class T>
class Parser {
public:
    using Result = T;

    // A parser that is not set yet; running it throws `InternalError`.
    Parser();
    explicit Parser(std::shared_ptr<const ParserNode<T>> node) : node_(std::move(node)) {}

    Reply<T> run(State& s) const { return node_->run(s); }
    // Whether the parser, run at the current place, would fail there at once
    // without consuming input, as its first-character check knows without
    // running it (see combinator/QuickRefusal.h); if so, `error` is set to
    // the error of that failure. A parser without such a check answers false.
    bool refuses(const State& s, SyntaxError& error) const { return node_->refuses(s, error); }
    // Adds to `starts` the characters with which what the parser reads can
    // begin, as its first-character check knows them, and answers true;
    // where the parser is not made of such checks, it answers false and
    // `starts` says nothing. Where a parser knows its characters, it fails at
    // once without consuming input everywhere else.
    bool addStarts(StartChars& starts) const { return node_->addStarts(starts); }
    // Identifies the parser (memo keys).
    const void* id() const { return node_.get(); }

private:
    std::shared_ptr<const ParserNode<T>> node_;
};

namespace detail {

template <class R>
struct ReplyValue;
template <class T>
struct ReplyValue<Reply<T>> {
    using type = T;
};

template <class T, class F>
class FunctionNode final : public ParserNode<T> {
public:
    explicit FunctionNode(F f) : f_(std::move(f)) {}
    Reply<T> run(State& s) const override { return f_(s); }

private:
    F f_;
};

}  // namespace detail

// A parser from a parsing function `Reply<T>(State&)` (see the rules above).
template <class F>
auto makeParser(F f) {
    using T = typename detail::ReplyValue<std::invoke_result_t<F&, State&>>::type;
    return Parser<T>(std::make_shared<detail::FunctionNode<T, F>>(std::move(f)));
}

template <class T>
Parser<T>::Parser()
    : Parser(makeParser([](State&) -> Reply<T> { throw InternalError("combinator: a parser was run before it was set"); })) {}

// ---------------------------------------------------------------------------
// Results without reading

// Succeeds without consuming input, yielding x and carrying the empty error.
template <class T>
Parser<T> pure(T x) {
    return makeParser([x = std::move(x)](State& s) { return emptyOk<T>(x, SyntaxError(s.position())); });
}

// Fails without consuming input with the failure message `message`.
template <class T>
Parser<T> fail(std::string_view message) {
    ErrorMessage m = ErrorMessage::failureMessage(InternedString(message));
    return makeParser([m](State& s) { return emptyError<T>(SyntaxError(s.position(), {m})); });
}

// The error of an explicit failure with `message` at the current position (for
// parsing functions that fail with a text made while parsing).
SyntaxError failureAt(const State& s, std::string_view message);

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

// ---------------------------------------------------------------------------
// Recursion

namespace detail {

// The cell of a rule or a lazy parser holds a parser that may run the cell
// again, a cycle that reference counts never free. Every such cell is
// registered with `releaseAtExit`: when the program ends, after the grammars
// kept in static variables are gone, what each cell still holds is dropped,
// so the cycles are freed and a leak checker sees only real leaks.
struct SelfReferringCell {
    virtual ~SelfReferringCell() = default;
    // Drops the parser the cell holds.
    virtual void release() = 0;
};
void releaseAtExit(const std::shared_ptr<SelfReferringCell>& cell);

}  // namespace detail

// A named rule that can be used before it is defined: every copy of the rule
// (and every parser made from it) runs the definition given last to `define`.
// Running it undefined throws `InternalError` naming the rule.
template <class T>
class Rule {
public:
    explicit Rule(std::string name) : cell_(std::make_shared<Cell>()) {
        cell_->name = std::move(name);
        detail::releaseAtExit(cell_);
    }

    void define(Parser<T> p) const { cell_->definition = std::move(p); }
    Parser<T> parser() const { return Parser<T>(std::make_shared<const Node>(cell_)); }
    operator Parser<T>() const { return parser(); }

private:
    struct Cell final : detail::SelfReferringCell {
        std::string name;
        std::optional<Parser<T>> definition;
        void release() override { std::optional<Parser<T>> dropped = std::exchange(definition, std::nullopt); }
    };
    // Runs the definition; refuses where the definition refuses.
    class Node final : public ParserNode<T> {
    public:
        explicit Node(std::shared_ptr<Cell> cell) : cell_(std::move(cell)) {}
        Reply<T> run(State& s) const override { return defined().run(s); }
        bool refuses(const State& s, SyntaxError& error) const override { return defined().refuses(s, error); }
        bool addStarts(StartChars& starts) const override { return defined().addStarts(starts); }

    private:
        const Parser<T>& defined() const {
            if (!cell_->definition) throw InternalError("combinator: rule used before it was defined: " + cell_->name);
            return *cell_->definition;
        }
        std::shared_ptr<Cell> cell_;
    };
    std::shared_ptr<Cell> cell_;
};

// A parser made by make() on its first run and kept from then on, so that
// rules written as functions can refer to each other in a cycle.
template <class F>
auto lazy(F make) {
    using P = std::invoke_result_t<F&>;
    using T = typename P::Result;
    struct Cell final : detail::SelfReferringCell {
        explicit Cell(F f) : make(std::move(f)) {}
        F make;
        std::once_flag once;
        std::optional<P> parser;
        void release() override { std::optional<P> dropped = std::exchange(parser, std::nullopt); }
    };
    auto cell = std::make_shared<Cell>(std::move(make));
    detail::releaseAtExit(cell);
    return makeParser([cell](State& s) -> Reply<T> {
        std::call_once(cell->once, [&] { cell->parser.emplace(cell->make()); });
        return cell->parser->run(s);
    });
}

// ---------------------------------------------------------------------------
// Nesting

// p, one level deeper in the nesting of the parse. Readers of nested
// constructs (groups, parenthesised formulas) go through it, so that the
// depth of the reading, and with it the stack, stays bounded: when
// `maxDepth` levels are open already, it fails without consuming input, with
// the failure message `message` at the current place, instead of running p.
template <class T>
Parser<T> nestingLimit(Parser<T> p, int maxDepth, std::string_view message) {
    ErrorMessage tooDeep = ErrorMessage::failureMessage(InternedString(message));
    return makeParser([p = std::move(p), maxDepth, tooDeep](State& s) -> Reply<T> {
        if (s.depth() >= maxDepth) return emptyError<T>(SyntaxError(s.position(), {tooDeep}));
        State::Deeper deeper(s);
        return p.run(s);
    });
}

// ---------------------------------------------------------------------------
// Memoisation

// The replies remembered in one parse, by parser and place. A parse that
// looks into nested constructs remembers several replies at every level, so
// the table keeps them in room of its own, given out in large blocks and
// freed with the table, and finds them in one flat array (open addressing)
// rather than in a node per entry.
class MemoTable {
public:
    struct EntryBase {
        virtual ~EntryBase() = default;
        // The key: the parser and the place.
        const void* parser = nullptr;
        std::size_t offset = 0;
    };
    template <class T>
    struct Entry final : EntryBase {
        Entry(Reply<T> r, State::Mark e) : reply(std::move(r)), end(e) {}
        Reply<T> reply;
        State::Mark end;
    };

    MemoTable() = default;
    MemoTable(const MemoTable&) = delete;
    MemoTable& operator=(const MemoTable&) = delete;
    ~MemoTable();

    EntryBase* find(const void* parser, std::size_t offset) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(parser, offset);; i = (i + 1) & (slots_.size() - 1)) {
            EntryBase* entry = slots_[i];
            if (!entry) return nullptr;
            if (entry->parser == parser && entry->offset == offset) return entry;
        }
    }
    // Keeps an entry E made of args for (parser, offset), in place of any
    // entry kept there before.
    template <class E, class... Args>
    void emplace(const void* parser, std::size_t offset, Args&&... args) {
        void* room = room_.allocate(sizeof(E), alignof(E));
        put(parser, offset, new (room) E(std::forward<Args>(args)...));
    }

private:
    std::size_t slotOf(const void* parser, std::size_t offset) const {
        std::size_t h = reinterpret_cast<std::uintptr_t>(parser) ^ (offset * 0x9E3779B97F4A7C15ull);
        h ^= h >> 29;
        return (h * 0xBF58476D1CE4E5B9ull >> 20) & (slots_.size() - 1);
    }
    void put(const void* parser, std::size_t offset, EntryBase* entry);
    void grow();

    std::vector<EntryBase*> slots_;  // each entry holds its key
    std::size_t used_ = 0;
    std::pmr::monotonic_buffer_resource room_;
};

// p, with its reply at each input position kept for the rest of the parse:
// a second run at the same position gives the same outcome, value, error and
// end position without reading again.
template <class T>
Parser<T> memo(Parser<T> p) {
    return makeParser([p](State& s) -> Reply<T> {
        // Keyed by the inner parser, which every copy of this memo parser shares.
        const void* key = p.id();
        std::size_t offset = s.offset();
        MemoTable& table = s.memoTable();
        if (auto* found = table.find(key, offset)) {
            auto& entry = static_cast<MemoTable::Entry<T>&>(*found);
            s.reset(entry.end);
            return entry.reply;
        }
        Reply<T> r = p.run(s);
        table.emplace<MemoTable::Entry<T>>(key, offset, r, s.mark());
        return r;
    });
}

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
// error is the one a parse that builds every message would give.
template <class T>
ParseResult<T> runParserAt(const Parser<T>& p, text::TextView input, SourcePosition start) {
    SourcePosition where;
    {
        State s(input, start, ErrorDetail::none());
        Reply<T> r = p.run(s);
        if (r.ok()) return ParseResult<T>(std::move(*r.value));
        where = r.error.position;
    }
    State s(input, start, ErrorDetail::from(where));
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
