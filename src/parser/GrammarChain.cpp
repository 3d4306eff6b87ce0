#include "parser/GrammarChain.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "combinator/ControlWordFailures.h"
#include "combinator/LearntRefusals.h"
#include "combinator/QuickRefusal.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;
using model::Expr;

namespace {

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
char32_t assocOpChar(const AssocOp& o) { return o.op != 0 ? o.op : model::unBin(o.builder); }
bool sameOperator(const AssocOp& a, const AssocOp& b) { return assocOpChar(a) == assocOpChar(b) && a.assoc == b.assoc; }
bool sameOperator(const model::BinBuilder& a, const model::BinBuilder& b) { return model::unBin(a) == model::unBin(b); }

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

    // The remembered item of `key`, if any.
    const Item* find(text::TextView key) const {
        std::lock_guard<std::mutex> lock(mutex_);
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
    // chain that never repeat cost no probes.
    void remember(text::TextView keyText, std::size_t length, std::size_t end, bool beyond, const Op& o, const Expr& y,
                  const Parser<Expr>& operand, const Parser<Op>& op) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (items_.size() + seen_.size() >= capacity || items_.find(keyText) != items_.end()) return;
            if (seen_.find(keyText) == seen_.end()) {
                seen_.emplace(keyText.str());
                return;
            }
        }
        std::u32string key = keyText.str();
        std::optional<Item> kept;
        if (end == length && !beyond && sameLeaf(y, y) && readAlikeOnProbes(key, length, o, y, operand, op)) {
            kept = Item{o, y};
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = seen_.find(key); it != seen_.end()) seen_.erase(it);
        items_.emplace(std::move(key), std::move(kept));
    }

private:
    static constexpr char32_t sentinel = U'\x01';
    static constexpr std::size_t capacity = 4096;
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

    mutable std::mutex mutex_;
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

// Reads operand (op operand)* by the rules of a sequence followed by a
// repetition: the repetition ends where an operator fails without consuming
// input, and carries that attempt's error; with no item read, that error is
// merged after the first operand's. After an operator the operand is required.
// The error of the last item read is dropped as a repetition drops it: kept
// only where a rule refused what an attempt inside the item read further on
// (`detail::keepRefusalBeyond`), such as a relation statement x R y whose y
// is the substitution y[y, y := a, b], refused at its "]", so that the chain
// reports the refusal wherever the item stands, as after its first operand.
// Items are taken from `remembered`, where given, and remembered there.
//
// The first operand x is read by the caller (see `chainParser`).
template <class Op>
Reply<Chain<Op>> readChain(State& s, Reply<Expr>&& x, const Parser<Expr>& operand, const Parser<Op>& op,
                           RememberedItems<Op>* remembered = nullptr) {
    Chain<Op> chain{std::move(*x.value), {}, {}, 0};
    bool itemsConsumed = false;
    // Keys apply (shortcuts taken, far from the nesting limits) for the
    // whole chain or not at all: the chain is read at one depth, and the
    // readers of its items give their levels back.
    RecentItems<Op> recent;
    // The entry taken last, tried before the others at no cost beyond its
    // comparison: a chain of one item repeated (p ⇒ p ⇒ …) takes it every time.
    typename RecentItems<Op>::Entry last{};
    // The error of the last item read where it stands after the item's end.
    SyntaxError beyond;
    for (;;) {
        if (last.item && s.rest().starts_with(last.key)) {
            RememberedItems<Op>::take(s, *last.item, last.length, last.op, chain);
            if (!beyond.empty()) beyond = SyntaxError();
            continue;
        }
        if (const auto* e = recent.at(s)) {
            last = *e;
            RememberedItems<Op>::take(s, *e->item, e->length, e->op, chain);
            if (!beyond.empty()) beyond = SyntaxError();
            continue;
        }
        std::size_t length = 0;
        text::TextView key;
        bool keyed = remembered && chain.size >= RememberedItems<Op>::keyedFrom &&
                     RememberedItems<Op>::keyAt(s, key, length);
        if (keyed) {
            if (const auto* item = remembered->find(key)) {
                chain.ops.push_back(item->op);
                const auto op = static_cast<std::uint32_t>(chain.ops.size() - 1);
                recent.add({key, length, op, item});
                last = {key, length, op, item};
                RememberedItems<Op>::take(s, *item, length, op, chain);
                if (!beyond.empty()) beyond = SyntaxError();
                itemsConsumed = true;
                continue;
            }
        }
        std::size_t start = s.offset();
        SyntaxError stop;
        Reply<Op> o = op.run(s);
        if (o.ok()) {
            Reply<Expr> y = operand.run(s);
            detail::continueSequence(o.consumed, std::move(o.error), y);
            if (y.ok()) {
                if (!y.consumed) {
                    throw InternalError("assocChain: an operator and its operand succeeded without consuming input");
                }
                if (keyed) {
                    remembered->remember(key, length, s.offset() - start, refusalBeyond(y.error, s), *o.value,
                                         *y.value, operand, op);
                }
                chain.add(std::move(*o.value), std::move(*y.value));
                itemsConsumed = true;
                detail::keepRefusalBeyond(std::move(y.error), s, beyond);
                continue;
            }
            if (y.consumed) return consumedError<Chain<Op>>(std::move(y.error));
            stop = std::move(y.error);
        } else {
            if (o.consumed) return consumedError<Chain<Op>>(std::move(o.error));
            stop = std::move(o.error);
        }
        Reply<Chain<Op>> out{std::move(chain), itemsConsumed, std::move(stop)};
        if (!beyond.empty()) mergeIntoLater(std::move(beyond), out.error);
        detail::continueSequence(x.consumed, std::move(x.error), out);
        return out;
    }
}

