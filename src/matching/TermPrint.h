// Term printers. showsPrecTerm writes a term with the fewest parentheses that
// the operator precedences allow; how leaves, applications and infix operators
// look, the precedences, their order and when an operand of equal precedence
// may stand without parentheses are all parameters. showsTerm writes the fixed,
// fully bracketed layout of internal error texts from a printer for each kind
// of leaf. A printer appends its text to the string it is given.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "matching/Term.h"

namespace provana::matching {

using ShowsVar = std::function<void(std::string& out, const std::string& name)>;
using ShowsConst = std::function<void(std::string& out, const mpz_class& value)>;
using ShowsOp = std::function<void(std::string& out, char32_t op)>;
// The arguments of an Appl node as its printer reads them: how many, and
// argument i printed where it stands (with the parentheses it needs there).
class ShownArgs {
public:
    virtual std::size_t size() const = 0;
    virtual void show(std::size_t i, std::string& out) const = 0;

protected:
    ~ShownArgs() = default;
};
// The text of an Appl node from its operator and its arguments.
using ShowsAppl = std::function<void(std::string& out, char32_t op, const ShownArgs& args)>;
using PrecOrder = std::function<std::strong_ordering(int context, int prec)>;
// Called with the node's operator and the enclosing operator; true lets an
// operand of equal precedence stand without parentheses.
using ChainTest = std::function<bool(char32_t op, char32_t enclosing)>;
using PrecOf = std::function<int(char32_t op)>;
// Called with an Appl node's operator, its number of arguments and an
// argument's index; true where the operator's layout sets that argument
// apart (as the elements of a tuple), so that it prints as at the top.
using SetApartTest = std::function<bool(char32_t op, std::size_t count, std::size_t index)>;
// Called with an Appl node's operator and its number of arguments; true
// where its layout encloses it in parentheses of its own.
using EnclosedTest = std::function<bool(char32_t op, std::size_t count)>;

// The printers of the three kinds of leaf, for internal error texts.
struct LeafPrinters {
    ShowsVar var;
    ShowsOp op;
    ShowsConst constant;
};

// Appends t printed within the given enclosing operator (none at the top) and
// context precedence. A node whose operator's precedence is below the context,
// or equal to it without an enclosing operator that passes the chaining test,
// is put in parentheses, unless its layout encloses it; an AC node prints as
// one flat chain with the infix text between neighbours. An argument that
// its Appl node sets apart prints as at the top.
void showsPrecTerm(const PrecOrder& precOrder, const ShowsVar& showVar, const ShowsConst& showConst,
                   const ShowsAppl& showAppl, const ShowsOp& showInfix, const ChainTest& chains,
                   const PrecOf& prec, const SetApartTest& setApart, const EnclosedTest& enclosed,
                   std::optional<char32_t> enclosing, int context, const Term& t, std::string& out);

// Appends t in the fully bracketed layout: an application of one argument as
// the operator directly before it, of two as "(a op b)", of three or more as
// "op(a, b, c)"; AC and C nodes as "(a op b op c)".
void showsTerm(const LeafPrinters& printers, const Term& t, std::string& out);

}  // namespace provana::matching
