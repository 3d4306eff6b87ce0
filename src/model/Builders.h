// Expression builders and destructors. The parsers build every operator
// application through a builder: a value that takes the operands and returns
// the node carrying the operator's character. Binary builders are reached
// through their character as data (binaryBuilder(U'≡') builds ≡, and
// binaryBuilder(U'=') builds =); unary builders have word names (lnot,
// relConv, ...). unBin and unUn read a builder's character back before any
// operand exists.
#pragma once

#include "model/Expr.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::model {

using UnBuilder = std::function<Expr(const Expr&)>;
using BinBuilder = std::function<Expr(const Expr&, const Expr&)>;
using ListBuilder = std::function<Expr(const std::vector<Expr>&)>;

// Unary builders (Un nodes).
Expr preMinus(const Expr& e);  // ₋
Expr prePlus(const Expr& e);   // ₊
Expr relRTC(const Expr& e);    // ⁻ (postfix)
Expr relTC(const Expr& e);     // ⁺ (postfix)
Expr relConv(const Expr& e);   // ˘ (postfix)
Expr setType(const Expr& e);   // ¶
Expr power(const Expr& e);     // ℙ
Expr setSize(const Expr& e);   // #
Expr setCompl(const Expr& e);  // ∼
Expr lnot(const Expr& e);      // ¬

// The characters that have a binary builder.
inline constexpr std::u32string_view binaryBuilderOps =
    U"≢≡⇍⇏⇐⇒∨∧↔→∌∋∉∈≱≰≥≤≯≮><≠=⊉⊇⊅⊃⊈⊄⊆⊂⋯⊔⊓↑↓⊖⊕⊗×∪∩-+＼／➝∘⨾⋆/·＾.:";

// The builder of Bin nodes of character c; a character without a builder is an
// internal error.
BinBuilder binaryBuilder(char32_t c);
// Builds the Bin node of c directly, as binaryBuilder(c)(left, right) would.
Expr binary(char32_t c, const Expr& left, const Expr& right);

// The tuple builders (VarArgs ⒯).
Expr pair(const Expr& a, const Expr& b);
Expr tuple(const std::vector<Expr>& elements);

// The character that a builder puts into its Bin / Un node; a builder that
// builds another kind of node stops the program ("unBin" / "unUn").
char32_t unBin(const BinBuilder& builder);
char32_t unUn(const UnBuilder& builder);
// The symbol of a Const; anything else stops the program ("unConst").
char32_t unConst(const Expr& e);

// A link of a chain: the relation with its left and right operand.
using ChainLink = std::pair<char32_t, std::pair<Expr, Expr>>;
// The links of a chain, each operand but the outer two shared by two links;
// no pairs give no links.
std::vector<ChainLink> chainLinks(const Expr& first, const std::vector<ChainPair>& pairs);
// The same; a chain without pairs stops the program.
std::vector<ChainLink> unChain(const Expr& first, const std::vector<ChainPair>& pairs);

[[noreturn]] void unBinError();
[[noreturn]] void unUnError();
[[noreturn]] void unConstError();
[[noreturn]] void unChainEmptyError();
inline constexpr std::string_view unVarListErrorText = "unVarList: non-variable encountered: ";

}  // namespace provana::model
