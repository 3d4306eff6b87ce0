// Failures of a parser at control words, remembered per control word, so
// that a reader tried in vain at the same control word again and again
// answers without running.
//
// This memory stays apart from the first-character checks
// (combinator/QuickRefusal.h). A check knows a reader's failure from the
// class of the first character, learnt from probes once; where a backslash
// can begin the reader, it lets the reader run at every control word. The
// failures here are known per word, learnt from the reader's own runs during
// the parse, and looked up in a table behind a lock. Only the readers tried
// in vain at many control words that their checks cannot tell apart (the
// atom, the spacing items, the operator classes) remember them: remembered
// behind every check that a backslash passes, the look-ups cost more than
// they save (about 0.8 % more instructions for the 200 calculations of
// bench/checker_documents.sh, up to 1.6 % for other documents).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"
#include "text/Unicode.h"

namespace provana::combinator {

// The hash and equality of texts kept as keys of a table, looked up as views
// of the input without making a text.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(text::TextView k) const {
        std::size_t h = 1469598103934665603ull;
        for (std::size_t i = 0; i < k.size(); ++i) h = (h ^ k[i]) * 1099511628211ull;
        return h;
    }
};
struct TextKeyEqual {
    using is_transparent = void;
    bool operator()(text::TextView a, text::TextView b) const { return a == b; }
};

// The failures of a parser at control words, remembered per text. A failure
// that consumed nothing and stands where the parser started, or inside the
// control word there (a spelling such as \converse read as far as "\c" at
// \cdot), depends only on the characters the parser looked at; where it
// begins with a control word,
// those are, but for spellings that go on after the word, the backslash, the
// word and the character after it. To be sure of that, the same parser is run
// once more on exactly those characters followed by a character that no
// document holds: if any test looked further, it met that character and the
// two failures differ, and the failure is not remembered. Otherwise it is
// given for every later place with the same control word and character,
// without running the parser. The failure is learnt at nesting depth 0, and
// holds at every depth far enough from the nesting limits (`nestingLimit`),
// which the few characters of a key bring only a few levels nearer; deeper
// than `rememberedDepth` the parser always runs. A backslash is where a reader
// is tried most often in vain: an atom after each operand followed by an
// operator written as a control word, and before every \CalcStep, \ThisIs,
// \also and \end; spacing after every token.
class ControlWordFailures {
public:
    // The depth from which the parser always runs.
    static constexpr int rememberedDepth = 1000;

    // The remembered failure for the control word at the current place, if any.
    bool find(const State& s, SyntaxError& error) const {
        if (s.depth() >= rememberedDepth) return false;
        text::TextView key;
        if (!keyAt(s, key)) return false;
        const Remembered* found = last_.load(std::memory_order_acquire);
        if (!found || key != text::TextView(found->first)) {
            std::lock_guard<SpinLock> lock(tableLock_);
            auto it = failures_.find(key);
            if (it == failures_.end()) return false;
            found = &*it;
            last_.store(found, std::memory_order_release);
        }
        if (!found->second) return false;
        const Failure& failure = *found->second;
        SourcePosition where = s.position();
        where.column += failure.column;
        error = SyntaxError(where, s.detailsAt(where) ? failure.messages : failure.summary);
        return true;
    }

    // Remembers, when it qualifies, the failure `reply` of p at the current
    // place. Where the parse builds no messages, p is run once more at the
    // same place, as a parse of its own that builds them.
    template <class T>
    void remember(const Parser<T>& p, const State& s, const Reply<T>& reply) {
        if (reply.ok() || reply.consumed || s.depth() >= rememberedDepth) return;
        text::TextView keyText;
        if (!keyAt(s, keyText)) return;
        const std::optional<int> column = columnInWord(s, keyText, reply.error.position);
        if (!column) return;
        {
            std::lock_guard<SpinLock> lock(tableLock_);
            if (failures_.size() >= capacity || failures_.find(keyText) != failures_.end()) return;
        }
        std::u32string key = keyText.str();
        if (!s.detailsAt(reply.error.position)) {
            State full(s.rest(), s.position(), ErrorDetail::all(), s.depth());
            Reply<T> detailed = p.run(full);
            rememberDetailed(p, s, key, *column, detailed);
        } else {
            rememberDetailed(p, s, key, *column, reply);
        }
    }

    // Whether a failure at the control word at the current place would be
    // remembered and none is known there yet (see `learn`).
    bool wants(const State& s) const {
        if (s.depth() >= rememberedDepth) return false;
        text::TextView keyText;
        if (!keyAt(s, keyText)) return false;
        std::lock_guard<SpinLock> lock(tableLock_);
        return failures_.size() < capacity && failures_.find(keyText) == failures_.end();
    }

