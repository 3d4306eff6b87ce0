// The binary operators that are not step relations, the choice over all
// binary operators, and the operator levels of the two chain tables.
//
// Each recogniser reads one spelling of its operator and the math spacing
// after it and yields the operator's builder (`model::binaryBuilder` of the
// node's character: "^" builds ＾, "/" "+" "-" ":" build themselves). The
// recognisers of · + ∧ ∨ also read their operator inside groups ("{...}",
// "\mathop{...}", "\only<...>{...}", nested), giving everything back when they
// fail.
//
// `otherBinOps` lists the 24 operators that are not step relations (↔ is in
// no list); `pOtherBinOp` is the ordered choice over it and `pBinOp` reads a
// step relation or else one of these. `assocOps1` (the five term levels) and
// `assocOps2` (the three logic levels) give, tightest level first, each
// level's operators with their associativity in the order a chain level tries
// them; `assocOps1Choices` and `assocOps2Choices` are, level by level, the
// ordered choice over a level's operators, yielding the builder together with
// the associativity of the operator read.
//
// Every recogniser, list and table is built once, on first use, and shared.
#pragma once

#include <vector>

#include "combinator/Expression.h"
#include "parser/OpRelations.h"

namespace provana::parser {

// The rows of `otherBinOps`, in list order.
const std::vector<OpRow>& otherBinOpTable();

const BinParser& fcmp();          // ⨾
const BinParser& circ();          // ∘
const BinParser& multiply();      // ·, also inside groups
const BinParser& exponentiate();  // ^, building ＾
const BinParser& divide();        // /
const BinParser& add();           // +, also inside groups
const BinParser& subtr();         // -
const BinParser& intersect();     // ∩
const BinParser& unionOp();       // ∪
const BinParser& land();          // ∧, also inside groups
const BinParser& lor();           // ∨, also inside groups
const BinParser& colon();         // : (type annotation)
const BinParser& tfun();          // →
const BinParser& rel();           // ↔
const BinParser& cross();         // ×
const BinParser& star();          // ⋆
const BinParser& rpseudocomp();   // ➝
const BinParser& relRRes();       // ＼
const BinParser& relLRes();       // ／
const BinParser& pMax();          // ↑
const BinParser& pMin();          // ↓
const BinParser& otimes();        // ⊗
const BinParser& oplus();         // ⊕
const BinParser& ominus();        // ⊖
const BinParser& upto();          // ⋯

const std::vector<BinParser>& otherBinOps();
const BinParser& pOtherBinOp();
// The 28 step relations, then the 24 other binary operators.
const BinParser& pBinOp();

// One entry of a chain level: the operator's recogniser and associativity.
struct AssocEntry {
    BinParser parser;
    combinator::Assoc assoc;
};
using AssocLevel = std::vector<AssocEntry>;

// What a level's choice read: the operator's builder and associativity, and
// the character of the node the builder makes, where known (0: read it back
// from the builder, `model::unBin`, which builds a node).
struct AssocOp {
    model::BinBuilder builder;
    combinator::Assoc assoc;
    char32_t op = 0;
};

// The levels, tightest first.
const std::vector<AssocLevel>& assocOps1();
const std::vector<AssocLevel>& assocOps2();
// Per level, the ordered choice over its entries (no label, no backtracking
// of its own): the same outcomes and errors as trying the entries in order.
const std::vector<Parser<AssocOp>>& assocOps1Choices();
const std::vector<Parser<AssocOp>>& assocOps2Choices();

}  // namespace provana::parser
