// The core of the parser library over a decoded text (`text::TextView`: the
// characters as code points, kept one, two or four bytes each): the state
// of a parse, replies, parsers and the making of parsers from functions.
//
// A `Parser<T>` is a value: a shared, immutable parsing function that reads
// from a `State` (the input and the current position) and returns a
// `Reply<T>`. A reply ends in one of four ways: succeeded after consuming
// input, succeeded without consuming input, failed after consuming input,
// failed without consuming input; every reply carries a `SyntaxError` (on a
// success it records what else could have been accepted where the success
// ended). The combinators (combinator/Combinators.h) build and merge these
// errors by fixed rules.
//
// Rules of a parsing function (for parsers written with `makeParser`): a
// failure without consuming input leaves the state where it started; a
// success leaves it after what was read. After a failure that consumed input
// the state is left anywhere: `attempt` (or the caller that gives up) puts
// it back.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "InternalError.h"
#include "combinator/FailedItems.h"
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
    // Whether only failure messages are built: a parse whose error stands
    // for its place alone (its messages are built by another run).
    bool placeOnly() const { return kind_ == Kind::None; }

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
    using Mark = InputPlace;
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
    bool placeOnly() const { return detail_.placeOnly(); }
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

    // The failed items this parse notes, or those it goes on from
    // (`FailedItems`); neither by default.
    void noteFailedItems(FailedItems* notes) { noting_ = notes; }
    void goOnFromFailedItems(const FailedItems* notes) { replaying_ = notes; }
    // Notes that the loop `loop`, begun at offset `loopStart`, failed at the
    // item begun at `item` after the item consumed input.
    void noteFailedItem(const void* loop, std::size_t loopStart, const Mark& item) {
        if (noting_) noting_->note(loop, loopStart, depth_, item);
    }
    // Where the loop `loop`, begun here at offset `loopStart`, failed in the
    // run noted, if this run goes on from there; else null.
    const Mark* failedItem(const void* loop, std::size_t loopStart) const {
        return replaying_ ? replaying_->find(loop, loopStart, depth_) : nullptr;
    }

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
    FailedItems* noting_ = nullptr;
    const FailedItems* replaying_ = nullptr;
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

}  // namespace provana::combinator
