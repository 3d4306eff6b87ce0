/*
 * Prints an expression by walking its tree: the visitor appends the text of one node and calls
 * showsLawFormula for the children, directly or through the list, dummy and range helpers. The
 * output string is the only state, and text is added strictly from left to right, so nested calls
 * need no temporary strings. Parentheses depend on the node itself and not on its surroundings, so
 * no operator precedence is consulted.
 */
#include "laws/LawFormula.h"

#include "InternalError.h"
#include "model/Chars.h"

#include <type_traits>

namespace provana::laws {

namespace {

using namespace model;

// An empty list adds nothing, so an enumeration without elements comes out as {}.
void showsList(const std::vector<Expr>& items, std::string& out) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        showsLawFormula(items[i], out);
    }
}

void showsDummies(const std::vector<Dummy>& dummies, std::string& out) {
    for (std::size_t i = 0; i < dummies.size(); ++i) {
        if (i > 0) out += ", ";
        out += dummies[i].first;
        // The type is optional for each dummy: with a type T on x only, the dummies x and y give
        // x:T, y.
        if (dummies[i].second) {
            out += ':';
            showsLawFormula(*dummies[i].second, out);
        }
    }
}

// " | range :" or " | :" when the range is absent.
void showsRange(const std::optional<Expr>& range, std::string& out) {
    out += " |";
    if (range) {
        out += ' ';
        showsLawFormula(*range, out);
    }
    out += " :";
}

void showsQuoted(const std::vector<std::string>& texts, std::string& out) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ' ';
        out += '"';
        out += texts[i];
        out += '"';
    }
}

}  // namespace

void showsLawFormula(const Expr& formula, std::string& out) {
    std::visit(
        [&out](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Var>) {
                out += e.name;
            } else if constexpr (std::is_same_v<T, IntLit>) {
                out += e.value.get_str();
            } else if constexpr (std::is_same_v<T, Const>) {
                appendUtf8(e.constant, out);
            } else if constexpr (std::is_same_v<T, Un>) {
                out += '(';
                appendUtf8(e.op, out);
                out += ' ';
                showsLawFormula(e.operand, out);
                out += ')';
            } else if constexpr (std::is_same_v<T, Bin>) {
                // For p ≡ ¬q the result is (p ≡ (¬ q)): this node writes the outer pair and the
                // unary operand writes its own.
                out += '(';
                showsLawFormula(e.left, out);
                out += ' ';
                appendUtf8(e.op, out);
                out += ' ';
                showsLawFormula(e.right, out);
                out += ')';
            } else if constexpr (std::is_same_v<T, VarArgs>) {
                appendUtf8(e.op, out);
                out += "⟨";
                showsList(e.args, out);
                out += "⟩";
            } else if constexpr (std::is_same_v<T, Subst>) {
                // The body gets no parentheses here: a variable gives E[z := e], while a binary
                // body brings its own, as in (p ∧ q)[p := r].
                showsLawFormula(e.body, out);
                out += '[';
                for (std::size_t i = 0; i < e.vars.size(); ++i) {
                    if (i > 0) out += ", ";
                    out += e.vars[i];
                }
                out += " := ";
                showsList(e.replacements, out);
                out += ']';
            } else if constexpr (std::is_same_v<T, Quant>) {
                out += '(';
                appendUtf8(e.quantifier, out);
                out += ' ';
                showsDummies(e.dummies, out);
                showsRange(e.range, out);
                out += ' ';
                showsLawFormula(e.body, out);
                out += ')';
            } else if constexpr (std::is_same_v<T, SetEnum>) {
                out += '{';
                showsList(e.elements, out);
                out += '}';
            } else if constexpr (std::is_same_v<T, SetCompr>) {
                out += '{';
                showsDummies(e.dummies, out);
                showsRange(e.range, out);
                out += ' ';
                // Range and term can both be absent, and then a set over x reads {x | : }.
                if (e.term) showsLawFormula(*e.term, out);
                out += '}';
            } else if constexpr (std::is_same_v<T, TypeAnn>) {
                throw InternalError("showsLawFormula: a type annotation has no law form");
            } else {
                // The last branch names its type, so a new kind of expression stops compilation
                // here until it gets a branch of its own.
                static_assert(std::is_same_v<T, ConjChain>);
                throw InternalError("showsLawFormula: a conjunctional chain has no law form");
            }
        },
        formula->alt);
}

void showsLawLine(const Law& law, std::string& out) {
    showsQuoted(law.numbers, out);
    // Both tabs are written even when the numbers or names are empty, so the formula stays in the
    // third column.
    out += '\t';
    showsQuoted(law.names, out);
    out += '\t';
    showsLawFormula(law.formula, out);
}

}  // namespace provana::laws
