// The calculation step: "\CalcStep{relation}{hint}" followed by the
// expression the step arrives at.
//
// The control word is followed at once by the relation group (math spacing
// around the relation, which may stand inside groups) and at once by the hint
// group (math spacing after its "{" is skipped; the rest is kept as TeX
// tokens, "%" comments dropped). The relation is one of the 28 step
// relations. Only the control word can fail without consuming input; every
// later failure is a syntax error of the document. A fresh step carries the
// empty, unconfirmed report.
#pragma once

#include "combinator/Parser.h"
#include "model/Calc.h"

namespace provana::parser {

using combinator::Parser;

// One step, labelled "\CalcStep{_}{...} <expression>".
const Parser<model::CalcStep>& pCalcStep();

}  // namespace provana::parser
