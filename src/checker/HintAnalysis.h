// The reading of a step hint: the laws it cites, whether it calls the step a
// substitution or a change of parentheses, and the text that names the cited
// laws or says why none was found. Only steps with the relation "=" have
// their hint read.
//
// The hint tokens are printed back as text and read as a sequence of hint
// items (`pHint`): theorem numbers and formulas cite laws, brace groups and
// "\only" / "\mathop" groups hold further items, hint words set the flags, and
// other text is passed over. The reading stops where no item applies; what
// follows is ignored. A reading that fails after consuming input loses the
// whole hint. Nothing of a parse error is ever shown.
#pragma once

#include "checker/HintItem.h"
#include "combinator/Parser.h"
#include "matching/Budget.h"
#include "model/Law.h"
#include "model/TeX.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::checker {

// What step justification takes from a hint.
struct HintAnalysis {
    HintAnalysis() = default;
    HintAnalysis(std::string message, bool subst, bool paren, std::vector<model::Law> laws)
        : hintMessage(std::move(message)), hasSubst(subst), hasParen(paren), citedLaws(std::move(laws)) {}

    std::string hintMessage;            // never empty
    bool hasSubst = false;              // the hint holds a substitution word
    bool hasParen = false;              // the hint holds a parentheses word
    std::vector<model::Law> citedLaws;  // in hint order, repeats kept
    // What looking up the laws of the hint's formulas spent (see
    // formulaLaws), which a check of the step charges to its budget first;
    // and the limit where a lookup ran out of its budget. Such a formula
    // cites no law: the step's verdict is that of the hint's other laws
    // where they justify it, and otherwise not decided (see justifyStep).
    std::uint64_t lookupWork = 0;
    std::optional<matching::BudgetLimit> lookupStopped;
};

// The analysis of the hint tokens of a step with the relation `calcOp`. For a
// relation other than "=" the hint is not read: the message is
// "Cannot handle CalcStep operator ‶" op "″ yet". A hint that cannot be read,
// or cites nothing and names nothing, gives "Could not extract information";
// one that holds hint words but cites no law, "Could not extract theorem
// information" with its flags; otherwise the message names the cited laws,
// separated by ", ". Never fails. Each hint text is read once per run:
// documents give the same hints again and again. The analysis lives as long
// as the run.
const HintAnalysis& hintRules(char32_t calcOp, const model::TeXs& calcHint);
// The analysis of the hint of a step with the relation "=", read afresh.
HintAnalysis readHint(const model::TeXs& calcHint);

// Zero or more hint items, their results joined in order. Fails only where an
// item fails after consuming input.
combinator::Parser<HintItems> pHint();

// One hint item, tried in this order: a theorem number; a formula between "$"
// and "$" (or "\(" and "\)"), citing the laws it instantiates; a brace group of
// items; an "\only" or "\mathop" group of items; a hint word or other text.
// Never succeeds without consuming input.
combinator::Parser<HintItems> pHintItem();

// The hint items of the text for a step with relation `op`, or the parse
// error: the text is read from line 1, column 1 of an unnamed source, with no
// test for its end. For a relation other than "=" the text is not read and
// the result is no items.
combinator::ParseResult<HintItems> parseHint(char32_t op, std::u32string_view text);

// The two flags, in this order: a SUBST item, a PAREN item.
struct HintFlags {
    bool hasSubst = false;
    bool hasParen = false;
};
// The flags of the items and the laws of their THM items in order.
std::pair<HintFlags, std::vector<model::Law>> sepHI(const HintItems& items);

// The text that names a law in hint messages: its first number, a blank, and
// its first name, or its formula when it has no name.
std::string showRule(const model::Law& law);
// The texts of the laws, each text only at its first place, joined by
// `separator`; the form over typed dummies of a law is left out where the law,
// which carries the same first number, is among them.
std::string showRules(std::string_view separator, const std::vector<model::Law>& laws);

}  // namespace provana::checker
