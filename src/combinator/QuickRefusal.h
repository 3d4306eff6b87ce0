// The first-character check that keeps a parser's common failure cheap.
//
// Many readers run at almost every place of a formula and almost always fail
// there without reading: the operator choices after every operand, the
// spacing readers after every token, the forms of an atom, variables and
// constants. Such a reader knows which characters can begin what it reads,
// and which can follow a backslash there. Where the input begins with
// neither, a `QuickRefusal` answers at once with the failure that the reader
// itself gives there (the same outcome, position and messages, in the same
// order), which it learnt once by running the reader on probe inputs.
// Everywhere else the reader runs as it is. A failure may also stand right
// after the first character, where the reader reads that character alone
// and looks no further (a must-not-follow test of one character, such as the
// look-ahead for "(" after an operand): the probe is then run once more with
// one more character after it, which must not change the failure.
//
// The check stands in front of a reader (`refusingQuickly`), or answers for
// one alternative of a choice that passes over the alternatives that cannot
// begin at the first character and merges their failures
// (`knowsFailureAtFirst`, `mergeFailureAtFirst`). Where a backslash can
// begin a reader, its failures at the control words that do not are not
// known from the characters; combinator/ControlWordFailures.h remembers
// those per word.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"

namespace provana::combinator {

namespace detail {
// Whether shortcuts are taken; set by `ShortcutsOff` alone.
extern bool shortcutsOn;
}  // namespace detail

// Whether the readers take their shortcuts: first-character checks and the
// other answers given without running the reader they stand for. Always on
// in the program; tests turn them off to compare every answer with the plain
// readers' (`ShortcutsOff`). Asked at almost every place of a parse, so it
// is read in place.
inline bool shortcutsTaken() { return detail::shortcutsOn; }
// Shortcuts off for as long as it lives.
class ShortcutsOff {
public:
    ShortcutsOff();
    ~ShortcutsOff();
    ShortcutsOff(const ShortcutsOff&) = delete;
    ShortcutsOff& operator=(const ShortcutsOff&) = delete;

private:
    bool before_;
};

// The characters with which what a reader reads can begin.
struct StartChars {
    std::u32string first;           // first characters other than the backslash
    bool letters = false;           // whether every letter (text::isLetter) is a first character too
    bool backslash = false;         // whether something begins with a backslash
    std::u32string afterBackslash;  // the characters that follow that backslash
    bool anyAfterBackslash = false; // whether a backslash alone can begin something

    // The characters of `chars` as first characters (`addFirst`).
    static StartChars of(std::u32string_view chars);
    // Every letter, and the characters of `chars`, as first characters.
    static StartChars lettersAnd(std::u32string_view chars);

    // A first character (a backslash counts as one that any character may follow).
    void addFirst(char32_t c);
    // A backslash followed by c.
    void addAfterBackslash(char32_t c);
    void add(const StartChars& other);
};

// How a reader ended on a probe input.
struct ProbeReply {
    bool ok;
    bool consumed;
    SyntaxError error;
};

// The failures of a reader at places where nothing it reads can begin,
// learnt from probe inputs when first asked (a grammar holds many readers
// that a document never runs).
class QuickRefusal {
public:
    using Probe = std::function<ProbeReply(std::u32string_view)>;
    QuickRefusal(const StartChars& starts, Probe probe);

    // The failures are learnt at nesting depth 0 and hold at every depth far
    // enough from the nesting limits (`nestingLimit`, 12,000 levels and
    // more), where no reader fails for want of a level: a reader enters a few
    // levels at most before it fails at its first character. From this depth
    // on, the reader always runs where messages are built, and a choice
    // passes over none of its alternatives. A parse that builds only the
    // place of its error (`ErrorDetail::none`) is answered at every depth:
    // a reader refused at its first character fails there at any depth, and
    // only the messages, which that parse drops, tell the nesting limit.
    static constexpr int answeredDepth = 11000;
    static bool answersAt(const State& s) { return s.depth() < answeredDepth || s.placeOnly(); }

    // When nothing can begin at the current place, puts the reader's error
    // there into `error` and answers true (never while shortcuts are off).
    bool refuses(const State& s, SyntaxError& error) const;

