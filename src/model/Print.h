// Printing of operator characters and operator applications, as text for the
// terminal and as HTML for the page, with the small layout printers they
// share, the HTML form of characters and of names, and the texts of integer
// constants and of provisos. A printer appends its text to the string it is
// given; an operator printer receives its operands, each printed on demand,
// in order, and decides where they stand. (The page's escaper of whole
// report texts is render/PageText.h.)
#pragma once

#include <gmpxx.h>

#include "matching/TermPrint.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace provana::model {

using Printer = std::function<void(std::string&)>;
using Printers = std::vector<Printer>;

// --- characters as text ---

// One character of report text: internal characters as words (Ⓣ "true",
// 𝔹 "Bool", ⁻ "^*", ...), every other character as itself (⒫ too, as the
// formula lines print it).
void opShows(char32_t c, std::string& out);

// --- operator applications ---

// The operands of one operator application as an operator printer sees them:
// how many there are, and the printing of each in place; the term printer's
// arguments of an application are read so too. The renderer of expressions
// lists the operands of a node so, without a printer per operand.
using Operands = matching::ShownArgs;

// The text operator printer: the character with its operands' texts, with the
// special forms of application, tuples, postfix operators, quantifications,
// set comprehensions and substitutions. Shapes it has no form for stop the
// program.
void showsOp(char32_t c, const Operands& operands, std::string& out);
void showsOp(char32_t c, const Printers& operands, std::string& out);
// The HTML twin of showsOp, writing characters through opHTML.
void showsOpHTML(char32_t c, const Operands& operands, std::string& out);
void showsOpHTML(char32_t c, const Printers& operands, std::string& out);
// Whether two operators of one level chain without parentheses: never.
bool mutual(char32_t op, char32_t parent);
// Whether operand i of c applied to n operands stands where the layout of c
// sets it apart: an element of a tuple of two or more, the operand of
// set( ), a variable or replacement of a substitution. The printers print
// it as at the top, without parentheses of its own.
bool operandSetApart(char32_t c, std::size_t n, std::size_t i);
// Whether c applied to n operands is enclosed in parentheses of its own (a
// tuple of two or more), so that no operator around it adds any: "(" the
// operands, set apart and joined by ", ", ")". The renderer of expressions
// writes such nodes itself.
bool enclosedApplication(char32_t c, std::size_t n);
// Whether c applied to n operands takes the general form of two operands:
// the first, the character between blanks (infixOp, showsTermHTML1), the
// second. The renderer of expressions writes such nodes itself.
bool infixApplication(char32_t c, std::size_t n);
// A blank, the character itself, a blank.
void infixOp(char32_t c, std::string& out);
// A blank, the HTML form of the character, a blank.
void showsTermHTML1(char32_t c, std::string& out);

// The parts of a substitution's operand list [x1..xn, e1..en, body]: the body,
// then the replacements and the variables, both in reverse order (en..e1, xn..x1).
template <class T>
struct SubstArgs {
    T body;
    std::vector<T> replacements;
    std::vector<T> variables;
};
// Splits a substitution's operand list, or gives an error text for a list that
// is empty or whose elements before the body do not pair up.
template <class T>
std::variant<std::string, SubstArgs<T>> splitSubstArgs(const std::vector<T>& args) {
    if (args.empty()) return std::string("splitSubstArgs: no term");
    const std::size_t m = args.size() - 1;
    if (m % 2 != 0) return std::string("splitSubstArgs: substitution does not match up!");
    SubstArgs<T> r{args.back(), {}, {}};
    // The reversed remainder is en..e1, xn..x1.
    for (std::size_t i = m; i > m / 2; --i) r.replacements.push_back(args[i - 1]);
    for (std::size_t i = m / 2; i > 0; --i) r.variables.push_back(args[i - 1]);
    return r;
}

// --- layout ---

inline constexpr std::string_view commaSepText = ", ";
// The items joined by ", "; nothing for no items.
void showsCommaSep(const Printers& items, std::string& out);
// The same for a list that must not be empty; an empty list stops the program.
void showsCommaSep1(const Printers& items, std::string& out);
// The operands with the separator between neighbours; none stops the program.
void showsSep1(std::string_view sep, const Operands& items, std::string& out);
// The operands joined by ", "; none stops the program.
void showsCommaSep1(const Operands& items, std::string& out);
// The name as it stands.
void showsVar(std::string_view name, std::string& out);

// --- HTML ---

// The HTML form of one character: an entity, word or markup for the system's
// operators and constants, "&lt;" and "&gt;", the character itself up to '~',
// and a decimal character reference above.
void opHTML(char32_t c, std::string& out);
// Every character of UTF-8 text through opHTML; the form in which names and
// other document text reach the page.
void showsTextHTML(std::string_view text, std::string& out);

// --- constants and provisos ---

// An integer constant of a term in decimal, "-" in front when negative; a
// long one converted once at most (model/DecimalTexts), its text charged
// to the budget in force by its length.
void showsConst(const mpz_class& n, std::string& out);
// Room for the text of a constant of one limb, as most are.
inline constexpr std::size_t shortConstBytes = std::numeric_limits<mp_limb_t>::digits10 + 3;
// Writes the text of showsConst to `text` (room for shortConstBytes) and
// gives its end, where n is a constant of one limb; else nothing (null).
char* writeShortConst(const mpz_class& n, char* text);
// "occurs(‘" vs "’, ‘" es "’)".
void showsOccurs(const Printer& vars, const Printer& exprs, std::string& out);
// "¬" and showsOccurs.
void showsNotOccurs(const Printer& vars, const Printer& exprs, std::string& out);

}  // namespace provana::model
