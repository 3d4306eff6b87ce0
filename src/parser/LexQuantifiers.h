// The quantifier table: every quantifier paired with the binary operator it
// folds (∀ with ∧, ∑ with +, ...), each with the readers of its two symbols.
//
// The pairs are those of `model::quantOps`, in the same order. The last
// pair (⊍, ⨃) has no input spelling: both its readers fail without
// consuming input with the message "Not in input syntax: " and the
// character. On its first use the table is checked against
// `model::quantOps`; a difference is a fault of the program and throws
// `InternalError` "quantOpParsers out of sync with quantOps!".
#pragma once

#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"

namespace provana::parser {

using combinator::Parser;

// One entry: (binary operator, quantifier) and (the binary operator's
// reader, yielding its builder; the quantifier symbol's reader, yielding the
// quantifier character).
struct QuantOpEntry {
    std::pair<char32_t, char32_t> key;
    Parser<model::BinBuilder> binaryOp;
    Parser<char32_t> quantSymbol;
};

// The eleven entries, unchecked.
const std::vector<QuantOpEntry>& quantOpParsers_ps();
// The entries when their keys equal `model::quantOps` in length, order and
// both characters; otherwise throws the internal error.
const std::vector<QuantOpEntry>& checkedQuantOpParsers(const std::vector<QuantOpEntry>& entries);
// `quantOpParsers_ps`, checked once on first use.
const std::vector<QuantOpEntry>& quantOpParsers();

}  // namespace provana::parser
