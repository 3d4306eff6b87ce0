// The chain levels' caches of items: the items of one chain as read (runs of
// equal items), the items remembered per text for long chains, and the few
// items a chain took last. A remembered item is taken only where reading it
// would give the same operator, the same operand node and the same end as the
// readers themselves, and no error that the chain keeps; so a chain read with
// the caches gives the reply of one read without them, byte for byte.
// Included by the chain grammar (parser/GrammarChain.cpp) alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "combinator/ControlWordFailures.h"
#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"
#include "model/Builders.h"
#include "parser/OpBinary.h"
#include "text/Unicode.h"

namespace provana::parser::chaincache {

using namespace combinator;
using model::Expr;

// A chain as read: the first operand and each operator with the operand
// after it, the operator given by its place in `ops`. A long chain repeats
// few operators, and remembered items repeat the same operand node: the items
// are kept as runs of equal items, so such a chain takes little room.
template <class Op>
struct Chain {
    struct Run {
        std::uint32_t op;
        Expr operand;
        std::size_t count;
    };
    Expr first;
    std::vector<Op> ops;
    std::vector<Run> runs;
    std::size_t size = 0;  // items

    // Appends an item with a new operator; its place in `ops`.
    std::uint32_t add(Op op, Expr operand) {
        ops.push_back(std::move(op));
        const auto at = static_cast<std::uint32_t>(ops.size() - 1);
        runs.push_back(Run{at, std::move(operand), 1});
        ++size;
        return at;
    }
    // Appends an item with the operator at `op` and the node `operand`
    // (inlined: it is the whole work of an item taken from remembered ones).
    [[gnu::always_inline]] void repeat(std::uint32_t op, const Expr& operand) {
        if (!runs.empty() && runs.back().op == op && runs.back().operand == operand) {
            ++runs.back().count;
        } else {
            runs.push_back(Run{op, operand, 1});
        }
        ++size;
    }
    // Calls f(operator place, operand) for each item in order.
    template <class F>
    void forEach(const F& f) const {
        for (const Run& run : runs) {
            for (std::size_t k = 0; k < run.count; ++k) f(run.op, run.operand);
        }
    }
};

// Whether two operators read are the same: the same node and associativity.
inline char32_t assocOpChar(const AssocOp& o) { return o.op != 0 ? o.op : model::unBin(o.builder); }
inline bool sameOperator(const AssocOp& a, const AssocOp& b) { return assocOpChar(a) == assocOpChar(b) && a.assoc == b.assoc; }
inline bool sameOperator(const model::BinBuilder& a, const model::BinBuilder& b) { return model::unBin(a) == model::unBin(b); }

// One item as the chain reads it: the operator, then the operand, which is
// then required; the item, when both were read and input was consumed, and
// whether its error holds a refusal beyond its end, which the chain keeps
// (`detail::keepRefusalBeyond`).
template <class Op>
struct ReadItem {
    Op op;
    Expr operand;
    bool beyond;
};

// Whether the error of an item that ends at the current place holds a
// refusal that the chain keeps.
inline bool refusalBeyond(const SyntaxError& e, const State& s) {
    return onlyFailures(e) && comparePositions(e.position, s.position()) > 0;
}

template <class Op>
std::optional<ReadItem<Op>> readItem(State& s, const Parser<Expr>& operand, const Parser<Op>& op) {
    Reply<Op> o = op.run(s);
    if (!o.ok()) return std::nullopt;
    Reply<Expr> y = operand.run(s);
    detail::continueSequence(o.consumed, std::move(o.error), y);
    if (!y.ok() || !(o.consumed || y.consumed)) return std::nullopt;
    return ReadItem<Op>{std::move(*o.value), std::move(*y.value), refusalBeyond(y.error, s)};
}

// The items of one chain level (an operator and the operand after it),
// remembered per text, for long chains such as p ⇒ p ⇒ ... ⇒ p or
// 2/3 · 2/3 · ... · 2/3. An item that stands in the input as an operator
// (a control word, or one symbol), blanks, a word (of letters, or of
// digits) and blanks, followed by an operator of the level (the next
// item's) and one character after it, is read everywhere alike: the reply
// of reading it depends only on those characters (the key), as long as the
// readers look no further and the place is far from the nesting limits. The
// operand's readers stop at an operator of this level, which none of them
// reads and where no operand begins (after an operand, a relation statement
// x R y is tried, whose R may begin with "-": 2 -1 2); a control word that
// goes on after a non-letter (\left(, \not\equiv) never ends a key, and one
// that ends a key is followed by a blank there. To be sure the readers look
// no further, an item is remembered only when reading the key followed by
// each of a few texts (a character that no document holds, a digit, a
// letter, a parenthesis, a group), as a parse of its own, reads the same
// item with the same operator and operand (a variable of the same name, or
// a number of the same value), after which no operand begins and the
// level's operator reads the next item's operator. A
// later item with the same key is then taken as it is: the same operator and
// the same operand node, the input moved on by its length, without running
// the readers. Its error is not needed: the item is a variable or a number
// before the level's operator, where nothing is tried beyond the item, and
// the chain drops the error of an item that stands at its end; an item whose
// error holds a refusal beyond its end (which the chain would keep) is never
// remembered. Keys are formed only in long chains (from the `keyedFrom`-th
// item on), so that the items of short ones cost no look-ups and no probes.
// A group opener (\only, \mathop) is never part of a key, since readers that
// look into groups remember their replies there.
//
// The items belong to one chain: each chain read keeps its own, so what an
// earlier chain met costs a later one nothing. They are bounded: once
// `capacity` keys are held (items and keys met once), all are dropped and the
// chain starts afresh, so a chain of ever new items (2 · 3 · … · 4202) pays
// for the drop once per `capacity` items, and the items that repeat after it
// are remembered again.
template <class Op>
class RememberedItems {
public:
    // The items a chain reads before it looks for keys.
    static constexpr std::size_t keyedFrom = 8;

