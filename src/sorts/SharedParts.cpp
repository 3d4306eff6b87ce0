#include "sorts/SharedParts.h"

#include "matching/Budget.h"

#include <bit>
#include <gmpxx.h>
#include <type_traits>
#include <unordered_set>

namespace provana::sorts {

namespace m = provana::matching;
using model::Expr;
using model::ExprKind;

namespace {

// The nodes walked for a unit of work: hashing a node costs a few dozen
// instructions, a unit of the sort walks stands for hundreds.
constexpr std::uint64_t nodesPerUnit = 8;

// Nodes of at least this many make a part worth sharing.
constexpr std::uint64_t partFrom = 32;

std::size_t mix(std::size_t h, std::size_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Pays a unit for every nodesPerUnit nodes met, and for a numeral's limbs.
class Meter {
public:
    void node() {
        if (++nodes_ % nodesPerUnit == 0) m::spendWork();
    }
    void limbs(std::size_t n) { m::spendWork(n / nodesPerUnit); }

private:
    std::uint64_t nodes_ = 0;
};

// The hash of a node of a part, before its operands': its kind, operator
// and numeral.
std::size_t ownHash(const Expr& e, Meter& meter) {
    const ExprKind k = model::kindOf(e);
    const auto kind = static_cast<std::size_t>(k);
    switch (k) {
        case ExprKind::IntLit: {
            const __mpz_struct* z = std::get<model::IntLit>(e->alt).value.get_mpz_t();
            const std::size_t n = static_cast<std::size_t>(z->_mp_size < 0 ? -z->_mp_size : z->_mp_size);
            meter.limbs(n);
            std::size_t h = mix(kind, static_cast<std::size_t>(z->_mp_size < 0));
            for (std::size_t i = 0; i < n; ++i) h = mix(h, z->_mp_d[i]);
            return h;
        }
        case ExprKind::Const: return mix(kind, std::get<model::Const>(e->alt).constant);
        case ExprKind::Un: return mix(kind, std::get<model::Un>(e->alt).op);
        case ExprKind::Bin: return mix(kind, std::get<model::Bin>(e->alt).op);
        default: return kind;
    }
}

// Whether a part may be made of the node: numerals, constants and
// operators hold no name.
bool nameless(const Expr& e) {
    const ExprKind k = model::kindOf(e);
    return k == ExprKind::IntLit || k == ExprKind::Const || k == ExprKind::Un || k == ExprKind::Bin;
}

// Appends the node's operands (and every expression it holds) in order.
void operandsOf(const Expr& e, std::vector<const Expr*>& out) {
    // The commonest nodes first, without a visit.
    if (const auto* b = model::as<model::Bin>(e)) {
        out.push_back(&b->left);
        out.push_back(&b->right);
        return;
    }
    if (model::isLeaf(model::kindOf(e))) return;
    auto dummies = [&](const std::vector<model::Dummy>& ds) {
        for (const model::Dummy& d : ds)
            if (d.second) out.push_back(&*d.second);
    };
    std::visit(
        [&](const auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, model::Un>) {
                out.push_back(&n.operand);
            } else if constexpr (std::is_same_v<T, model::Bin>) {
                out.push_back(&n.left);
                out.push_back(&n.right);
            } else if constexpr (std::is_same_v<T, model::VarArgs>) {
                for (const Expr& a : n.args) out.push_back(&a);
            } else if constexpr (std::is_same_v<T, model::TypeAnn>) {
                out.push_back(&n.expr);
                out.push_back(&n.type);
            } else if constexpr (std::is_same_v<T, model::ConjChain>) {
                out.push_back(&n.first);
                for (const model::ChainPair& l : n.links) out.push_back(&l.second);
            } else if constexpr (std::is_same_v<T, model::Subst>) {
                out.push_back(&n.body);
                for (const Expr& r : n.replacements) out.push_back(&r);
            } else if constexpr (std::is_same_v<T, model::Quant>) {
                dummies(n.dummies);
                if (n.range) out.push_back(&*n.range);
                out.push_back(&n.body);
            } else if constexpr (std::is_same_v<T, model::SetEnum>) {
                for (const Expr& x : n.elements) out.push_back(&x);
            } else if constexpr (std::is_same_v<T, model::SetCompr>) {
                dummies(n.dummies);
                if (n.range) out.push_back(&*n.range);
                if (n.term) out.push_back(&*n.term);
            }
        },
        e->alt);
}

}  // namespace

std::vector<ExprPart> exprParts(const Expr& root) {
    // A walk with stacks of its own: a formula may nest deeper than the
    // thread's stack holds frames. A task enters a node, or (`exit`) ends
    // the node whose `operands` walks ended last.
    struct Task {
        const Expr* e;
        std::uint32_t operands;
        bool exit;
    };
    struct Done {
        const Expr* e;
        std::size_t hash;
        std::uint64_t nodes;
        bool nameless;
    };
    // The stacks serve every walk of the thread: a calculation's formulas
    // are mostly small, and each walk would otherwise allocate them anew.
    thread_local std::vector<Task> tasks;
    thread_local std::vector<Done> done;
    thread_local std::vector<const Expr*> operands;
    tasks.clear();
    done.clear();
    std::vector<ExprPart> parts;
    Meter meter;
    auto sizeClass = [](std::uint64_t nodes) { return std::bit_width(nodes); };
    tasks.push_back({&root, 0, false});
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        const Expr& e = *task.e;
        if (!task.exit) {
            meter.node();
            if (const auto* b = model::as<model::Bin>(e)) {
                tasks.push_back({task.e, 2, true});
                tasks.push_back({&b->right, 0, false});
                tasks.push_back({&b->left, 0, false});
            } else if (const auto* u = model::as<model::Un>(e)) {
                tasks.push_back({task.e, 1, true});
                tasks.push_back({&u->operand, 0, false});
            } else if (model::isLeaf(model::kindOf(e))) {
                done.push_back({task.e, ownHash(e, meter), 1, nameless(e)});
            } else {
                operands.clear();
                operandsOf(e, operands);
                tasks.push_back({task.e, static_cast<std::uint32_t>(operands.size()), true});
                for (std::size_t i = operands.size(); i-- > 0;) tasks.push_back({operands[i], 0, false});
            }
            continue;
        }
        const std::size_t n = task.operands, first = done.size() - n;
        Done node{task.e, ownHash(e, meter), 1, nameless(e)};
        for (std::size_t i = first; i < done.size(); ++i) {
            node.hash = mix(node.hash, done[i].hash);
            node.nodes += done[i].nodes;
            node.nameless = node.nameless && done[i].nameless;
        }
        // Of the operands, the parts that this node does not stand for.
        for (std::size_t i = first; i < done.size(); ++i) {
            const Done& d = done[i];
            if (d.nameless && d.nodes >= partFrom && (!node.nameless || sizeClass(d.nodes) < sizeClass(node.nodes)))
                parts.push_back({d.e->get(), d.hash, d.nodes});
        }
        done.resize(first);
        done.push_back(node);
    }
    if (done.back().nameless && done.back().nodes >= partFrom) parts.push_back({root.get(), done.back().hash, done.back().nodes});
    // What a large formula made the stacks hold is given back.
    if (tasks.capacity() > 4096 || done.capacity() > 4096) {
        tasks = {};
        done = {};
        operands = {};
    }
    return parts;
}

