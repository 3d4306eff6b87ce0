#include "model/ExprPrint.h"

#include "InternalError.h"
#include "model/Operators.h"
#include "model/Terms.h"

#include <deque>

namespace provana::model {

namespace {

struct Renderer {
    const ExprEmitters& em;
    const Expr& top;
    // The nodes of top that its term keeps apart, worked out when first asked for.
    mutable std::optional<KeptApart> apart = std::nullopt;

    bool keptApart(const ExprNode* node) const {
        if (node == nullptr) return false;
        if (!apart) apart = keptApartNodes(top);
        return apart->count(node) > 0;
    }

    // Whether a node of ≡ or ≢ has an operand annotated with a type other
    // than 𝔹 (x : T), which may be no boolean though its term is not known
    // to be none. The text keeps the grouping around it: (x : ℕ) ≢ (p ≢ q)
    // printed x : ℕ ≢ p ≢ q reads back as ((x : ℕ) ≢ p) ≢ q, and a sort clash
    // in it would be quoted in a formula nobody wrote.
    static bool annotated(const Expr& e) {
        auto notBool = [](const Expr& type) {
            const Const* c = as<Const>(type);
            return c == nullptr || c->constant != U'𝔹';
        };
        if (const TypeAnn* t = as<TypeAnn>(e)) return notBool(t->type);
        const Bin* b = as<Bin>(e);
        return b != nullptr && b->op == U':' && notBool(b->right);
    }
    static bool annotatedOperand(const ExprNode* node) {
        const Bin* b = node != nullptr ? std::get_if<Bin>(&node->alt) : nullptr;
        return b != nullptr && isEquivalenceOp(b->op) && (annotated(b->left) || annotated(b->right));
    }

    // Whether the operand node or its parent shows its grouping within the
    // chain of their operator: the term keeps it apart, or it has a
    // type-annotated operand. Only ≡ and ≢ are ever grouped so.
    bool groupedApart(char32_t c, const ExprNode* node, const ExprNode* parentNode) const {
        return isEquivalenceOp(c) && (keptApart(node) || keptApart(parentNode) || annotatedOperand(node) ||
                                      annotatedOperand(parentNode));
    }

    // An operand of an associative-commutative operator under the same
    // operator stands without parentheses (when the emitters flatten) unless
    // the term keeps the operand or its parent apart: then the grouping is
    // the one that was checked, and shows.
    bool needsParens(char32_t c, std::optional<char32_t> parent, int k, const ExprNode* node = nullptr,
                     const ExprNode* parentNode = nullptr) const {
        const int p = em.prec(c);
        if (k < p) return false;
        if (k > p) return true;
        if (!parent) return false;
        if (em.flattenAC && isAC(c) && c == *parent && !groupedApart(c, node, parentNode)) return false;
        return !em.mutual(c, *parent);
    }

    Printer operand(const Expr& e, std::optional<char32_t> parent, int k) const {
        return [this, &e, parent, k](std::string& o) { render(parent, k, e, o); };
    }

    // An operand's printing, held by the frame that prints its node: the
    // printer made of it holds only its address, which std::function keeps
    // without allocating (most nodes print through such printers).
    struct Operand {
        const Renderer* renderer;
        const Expr* e;
        std::optional<char32_t> parent;
        int k;
        const ExprNode* parentNode;
        void operator()(std::string& o) const { renderer->render(parent, k, *e, o, parentNode); }
    };
    Operand operandOf(const Expr& e, char32_t parent, int k, const ExprNode* parentNode = nullptr) const {
        return Operand{this, &e, parent, k, parentNode};
    }

    // The operand lists of the unary and binary nodes being printed, one per
    // depth of nesting on this thread, kept with their room from node to node
    // (a deque keeps the outer ones in place as it grows).
    static inline thread_local std::deque<Printers> operandLists;
    static inline thread_local std::size_t depth = 0;

    // Prints the node of c over the operands through the list of this depth.
    template <class... Operands>
    void appliedTo(char32_t c, bool parens, std::string& out, const Operands&... operands) const {
        if (operandLists.size() <= depth) operandLists.emplace_back();
        Printers& list = operandLists[depth];
        list.clear();
        (list.emplace_back(std::cref(operands)), ...);
        struct Deeper {
            Deeper() { ++depth; }
            ~Deeper() { --depth; }
        } deeper;
        applied(c, list, parens, out);
    }

    void applied(char32_t c, const Printers& operands, std::optional<char32_t> parent, int k,
                 std::string& out) const {
        applied(c, operands, needsParens(c, parent, k), out);
    }

