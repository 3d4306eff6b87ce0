/*
 * Turns binary applications and not-occurs provisos into terms, and reads typed dummies and
 * variable lists back out of them. The node that binTerm builds for ≡ and ≢ rests on
 * knownNonBoolean, which answers false when in doubt. No state is kept between calls; unVarList
 * turns the offending part that varListNames reports into an InternalError.
 */
#include "model/Terms.h"

#include "InternalError.h"
#include "model/Builders.h"
#include "model/Operators.h"

#include <algorithm>
#include <string>
#include <vector>

namespace provana::model {

namespace {

// Operators and constants whose value is never boolean: arithmetic, sets and
// their types (the universe 𝐔 among them), pairs, relations, functions, and
// the quantifiers that fold them.
constexpr std::u32string_view nonBooleanHeads =
    U"⒯˘⁺⁻#∼ℙ¶︷₋₊＾·/+-∩∪×⊍∘⨾➝／＼⊕⊗⊖⊓⊔↑↓⋯→↔𝔹ℕℤℚℝℂ∅𝐔∑∏⋂⋃⇊⇈⨃⇙⇘𝕀";
// The functions whose applications are sets: domain, range, identity relation.
constexpr std::u32string_view setValuedFunctions = U"⇙⇘𝕀";

}  // namespace

Term binTerm(char32_t op, const Term& left, const Term& right) {
    // Has to come before the AC test: 1 ≡ x has a numeral operand, so it becomes a plain
    // application that keeps its operands in the given order.
    if (isEquivalenceOp(op) && (knownNonBoolean(left) || knownNonBoolean(right)))
        return matching::apply(op, {left, right});
    if (isAC(op)) return matching::applyAC(op, left, right);
    if (op == U'=') return matching::applyC(op, left, right);
    return matching::apply(op, {left, right});
}

bool sameTerm(const Term& a, const Term& b) { return matching::termEquals(a, b); }

bool isEquivalenceOp(char32_t op) { return op == U'≡' || op == U'≢'; }

bool knownNonBoolean(const Term& t) {
    switch (t.kind()) {
        case matching::TermKind::Const: return true;
        case matching::TermKind::Var:
        case matching::TermKind::C: return false;
        case matching::TermKind::AC: return !isEquivalenceOp(t.op()) && t.op() != U'∧' && t.op() != U'∨';
        case matching::TermKind::Appl: break;
    }
    const auto& args = t.args();
    // A substitution is judged by its body, the last argument: a body x + 1 is non-boolean by its
    // +, while a body x gives false even if a numeral replaces it.
    if (t.op() == U'⇇') return !args.empty() && knownNonBoolean(args.back());
    if (t.op() == U'.')
        return !args.empty() && args.front().kind() == matching::TermKind::Appl && args.front().args().empty() &&
               setValuedFunctions.find(args.front().op()) != std::u32string_view::npos;
    return nonBooleanHeads.find(t.op()) != std::u32string_view::npos;
}

const Term* typedDummyName(const Term& t) {
    const auto* a = t.get<matching::Appl>();
    // The size test lets callers read the type as args()[1]. The result points into the node of t,
    // so it is good only while that node lives.
    if (a == nullptr || a->op != typedDummyOp || a->args.size() != 2 || a->args.front().kind() != matching::TermKind::Var)
        return nullptr;
    return &a->args.front();
}

std::vector<NotOccursAC> notOccursToAC(const std::vector<NotOccurs>& provisos) {
    std::vector<NotOccursAC> result;
    for (const NotOccurs& p : provisos)
        for (const std::string& v : p.notOccVars)
            for (const Expr& e : p.notOccExprs) {
                Term t = toTerm(e);
                // Only the latest proviso is compared: names x, y over E give one proviso, but
                // over two different terms E, F they give four, since the terms come as E, F, E,
                // F.
                if (result.empty() || !sameTerm(result.back().term, t)) {
                    result.push_back({{v}, std::move(t)});
                } else {
                    auto& vars = result.back().vars;
                    if (std::find(vars.begin(), vars.end(), v) == vars.end()) vars.push_back(v);
                }
            }
    return result;
}

const Term* varListNames(const Term& t, std::vector<std::string>& names) {
    return forEachDummy(t, [&](const Term& name, const Term*) { names.push_back(name.name()); });
}

std::vector<std::string> unVarList(const Term& t) {
    std::vector<std::string> names;
    if (const Term* no = varListNames(t, names)) {
        std::string msg(unVarListErrorText);
        showsTermPlain(*no, msg);
        msg += '!';
        throw InternalError(msg);
    }
    return names;
}

}  // namespace provana::model