    // Runs p at the current place as a parse of its own, and remembers its
    // failure there when it qualifies: for a reader whose failure is given
    // apart from its runs.
    template <class T>
    void learn(const Parser<T>& p, const State& s) {
        State own(s.rest(), s.position(), ErrorDetail::all(), s.depth());
        // A failure that consumed nothing left `own` where it began.
        Reply<T> reply = p.run(own);
        remember(p, own, reply);
    }

private:
    static constexpr char32_t sentinel = U'\x01';
    static constexpr std::size_t capacity = 4096;

    struct Failure {
        MessageList messages;
        MessageList summary;
        int column;  // the columns from the place to the failure
    };

    // The columns from the current place to the failure at `failure`, where
    // it stands on the backslash or on a letter of the control word (none of
    // them a tab or a line end). A failure right after the word is not
    // remembered: a test that begins there, such as "\{" after \left, may
    // read past the key and still fail where it began.
    static std::optional<int> columnInWord(const State& s, text::TextView key, const SourcePosition& failure) {
        const SourcePosition& here = s.position();
        if (failure.sourceName != here.sourceName || failure.line != here.line) return std::nullopt;
        const int column = failure.column - here.column;
        if (column < 0 || static_cast<std::size_t>(column) + 2 > key.size()) return std::nullopt;
        return column;
    }

    template <class T>
    void rememberDetailed(const Parser<T>& p, const State& s, std::u32string& key, int column, const Reply<T>& reply) {
        std::u32string probe = key + sentinel;
        State ps(probe, SourcePosition());
        Reply<T> probed = p.run(ps);
        std::optional<Failure> kept;
        SourcePosition where = s.position(), probedWhere;
        where.column += column;
        probedWhere.column += column;
        if (!reply.ok() && !reply.consumed && reply.error.position == where && !probed.ok() && !probed.consumed &&
            probed.error.position == probedWhere && probed.error.messages == reply.error.messages) {
            kept = Failure{reply.error.messages, summaryOf(reply.error.messages), column};
        }
        std::lock_guard<SpinLock> lock(tableLock_);
        failures_.emplace(std::move(key), std::move(kept));
    }

    // The backslash, the letters after it and the character after those (a
    // view of the input).
    static bool keyAt(const State& s, text::TextView& key) {
        text::TextView rest = s.rest();
        if (rest.size() < 3 || rest[0] != U'\\') return false;
        std::size_t n = 1;
        while (n < rest.size() && isLetter(rest[n])) ++n;
        if (n == 1 || n == rest.size() || rest[n] == sentinel) return false;
        key = rest.substr(0, n + 1);
        return true;
    }

    // A letter, ASCII decided without a table look-up.
    static bool isLetter(char32_t c) { return c < 0x80 ? text::isAsciiLetter(c) : text::isLetter(c); }


    // The table is looked up at every control word where a remembered reader
    // is tried, held for a few instructions, and shared by threads only in
    // tests: a flag spun on costs a tenth of a mutex's lock and unlock.
    class SpinLock {
    public:
        void lock() {
            while (held_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        void unlock() { held_.clear(std::memory_order_release); }

    private:
        std::atomic_flag held_;
    };

    using Table = std::unordered_map<std::u32string, std::optional<Failure>, TextKeyHash, TextKeyEqual>;
    using Remembered = Table::value_type;

    mutable SpinLock tableLock_;
    Table failures_;
    // The entry last found: a formula repeats its control words, and the
    // entry is then taken without a look-up. Entries are never removed, and
    // the nodes of the table never move.
    mutable std::atomic<const Remembered*> last_{nullptr};
};

namespace detail {

template <class T>
class RememberingNode final : public ParserNode<T> {
public:
    explicit RememberingNode(Parser<T> p) : p_(std::move(p)) {}
    Reply<T> run(State& s) const override {
        if (!shortcutsTaken() || s.atEnd() || s.peek() != U'\\') return p_.run(s);
        return atControlWord(s);
    }
    // At a control word, where a failure is remembered for it.
    bool refuses(const State& s, SyntaxError& error) const override {
        if (!shortcutsTaken() || s.atEnd() || s.peek() != U'\\') return p_.refuses(s, error);
        return failures_.find(s, error);
    }
    bool addStarts(StartChars& starts) const override { return p_.addStarts(starts); }

private:
    // In a function of its own, so that the frame that stays on the stack
    // while a nested formula is read elsewhere is small.
    [[gnu::noinline]] Reply<T> atControlWord(State& s) const {
        SyntaxError error;
        if (failures_.find(s, error)) return emptyError<T>(std::move(error));
        Reply<T> r = p_.run(s);
        failures_.remember(p_, s, r);
        return r;
    }

    Parser<T> p_;
    mutable ControlWordFailures failures_;
};

}  // namespace detail

// p, giving its remembered failures at control words.
template <class T>
Parser<T> rememberingControlWordFailures(Parser<T> p) {
    return Parser<T>(std::make_shared<const detail::RememberingNode<T>>(std::move(p)));
}

}  // namespace provana::combinator
