#include "parser/GrammarChain.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Appends an item with the operator at `op` and the node `operand`.
    void repeat(std::uint32_t op, const Expr& operand) {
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

// The items of one chain level (an operator and the operand after it),
// remembered per text, for long chains such as p ⇒ p ⇒ ... ⇒ p. An item that
// stands in the input as a control word, blanks, a word of letters and
// blanks, followed by the same control word and a blank (the next item's
// operator), is read everywhere alike: the reply of reading it depends only
// on those characters (the key), as long as the readers look no further and
// the place is far from the nesting limits. The operand's readers stop at
// an operator of this level, which none of them reads; a control word that
// goes on after a non-letter (\left(, \not\equiv) never ends a key. To be
// sure the readers look no further, an item is remembered only when reading
// the key followed by a character that no document holds, as a parse of its
// own, reads the same item with the same operator and variable. A later item with
// the same key is then taken as it is: the same operator and the same
// variable node, the input moved on by its length, without running the
// readers. Its error is not needed: the item is a variable before the
// level's operator, where nothing is tried beyond the item, and the chain
// drops the error of an item that stands at its end.
// A group opener (\only, \mathop) is never part of a key, since readers that
// look into groups remember their replies there.
template <class Op>
class RememberedItems {
public:
    // Whether shortcuts apply at the current place; if so, the key and the
    // item's length are set.
    static bool keyAt(const State& s, std::u32string& key, std::size_t& length) {
        if (!shortcutsTaken() || s.depth() >= ControlWordFailures::rememberedDepth) return false;
        text::TextView rest = s.rest();
        const std::size_t operatorEnd = controlWordEnd(rest, 0);
        if (operatorEnd == 0) return false;
        std::size_t i = operatorEnd;
        while (i < rest.size() && rest[i] == U' ') ++i;
        std::size_t word = i;
        while (i < rest.size() && text::isAsciiLetter(rest[i])) ++i;
        if (i == word) return false;
        while (i < rest.size() && rest[i] == U' ') ++i;
        // The next item's operator word, then a blank.
        std::size_t next = controlWordEnd(rest, i);
        if (next == 0 || next >= rest.size() || rest[next] != U' ' || next + 1 > maxKey) return false;
        if (rest.substr(i, next - i) != rest.substr(0, operatorEnd)) return false;
        key = rest.substr(0, next + 1).str();
        length = i;
        return true;
    }

    struct Item {
        Op op;
        Expr operand;
    };

    // The remembered item of `key`, if any.
    const Item* find(const std::u32string& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = items_.find(key);
        return it == items_.end() || !it->second ? nullptr : &*it->second;
    }

    // Takes `item`, of `length` characters, into `items` with the operator
    // at `op` of the chain's operators, moving the input on.
    static void take(State& s, const Item& item, std::size_t length, std::uint32_t op, Chain<Op>& chain) {
        chain.repeat(op, item.operand);
        s.advanceOnLine(length);
    }

    // Remembers, when it qualifies, the item read at the place of `key`
    // (`length` characters), by `read` (which reads an item as the chain
    // does): operator o and operand y, ending at `end` characters from there.
    template <class Read>
    void remember(const std::u32string& key, std::size_t length, std::size_t end, const Op& o, const Expr& y,
                  const Read& read) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (items_.size() >= capacity || items_.count(key) != 0) return;
        }
        std::optional<Item> kept;
        const model::Var* var = model::as<model::Var>(y);
        if (end == length && var) {
            std::u32string probe = key + sentinel;
            State ps(probe, SourcePosition(), ErrorDetail::none());
            std::optional<std::pair<Op, Expr>> again = read(ps);
            const model::Var* varAgain = again ? model::as<model::Var>(again->second) : nullptr;
            if (again && ps.offset() == length && varAgain && varAgain->name == var->name &&
                sameOperator(again->first, o)) {
                kept = Item{o, y};
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        items_.emplace(key, std::move(kept));
    }

private:
    static constexpr char32_t sentinel = U'\x01';
    static constexpr std::size_t capacity = 4096;
    static constexpr std::size_t maxKey = 64;

    // The end of the control word (of letters) at i, other than a group
    // opener, or 0 when none stands there.
    static std::size_t controlWordEnd(text::TextView rest, std::size_t i) {
        if (i >= rest.size() || rest[i] != U'\\') return 0;
        std::size_t j = i + 1;
        while (j < rest.size() && text::isAsciiLetter(rest[j])) ++j;
        if (j == i + 1) return 0;
        text::TextView word = rest.substr(i + 1, j - i - 1);
        if (word == std::u32string_view(U"only") || word == std::u32string_view(U"mathop")) return 0;
        return j;
    }

    mutable std::mutex mutex_;
    std::unordered_map<std::u32string, std::optional<Item>> items_;
};

// One item as the chain reads it: the operator, then the operand, which is
// then required; the item, when both were read and input was consumed.
template <class Op>
std::optional<std::pair<Op, Expr>> readItem(State& s, const Parser<Expr>& operand, const Parser<Op>& op) {
    Reply<Op> o = op.run(s);
    if (!o.ok()) return std::nullopt;
    Reply<Expr> y = operand.run(s);
    if (!y.ok() || !(o.consumed || y.consumed)) return std::nullopt;
    return std::pair<Op, Expr>(std::move(*o.value), std::move(*y.value));
}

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
    std::u32string key;
    // The item last taken, with its key and length: the items of a long
    // chain are mostly alike, and this one is taken without a look-up. It
    // is set only where keys apply (shortcuts taken, far from the nesting
    // limits), which holds for the whole chain: the chain is read at one
    // depth, and the readers of its items give their levels back. Where the
    // input begins with its key (a view of the same input, compared as
    // bytes), `keyAt` gives that key there: every end of a part of a key is
    // decided by a character of the key.
    text::TextView lastKey;
    std::size_t lastLength = 0;
    std::uint32_t lastOp = 0;
    const typename RememberedItems<Op>::Item* last = nullptr;
    // The error of the last item read where it stands after the item's end.
    SyntaxError beyond;
    for (;;) {
        if (last && s.rest().starts_with(lastKey)) {
            RememberedItems<Op>::take(s, *last, lastLength, lastOp, chain);
            if (!beyond.empty()) beyond = SyntaxError();
            continue;
        }
        std::size_t length = 0;
        bool keyed = remembered && RememberedItems<Op>::keyAt(s, key, length);
        if (keyed) {
            if (const auto* item = remembered->find(key)) {
                // The key as it stands in the input, which lasts as long as the parse.
                lastKey = s.rest().substr(0, key.size());
                chain.ops.push_back(item->op);
                lastOp = static_cast<std::uint32_t>(chain.ops.size() - 1);
                RememberedItems<Op>::take(s, *item, length, lastOp, chain);
                if (!beyond.empty()) beyond = SyntaxError();
                itemsConsumed = true;
                last = item;
                lastLength = length;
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
                    remembered->remember(key, length, s.offset() - start, *o.value, *y.value,
                                   [&](State& ps) { return readItem(ps, operand, op); });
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
    // The first pair refused, from the left.
    std::optional<std::string> message;
    std::optional<std::uint32_t> previous;
    chain.forEach([&](std::uint32_t b, const Expr&) {
        if (!message && previous) message = refusal(chars[*previous], chain.ops[*previous].assoc, chars[b]);
        previous = b;
    });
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
