#include "model/ExprPrint.h"

#include "InternalError.h"
#include "model/DeclGroups.h"
#include "model/Operators.h"
#include "model/RendererOutput.h"
#include "model/Terms.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace provana::model {

namespace {

// No operands: an operator character alone.
struct NoOperands final : Operands {
    std::size_t size() const override { return 0; }
    void show(std::size_t, std::string&) const override {}
};
constexpr NoOperands noOperands;

struct Renderer {
    const ExprEmitters& em;
    const Expr& top;
    mutable RendererOutput output;
    // The nodes of top that its term keeps apart, worked out when first asked for.
    mutable std::optional<KeptApart> apart = std::nullopt;

    Renderer(const ExprEmitters& em, const Expr& top, std::string& out) : em(em), top(top), output(out) {}

    // What the rendering knows of an operator once asked: its precedence, and
    // its text between two operands where it takes the general form of two
    // (infixApplication; else empty). A formula has few operators, each at
    // many nodes.
    struct KnownOp {
        char32_t op = 0;
        bool known = false;
        int prec = 0;
        std::string infix;
    };
    mutable std::array<KnownOp, 16> knownOps{};

    // The slot of c, valid until another operator is asked for.
    const KnownOp& known(char32_t c) const {
        const KnownOp& slot = knownOps[c % knownOps.size()];
        return slot.known && slot.op == c ? slot : learn(c);
    }

    const KnownOp& learn(char32_t c) const {
        KnownOp& slot = knownOps[c % knownOps.size()];
        const int p = em.prec(c);
        slot = KnownOp{c, true, p, {}};
        if (infixApplication(c, 2)) em.infix(c, slot.infix);
        return slot;
    }

    int prec(char32_t c) const { return known(c).prec; }

    // Renders e as an operand of parent (see render) into `out`, the string
    // an operator printer is writing.
    void renderInto(std::string& out, std::optional<char32_t> parent, int k, const Expr& e,
                    const ExprNode* parentNode = nullptr) const {
        std::string* const before = output.gatherFor(out);
        render(parent, k, e, parentNode);
        output.restore(before);
    }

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
    [[gnu::noinline]] bool groupedApart(char32_t c, const ExprNode* node, const ExprNode* parentNode) const {
        return isEquivalenceOp(c) && (keptApart(node) || keptApart(parentNode) || annotatedOperand(node) ||
                                      annotatedOperand(parentNode));
    }

    // An operand of an associative-commutative operator under the same
    // operator stands without parentheses (when the emitters flatten) unless
    // the term keeps the operand or its parent apart: then the grouping is
    // the one that was checked, and shows.
    bool needsParens(char32_t c, std::optional<char32_t> parent, int k, const ExprNode* node = nullptr,
                     const ExprNode* parentNode = nullptr) const {
        return needsParens(c, prec(c), parent, k, node, parentNode);
    }
    // The same for c of precedence p.
    bool needsParens(char32_t c, int p, std::optional<char32_t> parent, int k, const ExprNode* node,
                     const ExprNode* parentNode) const {
        if (k < p) return false;
        if (k > p) return true;
        if (!parent) return false;
        if (em.flattenAC && c == *parent && isAC(c) && !groupedApart(c, node, parentNode)) return false;
        return !em.mutual(c, *parent);
    }

    // One or two operands of a node, each printed as an operand of parent,
    // at node parentNode when that is a binary node (else null), at context
    // precedence k.
    struct FewOperands final : Operands {
        FewOperands(const Renderer& renderer, std::array<const Expr*, 2> items, std::size_t n,
                    std::optional<char32_t> parent, int k, const ExprNode* parentNode = nullptr)
            : renderer(renderer), items(items), n(n), parent(parent), k(k), parentNode(parentNode) {}
        const Renderer& renderer;
        std::array<const Expr*, 2> items;
        std::size_t n;
        std::optional<char32_t> parent;
        int k;
        const ExprNode* parentNode;
        std::size_t size() const override { return n; }
        void show(std::size_t i, std::string& out) const override {
            renderer.renderInto(out, parent, k, *items[i], parentNode);
        }
    };

