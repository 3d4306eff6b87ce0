#include "model/Expr.h"

#include "InternalError.h"

namespace provana::model {

namespace {

Expr node(ExprNode::Alt alt) { return std::make_shared<const ExprNode>(ExprNode{std::move(alt)}); }

}  // namespace

void unexpectedKind(const char* where) { throw InternalError(std::string(where) + ": unexpected expression kind"); }

Expr mkVar(std::string name) { return node(Var{std::move(name)}); }
Expr mkIntLit(mpz_class value) { return node(IntLit{std::move(value)}); }
Expr mkConst(char32_t constant) { return node(Const{constant}); }
Expr mkUn(char32_t op, Expr operand) { return node(Un{op, std::move(operand)}); }
Expr mkBin(char32_t op, Expr left, Expr right) {
    return node(Bin{op, std::move(left), std::move(right)});
}
Expr mkVarArgs(char32_t op, std::vector<Expr> args) { return node(VarArgs{op, std::move(args)}); }
Expr mkTypeAnn(Expr expr, Expr type) { return node(TypeAnn{std::move(expr), std::move(type)}); }
Expr mkConjChain(Expr first, std::vector<ChainPair> links) {
    return node(ConjChain{std::move(first), std::move(links)});
}
Expr mkSubst(Expr body, std::vector<std::string> vars, std::vector<Expr> replacements) {
    return node(Subst{std::move(body), std::move(vars), std::move(replacements)});
}
Expr mkQuant(char32_t quantifier, std::vector<Dummy> dummies, std::optional<Expr> range, Expr body) {
    return node(Quant{quantifier, std::move(dummies), std::move(range), std::move(body)});
}
Expr mkSetEnum(std::vector<Expr> elements) { return node(SetEnum{std::move(elements)}); }
Expr mkSetCompr(std::vector<Dummy> dummies, std::optional<Expr> range, std::optional<Expr> term) {
    return node(SetCompr{std::move(dummies), std::move(range), std::move(term)});
}

#define PROVANA_NAMED_CONST(name, ch)        \
    const Expr& name() {                     \
        static const Expr value = mkConst(ch); \
        return value;                        \
    }

PROVANA_NAMED_CONST(falseOp, U'Ⓕ')
PROVANA_NAMED_CONST(trueOp, U'Ⓣ')
PROVANA_NAMED_CONST(boolOp, U'𝔹')
PROVANA_NAMED_CONST(nat, U'ℕ')
PROVANA_NAMED_CONST(integer, U'ℤ')
PROVANA_NAMED_CONST(rational, U'ℚ')
PROVANA_NAMED_CONST(real, U'ℝ')
PROVANA_NAMED_CONST(complex, U'ℂ')
PROVANA_NAMED_CONST(emptyset, U'∅')
PROVANA_NAMED_CONST(proj1, U'↙')
PROVANA_NAMED_CONST(proj2, U'↘')
PROVANA_NAMED_CONST(relDom, U'⇙')
PROVANA_NAMED_CONST(relRan, U'⇘')
PROVANA_NAMED_CONST(relId, U'𝕀')
PROVANA_NAMED_CONST(positive, U'⒫')
PROVANA_NAMED_CONST(universe, U'𝐔')

#undef PROVANA_NAMED_CONST

}  // namespace provana::model
