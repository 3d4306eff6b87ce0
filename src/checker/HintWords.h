// The hint words and the text between the items of a hint. A hint is read as
// a sequence of items; when no theorem number, formula or group begins at the
// current place, `otherHint` reads one of the two hint words, or passes over
// one piece of ordinary text (a word, spacing, a control sequence, one
// punctuation or separator character) through `hintSkip`.
//
// These parsers skip nothing after what they read: spacing in a hint is a
// piece of its own. What `hintSkip` refuses ends the items of a hint or of a
// group: "{", "}", "$", a backslash that ends the text, every symbol
// character (such as "=", "+" or "≡") and control and format characters.
#pragma once

#include "checker/HintItem.h"
#include "combinator/Parser.h"

#include <string>

namespace provana::checker {

// A substitution word ("s" or "S", then "ubst", then any letters) gives
// [SUBST]; a parentheses word ("p" or "P", then "aren", then any letters)
// gives [PAREN]; the word must not be followed by a digit, and is tried with
// backtracking. Otherwise one piece of `hintSkip`, giving []. Fails without
// consuming input where `hintSkip` does; fails after consuming input only
// where `hintSkip` does.
combinator::Parser<HintItems> otherHint();

// Zero or more letters, then the test that no digit 0-9 follows (which reads
// nothing).
combinator::Parser<combinator::Unit> wordRest();

// One piece of text that cites nothing, returned as read; always consumes at
// least one character on success. In this order: a run of letters, marks and
// numbers; a run of text-spacing items; a control sequence with its backslash;
// one separator, or one punctuation character other than "\", "{", "}", "$".
// Fails after consuming input only where a spacing item does (a line break
// "\\" followed by a "[" that opens no length closed by "]").
combinator::Parser<std::u32string> hintSkip();

}  // namespace provana::checker