    // Whether shortcuts apply at the current place; if so, the key (a view
    // of the input) and the item's length are set.
    static bool keyAt(const State& s, text::TextView& key, std::size_t& length) {
        if (!shortcutsTaken() || s.depth() >= ControlWordFailures::rememberedDepth) return false;
        text::TextView rest = s.rest();
        const std::size_t operatorEnd = operatorEndAt(rest, 0);
        if (operatorEnd == 0) return false;
        std::size_t i = operatorEnd;
        while (i < rest.size() && rest[i] == U' ') ++i;
        std::size_t word = i;
        if (i < rest.size() && text::isDigit(rest[i])) {
            while (i < rest.size() && text::isDigit(rest[i])) ++i;
        } else {
            while (i < rest.size() && text::isAsciiLetter(rest[i])) ++i;
        }
        if (i == word) return false;
        while (i < rest.size() && rest[i] == U' ') ++i;
        // The next item's operator, then the character after it: a blank
        // after a control word; a blank, a letter or a digit after a symbol.
        std::size_t next = operatorEndAt(rest, i);
        if (next == 0 || next >= rest.size() || next + 1 > maxKey) return false;
        const char32_t after = rest[next];
        if (after != U' ' && (rest[i] == U'\\' || !(text::isAsciiLetter(after) || text::isDigit(after)))) return false;
        key = rest.substr(0, next + 1);
        length = i;
        return true;
    }

    struct Item {
        Op op;
        Expr operand;
    };

    // The remembered item of `key`, if any; it lasts until `remember`
    // drops all items.
    const Item* find(text::TextView key) const {
        auto it = items_.find(key);
        return it == items_.end() || !it->second ? nullptr : &*it->second;
    }

    // Takes `item`, of `length` characters, into `items` with the operator
    // at `op` of the chain's operators, moving the input on.
    [[gnu::always_inline]] static void take(State& s, const Item& item, std::size_t length, std::uint32_t op,
                                            Chain<Op>& chain) {
        chain.repeat(op, item.operand);
        s.advanceOnLine(length);
    }

    // Remembers, when it qualifies, the item read at the place of `key`
    // (`length` characters) by the level's `operand` and `op`: operator o
    // and operand y, ending at `end` characters from there, with `beyond`
    // telling whether its error holds a refusal that the chain keeps. A key
    // is tried on probes the second time it is met, so that the items of a
    // chain that never repeat cost no probes. Whether the items held were
    // dropped first (the table full), which ends every item `find` gave.
    bool remember(text::TextView keyText, std::size_t length, std::size_t end, bool beyond, const Op& o, const Expr& y,
                  const Parser<Expr>& operand, const Parser<Op>& op) {
        bool dropped = false;
        if (items_.size() + seen_.size() >= capacity) {
            items_.clear();
            seen_.clear();
            dropped = true;
        } else if (items_.find(keyText) != items_.end()) {
            return false;
        }
        auto met = seen_.find(keyText);
        if (met == seen_.end()) {
            seen_.emplace(keyText.str());
            return dropped;
        }
        std::u32string key = std::move(seen_.extract(met).value());
        std::optional<Item> kept;
        if (end == length && !beyond && sameLeaf(y, y) && readAlikeOnProbes(key, length, o, y, operand, op)) {
            kept = Item{o, y};
        }
        items_.emplace(std::move(key), std::move(kept));
        return dropped;
    }