    // A list of operands, each printed as an operand of op at precedence p,
    // or at the top where the layout of op sets it apart; all at the top
    // when there is no op.
    struct ListOperands final : Operands {
        ListOperands(const Renderer& renderer, const std::vector<Expr>& items, std::optional<char32_t> op = {},
                     int p = 0)
            : renderer(renderer), items(items), op(op), p(p) {}
        const Renderer& renderer;
        const std::vector<Expr>& items;
        std::optional<char32_t> op;
        int p;
        std::size_t size() const override { return items.size(); }
        void show(std::size_t i, std::string& out) const override {
            if (!op || operandSetApart(*op, items.size(), i))
                renderer.renderInto(out, std::nullopt, 0, items[i]);
            else
                renderer.renderInto(out, op, p, items[i]);
        }
    };

    // Names, each written as a variable.
    struct NameOperands final : Operands {
        NameOperands(const Renderer& renderer, const std::vector<std::string>& names)
            : renderer(renderer), names(names) {}
        const Renderer& renderer;
        const std::vector<std::string>& names;
        std::size_t size() const override { return names.size(); }
        void show(std::size_t i, std::string& out) const override { renderer.em.ident(names[i], out); }
    };

    // Link i of a chain: its relation between the operand before it and the
    // rest of the chain, all operands at the level of the first relation r1.
    struct ChainLink final : Operands {
        ChainLink(const Renderer& renderer, const ConjChain& chain, std::size_t i, char32_t r1, int p)
            : renderer(renderer), chain(chain), i(i), r1(r1), p(p) {}
        const Renderer& renderer;
        const ConjChain& chain;
        std::size_t i;
        char32_t r1;
        int p;
        std::size_t size() const override { return 2; }
        void show(std::size_t j, std::string& out) const override {
            if (j == 0) return renderer.renderInto(out, r1, p, i == 0 ? chain.first : chain.links[i - 1].second);
            if (i + 1 == chain.links.size()) return renderer.renderInto(out, r1, p, chain.links[i].second);
            renderer.em.op(chain.links[i + 1].first, ChainLink{renderer, chain, i + 1, r1, p}, out);
        }
    };

    // The groups of bound variables with the same declared type: names, and " : " the type.
    struct DeclGroups final : Operands {
        DeclGroups(const Renderer& renderer, const std::vector<DeclGroup>& groups)
            : renderer(renderer), groups(groups) {}
        const Renderer& renderer;
        const std::vector<DeclGroup>& groups;
        std::size_t size() const override { return groups.size(); }
        void show(std::size_t i, std::string& out) const override {
            const DeclGroup& g = groups[i];
            showsCommaSep1(NameOperands{renderer, g.first}, out);
            if (g.second) {
                out += " : ";
                renderer.renderInto(out, U':', renderer.prec(U':'), *g.second);
            }
        }
    };

    void applied(char32_t c, const Operands& operands, bool parens) const {
        if (parens) output.put('(');
        em.op(c, operands, output.string());
        if (parens) output.put(')');
    }

    void alone(char32_t c) const { em.op(c, noOperands, output.string()); }

    // A node over two operands: its operator, its operands, and the node
    // itself when it is binary (else null), which its operands are printed at.
    struct TwoOperands {
        char32_t op;
        const Expr* left;
        const Expr* right;
        const ExprNode* binary;
    };
    static std::optional<TwoOperands> twoOperandsOf(const ExprNode& e) {
        if (const Bin* b = std::get_if<Bin>(&e.alt)) return TwoOperands{b->op, &b->left, &b->right, &e};
        if (const TypeAnn* t = std::get_if<TypeAnn>(&e.alt)) return TwoOperands{U':', &t->expr, &t->type, nullptr};
        return std::nullopt;
    }