    // For a choice that passes over its alternatives by the first character
    // alone (whatever follows a backslash), these answer as `refuses` does
    // there, shortcuts taken. Whether something can begin with c:
    bool mayBeginWith(char32_t c) const { return first_.contains(c) || (c == U'\\' && backslash_); }
    // Where nothing can begin with the current character, or at the end of
    // the input: whether the reader's failure there is learnt;
    bool knowsFailureAtFirst(const State& s) const {
        if (!answersAt(s)) return false;
        learnOnce();
        return (s.atEnd() ? otherAtEnd_ : other_).usable;
    }
    // and where it is, that failure merged into `error` as the later of two
    // errors (`mergeInto`), without building it apart.
    void mergeFailureAtFirst(const State& s, SyntaxError& error) const;

private:
    // Where a message names the character found: as unexpected input, or as
    // the item that a must-not-follow test refused.
    enum class Found : std::uint8_t { No, Input, Item };
    // A probe's messages; the placeholders stand for the character found.
    struct Shape {
        bool usable = false;
        bool afterFirst = false;  // the failure stands after the first character
        MessageList messages;
        std::vector<Found> placeholder;
        MessageList summary;  // where messages are not built
    };
    struct CharSet {
        std::array<std::uint64_t, 2> ascii{};
        std::u32string other;  // sorted
        bool letters;          // every letter belongs to the set too
        CharSet(std::u32string_view chars, bool letters);
        bool contains(char32_t c) const {
            if (c < 128) return (ascii[c >> 6] >> (c & 63)) & 1;
            return containsOther(c);
        }
        bool containsOther(char32_t c) const;
    };
    // The shape of the probe's failure on `input`, whose first character, if
    // given, is the only one besides the placeholder named as found.
    Shape learn(std::u32string_view input, std::optional<char32_t> firstFound) const;
    // Learns the shapes, once.
    void learnOnce() const {
        if (!learnt_.load(std::memory_order_acquire)) learnAll();
    }
    [[gnu::noinline]] void learnAll() const;
    // Where the failure of `shape` stands, at the current place.
    static SourcePosition positionOf(const Shape& shape, const State& s) {
        return shape.afterFirst ? advance(s.position(), s.peek()) : s.position();
    }
    // Appends the messages of `shape` to `out`, its placeholders standing for `found`.
    static void appendMessages(const Shape& shape, char32_t found, MessageList& out);
    MessageList instantiate(const Shape& shape, char32_t found) const;
    // The refusal of `refuses` where its messages are built: `shape` at
    // `where`, its placeholders standing for `found` (none at the end).
    [[gnu::noinline]] void refusalWithMessages(const Shape& shape, const SourcePosition& where, bool atEnd,
                                               char32_t found, SyntaxError& error) const;

    CharSet first_;  // the backslash among them where anything may follow it
    bool backslash_;  // whether something begins with a backslash followed by one of afterBackslash_ alone
    CharSet afterBackslash_;
    Probe probe_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> learnt_{false};
    mutable Shape other_, otherAtEnd_, backslashOther_, backslashAtEnd_;
};

// The probe that runs p on an input of its own.
template <class T>
QuickRefusal::Probe probeOf(Parser<T> p) {
    return [p = std::move(p)](std::u32string_view input) {
        State s(input, SourcePosition());
        Reply<T> reply = p.run(s);
        return ProbeReply{reply.ok(), reply.consumed, std::move(reply.error)};
    };
}

namespace detail {

template <class T>
class RefusingNode final : public ParserNode<T> {
public:
    RefusingNode(const StartChars& starts, Parser<T> p) : refusal_(starts, probeOf(p)), starts_(starts), p_(std::move(p)) {}
    Reply<T> run(State& s) const override {
        SyntaxError error;
        if (refusal_.refuses(s, error)) return emptyError<T>(std::move(error));
        return p_.run(s);
    }
    bool refuses(const State& s, SyntaxError& error) const override {
        if (refusal_.refuses(s, error)) return true;
        return !s.atEnd() && s.peek() == U'\\' && p_.refuses(s, error);
    }
    bool addStarts(StartChars& starts) const override {
        starts.add(starts_);
        return true;
    }

private:
    QuickRefusal refusal_;
    StartChars starts_;
    Parser<T> p_;
};

}  // namespace detail

// p with the first-character check of `starts` in front; the check answers
// through `Parser::refuses`, and where it lets p run at a control word, p's
// own refusal (a failure remembered there, combinator/ControlWordFailures.h).
template <class T>
Parser<T> refusingQuickly(const StartChars& starts, Parser<T> p) {
    return Parser<T>(std::make_shared<const detail::RefusingNode<T>>(starts, std::move(p)));
}

// Zero or more runs of p, as `many` reads them (each run consuming input, the
// last one failing without consuming and giving its error), where p reads a
// character for which `plain` holds alone, consuming it and carrying the
// empty error: with shortcuts on, such characters are passed to `addChar`
// without running p. The results of the runs of p go to `add`. Yields the
// outcome, whether input was consumed and the error; `name` names the
// repetition in the error of a broken grammar.
template <class T, class Plain, class AddChar, class Add>
Reply<Unit> repeatWithPlainRuns(const Parser<T>& p, State& s, Plain plain, AddChar addChar, Add add, const char* name) {
    bool consumed = false;
    const bool runsAtOnce = shortcutsTaken();
    for (;;) {
        if (runsAtOnce) {
            while (!s.atEnd() && plain(s.peek())) {
                addChar(s.peek());
                s.advance();
                consumed = true;
            }
        }
        Reply<T> r = p.run(s);
        if (r.ok()) {
            if (!r.consumed) throw InternalError(std::string(name) + ": the repeated parser succeeded without consuming input");
            add(std::move(*r.value));
            consumed = true;
            continue;
        }
        if (r.consumed) return failureAs<Unit>(std::move(r));
        return {Unit{}, consumed, std::move(r.error)};
    }
}

}  // namespace provana::combinator
