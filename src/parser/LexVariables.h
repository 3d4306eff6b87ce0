// Variables of the formula language: identifiers, Greek-letter control
// words, subscripts, and the boxed and styled forms.
//
// A variable is known afterwards by its name alone, the text of its input
// form in Unicode normalisation form C: an identifier as written ("x", "x'",
// "α", "x²"), a Greek-letter control word with its backslash ("\alpha"),
// either of them with a one-character subscript ("x_1", "\alpha_n"), or the
// whole text of a boxed or styled form ("\fbox{a b}", "\mathsf{id}"). Braces
// around a variable add nothing to its name: "{x}" is "x". Two spellings of
// one letter are one name: "é" written as one character and as "e" with a
// combining acute both give the name "é" (U+00E9); compatibility forms
// ("ﬁ", full-width letters) stay names of their own.
//
// `varName` reads the bare identifier and skips nothing; every other reader
// here skips the math spacing after the variable. `var` is the reader the
// grammar uses: `rawVar` inside optional groups, all or nothing, labelled
// "<variable>". Every parser is built once, on first use, and shared; only
// `varSuffix` is made anew for each name read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combinator/Parser.h"

namespace provana::parser {

using combinator::Parser;

// An identifier: a letter, then letters, marks, numbers and apostrophes (')
// as many as follow. The text exactly as written (not normalised); no
// spacing skipped. Fails
// without consuming input, expecting "letter", when no letter stands here.
const Parser<std::u32string>& varName();

// The Greek names that are not variables: "Sigma" and "Pi" (the capitals
// only; they are quantifier symbols).
const std::vector<std::u32string>& nonVarGreek();
// One reader per Greek name that is a variable (the 51 Greek names less
// `nonVarGreek`, in their order): the backslash and the name, compared
// exactly with backtracking, yielding that text. No test of what follows.
const std::vector<Parser<std::u32string>>& greekVarParsers();

// The names that `varSuffix` refuses: "false", "true", "\Sigma", "\Pi".
const std::vector<std::u32string>& reservedVarNames();

// The rest of a variable after its identifier or Greek name `name`: refuses
// a reserved name with the failure "Illegal variable name: " and the name
// (nothing consumed, at the current place), then an optional subscript ("_"
// and one letter, mark or number with the letters, marks and numbers that a
// reader sees as part of it: its combining marks, the jamo of a Hangul
// syllable), then math spacing. Yields the name with its subscript, in NFC,
// as UTF-8.
Parser<std::string> varSuffix(std::u32string name);

// The tokens of a box's contents printed back as TeX text ("%" comments
// dropped); zero tokens give the empty text.
const Parser<std::u32string>& fboxText();
// "\fbox{...}", "\mathsf{id}", "\mathrm{id}", "\mathbf{id}", then math
// spacing; the whole text of the form (in NFC, UTF-8). The styled forms hold exactly
// one identifier between their braces. Once the control word has matched, a
// malformed rest is a failure after consuming input.
const Parser<std::string>& fboxVar();
const Parser<std::string>& mathsfVar();
const Parser<std::string>& mathrmVar();
const Parser<std::string>& mathbfVar();

// One variable of the six forms above, in this order: identifier, Greek
// letter, boxed, sans-serif, roman, bold; the name (UTF-8). No label, no
// groups, no backtracking beyond that of the control words.
const Parser<std::string>& rawVar();

// `rawVar`, or a variable inside groups ("{x}", "\only<2>{x}",
// "\mathop{x}", nested), all or nothing: on any failure nothing is consumed
// and the failure keeps its place and items. Labelled "<variable>".
const Parser<std::string>& var();

}  // namespace provana::parser