bool sameExpr(const Expr& a, const Expr& b) {
    std::vector<std::pair<const Expr*, const Expr*>> todo{{&a, &b}};
    std::vector<const Expr*> left, right;
    Meter meter;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        meter.node();
        if (x->get() == y->get()) continue;
        if (!nameless(*x) || model::kindOf(*x) != model::kindOf(*y)) return false;
        if (const auto* lit = model::as<model::IntLit>(*x)) {
            meter.limbs(mpz_size(lit->value.get_mpz_t()));
            if (lit->value != model::as<model::IntLit>(*y)->value) return false;
            continue;
        }
        if (const auto* c = model::as<model::Const>(*x)) {
            if (c->constant != model::as<model::Const>(*y)->constant) return false;
            continue;
        }
        if (const auto* u = model::as<model::Un>(*x)) {
            const auto* v = model::as<model::Un>(*y);
            if (u->op != v->op) return false;
            todo.emplace_back(&u->operand, &v->operand);
            continue;
        }
        const auto* p = model::as<model::Bin>(*x);
        const auto* q = model::as<model::Bin>(*y);
        if (p->op != q->op) return false;
        todo.emplace_back(&p->right, &q->right);
        todo.emplace_back(&p->left, &q->left);
    }
    return true;
}

namespace {

// Whether the expression has at least `least` nodes: a walk of that many
// at most.
bool atLeastNodes(const Expr& e, std::uint64_t least) {
    std::vector<const Expr*> todo{&e};
    std::uint64_t met = 0;
    while (!todo.empty()) {
        const Expr* at = todo.back();
        todo.pop_back();
        if (++met >= least) return true;
        operandsOf(*at, todo);
    }
    return false;
}

}  // namespace

SharedParts::SharedParts(const std::vector<const Expr*>& formulas) {
    // Only formulas of partFrom nodes or more hold parts, and a part is
    // shared by two of them at least: most calculations have one at most,
    // and are not walked further.
    std::vector<const Expr*> large;
    for (const Expr* f : formulas) {
        m::spendWork(partFrom / nodesPerUnit);
        if (atLeastNodes(*f, partFrom)) large.push_back(f);
    }
    if (large.size() < 2) return;
    std::vector<std::vector<ExprPart>> parts;
    parts.reserve(large.size());
    for (const Expr* f : large) parts.push_back(exprParts(*f));
    // The formulas that hold a part of each hash: a part is shared where a
    // second formula holds a part of its hash.
    std::unordered_map<std::size_t, std::size_t> firstFormula;
    std::unordered_set<std::size_t> shared;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (const ExprPart& p : parts[i]) {
            auto [at, fresh] = firstFormula.try_emplace(p.hash, i);
            if (!fresh && at->second != i) shared.insert(p.hash);
        }
    for (const auto& list : parts)
        for (const ExprPart& p : list)
            if (shared.count(p.hash)) watched_.emplace(p.node, p);
}

bool SharedParts::watched(const model::ExprNode* node) const { return watched_.count(node) > 0; }

std::optional<SortSolver::Id> SharedParts::kept(const Expr& e) const {
    const auto part = watched_.find(e.get());
    if (part == watched_.end()) return std::nullopt;
    const auto at = kept_.find(part->second.hash);
    if (at == kept_.end()) return std::nullopt;
    for (const Kept& k : at->second)
        if (k.nodes == part->second.nodes && sameExpr(k.part, e)) return k.sort;
    return std::nullopt;
}

void SharedParts::keep(const Expr& e, SortSolver::Id sort) {
    const auto part = watched_.find(e.get());
    if (part == watched_.end()) return;
    pending_.push_back({part->second.hash, Kept{e, sort, part->second.nodes}});
}

void SharedParts::keepFormula() {
    for (auto& [hash, k] : pending_) kept_[hash].push_back(std::move(k));
    pending_.clear();
}

}  // namespace provana::sorts
