// The relation recognisers: the 28 relations that may stand between the
// expressions of a calculation step, and the two choices over them.
//
// Each recogniser reads one spelling of its relation and the math spacing
// after it and yields the relation's builder (`model::binaryBuilder` of the
// relation's character; "=" for `eq`). The calculation-step list holds all
// 28; the conjunctional list, the relations that may form a relation chain,
// holds 20 of them in an order of its own (the order decides only the order
// of the expected texts in an error, since no input is read by two
// relations). `pCalcOp` and `pConjOp` are the ordered choices over the two
// lists, with no label and no backtracking of their own.
//
// Every recogniser, list and choice is built once, on first use, and shared.
#pragma once

#include <vector>

#include "model/Builders.h"
#include "parser/OpChoice.h"

namespace provana::parser {

using BinParser = Parser<model::BinBuilder>;

// The rows of the 28 relations, in the order of the calculation-step list.
const std::vector<OpRow>& calcOpTable();
// The rows of the 20 conjunctional relations, in the order of their list.
const std::vector<OpRow>& conjOpTable();

const BinParser& eq();         // =
const BinParser& neq();        // ≠
const BinParser& lt();         // <
const BinParser& nlt();        // ≮
const BinParser& gt();         // >
const BinParser& ngt();        // ≯
const BinParser& leq();        // ≤
const BinParser& nleq();       // ≰
const BinParser& geq();        // ≥
const BinParser& ngeq();       // ≱
const BinParser& ele();        // ∈
const BinParser& nele();       // ∉
const BinParser& ni();         // ∋
const BinParser& nin();        // ∌
const BinParser& implies();    // ⇒
const BinParser& nimplies();   // ⇏
const BinParser& follows();    // ⇐
const BinParser& nfollows();   // ⇍
const BinParser& equiv();      // ≡
const BinParser& nequiv();     // ≢
const BinParser& subset();     // ⊂
const BinParser& subseteq();   // ⊆
const BinParser& supset();     // ⊃
const BinParser& supseteq();   // ⊇
const BinParser& nsubset();    // ⊄
const BinParser& nsubseteq();  // ⊈
const BinParser& nsupset();    // ⊅
const BinParser& nsupseteq();  // ⊉

// The recognisers of the two lists, in list order.
const std::vector<BinParser>& calcOpParsers();
const std::vector<BinParser>& conjOpParsers();
// The relation of a calculation step / of a relation chain.
const BinParser& pCalcOp();
const BinParser& pConjOp();

}  // namespace provana::parser