    void applied(char32_t c, const Printers& operands, bool parens, std::string& out) const {
        if (parens) out += '(';
        em.op(c, operands, out);
        if (parens) out += ')';
    }

    void alone(char32_t c, std::string& out) const { em.op(c, {}, out); }

    void chain(const ConjChain& c, std::optional<char32_t> parent, int k, std::string& out) const {
        if (c.links.empty()) throw InternalError("Internal error: showsPrecExpr: unexpected empty ConjChain");
        const char32_t r1 = c.links.front().first;
        const int p = em.prec(r1);
        // Link i prints its relation between the operand before it and the rest of the chain.
        std::function<void(std::size_t, std::string&)> link = [&](std::size_t i, std::string& o) {
            const Expr& before = i == 0 ? c.first : c.links[i - 1].second;
            Printer rest = i + 1 == c.links.size()
                               ? operand(c.links[i].second, r1, p)
                               : Printer([&link, i](std::string& o2) { link(i + 1, o2); });
            em.op(c.links[i].first, {operand(before, r1, p), rest}, o);
        };
        const bool parens = needsParens(r1, parent, k);
        if (parens) out += '(';
        link(0, out);
        if (parens) out += ')';
    }

    void boundVars(const std::vector<Dummy>& dummies, std::string& out) const {
        out += ' ';
        Printers groups;
        for (DeclGroup& g : splitDecl(dummies))
            groups.push_back([this, g = std::move(g)](std::string& o) {
                Printers names;
                for (const std::string& n : g.first) names.push_back([this, &n](std::string& o2) { em.ident(n, o2); });
                showsCommaSep1(names, o);
                if (g.second) {
                    o += " : ";
                    render(U':', em.prec(U':'), *g.second, o);
                }
            });
        showsSep1([](std::string& o) { o += "; "; }, groups, out);
    }

    void rangeAndBody(const std::optional<Expr>& range, const std::optional<Expr>& body, std::string& out) const {
        alone(U'|', out);
        if (range) {
            out += ' ';
            render(std::nullopt, 0, *range, out);
            out += ' ';
        }
        if (body) {
            alone(U'•', out);
            render(std::nullopt, 0, *body, out);
        }
    }

    Printers topLevel(const std::vector<Expr>& es) const {
        Printers ps;
        ps.reserve(es.size());
        for (const Expr& e : es) ps.push_back(operand(e, std::nullopt, 0));
        return ps;
    }

