// The separating tokens of formulas: the substitution arrow, the braces of
// set expressions, and the separators of quantifications and set
// comprehensions.
//
// Each token skips the math spacing after it, never the spacing before it,
// and yields nothing of use; each fails without consuming input when it is
// absent (the arrow's ":" without "=" after it excepted). Control words are
// read by `texreader::macroP`, so a letter may not follow them. The parsers
// are built once, on first use, and shared; `pSetParen` builds a new parser
// around the content parser it is given.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"

namespace provana::parser {

using combinator::Parser;
using combinator::Unit;

// The substitution arrow: ":=" (a ":" not followed by "=" fails after
// consuming it), else "\becomes".
const Parser<Unit>& becomes();

// The separator before a range: "|", "\with" or "\mid".
const Parser<Unit>& pWith();
// The separator before a body or term: "•", "\spot" or "\bullet".
const Parser<Unit>& pSpot();
// The separator of an empty range: "|•" as one unit with the spacing after
// it (all or nothing), else "\withspot".
const Parser<Unit>& pWithspot();

// One pair of set braces: the exact texts of the opening and closing
// tokens, each read with backtracking and followed by math spacing.
struct SetBraces {
    Parser<Unit> open;
    Parser<Unit> close;
};
// "\{" "\}", then "\left\{" "\right\}", then "\big\{" "\big\}".
const std::vector<SetBraces>& setBraces();
// What the opening tokens begin with: a backslash followed by "{", "l" or
// "b", the first-character check of a reader of sets.
combinator::StartChars setOpeningStarts();
// Whether `rest` begins with the opening token of a pair of set braces.
bool beginsWithSetOpening(text::TextView rest);

// p between set braces: the first pair whose opening token stands here,
// then p, then that pair's closing token; p's result. Fails without
// consuming input only when no opening token stands here (the openings'
// failures merged in order); after an opening, a failure of p or a missing
// closing token of the same pair is a failure after consuming input. No
// label of its own.
template <class T>
Parser<T> pSetParen(Parser<T> p) {
    std::vector<Parser<T>> pairs;
    for (const auto& braces : setBraces()) {
        pairs.push_back(combinator::before(combinator::then(braces.open, p), braces.close));
    }
    return combinator::choice(std::move(pairs));
}

}  // namespace provana::parser