bool mutuallyAssociative(char32_t earlier, char32_t later) {
    const MutAssoc pair = MutAssocLeft{earlier, later};
    const auto& table = mutAssocs();
    return std::find(table.begin(), table.end(), pair) != table.end();
}

std::string utf8(char32_t c) { return text::encodeUtf8(std::u32string_view(&c, 1)); }

// The refusal of the operator c1 (of associativity a1) followed by c2, or
// nothing when the pair is allowed.
std::optional<std::string> refusal(char32_t c1, Assoc a1, char32_t c2) {
    switch (a1) {
        case Assoc::Left:
            if (c1 == c2 || mutuallyAssociative(c1, c2)) return std::nullopt;
            break;
        case Assoc::Right:
            if (c1 == c2) return std::nullopt;
            break;
        case Assoc::None:
            if (c1 == c2) return utf8(c1) + " does not associate";
            break;
    }
    return utf8(c1) + " does not associate with " + utf8(c2);
}

// The characters of the operators read.
template <class Op>
std::vector<char32_t> operatorChars(const std::vector<Op>& ops, char32_t (*charOf)(const Op&)) {
    std::vector<char32_t> chars;
    chars.reserve(ops.size());
    for (const Op& o : ops) chars.push_back(charOf(o));
    return chars;
}

char32_t relationChar(const model::BinBuilder& b) { return model::unBin(b); }

// The tree of a chain whose adjacent pairs are all allowed: a left-associative
// operator takes the operand read so far as its left side; a right-associative
// one waits until the rest of the chain is folded and takes it as its right
// side.
Expr fold(Expr acc, const Chain<AssocOp>& chain) {
    std::vector<std::pair<const AssocOp*, Expr>> waiting;  // right-associative, with their left sides
    std::size_t i = 0;
    chain.forEach([&](std::uint32_t at, const Expr& operand) {
        const AssocOp& op = chain.ops[at];
        if (++i < chain.size && op.assoc == Assoc::Right) {
            waiting.emplace_back(&op, std::move(acc));
            acc = operand;
        } else {
            acc = op.builder(acc, operand);
        }
    });
    while (!waiting.empty()) {
        acc = waiting.back().first->builder(waiting.back().second, acc);
        waiting.pop_back();
    }
    return acc;
}

}  // namespace