    // Appends e as an operand of parent, printed at node parentNode when that
    // is a binary node (else null), at context precedence k.
    void render(std::optional<char32_t> parent, int k, const Expr& e, std::string& out,
                const ExprNode* parentNode = nullptr) const {
        switch (e->alt.index()) {
            case 0: em.ident(as<Var>(e)->name, out); return;
            case 1: out += as<IntLit>(e)->value.get_str(); return;
            case 2: alone(as<Const>(e)->constant, out); return;
            case 3: {
                const Un& u = *as<Un>(e);
                const Operand x = operandSetApart(u.op, 1, 0) ? Operand{this, &u.operand, std::nullopt, 0, nullptr}
                                                              : operandOf(u.operand, u.op, em.prec(u.op));
                return appliedTo(u.op, needsParens(u.op, parent, k), out, x);
            }
            case 4: {
                const Bin& b = *as<Bin>(e);
                const int p = em.prec(b.op);
                const Operand left = operandOf(b.left, b.op, p, e.get()), right = operandOf(b.right, b.op, p, e.get());
                return appliedTo(b.op, needsParens(b.op, parent, k, e.get(), parentNode), out, left, right);
            }
            case 5: {
                const VarArgs& v = *as<VarArgs>(e);
                const int p = em.prec(v.op);
                const std::size_t n = v.args.size();
                Printers ps;
                for (std::size_t i = 0; i < n; ++i)
                    ps.push_back(operandSetApart(v.op, n, i) ? operand(v.args[i], std::nullopt, 0)
                                                             : operand(v.args[i], v.op, p));
                if (enclosedApplication(v.op, n)) return applied(v.op, ps, false, out);
                return applied(v.op, ps, parent, k, out);
            }
            case 6: {
                const TypeAnn& t = *as<TypeAnn>(e);
                const int p = em.prec(U':');
                return applied(U':', {operand(t.expr, U':', p), operand(t.type, U':', p)}, parent, k, out);
            }
            case 7: return chain(*as<ConjChain>(e), parent, k, out);
            case 8: {
                const Subst& s = *as<Subst>(e);
                render(U'⇇', em.prec(U'⇇'), s.body, out);
                out += '[';
                Printers vars;
                for (const std::string& v : s.vars) vars.push_back([this, &v](std::string& o) { em.ident(v, o); });
                showsCommaSep1(vars, out);
                alone(U'≔', out);
                showsCommaSep1(topLevel(s.replacements), out);
                out += ']';
                return;
            }
            case 9: {
                const Quant& q = *as<Quant>(e);
                out += '(';
                alone(q.quantifier, out);
                boundVars(q.dummies, out);
                rangeAndBody(q.range, q.body, out);
                out += " )";
                return;
            }
            case 10: {
                out += '{';
                showsCommaSep(topLevel(as<SetEnum>(e)->elements), out);
                out += '}';
                return;
            }
            default: {
                const SetCompr& s = *as<SetCompr>(e);
                out += '{';
                boundVars(s.dummies, out);
                rangeAndBody(s.range, s.term, out);
                out += '}';
                return;
            }
        }
    }
};

}  // namespace

const ExprEmitters& textEmitters() {
    static const ExprEmitters em{
        [](const std::string& n, std::string& o) { o += n; },
        showsOp,
        mutual,
        opPrec,
    };
    return em;
}

const ExprEmitters& htmlEmitters() {
    static const ExprEmitters em{
        [](const std::string& n, std::string& o) { showsTextHTML(n, o); },
        showsOpHTML,
        mutual,
        opPrec,
    };
    return em;
}

void showsPrecExpr(const ExprEmitters& emitters, std::optional<char32_t> parent, int k, const Expr& e,
                   std::string& out) {
    Renderer{emitters, e}.render(parent, k, e, out);
}

std::string showExpr(const Expr& e) {
    std::string s;
    showsExprText(0, e, s);
    return s;
}

std::string showExprGrouped(const Expr& e) {
    static const ExprEmitters grouped = [] {
        ExprEmitters em = textEmitters();
        em.flattenAC = false;
        return em;
    }();
    std::string s;
    showsPrecExpr(grouped, std::nullopt, 0, e, s);
    return s;
}

void showsExprText(int k, const Expr& e, std::string& out) { showsPrecExpr(textEmitters(), std::nullopt, k, e, out); }

void showsExprHTML(const Expr& e, std::string& out) { showsPrecExpr(htmlEmitters(), std::nullopt, 0, e, out); }

void showExprList(const std::vector<Expr>& es, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < es.size(); ++i) {
        if (i > 0) out += ',';
        showsExprText(0, es[i], out);
    }
    out += ']';
}

bool sameDeclType(const Dummy& a, const Dummy& b) {
    if (!a.second && !b.second) return true;
    if (a.second && b.second) return sameTerm(toTerm(*a.second), toTerm(*b.second));
    return false;
}

DeclGroup joinDeclGroup(const std::vector<Dummy>& group) {
    if (group.empty()) throw InternalError("splitDecl: impossible!");
    DeclGroup g{{}, group.front().second};
    for (const Dummy& d : group) g.first.push_back(d.first);
    return g;
}

std::vector<DeclGroup> splitDecl(const std::vector<Dummy>& dummies) {
    std::vector<DeclGroup> groups;
    std::size_t i = 0;
    while (i < dummies.size()) {
        std::size_t j = i + 1;
        while (j < dummies.size() && sameDeclType(dummies[i], dummies[j])) ++j;
        groups.push_back(joinDeclGroup(std::vector<Dummy>(dummies.begin() + i, dummies.begin() + j)));
        i = j;
    }
    return groups;
}

void showsPrecNotOccurs(int, const NotOccurs& proviso, std::string& out) {
    Printers vars, exprs;
    for (const std::string& v : proviso.notOccVars) vars.push_back([&v](std::string& o) { o += v; });
    for (const Expr& e : proviso.notOccExprs) exprs.push_back([&e](std::string& o) { showsExprText(0, e, o); });
    showsNotOccurs([&](std::string& o) { showsCommaSep1(vars, o); }, [&](std::string& o) { showsCommaSep1(exprs, o); },
                   out);
}

std::string showNotOccurs(const NotOccurs& proviso) {
    std::string s;
    showsPrecNotOccurs(0, proviso, s);
    return s;
}

void showNotOccursList(const std::vector<NotOccurs>& provisos, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < provisos.size(); ++i) {
        if (i > 0) out += ',';
        showsPrecNotOccurs(0, provisos[i], out);
    }
    out += ']';
}

}  // namespace provana::model
