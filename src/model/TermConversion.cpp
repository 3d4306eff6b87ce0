// The conversion of expressions to terms (toTerm) and the nodes a term keeps
// apart (keptApartNodes). Operators, unary operators and runs of an
// associative operator are converted on stacks of their own, without
// recursion, so that a formula nested deeply costs no stack per level; the
// binders, substitutions, chains and sets recurse. The terms are those of
// binTerm joined pairwise (Terms.cpp).
#include "model/Terms.h"

#include "InternalError.h"
#include "model/Builders.h"
#include "model/Operators.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace provana::model {

namespace {

// The stacks of one conversion, shared by the converters of the binders and
// substitutions inside it: the expressions still to convert and the nodes
// waiting for their operands' terms, and the terms made and not yet taken.
// Operators, applications and runs of an associative operator are converted
// on them, without recursion, so that a formula nested deeply costs no stack
// and no frame per level; each converter works above the marks where its
// own conversion began.
enum class ConversionTaskKind : unsigned char { Convert, Un, Bin, Run };
struct ConversionTask {
    const Expr* expr;
    std::uint32_t base;  // Run: the place of its first operand's term
    ConversionTaskKind kind;
    // Bin and Run: the right operand is a leaf, converted when the node is made.
    bool rightLeaf;
};

// The place of the next term, as a run's task keeps it. Terms never come
// near 2^32 at once (the memory limit ends a check long before).
std::uint32_t nextTermPlace(const std::vector<Term>& terms) {
    if (terms.size() > UINT32_MAX) throw InternalError("toTerm: internal error: too many terms at once!");
    return static_cast<std::uint32_t>(terms.size());
}
struct ConversionStacks {
    std::vector<ConversionTask> tasks;
    std::vector<Term> terms;
    std::vector<const Expr*> run;  // the walk of a run's nodes
};

// The stacks of the conversions of this thread, kept from one to the next so
// that a small one allocates none of its own. A conversion started inside
// another works above the other's marks.
class StacksInUse {
public:
    StacksInUse() : stacks_(threadStacks()), tasks_(stacks_.tasks.size()), terms_(stacks_.terms.size()) {}
    StacksInUse(const StacksInUse&) = delete;
    StacksInUse& operator=(const StacksInUse&) = delete;
    // Drops what a conversion cut short by an exception left (its terms
    // hold budgeted bytes), and the room a large one took.
    ~StacksInUse() {
        stacks_.tasks.resize(tasks_);
        stacks_.terms.resize(terms_);
        stacks_.run.clear();
        if (tasks_ == 0 && terms_ == 0 && stacks_.tasks.capacity() + stacks_.terms.capacity() > keptRoom) {
            std::vector<ConversionTask>().swap(stacks_.tasks);
            std::vector<Term>().swap(stacks_.terms);
            std::vector<const Expr*>().swap(stacks_.run);
        }
    }
    ConversionStacks& stacks() { return stacks_; }

private:
    // The entries whose room is kept between conversions.
    static constexpr std::size_t keptRoom = 1024;
    static ConversionStacks& threadStacks() {
        thread_local ConversionStacks stacks;
        return stacks;
    }
    ConversionStacks& stacks_;
    std::size_t tasks_, terms_;
};

bool isLeafExpr(const Expr& e) { return isLeaf(kindOf(e)); }

// The conversion of one expression. Names that a substitution around the
// expression replaces by terms known not to be boolean count as such
// operands of ≡ and ≢ too, so that (p ≡ q)[p := 2] keeps its ≡ apart as
// 2 ≡ q would.
class Converter {
public:
    explicit Converter(ConversionStacks& stacks) : stacks_(&stacks) {}
    // A conversion that also notes in `apart` every node it keeps apart, and
    // in `origins` the expression each term node was made of.
    Converter(ConversionStacks& stacks, KeptApart* apart, TermOrigins* origins = nullptr)
        : apart_(apart), origins_(origins), stacks_(&stacks) {}

