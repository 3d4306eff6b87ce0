// The one renderer of expressions, for the text report, the HTML page, the
// checker's texts and law listings. It lays out every alternative and decides
// the parentheses; how names and operators are written comes from the
// emitters it is given, so the text and HTML forms differ only there. Also the
// text of provisos.
#pragma once

#include "model/Calc.h"
#include "model/Expr.h"
#include "model/Print.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace provana::model {

// The fixed parameters of a rendering, in this order: how a variable name is
// written, how an operator is written with its operands, how it is written
// between two operands where it takes the general form of two
// (infixApplication), whether an operand of equal precedence chains with its
// parent, the precedence, and whether an operand of an associative-commutative
// operator under the same operator goes without parentheses (the reports,
// where the grouping does not matter) or keeps them (a law list, where it is
// the law). A chain of ≡ or ≢ that the term keeps apart (keptApartNodes), or
// one with an operand annotated with a type other than 𝔹, shows its grouping
// in both.
struct ExprEmitters {
    void (*ident)(std::string_view name, std::string& out);
    void (*op)(char32_t op, const Operands& operands, std::string& out);
    void (*infix)(char32_t op, std::string& out);
    bool (*mutual)(char32_t op, char32_t parent);
    int (*prec)(char32_t op);
    bool flattenAC = true;
};

// Plain names, showsOp, infixOp, mutual, opPrec.
const ExprEmitters& textEmitters();
// Names through opHTML, showsOpHTML, showsTermHTML1, mutual, opPrec.
const ExprEmitters& htmlEmitters();

// Appends e as an operand of parent (none at the top) at context precedence k.
void showsPrecExpr(const ExprEmitters& emitters, std::optional<char32_t> parent, int k, const Expr& e,
                   std::string& out);
// The text form at the top.
std::string showExpr(const Expr& e);
// The text form at the top with every grouping of the expression shown: an
// operand of an associative operator under the same operator in parentheses.
std::string showExprGrouped(const Expr& e);
// The text form at context precedence k.
void showsExprText(int k, const Expr& e, std::string& out);
// The HTML form at the top, with every name and operator written for the page.
void showsExprHTML(const Expr& e, std::string& out);
// "[" the text forms "," "]".
void showExprList(const std::vector<Expr>& es, std::string& out);

// ¬occurs(‘x, y’, ‘P, Q’); the context precedence has no effect.
void showsPrecNotOccurs(int k, const NotOccurs& proviso, std::string& out);
std::string showNotOccurs(const NotOccurs& proviso);
// "[" the provisos "," "]".
void showNotOccursList(const std::vector<NotOccurs>& provisos, std::string& out);

}  // namespace provana::model
