#include "parser/GrammarChain.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;
using model::Expr;

namespace {

// A chain as read: the first operand and each operator with the operand after it.
template <class Op>
struct Chain {
    Expr first;
    std::vector<std::pair<Op, Expr>> items;
};

// Reads operand (op operand)* by the rules of a sequence followed by a
// repetition: the repetition ends where an operator fails without consuming
// input, and carries that attempt's error; with no item read, that error is
// merged after the first operand's. After an operator the operand is required.
//
// The first operand x is read by the caller (see `chainParser`).
template <class Op>
Reply<Chain<Op>> readChain(State& s, Reply<Expr>&& x, const Parser<Expr>& operand, const Parser<Op>& op) {
    Chain<Op> chain{std::move(*x.value), {}};
    bool itemsConsumed = false;
    for (;;) {
        SyntaxError stop;
        Reply<Op> o = op.run(s);
        if (o.ok()) {
            Reply<Expr> y = operand.run(s);
            detail::continueSequence(o.consumed, std::move(o.error), y);
            if (y.ok()) {
                if (!y.consumed) {
                    throw InternalError("assocChain: an operator and its operand succeeded without consuming input");
                }
                chain.items.emplace_back(std::move(*o.value), std::move(*y.value));
                itemsConsumed = true;
                continue;
            }
            if (y.consumed) return consumedError<Chain<Op>>(std::move(y.error));
            stop = std::move(y.error);
        } else {
            if (o.consumed) return consumedError<Chain<Op>>(std::move(o.error));
            stop = std::move(o.error);
        }
        Reply<Chain<Op>> out{std::move(chain), itemsConsumed, std::move(stop)};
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

struct Operator {
    model::BinBuilder builder;
    char32_t op;
    Assoc assoc;
};

// The tree of a chain whose adjacent pairs are all allowed: a left-associative
// operator takes the operand read so far as its left side; a right-associative
// one waits until the rest of the chain is folded and takes it as its right
// side.
Expr fold(Expr acc, const std::vector<Operator>& ops, std::vector<Expr>& operands) {
    std::vector<std::pair<const Operator*, Expr>> waiting;  // right-associative, with their left sides
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (i + 1 < ops.size() && ops[i].assoc == Assoc::Right) {
            waiting.emplace_back(&ops[i], std::move(acc));
            acc = std::move(operands[i]);
        } else {
            acc = ops[i].builder(acc, operands[i]);
        }
    }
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

// The parser of a chain: the first operand, then, when it was read, `rest`
// (a function of the state, that reply, the operand and the operator). Nested
// formulas pass through every level of chains while their first operand is
// read, so the frame that stays on the stack meanwhile holds the operand's
// reply alone.
template <class Op, class Rest>
Parser<Expr> chainParser(Parser<Expr> operand, Parser<Op> op, Rest rest) {
    return makeParser([operand = std::move(operand), op = std::move(op), rest](State& s) -> Reply<Expr> {
        Reply<Expr> x = operand.run(s);
        if (!x.ok()) return x;
        return rest(s, std::move(x), operand, op);
    });
}

[[gnu::noinline]] Reply<Expr> assocChainRest(State& s, Reply<Expr>&& x, const Parser<Expr>& operand,
                                         const Parser<AssocOp>& op) {
    Reply<Chain<AssocOp>> r = readChain(s, std::move(x), operand, op);
    if (!r.ok()) return failureAs<Expr>(std::move(r));
    Chain<AssocOp>& chain = *r.value;
    if (chain.items.empty()) return {std::move(chain.first), r.consumed, std::move(r.error)};
    std::vector<Operator> ops;
    std::vector<Expr> operands;
    ops.reserve(chain.items.size());
    operands.reserve(chain.items.size());
    for (auto& [o, e] : chain.items) {
        char32_t c = model::unBin(o.builder);
        ops.push_back({std::move(o.builder), c, o.assoc});
        operands.push_back(std::move(e));
    }
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (auto message = refusal(ops[i].op, ops[i].assoc, ops[i + 1].op)) {
            mergeInto(r.error, failureAt(s, *message));
            return consumedError<Expr>(std::move(r.error));
        }
    }
    return {fold(std::move(chain.first), ops, operands), r.consumed, std::move(r.error)};
}

[[gnu::noinline]] Reply<Expr> relationChainRest(State& s, Reply<Expr>&& x, const Parser<Expr>& operand,
                                            const Parser<model::BinBuilder>& relation) {
    Reply<Chain<model::BinBuilder>> r = readChain(s, std::move(x), operand, relation);
    if (!r.ok()) return failureAs<Expr>(std::move(r));
    Chain<model::BinBuilder>& chain = *r.value;
    if (chain.items.empty()) return {std::move(chain.first), r.consumed, std::move(r.error)};
    std::vector<model::ChainPair> pairs;
    pairs.reserve(chain.items.size());
    for (auto& [builder, e] : chain.items) pairs.emplace_back(model::unBin(builder), std::move(e));
    return {model::mkConjChain(std::move(chain.first), std::move(pairs)), r.consumed, std::move(r.error)};
}

}  // namespace

Parser<Expr> assocChain(Parser<Expr> operand, Parser<AssocOp> op) {
    return chainParser(std::move(operand), std::move(op), assocChainRest);
}

Parser<Expr> relationChain(Parser<Expr> operand, Parser<model::BinBuilder> relation) {
    return chainParser(std::move(operand), std::move(relation), relationChainRest);
}

}  // namespace provana::parser
