// The sixteen named constants of the formula language.
//
// Each constant is written as a control word ("\true", "\NN", "\emptyset");
// eight of them may also be written as their character (𝔹 ℕ ℤ ℚ ℝ ℂ ∅ 𝐔),
// which is tried before the control word. A character spelling is read by
// `charOp`, a control word by `texreader::macroP` (a letter may not follow
// it); both skip the math spacing after them. Reading a constant yields the
// model's shared `Const` value for it. The parsers are built once, on first
// use, and shared.
#pragma once

#include <string_view>
#include <vector>

#include "combinator/Parser.h"
#include "model/Expr.h"

namespace provana::parser {

using combinator::Parser;
using combinator::Unit;

// One constant: its value, its character spelling (0 when it has none) and
// its control word (without the backslash).
struct ConstRow {
    const model::Expr& (*value)();
    char32_t character;
    std::u32string_view controlWord;
};

// The sixteen constants in the order in which their spellings are tried,
// "\false" first.
const std::vector<ConstRow>& constTable();

// The control word "\false", then math spacing.
const Parser<Unit>& falseKeyword();
// "\false", yielding the constant Ⓕ.
const Parser<model::Expr>& pConstFalse();
// The fifteen other constants, their spellings tried in table order; no label.
const Parser<model::Expr>& pConstRest();
// `pConstFalse`, else `pConstRest`, labelled "<constant entity>".
const Parser<model::Expr>& pConst();

}  // namespace provana::parser
