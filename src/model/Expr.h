// Expressions: the formula type of every document formula, every type and every
// built-in law. An expression is an immutable tree of shared nodes; a node is
// never changed after it is built, so subtrees are shared freely. Operators,
// constants and quantifiers are identified by one Unicode character each;
// variable names are UTF-8 text and integer literals are unbounded.
//
// The twelve alternatives keep a fixed order (their index in ExprNode::Alt),
// on which the conversion to terms and the printers dispatch. Expressions have
// no equality of their own: formulas are compared through their terms.
#pragma once

#include <gmpxx.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace provana::model {

struct ExprNode;
using Expr = std::shared_ptr<const ExprNode>;

// A bound variable of a quantification or set comprehension, with its optional type.
using Dummy = std::pair<std::string, std::optional<Expr>>;
// One link of a conjunctional chain: the relation and the operand after it.
using ChainPair = std::pair<char32_t, Expr>;

struct Var {
    std::string name;
};
struct IntLit {
    mpz_class value;
};
struct Const {
    char32_t constant;
};
// A unary operator, stored the same way whether it is written before or after its operand.
struct Un {
    char32_t op;
    Expr operand;
};
// A binary operator; function application is the Bin of '.', function on the left.
struct Bin {
    char32_t op;
    Expr left;
    Expr right;
};
// An operator over a list of arguments; the only one is the tuple ⒯.
struct VarArgs {
    char32_t op;
    std::vector<Expr> args;
};
// An expression with its type (read by the conversion and the printer; nothing builds one).
struct TypeAnn {
    Expr expr;
    Expr type;
};
// e0 op1 e1 op2 e2 ...: the first operand, then each relation with the operand after it.
// Always at least one link.
struct ConjChain {
    Expr first;
    std::vector<ChainPair> links;
};
// body[x, y := a, b]: variables and replacements of equal length, position by position.
struct Subst {
    Expr body;
    std::vector<std::string> vars;
    std::vector<Expr> replacements;
};
// (q d1, d2:T | range : body), with at least one dummy.
struct Quant {
    char32_t quantifier;
    std::vector<Dummy> dummies;
    std::optional<Expr> range;
    Expr body;
};
// {e1, ..., en} in the order written; may be empty.
struct SetEnum {
    std::vector<Expr> elements;
};
// {d1, d2 | range : term}, with at least one dummy.
struct SetCompr {
    std::vector<Dummy> dummies;
    std::optional<Expr> range;
    std::optional<Expr> term;
};

struct ExprNode {
    using Alt = std::variant<Var, IntLit, Const, Un, Bin, VarArgs, TypeAnn, ConjChain, Subst, Quant,
                             SetEnum, SetCompr>;
    explicit ExprNode(Alt a) : alt(std::move(a)) {}
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;
    // The subexpressions that end with the node (those it is the last owner
    // of, theirs, and so on) end one after another in a loop, not each inside
    // its parent's end, so that ending an expression takes the same stack at
    // any depth.
    ~ExprNode();
    Alt alt;
};

// The alternative of an expression, or null when it is another one.
template <class T>
const T* as(const Expr& e) {
    return std::get_if<T>(&e->alt);
}

// One constructor per alternative, fields in their order.
Expr mkVar(std::string name);
Expr mkIntLit(mpz_class value);
Expr mkConst(char32_t constant);
Expr mkUn(char32_t op, Expr operand);
Expr mkBin(char32_t op, Expr left, Expr right);
Expr mkVarArgs(char32_t op, std::vector<Expr> args);
Expr mkTypeAnn(Expr expr, Expr type);
Expr mkConjChain(Expr first, std::vector<ChainPair> links);
Expr mkSubst(Expr body, std::vector<std::string> vars, std::vector<Expr> replacements);
Expr mkQuant(char32_t quantifier, std::vector<Dummy> dummies, std::optional<Expr> range, Expr body);
Expr mkSetEnum(std::vector<Expr> elements);
Expr mkSetCompr(std::vector<Dummy> dummies, std::optional<Expr> range, std::optional<Expr> term);

// The named constant expressions, the only Const expressions of the system.
// Each is built once, on first use, and shared.
const Expr& falseOp();   // Ⓕ
const Expr& trueOp();    // Ⓣ
const Expr& boolOp();    // 𝔹
const Expr& nat();       // ℕ
const Expr& integer();   // ℤ
const Expr& rational();  // ℚ
const Expr& real();      // ℝ
const Expr& complex();   // ℂ
const Expr& emptyset();  // ∅
const Expr& proj1();     // ↙
const Expr& proj2();     // ↘
const Expr& relDom();    // ⇙
const Expr& relRan();    // ⇘
const Expr& relId();     // 𝕀
const Expr& positive();  // ⒫
const Expr& universe();  // 𝐔

}  // namespace provana::model
