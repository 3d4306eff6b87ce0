// The refusals of a fixed row of parsers at one place, learnt per key of the
// characters that decide them, so that a row of readers tried in turn where
// most of them refuse at once answers with one look-up.
//
// A row of readers runs at almost every place of a formula: the chain levels
// after every operand, each trying its operators. Each level's first-character
// check (`Parser::refuses`) refuses where its operators cannot begin, and the
// row merges those errors in order. Every such refusal is decided by a few
// characters at the current place, the key: the first-character checks
// (combinator/QuickRefusal.h) look at the first character and, after a
// backslash, at the next one; the remembered failures at control words
// (combinator/ControlWordFailures.h) at the backslash, the letters after it
// and the character after those. The key is the character there (none at
// the end of the input), or a backslash with the letters after it and the
// character after those, or a backslash and the non-letter after it. The
// row's refusals at a key are learnt once, where it has stood at a few places
// (learning costs more than asking at a few places), as the place's own
// replies with and without messages; later places with the same key take
// them without asking the parsers. The errors stand where the place begins
// or right after its first character, and are kept apart from that place,
// with their messages built and not built; a refusal that stands elsewhere
// ends the runs of refusals taken before it, and that parser is asked.
//
// A control-word failure is only remembered from a reader's runs, so a
// level that did not refuse at a key when it was learnt may refuse there
// later: the row then asks it, as before, and never takes a refusal it
// would not give. Remembered failures hold far from the nesting limits
// only, so deeper than `ControlWordFailures::rememberedDepth` and while
// shortcuts are off the parsers are always asked.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "combinator/ControlWordFailures.h"
#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"

namespace provana::combinator {

class LearntRefusals {
public:
    // Lists of messages appended in turn (`MessageList::append`, which leaves
    // out a placeholder alone after a placeholder): `all` of them. Where the
    // first is a placeholder alone, appending them in turn to messages that
    // end in a placeholder leaves it out and then goes on as after it: that
    // gives the messages of `all` after its first (`afterPlaceholder`).
    struct Appended {
        MessageList all;
        bool firstIsPlaceholder = false;
        MessageList afterPlaceholder;

        void add(const MessageList& m) {
            if (all.empty() && m.size() == 1 && m[0].isPlaceholder()) firstIsPlaceholder = true;
            all.append(m);
        }
        // After the last `add`.
        void finish() {
            afterPlaceholder.clear();
            for (std::size_t i = 1; i < all.size(); ++i) afterPlaceholder.push_back(all[i]);
        }
        // Appends each list in turn to `out`.
        void appendTo(MessageList& out) const {
            if (firstIsPlaceholder && !out.empty() && out[out.size() - 1].isPlaceholder()) {
                for (const ErrorMessage& m : afterPlaceholder) out.push_back(m);
            } else {
                out.append(all);
            }
        }
    };
    // The errors of the refusals of one run of parsers that refuse in turn,
    // merged: the errors that survive the merge of all of them, in order,
    // all standing at one place (see `mergeRun`).
    struct Run {
        std::size_t end = 0;       // the first parser after the run that does not refuse
        bool afterFirst = false;   // whether the errors stand after the place's first character
        bool messages = false;     // whether any error has messages (else one without stands for all)
        // The surviving errors' messages not built, appended in turn.
        Appended summary;
    };
    // The refusals at one key: for each parser, the run that begins with it,
    // and the messages of each parser's refusal as built (merged one by one
    // where an error's messages are built, which is rare).
    struct Entry {
        std::vector<Run> runs;
        std::vector<MessageList> built;
        std::vector<bool> builtAfterFirst;
    };

    explicit LearntRefusals(std::size_t count) : count_(count) {}
    LearntRefusals(const LearntRefusals&) = delete;
    LearntRefusals& operator=(const LearntRefusals&) = delete;