const std::vector<MutAssoc>& mutAssocs() {
    static const std::vector<MutAssoc> table = {
        MutAssocLeft{U'+', U'-'}, MutAssocLeft{U'-', U'+'}, MutAssocLeft{U'·', U'/'},
        MutAssocLeft{U'/', U'·'}, MutAssocLeft{U'≡', U'≢'}, MutAssocLeft{U'≢', U'≡'},
    };
    return table;
}

namespace {

// After the first operand x, where the level's operator may begin: the
// rest of an operator chain.
[[gnu::noinline]] Reply<Expr> assocChainRest(State& s, Reply<Expr>&& x, const Parser<Expr>& operand,
                                             const Parser<AssocOp>& op, RememberedItems<AssocOp>* remembered) {
    Reply<Chain<AssocOp>> r = readChain(s, std::move(x), operand, op, remembered);
    if (!r.ok()) return failureAs<Expr>(std::move(r));
    Chain<AssocOp>& chain = *r.value;
    if (chain.size == 0) return {std::move(chain.first), r.consumed, std::move(r.error)};
    const std::vector<char32_t> chars = operatorChars(chain.ops, assocOpChar);
    // The first pair refused, from the left. The pairs within a run are all
    // the same, and a long chain repeats few pairs (· and / in turn): the
    // last few pairs found allowed are not decided again.
    std::optional<std::string> message;
    std::array<std::pair<std::uint32_t, std::uint32_t>, 4> allowed;
    std::size_t allowedCount = 0, allowedNext = 0;
    const auto check = [&](std::uint32_t a, std::uint32_t b) {
        if (message) return;
        const std::pair<std::uint32_t, std::uint32_t> pair(a, b);
        for (std::size_t k = 0; k < allowedCount; ++k) {
            if (allowed[k] == pair) return;
        }
        message = refusal(chars[a], chain.ops[a].assoc, chars[b]);
        if (message) return;
        allowed[allowedNext] = pair;
        allowedNext = (allowedNext + 1) % allowed.size();
        if (allowedCount < allowed.size()) ++allowedCount;
    };
    std::optional<std::uint32_t> previous;
    for (const auto& run : chain.runs) {
        if (previous) check(*previous, run.op);
        if (run.count > 1) check(run.op, run.op);
        previous = run.op;
    }
    if (message) {
        mergeInto(r.error, failureAt(s, *message));
        return consumedError<Expr>(std::move(r.error));
    }
    return {fold(std::move(chain.first), chain), r.consumed, std::move(r.error)};
}

// After the first operand x, where a relation may begin: the rest of a
// relation chain.
[[gnu::noinline]] Reply<Expr> relationChainRest(State& s, Reply<Expr>&& x, const Parser<Expr>& operand,
                                            const Parser<model::BinBuilder>& relation) {
    Reply<Chain<model::BinBuilder>> r = readChain(s, std::move(x), operand, relation);
    if (!r.ok()) return failureAs<Expr>(std::move(r));
    Chain<model::BinBuilder>& chain = *r.value;
    if (chain.size == 0) return {std::move(chain.first), r.consumed, std::move(r.error)};
    std::vector<model::ChainPair> pairs;
    pairs.reserve(chain.size);
    const std::vector<char32_t> chars = operatorChars(chain.ops, relationChar);
    chain.forEach([&](std::uint32_t at, const Expr& e) { pairs.emplace_back(chars[at], e); });
    return {model::mkConjChain(std::move(chain.first), std::move(pairs)), r.consumed, std::move(r.error)};
}

}  // namespace

