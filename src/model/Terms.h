// The bridge from expressions to terms: every formula is compared, matched and
// rewritten as a term in normal form, where the arguments of associative-
// commutative operators are flattened and sorted and the two sides of = are
// sorted (the conversion in TermConversion.cpp). Also the term form of
// not-occurs provisos, the reading of variable lists back from terms, and the
// text and HTML printing of terms (TermText.cpp).
#pragma once

#include "matching/Match.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "matching/TermPrint.h"
#include "model/Calc.h"
#include "model/Expr.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace provana::model {

using matching::Term;

// A proviso in term form: none of the names occurs free in the term.
using matching::NotOccursAC;

// The term of an expression. Quantifications become the quantifier symbol over
// [dummies, range, body], the dummies joined by ∾ (a typed dummy as : over
// its name and its type); substitutions become ⇇ over
// the variables, the replacements and the body; set enumerations join
// singletons (︷) with ⊍; set comprehensions become ⨃ quantifications over
// the singleton of their element, which for {x | R} is x and for
// {x, y | R} the tuple (x, y), as if written {x | R • x}, {x, y | R • (x, y)}.
Term toTerm(const Expr& e);
// The same, noting the expression that each node of the term was made of.
// An entry holds the node and the expression, so that both live as long as
// the notes: a node made on the way and dropped (an AC node merged into its
// parent) leaves no place for another node to take under its entry, and an
// expression made on the way (the element x of {x | R}) is still there to print.
struct TermOrigin {
    Term term;
    Expr expr;
};
using TermOrigins = std::unordered_map<const matching::TermNode*, TermOrigin>;
Term toTerm(const Expr& e, TermOrigins& origins);
// The nodes of an expression that its term keeps apart from the run of their
// operator around them: a ≡ or ≢ with an operand known not to be boolean
// becomes an application of its own, in the order written, so that nothing
// regroups or reorders across it. The printers show the grouping of these.
using KeptApart = std::unordered_set<const ExprNode*>;
KeptApart keptApartNodes(const Expr& e);
// The one place where a binary operator application becomes a term: an AC node
// for the associative-commutative operators, a sorted C node for =, else an Appl.
Term binTerm(char32_t op, const Term& left, const Term& right);
// Structural equality of terms.
bool sameTerm(const Term& a, const Term& b);
// ≡ and ≢, the operators whose operands must be boolean.
bool isEquivalenceOp(char32_t op);
// Whether a term is known not to stand for a boolean value: a numeral, or a
// node of an arithmetic, set, pair, relation or function operator (also
// under a pending substitution). A variable, an application f.x and the
// generic operator ⋆ may be boolean.
bool knownNonBoolean(const Term& t);
// The provisos in term form: adjacent (variable, expression) pairs with equal
// terms are joined into one proviso.
std::vector<NotOccursAC> notOccursToAC(const std::vector<NotOccurs>& provisos);

// The head of a typed dummy in the dummies of a quantification: x : T is the
// application of : to the variable x and the term of T.
inline constexpr char32_t typedDummyOp = U':';
// The variable of a typed dummy; null for any other term.
const Term* typedDummyName(const Term& t);

// Calls visit(name, type) for each dummy of a variable-list term (a Var, a
// typed dummy x : T, or a ∾ node of those) in order, the name's Var node
// with the term of its type (null for an untyped one); the first part that
// is none of those, where the walk stops, or null when there is none.
template <class Visit>
const Term* forEachDummy(const Term& t, Visit&& visit) {
    if (t.kind() == matching::TermKind::Var) {
        visit(t, static_cast<const Term*>(nullptr));
        return nullptr;
    }
    if (const Term* name = typedDummyName(t)) {
        visit(*name, &t.args()[1]);
        return nullptr;
    }
    if (t.kind() == matching::TermKind::AC && t.op() == U'∾') {
        for (const Term& a : t.args())
            if (const Term* no = forEachDummy(a, visit)) return no;
        return nullptr;
    }
    return &t;
}
// Appends the names of a variable-list term to `names`; the first part of
// another shape, or null when there is none (see forEachDummy).
const Term* varListNames(const Term& t, std::vector<std::string>& names);
// The names of a variable-list term; any other term stops the program.
std::vector<std::string> unVarList(const Term& t);
// The printers of names, operator characters and constants in internal-error
// texts (showStringDict, character literals, showsConst).
const matching::LeafPrinters& termLeafPrinters();
// A name between double quotes in string-literal notation: a backslash before
// a double quote and a backslash, characters above '~' as a backslash and
// their decimal code, and a backslash and "&" between such a code and a digit
// that follows it (α1 gives "\945\&1").
void showStringDict(const std::string& name, std::string& out);
// The fully bracketed form of a term for internal-error texts.
void showsTermPlain(const Term& t, std::string& out);

// The supply of fresh variable names v1, v2, v3, ... without end, handed to
// matching and rewriting.
inline matching::FreshSupply freshVars() { return {}; }

// The text of a term with the fewest parentheses, at a context precedence.
// Sets and quantifications read as the formula lines write them, so that
// the text parses back to the term: {1, 2}, {x}, { x | x > 0 }, { x | x > 0 • x + 1},
// (∀ x, y : ℕ | x < y • p ).
void showsTermText(int context, const Term& t, std::string& out);
// The whole text of a term (context 0).
std::string showTermText(const Term& t);
// "[" the terms "," "]".
void showTermList(const std::vector<Term>& ts, std::string& out);
// The HTML form of a term; variable names go through opHTML.
void showsTermHTML(const Term& t, std::string& out);

}  // namespace provana::model
