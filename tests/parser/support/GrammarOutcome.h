// Test helpers for the grammar: expressions written as compact trees, and a
// parser's reply on an input written as one line, so that a table of cases
// states the value (or the error) and what was left unread.
#pragma once

#include <string>
#include <string_view>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "model/Calc.h"
#include "model/Expr.h"
#include "ParseTestSupport.h"

namespace provana::parser::grammartest {

using testing::Case;
using testing::utf8;

// An expression as a tree in prefix form, one node per pair of parentheses:
// x, 42, ℕ, (¬ p), (+ a b), (⒯ a b), (chain a = b < c), (subst e [x y] [1 2]),
// (∀ [x:ℕ y] range body) with "-" for an absent range or term,
// {a b} for an enumeration and {compr [x] range term} for a comprehension.
std::string tree(const model::Expr& e);

// Values as the outcome line shows them.
inline std::string show(combinator::Unit) { return "()"; }
std::string show(const model::Expr& e);
std::string show(char32_t c);
std::string show(const std::string& s);
std::string show(const model::Dummy& d);
std::string show(const model::CalcGoal& g);
std::string show(const model::CalcStep& step);
std::string show(const model::Calc& c);
std::string show(const model::Decl& d);
std::string show(const model::Item& item);
// A builder as the character of the node it builds.
std::string show(const model::BinBuilder& b);
template <class T>
std::string show(const std::vector<T>& xs) {
    std::string out = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) out += (i ? ", " : "") + show(xs[i]);
    return out + "]";
}

// "ok <value>" when p read the whole input; "ok <value> rest=\"...\"" when it
// stopped before the end; "fail consumed @l:c <lines>" or "fail empty @l:c
// <lines>" when it failed, with the error's lines joined by " | ".
template <class T>
std::string outcome(const combinator::Parser<T>& p, std::u32string_view input) {
    testing::ParseRun<T> r = testing::runParse(p, input);
    if (r.ok()) {
        std::string out = "ok " + show(*r.value);
        if (!r.rest.empty()) out += " rest=\"" + utf8(r.rest) + "\"";
        return out;
    }
    return std::string("fail ") + (r.consumed ? "consumed " : "empty ") + testing::showPosition(r.error.position) +
           " " + testing::errorLines(r.error);
}

// Checks the outcome of p on every row's input.
template <class T>
void expectOutcomes(const combinator::Parser<T>& p, const std::vector<Case>& cases) {
    testing::expectRows(cases, [&](std::u32string_view input) { return outcome(p, input); });
}

// The whole rendered syntax error of a parse from line 1, column 1 of the
// source "doc.tex", or "ok".
template <class T>
std::string errorText(const combinator::Parser<T>& p, std::u32string_view input) {
    auto r = combinator::runParser(p, "doc.tex", input);
    return r.ok() ? "ok" : combinator::showSyntaxError(r.error());
}

}  // namespace provana::parser::grammartest