    Term operator()(const Expr& e) const {
        if (isLeafExpr(e)) return noted(leaf(e), e);
        return onStacks(e);
    }

private:
    std::shared_ptr<const std::set<std::string>> nonBoolean_;  // null: none
    KeptApart* apart_ = nullptr;      // null: nothing noted
    TermOrigins* origins_ = nullptr;  // null: nothing noted
    ConversionStacks* stacks_;

    Term noted(Term t, const Expr& e) const {
        if (origins_) note(t, e);
        return t;
    }
    // Out of the way of the conversions that note nothing.
    [[gnu::noinline]] void note(const Term& t, const Expr& e) const {
        origins_->try_emplace(&t.node(), TermOrigin{t, e});
    }
    static Term leaf(const Expr& e);
    Term onStacks(const Expr& e) const;
    void descend(const Expr& e) const;
    void finish(const ConversionTask& task) const;
    // The conversion of the alternatives not taken on the stacks.
    Term convert(const Expr& e) const;

    // Whether t is a variable that a substitution around replaces by a term
    // known not to be boolean.
    bool replacedByNonBoolean(const Term& t) const {
        return nonBoolean_ && t.kind() == matching::TermKind::Var && nonBoolean_->count(t.name()) > 0;
    }
    bool nonBooleanOperand(const Term& t) const { return replacedByNonBoolean(t) || knownNonBoolean(t); }
    // binTerm, which keeps a ≡ of known non-booleans apart itself.
    Term bin(char32_t op, const Term& left, const Term& right) const {
        if (isEquivalenceOp(op) && (replacedByNonBoolean(left) || replacedByNonBoolean(right)))
            return matching::apply(op, {left, right});
        return binTerm(op, left, right);
    }
    // The converter for the inside of a binder of these names, or of a
    // substitution of these replacements for them.
    Converter inside(const std::vector<std::string>& names, const std::vector<Term>* replacements) const;
    Term dummiesTerm(const std::vector<Dummy>& dummies) const;
    std::vector<Term> runOperands(char32_t op, const Expr& e) const;
    Term quantTerm(char32_t q, const std::vector<Dummy>& dummies, const std::optional<Expr>& range,
                   const Expr& body) const;
};

Term Converter::leaf(const Expr& e) {
    switch (kindOf(e)) {
        case ExprKind::Var: return matching::var(as<Var>(e)->name);
        case ExprKind::IntLit: return Term(matching::Const{as<IntLit>(e)->value});
        default: return matching::apply(as<Const>(e)->constant, {});
    }
}

Term Converter::onStacks(const Expr& e) const {
    ConversionStacks& s = *stacks_;
    const std::size_t tasksBase = s.tasks.size();
    descend(e);
    while (s.tasks.size() > tasksBase) {
        const ConversionTask task = s.tasks.back();
        s.tasks.pop_back();
        if (task.kind == ConversionTaskKind::Convert)
            descend(*task.expr);
        else
            finish(task);
    }
    Term t = std::move(s.terms.back());
    s.terms.pop_back();
    return t;
}

// Leaves the term of e on the stack of terms, or the tasks that will: down
// the chain of first operands at once, the node of each waiting for them.
void Converter::descend(const Expr& top) const {
    ConversionStacks& s = *stacks_;
    const Expr* at = &top;
    for (;;) {
        const Expr& e = *at;
        switch (kindOf(e)) {
            case ExprKind::Var:
            case ExprKind::IntLit:
            case ExprKind::Const: s.terms.push_back(noted(leaf(e), e)); return;
            case ExprKind::Un:
                s.tasks.push_back({&e, 0, ConversionTaskKind::Un, false});
                at = &as<Un>(e)->operand;
                continue;
            case ExprKind::Bin: {
                const Bin& b = *as<Bin>(e);
                if (isEquivalenceOp(b.op)) break;
                const bool rightLeaf = isLeafExpr(b.right);
                if (!isAC(b.op)) {
                    s.tasks.push_back({&e, 0, ConversionTaskKind::Bin, rightLeaf});
                    if (!rightLeaf) s.tasks.push_back({&b.right, 0, ConversionTaskKind::Convert, false});
                    at = &b.left;
                    continue;
                }
                auto inRun = [&b](const Expr& x) {
                    const Bin* r = kindOf(x) == ExprKind::Bin ? as<Bin>(x) : nullptr;
                    return r != nullptr && r->op == b.op;
                };
                if (!inRun(b.left) && !inRun(b.right)) {
                    // A run of two operands.
                    s.tasks.push_back({&e, nextTermPlace(s.terms), ConversionTaskKind::Run, rightLeaf});
                    if (!rightLeaf) s.tasks.push_back({&b.right, 0, ConversionTaskKind::Convert, false});
                    at = &b.left;
                    continue;
                }
                // The operands of the run of b.op nodes at the top of e, left
                // to right: a long chain folds into a deep run, whose AC node
                // is made once, where joining the operands one by one would
                // cost time quadratic in its length. The rightmost is found
                // first and converted last.
                s.tasks.push_back({&e, nextTermPlace(s.terms), ConversionTaskKind::Run, false});
                s.run.push_back(&e);
                while (!s.run.empty()) {
                    const Expr& x = *s.run.back();
                    s.run.pop_back();
                    if (inRun(x)) {
                        s.run.push_back(&as<Bin>(x)->left);
                        s.run.push_back(&as<Bin>(x)->right);
                    } else {
                        s.tasks.push_back({&x, 0, ConversionTaskKind::Convert, false});
                    }
                }
                return;
            }
            case ExprKind::TypeAnn:
                // The term of the expression itself, made of it.
                at = &as<TypeAnn>(e)->expr;
                continue;
            default: break;
        }
        s.terms.push_back(noted(convert(e), e));
        return;
    }
}

// Makes the node of the task's expression of its operands' terms on top of the stack.
void Converter::finish(const ConversionTask& task) const {
    std::vector<Term>& terms = stacks_->terms;
    const Expr& e = *task.expr;
    if (task.kind == ConversionTaskKind::Un) {
        std::vector<Term> args(std::make_move_iterator(terms.end() - 1), std::make_move_iterator(terms.end()));
        terms.back() = noted(Term(matching::Appl{as<Un>(e)->op, std::move(args)}), e);
        return;
    }
    const Bin& b = *as<Bin>(e);
    if (task.rightLeaf) terms.push_back(noted(leaf(b.right), b.right));
    // The operands of the operator, or of the run, are the terms from here on.
    const auto first = task.kind == ConversionTaskKind::Bin ? terms.end() - 2
                                                            : terms.begin() + static_cast<std::ptrdiff_t>(task.base);
    Term t;
    if (b.op == U'=') {
        t = matching::applyC(b.op, first[0], first[1]);
    } else {
        std::vector<Term> args(std::make_move_iterator(first), std::make_move_iterator(terms.end()));
        t = task.kind == ConversionTaskKind::Bin ? Term(matching::Appl{b.op, std::move(args)})
                                                 : matching::applyACsTaking(b.op, std::move(args));
    }
    terms.erase(first + 1, terms.end());
    *first = noted(std::move(t), e);
}

Converter Converter::inside(const std::vector<std::string>& names, const std::vector<Term>* replacements) const {
    bool changes = false;
    for (std::size_t i = 0; i < names.size() && !changes; ++i)
        changes = (nonBoolean_ && nonBoolean_->count(names[i])) ||
                  (replacements && nonBooleanOperand((*replacements)[i]));
    if (!changes) return *this;
    auto set = nonBoolean_ ? std::make_shared<std::set<std::string>>(*nonBoolean_)
                           : std::make_shared<std::set<std::string>>();
    for (const std::string& n : names) set->erase(n);
    if (replacements)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (nonBooleanOperand((*replacements)[i])) set->insert(names[i]);
    Converter c(*stacks_, apart_, origins_);
    if (!set->empty()) c.nonBoolean_ = std::move(set);
    return c;
}

// A typed dummy keeps its type: x : T becomes the application of : to x and
// the type's term, so that quantifications over different types differ.
Term Converter::dummiesTerm(const std::vector<Dummy>& dummies) const {
    if (dummies.empty()) throw InternalError("toTerm: quantification without bound variables");
    std::vector<Term> names;
    names.reserve(dummies.size());
    for (const Dummy& d : dummies) {
        Term name = matching::var(d.first);
        names.push_back(d.second ? matching::apply(typedDummyOp, {std::move(name), (*this)(*d.second)}) : std::move(name));
    }
    return matching::applyACs(U'∾', names);
}

// The operands of the run of `op` (≡ or ≢) nodes at the top of e, each in
// term form. A long chain folds into a deep run; it is walked without
// recursion and its AC node made once, where joining the operands one by one
// would cost time quadratic in its length.
//
// A node with an operand known not to be boolean is no part of the run: it
// becomes an application of its operator to its two operands in their order,
// so that nothing regroups or reorders across it.
std::vector<Term> Converter::runOperands(char32_t op, const Expr& e) const {
    auto runNode = [op](const Expr& x) -> const Bin* {
        const Bin* b = kindOf(x) == ExprKind::Bin ? as<Bin>(x) : nullptr;
        return b != nullptr && b->op == op ? b : nullptr;
    };
    std::vector<Term> operands;
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr& x = *pending.back();
        pending.pop_back();
        const Bin* b = runNode(x);
        if (b == nullptr) {
            operands.push_back((*this)(x));
            continue;
        }
        // The operands that end the run here are converted now, to see whether they may be boolean.
        std::optional<Term> left, right;
        if (!runNode(b->left)) left = (*this)(b->left);
        if (!runNode(b->right)) right = (*this)(b->right);
        if ((left && nonBooleanOperand(*left)) || (right && nonBooleanOperand(*right))) {
            if (apart_) apart_->insert(x.get());
            operands.push_back(matching::apply(op, {left ? *left : (*this)(b->left), right ? *right : (*this)(b->right)}));
            continue;
        }
        if (right)
            operands.push_back(std::move(*right));
        else
            pending.push_back(&b->right);
        if (left)
            operands.push_back(std::move(*left));
        else
            pending.push_back(&b->left);
    }
    return operands;
}