    // A node over two operands in the general form being written: whether it
    // is in parentheses, and whether its right operand is under way (else
    // its left one is).
    struct Pending {
        const ExprNode* node;
        bool parens;
        bool right = false;
    };
    // The nodes of the general form of two being written, innermost last.
    // Deep nestings of them (a product of many factors) are walked with
    // this stack in place of the call stack, so that a level costs a few
    // words rather than a frame of each of several functions.
    mutable std::vector<Pending> pending;

    // A node over two operands, as an operand of parent at context
    // precedence k at parentNode; each operand is printed as an operand of
    // its operator at the node when that is binary. Most such nodes take the
    // general form, written here without the operator printer; the others go
    // through it. The nodes of the general form within it, down left
    // operands and into right ones, are written in turn from `pending`.
    void twoOperands(const Expr& e, std::optional<char32_t> parent, int k, const ExprNode* parentNode) const {
        const std::size_t base = pending.size();
        descend(e, parent, k, parentNode);
        while (pending.size() > base) {
            Pending& innermost = pending.back();
            if (innermost.right) {
                if (innermost.parens) output.put(')');
                pending.pop_back();
                continue;
            }
            // Its left operand is written: the operator (whose slot is asked
            // for again, the left operand may have taken it), then the right.
            innermost.right = true;
            const TwoOperands two = *twoOperandsOf(*innermost.node);
            const KnownOp& op = known(two.op);
            output.put(op.infix);
            descend(*two.right, two.op, op.prec, two.binary);
        }
    }

    // Writes e as an operand of parent at context precedence k, at
    // parentNode: down its left operands as long as they take the general
    // form of two, each with its opening parenthesis where it needs one and
    // left on `pending`, and the first that does not through render.
    void descend(const Expr& e, std::optional<char32_t> parent, int k, const ExprNode* parentNode) const {
        const Expr* at = &e;
        for (;;) {
            const std::optional<TwoOperands> two = twoOperandsOf(**at);
            if (!two) return render(parent, k, *at, parentNode);
            const KnownOp& op = known(two->op);
            const int p = op.prec;
            const bool parens = needsParens(two->op, p, parent, k, two->binary, parentNode);
            if (op.infix.empty()) return twoThroughPrinter(two->op, p, *two->left, *two->right, parens, two->binary);
            if (parens) output.put('(');
            pending.push_back({at->get(), parens});
            parent = two->op;
            k = p;
            parentNode = two->binary;
            at = two->left;
        }
    }

    void chain(const ConjChain& c, std::optional<char32_t> parent, int k) const {
        if (c.links.empty()) throw InternalError("Internal error: showsPrecExpr: unexpected empty ConjChain");
        const char32_t r1 = c.links.front().first;
        applied(r1, ChainLink{*this, c, 0, r1, prec(r1)}, needsParens(r1, parent, k));
    }

    void boundVars(const std::vector<Dummy>& dummies) const {
        output.put(' ');
        showsSep1("; ", DeclGroups{*this, splitDecl(dummies)}, output.string());
    }

    void rangeAndBody(const std::optional<Expr>& range, const std::optional<Expr>& body) const {
        alone(U'|');
        if (range) {
            output.put(' ');
            render(std::nullopt, 0, *range);
            output.put(' ');
        }
        if (body) {
            alone(U'•');
            render(std::nullopt, 0, *body);
        }
    }

    // The expressions at the top, joined by ", ".
    void commaList(const std::vector<Expr>& es) const {
        for (std::size_t i = 0; i < es.size(); ++i) {
            if (i > 0) output.put(commaSepText);
            render(std::nullopt, 0, es[i]);
        }
    }

    void constant(const mpz_class& n) const {
        if (const char* end = writeShortConst(n, output.room(shortConstBytes)))
            output.wrote(end);
        else
            showsConst(n, output.string());
    }

    // The nodes below print through the operator printer or hold lists;
    // they are kept out of line, so that the frame of render, which every
    // level of nesting passes through, stays small.

