// The two ways a hint cites laws: by theorem number in parentheses, as in
// "(3.2)", and by a formula that is an instance of the law, modulo
// associativity and commutativity. Every lookup keeps the fixed order of the
// law collection.
#pragma once

#include "combinator/Parser.h"
#include "laws/Laws.h"
#include "matching/Budget.h"
#include "matching/Term.h"
#include "model/Expr.h"
#include "model/Law.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace provana::checker {

// Every law one of whose numbers is "(" n ")" exactly, in collection order;
// empty when no law carries the number.
std::vector<model::Law> findThNum(std::u32string_view n);

// A theorem number in parentheses, read with backtracking (a failure never
// consumes input) and nothing skipped after it; the laws that `findThNum`
// finds for it, possibly none.
combinator::Parser<std::vector<model::Law>> pThNum();

// The laws of `laws::lawsP` (pointers into it, which lives for the whole
// run), in collection order, of which the formula is an instance: the law's
// variables may stand for any subterm of the formula, the formula's own
// variables are fixed, and the operands of associative-commutative operators
// and of "=" may stand in any order and grouping. Operators are compared as
// written: "≡" never matches "=".
std::vector<const laws::LawTerm*> findExprInLaws(const model::Expr& e);
// The same for the formula's term.
std::vector<const laws::LawTerm*> findTermInLaws(const matching::Term& t);

// Whether the pattern matches the term with at least one solution; the
// matching stops at the first.
bool matches(const matching::Term& pattern, const matching::Term& t);

// The units of work that looking up the laws of a formula quoted in a hint
// may spend: half those of a check (see checkWork), so that a step quoting a
// formula whose lookup runs out keeps the other half for its own check.
std::uint64_t formulaLookupWork();

// What looking up the laws of a formula quoted in a hint found, and what it
// spent: it runs within a budget of its own (formulaLookupWork units and the
// bytes of a check), since every law is matched against the formula. Where
// that budget ran out, the limit reached, and no law: the formula cites none.
struct FormulaLookup {
    std::vector<const laws::LawTerm*> laws;  // in collection order
    std::uint64_t work = 0;                  // the units spent
    std::optional<matching::BudgetLimit> stopped;
};

// The laws that a formula quoted in a hint cites: those that the expression at
// the start of the text instantiates (`findExprInLaws`), none when the text
// begins with no expression. The expression is read as a parse of its own
// from line 1, column 1 of an unnamed source; what follows it is ignored.
// Each text is looked up once per run: hints quote the same formulas again
// and again, and every check that reads the hint charges the lookup's units
// to its own budget (see HintAnalysis). `readFormulaLaws` reads the text
// afresh.
const FormulaLookup& formulaLaws(const std::u32string& formula);
FormulaLookup readFormulaLaws(const std::u32string& formula);

}  // namespace provana::checker
