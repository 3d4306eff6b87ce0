// Expressions: the formula type of every document formula, every type and every
// built-in law. An expression is an immutable tree of shared nodes; a node is
// never changed after it is built, so subtrees are shared freely. Operators,
// constants and quantifiers are identified by one Unicode character each;
// variable names are UTF-8 text and integer literals are unbounded.
//
// The twelve alternatives keep a fixed order (their index in ExprNode::Alt),
// which ExprKind names one by one; code that dispatches on the alternative of
// an expression switches on its kind. Expressions have no equality of their
// own: formulas are compared through their terms.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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
    // Built in place from one alternative (see the mk functions).
    template <class T>
    ExprNode(std::in_place_type_t<T> type, T&& a) : alt(type, std::move(a)) {}
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;
    // The subexpressions that end with the node (those it is the last owner
    // of, theirs, and so on) end one after another in a loop, not each inside
    // its parent's end, so that ending an expression takes the same stack at
    // any depth.
    ~ExprNode();
    Alt alt;
};

// The kind of an expression: one value per alternative of ExprNode::Alt, in
// the same order, so that a kind is the index of its alternative.
enum class ExprKind : unsigned char {
    Var,
    IntLit,
    Const,
    Un,
    Bin,
    VarArgs,
    TypeAnn,
    ConjChain,
    Subst,
    Quant,
    SetEnum,
    SetCompr,
};

// The alternative of ExprNode::Alt that a kind names.
template <ExprKind K>
using AltOf = std::variant_alternative_t<static_cast<std::size_t>(K), ExprNode::Alt>;

static_assert(std::variant_size_v<ExprNode::Alt> == static_cast<std::size_t>(ExprKind::SetCompr) + 1,
              "ExprKind names every alternative of ExprNode::Alt, and no more");
static_assert(std::is_same_v<AltOf<ExprKind::Var>, Var> && std::is_same_v<AltOf<ExprKind::IntLit>, IntLit> &&
                  std::is_same_v<AltOf<ExprKind::Const>, Const> && std::is_same_v<AltOf<ExprKind::Un>, Un> &&
                  std::is_same_v<AltOf<ExprKind::Bin>, Bin> && std::is_same_v<AltOf<ExprKind::VarArgs>, VarArgs> &&
                  std::is_same_v<AltOf<ExprKind::TypeAnn>, TypeAnn> &&
                  std::is_same_v<AltOf<ExprKind::ConjChain>, ConjChain> &&
                  std::is_same_v<AltOf<ExprKind::Subst>, Subst> && std::is_same_v<AltOf<ExprKind::Quant>, Quant> &&
                  std::is_same_v<AltOf<ExprKind::SetEnum>, SetEnum> &&
                  std::is_same_v<AltOf<ExprKind::SetCompr>, SetCompr>,
              "ExprKind follows the order of the alternatives of ExprNode::Alt");

// The kind of an expression.
inline ExprKind kindOf(const Expr& e) { return static_cast<ExprKind>(e->alt.index()); }

// Whether expressions of the kind hold no expression: names, integer literals and constants.
constexpr bool isLeaf(ExprKind k) { return k <= ExprKind::Const; }

// Ends a switch over the kinds that may reach it: any other kind is a broken invariant.
[[noreturn]] void unexpectedKind(const char* where);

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
