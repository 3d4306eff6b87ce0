// The operator tokens: the three token readers of which every operator
// recogniser is made, and the spellings of an operator written as data.
//
// An operator can be written in several spellings: its Unicode character, a
// control word, or "\not" put directly in front of the character or control
// word of the operator it negates. An operator's spellings are written here
// exactly as they stand in a document, separated by blanks, in the order in
// which they are tried, and `spellingParser` turns each one into its reader:
//
//   "≠"          character spelling: `charOp` of the character
//   "\not="      negated character spelling: `charOpNot` of the character
//   "\neq"       control word: `macroP` of the name (the word, then math spacing)
//   "\not\leq"   negated control word: `macroNot` of the name
//   "\#"         control symbol (a backslash and one non-letter): `charMacro`
//                of the character, then math spacing
//   "^{*}"       any other text: matched whole with backtracking, then math
//                spacing
//
// Every spelling skips the math spacing after itself and never the spacing
// before it. A spelling that is not there fails without consuming input; it
// fails after consuming input only when the math spacing after a character,
// a control word, a control symbol or a text fails after consuming input (a
// negated spelling gives everything back then as well).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"

namespace provana::parser {

using combinator::Parser;
using combinator::Unit;

// The character c, then math spacing; labelled with the one-character text c
// (no quotes). Fails without consuming input unless c is the next character.
Parser<Unit> charOp(char32_t c);
// With backtracking over the whole: the control word "\not" (no letter may
// follow it), at once `charOp` c. No label of its own; never fails after
// consuming input.
Parser<Unit> charOpNot(char32_t c);
// With backtracking over the whole: "\not", at once the control word with
// `name`, then math spacing. No label of its own; never fails after
// consuming input.
Parser<Unit> macroNot(std::u32string_view name);

enum class SpellingKind {
    Char,            // the character
    NegChar,         // "\not" and the character
    ControlWord,     // the control word, then math spacing
    NegControlWord,  // "\not" and the control word, then math spacing
    ControlSymbol,   // a backslash and one non-letter, then math spacing
    Text,            // a fixed text, then math spacing
    BareControlWord  // the control word alone, nothing skipped after it
};

// One spelling: its kind and its text (the character, the control word's
// name without the backslash, or the fixed text).
struct Spelling {
    SpellingKind kind;
    std::u32string text;
};

// The spellings written as described at the top, in order. A malformed
// spelling is a fault of the program's tables (`InternalError`).
std::vector<Spelling> parseSpellings(std::u32string_view written);

// The reader of one spelling.
Parser<Unit> spellingParser(const Spelling& spelling);

// The spellings as ordered alternatives: each is tried only when all before
// it failed without consuming input, and their errors merge in order. No
// label and no backtracking of its own.
Parser<Unit> spellingChoice(const std::vector<Spelling>& spellings);

}  // namespace provana::parser