    // The most keys held at once.
    static constexpr std::size_t capacity = 4096;

private:
    static constexpr char32_t sentinel = U'\x01';
    static constexpr std::size_t maxKey = 64;

    // Whether the key, followed by each of a few texts (a character that no
    // document holds, a digit, a letter, a parenthesis and a group), reads,
    // as a parse of its own, the item o y of `length` characters, whose error
    // holds no refusal that the chain keeps, and after it no operand, but the
    // level's operator.
    static bool readAlikeOnProbes(const std::u32string& key, std::size_t length, const Op& o, const Expr& y,
                                  const Parser<Expr>& operand, const Parser<Op>& op) {
        static constexpr std::array<std::u32string_view, 5> continuations = {
            U"\x01", U"2", U"x", U"(x)", U"{x}"};
        for (std::u32string_view continuation : continuations) {
            std::u32string probe = key;
            probe += continuation;
            State ps(probe, SourcePosition(), ErrorDetail::none());
            const std::optional<ReadItem<Op>> again = readItem(ps, operand, op);
            if (!again || again->beyond || ps.offset() != length || !sameLeaf(again->operand, y) ||
                !sameOperator(again->op, o)) {
                return false;
            }
            const State::Mark next = ps.mark();
            const Reply<Expr> after = operand.run(ps);
            if (after.ok() || after.consumed) return false;
            ps.reset(next);
            if (!op.run(ps).ok()) return false;
        }
        return true;
    }

    // Two operands read alike: variables of the same name, or numbers of the same value.
    static bool sameLeaf(const Expr& a, const Expr& b) {
        if (const model::Var* va = model::as<model::Var>(a)) {
            const model::Var* vb = model::as<model::Var>(b);
            return vb && vb->name == va->name;
        }
        if (const model::IntLit* na = model::as<model::IntLit>(a)) {
            const model::IntLit* nb = model::as<model::IntLit>(b);
            return nb && nb->value == na->value;
        }
        return false;
    }

    // The end of the operator at i: a control word (of letters) other than a
    // group opener, or one symbol (`operatorSymbol`); 0 when none stands there.
    static std::size_t operatorEndAt(text::TextView rest, std::size_t i) {
        if (i >= rest.size()) return 0;
        if (rest[i] != U'\\') return operatorSymbol(rest[i]) ? i + 1 : 0;
        std::size_t j = i + 1;
        while (j < rest.size() && text::isAsciiLetter(rest[j])) ++j;
        if (j == i + 1) return 0;
        text::TextView word = rest.substr(i + 1, j - i - 1);
        if (word == std::u32string_view(U"only") || word == std::u32string_view(U"mathop")) return 0;
        return j;
    }

    // A character that may stand for an operator of a level on its own: the
    // ASCII arithmetic signs and the symbols beyond ASCII that are not
    // letters (·, ∧, ∪, ...). Whether the level reads it is tried on the probe.
    static bool operatorSymbol(char32_t c) {
        if (c < 0x80) return c == U'+' || c == U'-' || c == U'*' || c == U'/';
        return !text::isLetter(c);
    }

    std::unordered_map<std::u32string, std::optional<Item>, TextKeyHash, TextKeyEqual> items_;
    // The keys met once, not yet tried.
    std::unordered_set<std::u32string, TextKeyHash, TextKeyEqual> seen_;
};

// The items a chain took last from remembered ones, each with its key as it
// stands in the input (which lasts as long as the parse), its length and its
// operator's place in the chain's operators: the items of a long chain are
// mostly alike, or alternate among a few (2/3 · 2/3: "/3 ·" and "· 2/"), and
// these are taken without a look-up. Where the input begins with such a
// key, `keyAt` gives that key there: every end of a part of a key is decided
// by a character of the key.
template <class Op>
class RecentItems {
public:
    struct Entry {
        text::TextView key;
        std::size_t length;
        std::uint32_t op;
        const typename RememberedItems<Op>::Item* item;
    };
    // The entry whose key begins the input at the current place, if any.
    const Entry* at(const State& s) const {
        if (count_ == 0) return nullptr;
        const text::TextView rest = s.rest();
        for (std::size_t k = 0; k < count_; ++k) {
            if (rest.starts_with(entries_[k].key)) return &entries_[k];
        }
        return nullptr;
    }
    void add(const Entry& e) {
        entries_[next_] = e;
        next_ = (next_ + 1) % size;
        if (count_ < size) ++count_;
    }

private:
    static constexpr std::size_t size = 4;
    std::array<Entry, size> entries_;  // the first `count_` set
    std::size_t count_ = 0, next_ = 0;
};

}  // namespace provana::parser::chaincache
