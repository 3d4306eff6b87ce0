// Test helpers of the hint reader: hint text as the TeX reader tokenises it,
// and a parser's reply over a text written as one line, so that a table of
// cases states outcome, items and the rest of the input at once.
#pragma once

#include "checker/HintItem.h"
#include "combinator/Parser.h"
#include "model/Chars.h"
#include "model/TeX.h"
#include "text/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace provana::checker::testing {

// The tokens of a hint text, read by the TeX reader as the document reader
// stores a step hint.
model::TeXs hintTokens(std::string_view utf8);

// The first number of a law.
std::string firstNumber(const model::Law& law);
// The first numbers of the laws, separated by blanks.
std::string numbers(const std::vector<model::Law>& laws);

// Items as the outcome line shows them: THM with the law's first number,
// SUBST, PAREN, separated by blanks, in brackets.
std::string showItems(const HintItems& items);

inline std::string showValue(const HintItems& items) { return showItems(items); }
inline std::string showValue(const std::u32string& text) { return "\"" + text::encodeUtf8(text) + "\""; }
inline std::string showValue(const std::vector<model::Law>& laws) { return "[" + numbers(laws) + "]"; }
inline std::string showValue(combinator::Unit) { return ""; }

// Runs p over the text (empty source name, line 1, column 1) and describes
// the reply, without the syntax error, which the hint reader never shows:
//   ok consumed <value> rest="<unread input>"
//   ok empty ...
//   fail consumed
//   fail empty
template <class T>
std::string outcome(const combinator::Parser<T>& p, std::string_view input) {
    std::u32string text = model::codePoints(input);
    combinator::State s(text, combinator::SourcePosition());
    combinator::Reply<T> r = p.run(s);
    std::string out = r.ok() ? "ok " : "fail ";
    out += r.consumed ? "consumed" : "empty";
    if (r.ok()) {
        std::string v = showValue(*r.value);
        if (!v.empty()) out += " " + v;
        out += " rest=\"" + text::encodeUtf8(s.rest().str()) + "\"";
    }
    return out;
}

}  // namespace provana::checker::testing
