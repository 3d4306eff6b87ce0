// The operators of one operand: the prefix operators with their choice and
// run, the postfix relation operators with theirs, and the closure operators
// written as a control word in front of a braced argument.
//
// Each recogniser reads one spelling of its operator and the math spacing
// after it and yields the operator's builder (`model::lnot`, ...). Prefix
// plus and minus are read as "+" and "-" and build ₊ and ₋. `pUnOp` tries the
// seven prefix operators in a fixed order; `pUnOps` reads one or more and
// yields one builder that applies them all, the first read outermost.
// `pPostOp` tries the three postfix operators; `pPostOps` reads one or more
// and yields one builder that applies them all, the first read innermost.
// `pUnOpMacro` reads "\RELconv", "\RELtc" or "\RELrtc" alone, skipping
// nothing after it: the braced argument must follow at once.
//
// Every recogniser and choice is built once, on first use, and shared.
#pragma once

#include <vector>

#include "model/Builders.h"
#include "parser/OpChoice.h"

namespace provana::parser {

using UnParser = Parser<model::UnBuilder>;

// The rows of the seven prefix operators in the order of `pUnOp`, and of the
// three postfix operators in the order of `pPostOp`.
const std::vector<UnaryOpRow>& prefixOpTable();
const std::vector<UnaryOpRow>& postfixOpTable();

const UnParser& pLnot();      // ¬
const UnParser& pSetSize();   // "\#", building #
const UnParser& pSetCompl();  // ∼
const UnParser& pPower();     // ℙ
const UnParser& pSET();       // "\SET", building ¶
const UnParser& pPrePlus();   // "+", building ₊
const UnParser& pPreMinus();  // "-", building ₋
const UnParser& pUnOp();
const UnParser& pUnOps();

const UnParser& pRelConvOp();  // ˘
const UnParser& pRelTCOp();    // ⁺
const UnParser& pRelRTCOp();   // "^*" or "^{*}", building ⁻
const UnParser& pPostOp();
const UnParser& pPostOps();

// "\RELconv", "\RELtc", "\RELrtc": `model::relConv`, `relTC`, `relRTC`.
const UnParser& pUnOpMacro();

}  // namespace provana::parser