    // The refusals at the current place, learnt by `refuses(i, state, error)`
    // (the refusal of parser i); null where they are not learnt (shortcuts
    // off, deep nesting, a place without a key, a key not seen often enough
    // yet, a full table).
    template <class Refuses>
    const Entry* at(const State& s, const Refuses& refuses) const {
        if (!shortcutsTaken() || s.depth() >= ControlWordFailures::rememberedDepth) return nullptr;
        const text::TextView rest = s.rest();
        if (!rest.empty() && rest[0] < asciiLimit && rest[0] != U'\\') {
            const Entry* known = ascii_[rest[0]].load(std::memory_order_acquire);
            if (known) return known;
            // A key is learnt where it stands again and again: learning costs
            // more than a few places where it is not taken.
            if (seenAscii_[rest[0]].fetch_add(1, std::memory_order_relaxed) < learnAfter) return nullptr;
            return learnAscii(s, rest[0], refuses);
        }
        const std::size_t length = keyLength(rest);
        if (length == noKey) return nullptr;
        const text::TextView key = rest.substr(0, length);
        bool learnNow = false;
        if (const Entry* known = find(key, learnNow)) return known;
        return learnNow ? learnKeyed(s, key, refuses) : nullptr;
    }

    // Merges into `error` the errors of the run that begins with parser
    // `from`, as merging each parser's refusal in turn (`mergeInto`) does;
    // gives the first parser after the run.
    static std::size_t mergeRun(const Entry& entry, std::size_t from, const State& s, SyntaxError& error) {
        const Run& run = entry.runs[from];
        if (run.end == from) return from;
        const SourcePosition where = run.afterFirst ? advance(s.position(), s.peek()) : s.position();
        if (!run.messages) {
            mergeInto(error, SyntaxError(where));
            return run.end;
        }
        if (s.detailsAt(where)) {
            for (std::size_t i = from; i < run.end; ++i) {
                if (entry.builtAfterFirst[i] == run.afterFirst && !entry.built[i].empty()) {
                    mergeInto(error, SyntaxError(where, entry.built[i]));
                }
            }
            return run.end;
        }
        const Appended& lists = run.summary;
        if (!error.empty()) {
            const int order = comparePositions(error.position, where);
            if (order > 0) return run.end;
            if (order == 0) {
                lists.appendTo(error.messages);
                return run.end;
            }
        }
        error.position = where;
        error.messages = lists.all;
        return run.end;
    }

private:
    static constexpr char32_t asciiLimit = 128;
    static constexpr std::size_t noKey = static_cast<std::size_t>(-1);
    static constexpr std::size_t capacity = 4096;
    static constexpr unsigned learnAfter = 16;  // places with the key before it is learnt

    // The length of the key at the start of `rest`, or `noKey`.
    static std::size_t keyLength(text::TextView rest) {
        if (rest.empty()) return 0;
        if (rest[0] != U'\\') return 1;
        if (rest.size() < 2) return noKey;
        std::size_t n = 1;
        while (n < rest.size() && isLetter(rest[n])) ++n;
        if (n == 1) return 2;
        if (n == rest.size()) return noKey;
        return n + 1;
    }
    static bool isLetter(char32_t c) { return c < 0x80 ? text::isAsciiLetter(c) : text::isLetter(c); }

    // One parser's refusal at a place, apart from the place.
    struct Refusal {
        bool refuses = false;
        bool afterFirst = false;
        MessageList messages, summary;
    };

    // The refusals of the parsers at the current place.
    // A parser whose refusal stands elsewhere is taken as not refusing: the
    // runs end before it, and it is asked.
    template <class Refuses>
    std::unique_ptr<Entry> learn(const State& s, const Refuses& refuses) const {
        const text::TextView rest = s.rest();
        const SourcePosition start;
        const SourcePosition afterFirst = rest.empty() ? start : advance(start, rest[0]);
        std::vector<Refusal> found(count_);
        for (std::size_t i = 0; i < count_; ++i) {
            State full(rest, start, ErrorDetail::all(), s.depth());
            State bare(rest, start, ErrorDetail::none(), s.depth());
            SyntaxError withMessages, without;
            const bool refusesFull = refuses(i, full, withMessages);
            const bool refusesBare = refuses(i, bare, without);
            if (!refusesFull || !refusesBare || withMessages.position != without.position ||
                withMessages.empty() != without.empty() ||
                (withMessages.position != start && withMessages.position != afterFirst)) {
                continue;
            }
            found[i] = Refusal{true, withMessages.position != start, withMessages.messages, without.messages};
        }
        auto entry = std::make_unique<Entry>();
        entry->runs.resize(count_);
        for (std::size_t from = 0; from < count_; ++from) entry->runs[from] = runOf(found, from);
        for (Refusal& r : found) {
            entry->built.push_back(std::move(r.messages));
            entry->builtAfterFirst.push_back(r.afterFirst);
        }
        return entry;
    }

