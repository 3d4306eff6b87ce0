// Chain levels of the expression grammar: a level reads operands of the next
// tighter level joined by its own operators and folds them by associativity;
// the relation chain reads operands joined by conjunctional relations into one
// `ConjChain`.
//
// A chain reads all of its input before it judges anything: a first operand,
// then pairs of an operator and an operand for as long as an operator
// follows. After an operator the operand is required. The fold then judges
// each two adjacent operators by the associativity of the earlier one: a
// left-associative operator may be followed by itself or by the partner of a
// pair in `mutAssocs`; a right-associative one only by itself; a
// non-associative one by nothing. The first pair refused, from the left,
// fails the chain with "C1 does not associate with C2" (or "C does not
// associate" for a non-associative operator followed by itself), at the
// position after the last operand and merged after the error of the failed
// attempt to read one more operator there. Operators are known by the
// character of the `Bin` node their builder makes, never by their spelling.
//
// The fold and the reading are loops, so chains of any length are read
// without deep recursion.
#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "parser/OpBinary.h"

namespace provana::parser {

// Two operators that may follow each other in one chain: the earlier
// operator's character and the character of the one right after it.
struct MutAssocLeft {
    char32_t earlier;
    char32_t later;
    friend bool operator==(const MutAssocLeft&, const MutAssocLeft&) = default;
};
using MutAssoc = std::variant<MutAssocLeft>;

// The pairs of different left-associative operators that may follow each
// other: + and -, · and /, ≡ and ≢, each in both orders.
const std::vector<MutAssoc>& mutAssocs();

// Chain levels stacked over one operand parser, tightest first: each level
// reads operands of the levels below it. A level added by `addAssoc` reads
// operators by `op` (the level's ordered choice, yielding the builder and
// the associativity of the operator read); the relation chain added by
// `addRelation` reads relations by `relation` and yields the first operand
// alone when no relation follows it, else `ConjChain` of the first operand
// and the (relation character, operand) pairs in input order. No label and
// no backtracking of their own.
//
// The levels run as one parser: it reads the operand, then lets each level
// in turn go on from what the levels below it read, so an operand passes
// through one parser call, not one per level (and a formula nested in an
// operand keeps one frame on the stack for all the levels).
class ChainLevels {
public:
    explicit ChainLevels(Parser<model::Expr> operand);
    void addAssoc(Parser<AssocOp> op);
    void addRelation(Parser<model::BinBuilder> relation);
    // The parser of the levels added so far.
    Parser<model::Expr> parser() const;

    // The levels (defined with the parsers).
    struct Levels;

private:
    std::shared_ptr<Levels> levels_;
};

}  // namespace provana::parser
