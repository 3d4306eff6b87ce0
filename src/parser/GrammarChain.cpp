#include "parser/GrammarChain.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "combinator/LearntRefusals.h"
#include "parser/GrammarChainCaches.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;
using model::Expr;

namespace {

using namespace chaincache;

// Reads operand (op operand)* by the rules of a sequence followed by a
// repetition: the repetition ends where an operator fails without consuming
// input, and carries that attempt's error; with no item read, that error is
// merged after the first operand's. After an operator the operand is required.
// The error of the last item read is dropped as a repetition drops it: kept
// only where a rule refused what an attempt inside the item read further on
// (`detail::keepRefusalBeyond`), such as a relation statement x R y whose y
// is the substitution y[y, y := a, b], refused at its "]", so that the chain
// reports the refusal wherever the item stands, as after its first operand.
// Where `remembers` says so, the chain remembers its items and takes them
// from what it remembered (`RememberedItems`, made for the chain's first
// key and dropped with it).
//
// The first operand x is read by the caller (see `chainParser`).
template <class Op>
Reply<Chain<Op>> readChain(State& s, Reply<Expr>&& x, const Parser<Expr>& operand, const Parser<Op>& op,
                           bool remembers = false) {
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
    std::optional<RememberedItems<Op>> remembered;
    // The chain fails where an item fails after consuming input, with that
    // item's error alone: a run that goes on from noted failed items starts
    // at the item that failed (`FailedItems`).
    const void* const loop = &op;
    const std::size_t loopStart = s.offset();
    if (const State::Mark* failed = s.failedItem(loop, loopStart)) s.reset(*failed);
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
        bool keyed = remembers && chain.size >= RememberedItems<Op>::keyedFrom &&
                     RememberedItems<Op>::keyAt(s, key, length);
        if (keyed) {
            if (!remembered) remembered.emplace();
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
        const State::Mark startMark = s.mark();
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
                if (keyed && remembered->remember(key, length, s.offset() - start, refusalBeyond(y.error, s),
                                                  *o.value, *y.value, operand, op)) {
                    // The items held were dropped, and with them those taken last.
                    recent = RecentItems<Op>();
                    last = {};
                }
                chain.add(std::move(*o.value), std::move(*y.value));
                itemsConsumed = true;
                detail::keepRefusalBeyond(std::move(y.error), s, beyond);
                continue;
            }
            if (y.consumed) {
                s.noteFailedItem(loop, loopStart, startMark);
                return consumedError<Chain<Op>>(std::move(y.error));
            }
            stop = std::move(y.error);
        } else {
            if (o.consumed) {
                s.noteFailedItem(loop, loopStart, startMark);
                return consumedError<Chain<Op>>(std::move(o.error));
            }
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
                                             const Parser<AssocOp>& op) {
    Reply<Chain<AssocOp>> r = readChain(s, std::move(x), operand, op, true);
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
    Parser<Expr> below = levelsParser(nullptr, *levels_, levels_->levels.size());
    levels_->levels.push_back({[op](const State& s, SyntaxError& error) { return op.refuses(s, error); },
                               [below, op](State& s, Reply<Expr>&& x) {
                                   return assocChainRest(s, std::move(x), below, op);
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