    // The run of refusals that begins with parser `from`: the errors with
    // messages at the later of the places where such errors stand, or none
    // where no error has messages (those without stand where the later ends).
    static Run runOf(const std::vector<Refusal>& found, std::size_t from) {
        Run run;
        std::size_t end = from;
        while (end < found.size() && found[end].refuses) ++end;
        run.end = end;
        bool anyMessages = false, laterMessages = false;
        for (std::size_t i = from; i < end; ++i) {
            run.afterFirst = run.afterFirst || found[i].afterFirst;
            if (!found[i].messages.empty()) {
                anyMessages = true;
                laterMessages = laterMessages || found[i].afterFirst;
            }
        }
        if (!anyMessages) return run;
        run.afterFirst = laterMessages;
        run.messages = true;
        for (std::size_t i = from; i < end; ++i) {
            if (found[i].messages.empty() || found[i].afterFirst != laterMessages) continue;
            run.summary.add(found[i].summary);
        }
        run.summary.finish();
        return run;
    }

    template <class Refuses>
    [[gnu::noinline]] const Entry* learnAscii(const State& s, char32_t c, const Refuses& refuses) const {
        std::unique_ptr<Entry> entry = learn(s, refuses);
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Entry* known = ascii_[c].load(std::memory_order_acquire)) return known;
        const Entry* kept = entry.get();
        owned_.push_back(std::move(entry));
        ascii_[c].store(kept, std::memory_order_release);
        return kept;
    }

    // The entry of `key`, where learnt; else the key is counted, and
    // `learnNow` tells whether it has stood often enough to be learnt.
    const Entry* find(text::TextView key, bool& learnNow) const {
        // The key last learnt, taken without a look-up: a formula repeats
        // its control words.
        if (const Keyed* last = last_.load(std::memory_order_acquire); last && key == text::TextView(last->key)) {
            return last->entry.get();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = keyed_.find(key);
        if (it == keyed_.end()) {
            if (keyed_.size() < capacity) keyed_.emplace(key.str(), std::make_unique<Keyed>(Keyed{key.str(), nullptr, 1}));
            return nullptr;
        }
        Keyed& keyed = *it->second;
        if (!keyed.entry) {
            learnNow = ++keyed.seen > learnAfter;
            return nullptr;
        }
        last_.store(&keyed, std::memory_order_release);
        return keyed.entry.get();
    }

    template <class Refuses>
    [[gnu::noinline]] const Entry* learnKeyed(const State& s, text::TextView key, const Refuses& refuses) const {
        std::unique_ptr<Entry> entry = learn(s, refuses);
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = keyed_.find(key);
        if (it == keyed_.end()) return nullptr;
        Keyed& keyed = *it->second;
        if (!keyed.entry) keyed.entry = std::move(entry);
        last_.store(&keyed, std::memory_order_release);
        return keyed.entry.get();
    }

    struct Keyed {
        std::u32string key;
        std::unique_ptr<Entry> entry;  // none until learnt
        unsigned seen;                 // places with the key before it is learnt
    };

    std::size_t count_;
    mutable std::array<std::atomic<const Entry*>, asciiLimit> ascii_{};
    mutable std::array<std::atomic<unsigned>, asciiLimit> seenAscii_{};
    mutable std::atomic<const Keyed*> last_{nullptr};
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<Entry>> owned_;
    mutable std::unordered_map<std::u32string, std::unique_ptr<Keyed>, TextKeyHash, TextKeyEqual> keyed_;
};

}  // namespace provana::combinator
