#include "model/Expr.h"

#include <type_traits>

#include "InternalError.h"

namespace provana::model {

namespace {

// A node of the alternative, built in place (a string or a list is moved once).
template <class T>
Expr node(T&& alt) {
    return std::make_shared<const ExprNode>(std::in_place_type<std::decay_t<T>>, std::forward<T>(alt));
}

// Calls f on every subexpression handle of a node's alternative.
template <class F>
void forEachChild(ExprNode::Alt& alt, F&& f) {
    auto dummies = [&](std::vector<Dummy>& ds) {
        for (Dummy& d : ds)
            if (d.second) f(*d.second);
    };
    auto optional = [&](std::optional<Expr>& e) {
        if (e) f(*e);
    };
    auto list = [&](std::vector<Expr>& es) {
        for (Expr& e : es) f(e);
    };
    std::visit(
        [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Un>) {
                f(a.operand);
            } else if constexpr (std::is_same_v<A, Bin>) {
                f(a.left);
                f(a.right);
            } else if constexpr (std::is_same_v<A, VarArgs>) {
                list(a.args);
            } else if constexpr (std::is_same_v<A, TypeAnn>) {
                f(a.expr);
                f(a.type);
            } else if constexpr (std::is_same_v<A, ConjChain>) {
                f(a.first);
                for (ChainPair& link : a.links) f(link.second);
            } else if constexpr (std::is_same_v<A, Subst>) {
                f(a.body);
                list(a.replacements);
            } else if constexpr (std::is_same_v<A, Quant>) {
                dummies(a.dummies);
                optional(a.range);
                f(a.body);
            } else if constexpr (std::is_same_v<A, SetEnum>) {
                list(a.elements);
            } else if constexpr (std::is_same_v<A, SetCompr>) {
                dummies(a.dummies);
                optional(a.range);
                optional(a.term);
            } else {
                static_assert(std::is_same_v<A, Var> || std::is_same_v<A, IntLit> || std::is_same_v<A, Const>);
            }
        },
        alt);
}

// Whether a node's alternative holds subexpressions.
bool holdsChildren(const ExprNode::Alt& alt) { return !isLeaf(static_cast<ExprKind>(alt.index())); }

// The subexpressions waiting to end on this thread, while the end of a node
// runs the loop that ends them (null when none runs).
thread_local std::vector<Expr>* waiting = nullptr;

// Moves into the list those subexpressions of which the node is the last
// owner and which hold subexpressions of their own; the others end with the
// node at no depth (a leaf) or only lose an owner. Where the list cannot grow,
// the subexpression stays and ends with the node.
void moveOutEnding(ExprNode::Alt& alt, std::vector<Expr>& list) noexcept {
    forEachChild(alt, [&](Expr& e) {
        if (e && e.use_count() == 1 && holdsChildren(e->alt)) {
            try {
                list.push_back(std::move(e));
            } catch (...) {
            }
        }
    });
}

}  // namespace

void unexpectedKind(const char* where) { throw InternalError(std::string(where) + ": unexpected expression kind"); }

ExprNode::~ExprNode() {
    if (!holdsChildren(alt)) return;
    if (waiting) {
        moveOutEnding(alt, *waiting);
        return;
    }
    std::vector<Expr> list;
    moveOutEnding(alt, list);
    if (list.empty()) return;
    waiting = &list;
    while (!list.empty()) {
        // Ends here, its own subexpressions joining the list.
        Expr last = std::move(list.back());
        list.pop_back();
    }
    waiting = nullptr;
}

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
