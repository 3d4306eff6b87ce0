// The failure of a parser at a character that begins none of its forms,
// learnt once and then given without running the parser.
//
// The atom readers are tried at almost every place of a formula, and most
// of the time nothing of theirs stands there; running all their
// alternatives only to merge the same failures again is the bulk of their
// cost. At a character that can begin none of a parser's forms, every
// alternative fails at once, without consuming input, at the current place,
// naming that character as found: the merged failure has a fixed shape in
// which only the found character varies. `Refusal` learns that shape by
// running the parser once on a probe character and gives the same failure
// for any other such character. It serves the lexical readers of this
// folder only.
#pragma once

#include <vector>

#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"

namespace provana::parser {

class Refusal {
public:
    // The character probed: a control character that begins no form of any
    // reader here.
    static constexpr char32_t probe = U'\x01';

    // Learns the failure of p at the probe character. The shape is usable
    // only when p fails there without consuming input, at the probe's place.
    template <class T>
    static Refusal learn(const combinator::Parser<T>& p) {
        const char32_t input[] = {probe};
        combinator::State s(std::u32string_view(input, 1), combinator::SourcePosition());
        combinator::Reply<T> r = p.run(s);
        Refusal shape;
        shape.usable_ = !r.ok() && !r.consumed && r.error.position == combinator::SourcePosition();
        if (shape.usable_) shape.record(r.error.messages);
        return shape;
    }

    bool usable() const { return usable_; }
    // The failure at the current place of s, whose character is `found`.
    combinator::SyntaxError at(const combinator::State& s, char32_t found) const;

private:
    void record(const combinator::MessageList& messages);

    bool usable_ = false;
    combinator::MessageList messages_;
    combinator::MessageList summary_;  // where messages are not built
    std::vector<bool> isFound_;  // the messages that name the probe as found
};

// p, except that at a character for which `mayBegin` is false the learnt
// failure is given at once. `mayBegin` must hold for every character at
// which p can do anything but fail at once without consuming input; at the
// end of the input p runs.
template <class T, class Pred>
combinator::Parser<T> withRefusal(combinator::Parser<T> p, Pred mayBegin) {
    Refusal refusal = Refusal::learn(p);
    if (!refusal.usable()) return p;
    return combinator::makeParser(
        [p = std::move(p), mayBegin = std::move(mayBegin), refusal = std::move(refusal)](combinator::State& s) {
            if (combinator::shortcutsTaken() && !s.atEnd() && !mayBegin(s.peek())) return combinator::emptyError<T>(refusal.at(s, s.peek()));
            return p.run(s);
        });
}

}  // namespace provana::parser