    [[gnu::noinline]] void twoThroughPrinter(char32_t c, int p, const Expr& left, const Expr& right, bool parens,
                                             const ExprNode* node) const {
        applied(c, FewOperands{*this, {&left, &right}, 2, c, p, node}, parens);
    }

    [[gnu::noinline]] void unary(const Un& u, std::optional<char32_t> parent, int k) const {
        const bool apart = operandSetApart(u.op, 1, 0);
        const FewOperands x{*this, {&u.operand, nullptr}, 1, apart ? std::nullopt : std::optional(u.op),
                            apart ? 0 : prec(u.op)};
        applied(u.op, x, needsParens(u.op, parent, k));
    }

    [[gnu::noinline]] void varArgs(const VarArgs& v, std::optional<char32_t> parent, int k) const {
        const int p = prec(v.op);
        if (!enclosedApplication(v.op, v.args.size()))
            return applied(v.op, ListOperands{*this, v.args, v.op, p}, needsParens(v.op, parent, k));
        output.put('(');
        commaList(v.args);
        output.put(')');
    }

    [[gnu::noinline]] void substitution(const Subst& s) const {
        render(U'⇇', prec(U'⇇'), s.body);
        output.put('[');
        showsCommaSep1(NameOperands{*this, s.vars}, output.string());
        alone(U'≔');
        showsCommaSep1(ListOperands{*this, s.replacements}, output.string());
        output.put(']');
    }

    [[gnu::noinline]] void quantification(const Quant& q) const {
        output.put('(');
        alone(q.quantifier);
        boundVars(q.dummies);
        rangeAndBody(q.range, q.body);
        output.put(" )");
    }

    [[gnu::noinline]] void comprehension(const SetCompr& s) const {
        output.put('{');
        boundVars(s.dummies);
        rangeAndBody(s.range, s.term);
        output.put('}');
    }

    // Appends e as an operand of parent, printed at node parentNode when that
    // is a binary node (else null), at context precedence k.
    void render(std::optional<char32_t> parent, int k, const Expr& e, const ExprNode* parentNode = nullptr) const {
        switch (kindOf(e)) {
            case ExprKind::Var: em.ident(as<Var>(e)->name, output.string()); return;
            case ExprKind::IntLit: constant(as<IntLit>(e)->value); return;
            case ExprKind::Const: alone(as<Const>(e)->constant); return;
            case ExprKind::Un: return unary(*as<Un>(e), parent, k);
            case ExprKind::Bin: return twoOperands(e, parent, k, parentNode);
            case ExprKind::VarArgs: return varArgs(*as<VarArgs>(e), parent, k);
            case ExprKind::TypeAnn: return twoOperands(e, parent, k, parentNode);
            case ExprKind::ConjChain: return chain(*as<ConjChain>(e), parent, k);
            case ExprKind::Subst: return substitution(*as<Subst>(e));
            case ExprKind::Quant: return quantification(*as<Quant>(e));
            case ExprKind::SetEnum:
                output.put('{');
                commaList(as<SetEnum>(e)->elements);
                output.put('}');
                return;
            case ExprKind::SetCompr: return comprehension(*as<SetCompr>(e));
        }
    }
};

}  // namespace

const ExprEmitters& textEmitters() {
    static const ExprEmitters em{
        [](std::string_view n, std::string& o) { o += n; },
        showsOp,
        infixOp,
        mutual,
        opPrec,
    };
    return em;
}

const ExprEmitters& htmlEmitters() {
    static const ExprEmitters em{
        showsTextHTML,
        showsOpHTML,
        showsTermHTML1,
        mutual,
        opPrec,
    };
    return em;
}

void showsPrecExpr(const ExprEmitters& emitters, std::optional<char32_t> parent, int k, const Expr& e,
                   std::string& out) {
    Renderer renderer(emitters, e, out);
    renderer.render(parent, k, e);
    renderer.output.string();  // the text still gathered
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