Term Converter::quantTerm(char32_t q, const std::vector<Dummy>& dummies, const std::optional<Expr>& range,
                          const Expr& body) const {
    const char32_t head = binToQuant(q).value_or(q);
    // The dummies hide the names replaced around the quantification.
    Converter in = *this;
    if (nonBoolean_) {
        std::vector<std::string> names;
        for (const Dummy& d : dummies) names.push_back(d.first);
        in = inside(names, nullptr);
    }
    Term r = range ? in(*range) : in(trueOp());
    return matching::apply(head, {dummiesTerm(dummies), std::move(r), in(body)});
}

Term Converter::convert(const Expr& e) const {
    const Converter& toTerm = *this;
    switch (kindOf(e)) {
        case ExprKind::Bin: {
            // A run of ≡ or ≢.
            const Bin& b = *as<Bin>(e);
            std::vector<Term> operands = runOperands(b.op, e);
            // A ≡ of operands that are not all boolean stands alone.
            if (operands.size() == 1) return std::move(operands.front());
            return matching::applyACs(b.op, operands);
        }
        case ExprKind::VarArgs: {
            const VarArgs& v = *as<VarArgs>(e);
            std::vector<Term> args;
            args.reserve(v.args.size());
            for (const Expr& a : v.args) args.push_back(toTerm(a));
            return matching::apply(v.op, std::move(args));
        }
        case ExprKind::ConjChain: {
            const ConjChain& c = *as<ConjChain>(e);
            if (c.links.empty()) throw InternalError("toTerm: internal error: empty ConjChain!");
            std::vector<Term> operands;
            operands.reserve(c.links.size() + 1);
            operands.push_back(toTerm(c.first));
            for (const auto& link : c.links) operands.push_back(toTerm(link.second));
            // The links joined by ∧.
            std::vector<Term> links;
            links.reserve(c.links.size());
            for (std::size_t i = 0; i < c.links.size(); ++i)
                links.push_back(bin(c.links[i].first, operands[i], operands[i + 1]));
            return matching::applyACs(U'∧', links);
        }
        case ExprKind::Subst: {
            const Subst& s = *as<Subst>(e);
            std::vector<Term> replacements;
            replacements.reserve(s.replacements.size());
            for (const Expr& r : s.replacements) replacements.push_back(toTerm(r));
            std::vector<Term> args;
            args.reserve(s.vars.size() + s.replacements.size() + 1);
            for (const std::string& v : s.vars) args.push_back(matching::var(v));
            const bool paired = s.vars.size() == replacements.size();
            Term body = inside(s.vars, paired ? &replacements : nullptr)(s.body);
            args.insert(args.end(), std::make_move_iterator(replacements.begin()),
                        std::make_move_iterator(replacements.end()));
            args.push_back(std::move(body));
            return matching::apply(U'⇇', std::move(args));
        }
        case ExprKind::Quant: {
            const Quant& q = *as<Quant>(e);
            return quantTerm(q.quantifier, q.dummies, q.range, q.body);
        }
        case ExprKind::SetEnum: {
            const SetEnum& s = *as<SetEnum>(e);
            if (s.elements.empty()) return matching::apply(U'∅', {});
            const std::size_t n = s.elements.size();
            Term t = matching::apply(U'︷', {toTerm(s.elements[n - 1])});
            for (std::size_t i = n - 1; i > 0; --i)
                t = binTerm(U'⊍', matching::apply(U'︷', {toTerm(s.elements[i - 1])}), t);
            return t;
        }
        case ExprKind::SetCompr: {
            // {x | R} is short for {x | R • x}, and {x, y | R} for
            // {x, y | R • (x, y)}: the element of a comprehension written
            // without one is its dummy, or the tuple of its dummies in the
            // order written.
            const SetCompr& s = *as<SetCompr>(e);
            std::optional<Expr> element = s.term;
            if (!element && s.dummies.size() == 1) element = mkVar(s.dummies.front().first);
            if (!element) {
                std::vector<Expr> names;
                names.reserve(s.dummies.size());
                for (const Dummy& d : s.dummies) names.push_back(mkVar(d.first));
                element = tuple(names);
            }
            return quantTerm(U'⨃', s.dummies, s.range, mkUn(U'︷', *element));
        }
        default: break;  // leaves, unary nodes and typed expressions are converted on the stacks
    }
    unexpectedKind("toTerm");
}

}  // namespace