// The levels of a `ChainLevels`, tightest first.
struct ChainLevels::Levels {
    struct Level {
        // Whether no operator of the level can begin at the current place, as
        // the operator's first-character check knows; if so, with the error
        // of that check.
        std::function<bool(const State&, SyntaxError&)> refuses;
        // The rest of the level's chain after its first operand x.
        std::function<Reply<Expr>(State&, Reply<Expr>&&)> rest;
    };
    Parser<Expr> operand;
    std::vector<Level> levels;
};

namespace {

// The first `count` levels over their operand: the operand, then, while it
// reads, each level in turn, going on from what the levels below it read.
// The parsers given out own the levels; those of the levels' operands, which
// the levels hold, do not (they would hold themselves).
class ChainLevelsNode final : public ParserNode<Expr> {
public:
    ChainLevelsNode(std::shared_ptr<const ChainLevels::Levels> owner, const ChainLevels::Levels* levels, std::size_t count)
        : owner_(std::move(owner)), levels_(levels), count_(count), refusals_(count) {}
    // Where a level's operator cannot begin, its chain is its first operand
    // x alone, and x is made its reply: the operand's error merged with that
    // of the operator's check, what reading the chain gives there (no
    // remembered item begins where the operator cannot). The levels that
    // refuse in turn at one place are taken at once where their refusals
    // there are learnt (`LearntRefusals`).
    Reply<Expr> run(State& s) const override {
        Reply<Expr> x = levels_->operand.run(s);
        std::size_t i = 0;
        while (i < count_ && x.ok()) {
            const auto levelRefuses = [this](std::size_t k, const State& at, SyntaxError& error) {
                return levels_->levels[k].refuses(at, error);
            };
            if (const LearntRefusals::Entry* learnt = refusals_.at(s, levelRefuses)) {
                i = LearntRefusals::mergeRun(*learnt, i, s, x.error);
                if (i == count_) break;
            }
            const ChainLevels::Levels::Level& level = levels_->levels[i];
            SyntaxError stop;
            if (level.refuses(s, stop)) {
                mergeIntoLater(std::move(x.error), stop);
                x.error = std::move(stop);
            } else {
                x = level.rest(s, std::move(x));
            }
            ++i;
        }
        return x;
    }

private:
    std::shared_ptr<const ChainLevels::Levels> owner_;
    const ChainLevels::Levels* levels_;
    std::size_t count_;
    LearntRefusals refusals_;
};

// The parser of the first `count` levels, owning them when `owner` is given.
Parser<Expr> levelsParser(std::shared_ptr<const ChainLevels::Levels> owner, const ChainLevels::Levels& levels,
                          std::size_t count) {
    if (count == 0) return levels.operand;
    return Parser<Expr>(std::make_shared<const ChainLevelsNode>(std::move(owner), &levels, count));
}

}  // namespace

ChainLevels::ChainLevels(Parser<Expr> operand) : levels_(std::make_shared<Levels>()) {
    levels_->operand = std::move(operand);
}

void ChainLevels::addAssoc(Parser<AssocOp> op) {
    auto remembered = std::make_shared<RememberedItems<AssocOp>>();
    Parser<Expr> below = levelsParser(nullptr, *levels_, levels_->levels.size());
    levels_->levels.push_back({[op](const State& s, SyntaxError& error) { return op.refuses(s, error); },
                               [below, op, remembered](State& s, Reply<Expr>&& x) {
                                   return assocChainRest(s, std::move(x), below, op, remembered.get());
                               }});
}

void ChainLevels::addRelation(Parser<model::BinBuilder> relation) {
    Parser<Expr> below = levelsParser(nullptr, *levels_, levels_->levels.size());
    levels_->levels.push_back({[relation](const State& s, SyntaxError& error) { return relation.refuses(s, error); },
                               [below, relation](State& s, Reply<Expr>&& x) {
                                   return relationChainRest(s, std::move(x), below, relation);
                               }});
}

Parser<Expr> ChainLevels::parser() const { return levelsParser(levels_, *levels_, levels_->levels.size()); }

}  // namespace provana::parser