Term toTerm(const Expr& e) {
    StacksInUse stacks;
    return Converter(stacks.stacks())(e);
}

Term toTerm(const Expr& e, TermOrigins& origins) {
    StacksInUse stacks;
    return Converter(stacks.stacks(), nullptr, &origins)(e);
}

namespace {
// Whether the expression is built of names, true and false and the boolean
// connectives alone: then no term in it is known not to be boolean and its
// term keeps nothing apart. Any other node answers no, and the conversion
// decides.
bool onlyConnectives(const Expr& e) {
    constexpr std::u32string_view connectives = U"≡≢∧∨⇒⇐⇏⇍";
    if (as<Var>(e)) return true;
    if (const auto* c = as<Const>(e)) return c->constant == U'Ⓣ' || c->constant == U'Ⓕ';
    if (const auto* u = as<Un>(e)) return u->op == U'¬' && onlyConnectives(u->operand);
    if (const auto* b = as<Bin>(e))
        return connectives.find(b->op) != std::u32string_view::npos && onlyConnectives(b->left) &&
               onlyConnectives(b->right);
    return false;
}
}  // namespace

KeptApart keptApartNodes(const Expr& e) {
    KeptApart apart;
    if (onlyConnectives(e)) return apart;
    StacksInUse stacks;
    Converter(stacks.stacks(), &apart)(e);
    return apart;
}

}  // namespace provana::model
