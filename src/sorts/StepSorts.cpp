#include "sorts/StepSorts.h"

#include "matching/Budget.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "sorts/NodeTable.h"
#include "sorts/StandingDummies.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace provana::sorts {

using matching::Term;
using model::Expr;

namespace {

using Id = SortSolver::Id;

thread_local StepSortScope::State* currentStep = nullptr;
thread_local const Term* currentRoot = nullptr;

SortEnv& envInForce() { return sortEnvInForce(); }

}  // namespace

struct StepSortScope::State {
    SortEnv* env;
    const Term* before;
    const Term* after;
    const Expr* beforeExpr;
    const Expr* afterExpr;
    std::size_t index;
    SortSolver::Mark mark;
    // A term of the step read for the sorts of its names' occurrences.
    struct Read {
        Term root;  // held, so that no other node takes the place of one of its nodes
        OccurrenceSorts occurrences;
        NodeSorts nodes;
        NodeSnapshots snapshots;
        GroundSorts ground;  // for the reads after it
        bool sorted = false;
    };
    std::vector<std::unique_ptr<Read>> reads;
    // The reads by their roots' nodes.
    std::unordered_map<const matching::TermNode*, const Read*> byRoot;
    // Where the sort of a node that a sorted read keeps stands: the first
    // such read (in the order read) that holds it, in its nodes' sorts
    // before its snapshots. Made as the reads are kept, so that a node is
    // looked up once whatever the number of reads: a sort (at least 0), or
    // a snapshot, -2 - k for the k-th of `snapshotsPlaced`.
    NodeTable<Id> placed;
    std::vector<const SortSolver::Snapshot*> snapshotsPlaced;

    const Read* readOf(const Term& root) const {
        auto at = byRoot.find(&root.node());
        return at == byRoot.end() ? nullptr : at->second;
    }
    // Keeps the read, and the places of its nodes' sorts not kept before:
    // a unit per eight entries it holds. The first read's sorts are taken
    // whole.
    void keep(std::unique_ptr<Read> read) {
        if (read->sorted) {
            matching::spendWork((read->nodes.size() + read->snapshots.size()) / 8);
            if (placed.empty()) {
                placed = read->nodes;
            } else {
                placed.reserve(placed.size() + read->nodes.size());
                read->nodes.forEach([&](const matching::TermNode* node, Id sort) {
                    if (!placed.find(node)) placed.set(node, sort);
                });
            }
            for (const auto& [node, snapshot] : read->snapshots)
                if (!placed.find(node)) {
                    placed.set(node, -2 - static_cast<Id>(snapshotsPlaced.size()));
                    snapshotsPlaced.push_back(&snapshot);
                }
        }
        byRoot.emplace(&read->root.node(), read.get());
        reads.push_back(std::move(read));
    }
    bool boundInStep(std::string_view name) const {
        for (std::size_t i = index; i < index + 2 && i < env->bound.size(); ++i)
            if (env->bound[i].holds(name)) return true;
        return false;
    }
};

StepSortScope::StepSortScope(const Term& before, const Term& after, std::size_t beforeIndex, const Expr* beforeExpr,
                             const Expr* afterExpr)
    : outer_(currentStep), state_(std::make_unique<State>()) {
    SortEnv& env = envInForce();
    state_->env = &env;
    state_->before = &before;
    state_->after = &after;
    state_->beforeExpr = beforeExpr;
    state_->afterExpr = afterExpr;
    state_->index = beforeIndex;
    state_->mark = env.solver.mark();
    currentStep = state_.get();
}

StepSortScope::~StepSortScope() {
    state_->placed = {};
    state_->snapshotsPlaced.clear();
    state_->byRoot.clear();
    state_->reads.clear();
    state_->env->solver.rollback(state_->mark);
    currentStep = outer_;
}

SortRoot::SortRoot(const Term& t) : outer_(currentRoot) { currentRoot = &t; }
SortRoot::~SortRoot() { currentRoot = outer_; }

void readRoot(const Term& root) {
    StepSortScope::State* st = currentStep;
    if (!st || st->readOf(root)) return;
    // A term that rewrites made of a formula of the step: its occurrences
    // that the formula holds as well keep the sorts they have there.
    const bool formula = sameNode(root, *st->before) || sameNode(root, *st->after);
    if (!formula) {
        readRoot(*st->before);
        readRoot(*st->after);
    }
    auto read = std::make_unique<StepSortScope::State::Read>();
    read->root = root;
    SortEnv& env = *st->env;
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    w.explain(false);
    w.recordOccurrences(&read->occurrences);
    w.recordNodes(&read->nodes);
    w.recordSnapshots(&read->snapshots);
    // A large part without names that the step's formulas share is read once.
    std::vector<const GroundSorts*> earlier;
    for (const auto& r : st->reads)
        if (r->sorted && !r->ground.empty()) earlier.push_back(&r->ground);
    w.recordGround(&read->ground, std::move(earlier));
    read->sorted = w.infer(read->root).has_value();
    if (read->sorted && !formula) {
        // A binder that a rewrite made takes the sort that the occurrences
        // under it had in the formula they came from: where two rewrites
        // justify a step, their instances read one sort of each variable of
        // the term between them. The formula's sorts are copied, so that
        // they stay as they are for other terms.
        // A node that the rewrite put at two places (the value of a law
        // variable that stands at both) takes that sort at each.
        std::unordered_map<SortSolver::Id, SortSolver::Id> copies;
        auto asBefore = [&](const matching::TermNode* node, Id sort) {
            for (const Term* f : {st->before, st->after}) {
                const StepSortScope::State::Read* from = st->readOf(*f);
                if (!from || !from->sorted) continue;
                auto at = from->occurrences.last.find(node);
                if (at == from->occurrences.last.end()) continue;
                return env.solver.unify(sort, env.solver.copy(at->second.sort, copies));
            }
            return true;
        };
        // A name that a substitution of the term binds has its replacement's
        // sort, whatever binder it stood under before (the one-point rule
        // moves a dummy's occurrences under a substitution).
        auto kept = [](const Occurrence& o) { return o.byDummy || !o.bound; };
        for (const auto& [node, occurrence] : read->occurrences.last)
            if (kept(occurrence) && !(read->sorted = asBefore(node, occurrence.sort))) break;
        for (std::size_t i = 0; read->sorted && i < read->occurrences.before.size(); ++i) {
            const auto& [node, occurrence] = read->occurrences.before[i];
            if (kept(occurrence)) read->sorted = asBefore(node, occurrence.sort);
        }
    }
    read->sorted = read->sorted && !env.solver.cyclicSince(mark);
    // The term's own binders take their sorts as a formula's do.
    if (read->sorted) read->sorted = env.solver.finishReading(mark);
    env.solver.settleClashes().clear();
    env.solver.commit(mark);
    st->keep(std::move(read));
}

void readStep() {
    StepSortScope::State* st = currentStep;
    if (!st) return;
    readRoot(*st->before);
    readRoot(*st->after);
    if (currentRoot) readRoot(*currentRoot);
}

std::optional<Id> DocNames::placedSort(const Term& var, bool dummiesOnly) {
    StepSortScope::State* st = currentStep;
    if (!st) return std::nullopt;
    // In the term the rewrites look at, or else in one of the step's formulas
    // (a rewrite toward the other formula takes the values of the variables
    // that its right side alone holds from that formula).
    const Term* roots[3] = {currentRoot, st->before, st->after};
    for (const Term* root : roots) {
        if (!root || (root != currentRoot && currentRoot && sameNode(*root, *currentRoot))) continue;
        const StepSortScope::State::Read* read = st->readOf(*root);
        if (!read) {
            needed = root;
            return std::nullopt;
        }
        if (!read->sorted) return std::nullopt;
        if (auto at = read->occurrences.last.find(&var.node()); at != read->occurrences.last.end()) {
            if (dummiesOnly && !at->second.byDummy) return std::nullopt;
            return at->second.sort;
        }
    }
    return std::nullopt;
}

std::optional<Id> DocNames::dummySortOf(const Term& var) { return placedSort(var, true); }

bool DocNames::rewriteMade() const {
    const StepSortScope::State* st = currentStep;
    return st && currentRoot && !sameNode(*currentRoot, *st->before) && !sameNode(*currentRoot, *st->after);
}

namespace {

// The names of a binder's dummies with their nodes (plain, typed, or a list).
void dummyNodes(const Term& d, std::vector<const Term*>& out) {
    model::forEachDummy(d, [&](const Term& name, const Term*) { out.push_back(&name); });
}

// Whether the term holds no binder: no quantification and no substitution
// (by the two bits that say so exactly).
bool holdsNoBinder(const Term& t) {
    return (t.symbolBits() & (matching::substitutionBit | matching::binderBit)) == 0;
}

}  // namespace

bool DocNames::asMadeBefore(SortSolver& solver, const Term& quantification,
                            const std::vector<std::pair<std::string_view, Id>>& dummies) {
    if (!rewriteMade()) return true;
    const StepSortScope::State* st = currentStep;
    const StepSortScope::State::Read* read = st->readOf(*currentRoot);
    if (!read || !read->sorted) return true;
    // Every node of the term equal to the quantification, by its hash first;
    // each comparison is paid for by the size it compares.
    std::vector<const Term*> pending{currentRoot};
    std::vector<const Term*> names;
    while (!pending.empty()) {
        const Term& n = *pending.back();
        pending.pop_back();
        matching::spendWork();
        if (n.hash() == quantification.hash() && n.kind() == quantification.kind() &&
            matching::termEquals(n, quantification)) {
            names.clear();
            dummyNodes(n.args()[0], names);
            for (const Term* name : names) {
                matching::spendWork();
                auto at = read->occurrences.last.find(&name->node());
                if (at == read->occurrences.last.end()) continue;
                for (const auto& [dummy, sort] : dummies)
                    if (dummy == name->name() && !solver.unify(sort, at->second.sort)) return false;
            }
            continue;
        }
        if (n.kind() == matching::TermKind::C) {
            pending.push_back(&n.get<matching::C>()->right);
            pending.push_back(&n.get<matching::C>()->left);
        } else if (n.kind() == matching::TermKind::Appl || n.kind() == matching::TermKind::AC) {
            for (const Term& a : n.args()) pending.push_back(&a);
        }
    }
    return true;
}

std::optional<Id> DocNames::nodeSort(const Term& t) {
    StepSortScope::State* st = currentStep;
    if (!st || plainReading()) return std::nullopt;
    const Id* at = st->placed.find(&t.node());
    if (!at) return std::nullopt;
    if (*at <= -2) return st->env->solver.make(*st->snapshotsPlaced[static_cast<std::size_t>(-2 - *at)]);
    return *at;
}

std::optional<Id> DocNames::sortOf(const Term& var) {
    SortEnv& env = envInForce();
    const std::string& name = var.name();
    StepSortScope::State* st = currentStep;
    const bool known = env.free.count(name) > 0;
    // Where the name is bound somewhere in the step, or new to it, where it
    // stands tells which variable it is.
    if (st && (st->boundInStep(name) || !known)) {
        auto placed = placedSort(var);
        if (placed || needed || !known) return placed;
    }
    if (auto hit = env.free.find(name); hit != env.free.end()) return hit->second;
    auto [hit, fresh] = local.try_emplace(name, -1);
    if (fresh) hit->second = env.solver.any();
    return hit->second;
}


namespace {

// The expression of a node that a conversion noted, as an expression that
// the formula's own owns.
Expr originOf(const model::TermOrigins& origins, const Term& node) {
    auto at = origins.find(&node.node());
    return at == origins.end() ? Expr() : at->second.expr;
}

// The operands of the chain of op that e heads, in the order written.
void chainOperands(const Expr& e, char32_t op, std::vector<Expr>& out) {
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr& x = *pending.back();
        pending.pop_back();
        const model::Bin* b = model::as<model::Bin>(x);
        if (b && b->op == op) {
            pending.push_back(&b->right);
            pending.push_back(&b->left);
        } else {
            out.push_back(x);
        }
    }
}

// The text of v where the formula holds it (see valueText).
std::optional<std::string> textIn(const Term& v, const Expr& formula) {
    model::TermOrigins origins;
    const Term t = model::toTerm(formula, origins);
    const bool part = v.kind() == matching::TermKind::AC;
    const Term* chain = nullptr;  // an AC node of v's operator whose operands hold v's
    std::vector<const Term*> pending{&t};
    while (!pending.empty()) {
        const Term& n = *pending.back();
        pending.pop_back();
        matching::spendWork();
        if (matching::termEquals(n, v)) {
            if (Expr e = originOf(origins, n)) return model::showExpr(e);
        }
        if (n.kind() == matching::TermKind::C) {
            pending.push_back(&n.get<matching::C>()->right);
            pending.push_back(&n.get<matching::C>()->left);
            continue;
        }
        if (n.kind() != matching::TermKind::Appl && n.kind() != matching::TermKind::AC) continue;
        if (part && !chain && n.kind() == matching::TermKind::AC && n.op() == v.op() &&
            std::includes(n.args().begin(), n.args().end(), v.args().begin(), v.args().end(), matching::termOrder))
            chain = &n;
        for (auto a = n.args().rbegin(); a != n.args().rend(); ++a) pending.push_back(&*a);
    }
    if (!chain) return std::nullopt;
    const Expr whole = originOf(origins, *chain);
    if (!whole) return std::nullopt;
    std::vector<Expr> written;
    chainOperands(whole, v.op(), written);
    // Each operand written whose term is one of v's, once each, in the order written.
    std::vector<Term> wanted(v.args().begin(), v.args().end());
    Expr text;
    for (const Expr& x : written) {
        std::optional<Term> term;
        for (const Term& a : chain->args())
            if (originOf(origins, a).get() == x.get()) term = a;
        if (!term) continue;
        auto at = std::find_if(wanted.begin(), wanted.end(), [&](const Term& w) { return matching::termEquals(w, *term); });
        if (at == wanted.end()) continue;
        wanted.erase(at);
        text = text ? model::mkBin(v.op(), text, x) : x;
    }
    if (!wanted.empty() || !text) return std::nullopt;
    return model::showExpr(text);
}

}  // namespace

std::optional<std::string> writtenText(const Term& v) {
    if (StepSortScope::State* st = currentStep)
        for (const Expr* f : {st->beforeExpr, st->afterExpr})
            if (f)
                if (auto text = textIn(v, *f)) return text;
    return std::nullopt;
}

std::string valueText(const Term& v) {
    if (auto text = writtenText(v)) return *text;
    return model::showTermText(v);
}

std::string clashOf(const Term& t) {
    // A term of instances at the laws' sorts that binds no name has the sorts
    // of the formula it was made of: its free names have one sort across the
    // calculation. Only a binder that the rewrites moved can take two.
    if (currentStep && holdsNoBinder(t)) return {};
    if (StepSortScope::State* st = currentStep) {
        readRoot(t);
        const StepSortScope::State::Read* read = st->readOf(t);
        return read && read->sorted ? std::string() : std::string("sort clash");
    }
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    w.explain(false);
    std::string clash;
    if (!w.infer(t))
        clash = w.clash().empty() ? std::string("sort clash") : w.clash();
    else if (env.solver.cyclicSince(mark))
        clash = "sort clash: a sort that holds itself";
    env.solver.rollback(mark);
    return clash;
}

bool holdsBinder(const Term& t) { return !holdsNoBinder(t); }

namespace {

// The number sort that a conjunct of a binder's range holds its dummy to:
// `x = v`, `v = x` (v's sort), `x ∈ S` (the sort of S's elements), where v
// and S name no dummy of an outer binder; read in the sorts in force.
std::optional<NumLevel> conjunctHolds(SortEnv& env, const Term& c, const std::string& name) {
    const Term* value = nullptr;
    bool member = false;
    if (c.kind() == matching::TermKind::C && c.get<matching::C>()->op == U'=') {
        const auto& pair = *c.get<matching::C>();
        if (pair.left.kind() == matching::TermKind::Var && pair.left.name() == name)
            value = &pair.right;
        else if (pair.right.kind() == matching::TermKind::Var && pair.right.name() == name)
            value = &pair.left;
    } else if (c.kind() == matching::TermKind::Appl && c.op() == U'∈' && c.args().size() == 2 &&
               c.args()[0].kind() == matching::TermKind::Var && c.args()[0].name() == name) {
        value = &c.args()[1];
        member = true;
    }
    if (!value || holdsBinder(*value)) return std::nullopt;
    SortSolver& s = env.solver;
    const SortSolver::Mark mark = s.mark();
    NameSorts local;
    std::optional<NumLevel> held;
    {
        TermSorter w(s, local, &env.free);
        w.explain(false);
        auto sort = w.infer(*value);
        // A name the calculation does not know is a dummy bound outside, or
        // the dummy itself: nothing is held.
        if (sort && w.added().empty()) {
            Id element = *sort;
            if (member) element = s.kind(*sort) == SortSolver::Kind::Set ? s.arg(*sort, 0) : -1;
            if (element >= 0 && s.kind(element) == SortSolver::Kind::Num) held = s.lowest(element);
        }
    }
    s.rollback(mark);
    return held;
}

// The least number sort that the range of the quantification holds the
// dummy to (its own values lie there): that of its range, or of a conjunct
// of it; nothing where it holds none.
std::optional<NumLevel> rangeHolds(SortEnv& env, const Term& quantification, const std::string& name) {
    const Term& range = quantification.args()[1];
    std::optional<NumLevel> held;
    auto take = [&](const Term& c) {
        matching::spendWork();
        if (auto level = conjunctHolds(env, c, name)) held = held ? std::min(*held, *level) : *level;
    };
    if (range.kind() == matching::TermKind::AC && range.op() == U'∧') {
        for (const Term& c : range.args()) take(c);
    } else {
        take(range);
    }
    return held;
}

}  // namespace

bool keptAsRead(const Term& from, const Term& target, std::string* why) {
    StepSortScope::State* st = currentStep;
    if (!st || holdsNoBinder(target)) return true;
    // The binders at one place of the two terms, found first: only where
    // there are some are the terms read.
    std::vector<std::pair<const Term*, const Term*>> binders;
    // Whether each must be compared (a ∀ or ∃ left as the first formula holds it need not).
    std::vector<bool> compared;
    // The sort of a dummy of the rewritten term in the formula it came from
    // (the rewrites keep a binder's dummy, or take it from the binder they
    // matched).
    const Term* source = nullptr;  // the formula the dummy looked up last came from
    auto cameFrom = [&](const Term& name) -> std::optional<Id> {
        for (const Term* f : {st->before, st->after}) {
            const StepSortScope::State::Read* read = st->readOf(*f);
            if (!read || !read->sorted) continue;
            auto at = read->occurrences.last.find(&name.node());
            if (at == read->occurrences.last.end() || !at->second.byDummy) continue;
            source = f;
            return at->second.sort;
        }
        return std::nullopt;
    };
    SortSolver& solver = st->env->solver;
    std::vector<const Term*> fromNames, targetNames;
    const StepSortScope::State::Read* ofTarget = nullptr;
    // Whether the dummies of two binders at one place have one sort.
    auto sameDummies = [&](const Term& a, const Term& b) {
        fromNames.clear();
        targetNames.clear();
        dummyNodes(a.args()[0], fromNames);
        dummyNodes(b.args()[0], targetNames);
        for (std::size_t i = 0; i < fromNames.size() && i < targetNames.size(); ++i) {
            matching::spendWork();
            const std::optional<Id> before = cameFrom(*fromNames[i]);
            auto after = ofTarget->occurrences.last.find(&targetNames[i]->node());
            if (!before || after == ofTarget->occurrences.last.end()) continue;
            const SortSolver::Mark mark = solver.mark();
            const bool one = solver.unify(*before, after->second.sort);
            solver.rollback(mark);
            if (one) continue;
            // A dummy that its range holds to values of a lower sort (x = 1,
            // x ∈ 0 ⋯ 5, n ∈ ℕ) ranges over the same values at either sort.
            if (solver.kind(*before) == SortSolver::Kind::Num &&
                solver.kind(after->second.sort) == SortSolver::Kind::Num)
                if (auto held = rangeHolds(*st->env, a, fromNames[i]->name());
                    held && *held <= solver.lowest(*before) && *held <= solver.lowest(after->second.sort))
                    continue;
            if (why && why->empty()) {
                std::vector<Id> names;
                *why = "‘" + fromNames[i]->name() + "’ is ";
                solver.shows(*before, names, *why, SortSolver::Role::Found);
                *why += " in ‘" + valueText(*source) + "’ but ";
                solver.shows(after->second.sort, names, *why, SortSolver::Role::Found);
                *why += " in ‘" + valueText(target) + "’";
            }
            return false;
        }
        return true;
    };
    // The two terms walked where they stand alike: the parts the rewrite
    // left as they were, whole, and the nodes around the place where it
    // rewrote, which differ from the target's in one argument; the place
    // itself (a node that differs in more) is its instance's, which the test
    // of the instance read.
    struct Pair {
        const Term *a, *b;
        bool same;  // known equal: walked node for node
    };
    // A ∀ or ∃ that the rewrites left as the step's first formula holds it
    // (the very node) reads there as in the target, where it stands alike:
    // its dummies' sorts come from it alone and from the calculation's free
    // names, its value being a truth that nothing around it raises. Other
    // binders (∑, ∏, ↑, ↓, comprehensions) have values that the formula
    // around them may raise, and with them their dummies.
    std::unordered_set<const matching::TermNode*> truthsBefore;
    bool truthsCollected = false;
    auto untouchedTruth = [&](const Term& binder) {
        const std::optional<char32_t> op = model::quantToBin(binder.op());
        if (!op || (*op != U'∧' && *op != U'∨')) return false;
        if (!truthsCollected) {
            truthsCollected = true;
            std::vector<const Term*> walk{st->before};
            while (!walk.empty()) {
                const Term* t = walk.back();
                walk.pop_back();
                matching::spendWork();
                if (t->kind() == matching::TermKind::Var || t->kind() == matching::TermKind::Const) continue;
                if (t->kind() == matching::TermKind::C) {
                    walk.push_back(&t->get<matching::C>()->left);
                    walk.push_back(&t->get<matching::C>()->right);
                    continue;
                }
                if (t->kind() == matching::TermKind::Appl && t->args().size() == 3 && model::quantToBin(t->op()))
                    truthsBefore.insert(&t->node());
                for (const Term& x : t->args()) walk.push_back(&x);
            }
        }
        return truthsBefore.count(&binder.node()) > 0;
    };
    std::vector<Pair> pending{{&from, &target, false}};
    auto equal = [](const Term& x, const Term& y) {
        matching::spendWork();
        return matching::termEquals(x, y);
    };
    while (!pending.empty()) {
        const auto [a, b, same] = pending.back();
        pending.pop_back();
        matching::spendWork();
        if (a->kind() != b->kind() || a->kind() == matching::TermKind::Var || a->kind() == matching::TermKind::Const ||
            holdsNoBinder(*b))
            continue;
        if (a->kind() == matching::TermKind::C) {
            const auto &ca = *a->get<matching::C>(), &cb = *b->get<matching::C>();
            if (ca.op != cb.op) continue;
            if (same) {
                pending.push_back({&ca.left, &cb.left, true});
                pending.push_back({&ca.right, &cb.right, true});
                continue;
            }
            // The argument that stayed, against the target's equal one, and the other against the other.
            const Term* ends[2][2] = {{&ca.left, &ca.right}, {&cb.left, &cb.right}};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    if (equal(*ends[0][i], *ends[1][j])) {
                        pending.push_back({ends[0][i], ends[1][j], true});
                        pending.push_back({ends[0][1 - i], ends[1][1 - j], false});
                        i = j = 2;
                    }
            continue;
        }
        if (a->op() != b->op()) continue;
        const auto &as = a->args(), &bs = b->args();
        if (as.size() != bs.size() && (same || a->kind() == matching::TermKind::Appl)) continue;
        if (same) {
            if (a->kind() == matching::TermKind::Appl && as.size() == 3 && model::quantToBin(a->op())) {
                binders.emplace_back(a, b);
                compared.push_back(!untouchedTruth(*a));
            }
            for (std::size_t i = 0; i < as.size(); ++i) pending.push_back({&as[i], &bs[i], true});
            continue;
        }
        if (a->kind() == matching::TermKind::Appl) {
            std::size_t differing = 0;
            std::vector<bool> alike(as.size());
            for (std::size_t i = 0; i < as.size(); ++i) {
                alike[i] = equal(as[i], bs[i]);
                differing += alike[i] ? 0 : 1;
            }
            if (differing > 1) continue;
            if (as.size() == 3 && model::quantToBin(a->op()) && alike[0]) {
                binders.emplace_back(a, b);
                compared.push_back(true);
            }
            for (std::size_t i = 0; i < as.size(); ++i) pending.push_back({&as[i], &bs[i], alike[i]});
            continue;
        }
        // An associative list: its arguments equal to one of the other's
        // stand alike (found by their hashes); of those left, one against
        // one is the way to the place.
        constexpr std::size_t fewArgs = 8;
        std::unordered_multimap<std::size_t, std::size_t> byHash;
        if (bs.size() > fewArgs) {
            byHash.reserve(bs.size());
            for (std::size_t k = 0; k < bs.size(); ++k) byHash.emplace(bs[k].hash(), k);
        }
        std::vector<bool> taken(bs.size(), false);
        std::vector<const Term*> leftA;
        for (const Term& x : as) {
            matching::spendWork();
            auto take = [&](std::size_t k) {
                if (taken[k] || bs[k].hash() != x.hash() || !equal(bs[k], x)) return false;
                taken[k] = true;
                pending.push_back({&x, &bs[k], true});
                return true;
            };
            bool found = false;
            if (bs.size() <= fewArgs)
                for (std::size_t k = 0; k < bs.size() && !found; ++k) found = take(k);
            else
                for (auto [at, end] = byHash.equal_range(x.hash()); at != end && !found; ++at) found = take(at->second);
            if (!found) leftA.push_back(&x);
        }
        std::vector<const Term*> leftB;
        for (std::size_t k = 0; k < bs.size(); ++k)
            if (!taken[k]) leftB.push_back(&bs[k]);
        if (leftA.size() == 1 && leftB.size() == 1) pending.push_back({leftA.front(), leftB.front(), false});
    }
    // The binders whose dummies are no value in either term, their sorts
    // bound only to those of other such dummies through their types, may
    // read apart in the two terms: what the terms say holds at any sort of
    // them (the plain reading compares them too).
    if (std::find(compared.begin(), compared.end(), true) != compared.end() && !plainReading()) {
        const std::vector<bool> standing = standingBinders(from, target, binders);
        for (std::size_t k = 0; k < binders.size(); ++k) compared[k] = compared[k] && !standing[k];
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < binders.size(); ++k)
        if (compared[k]) binders[kept++] = binders[k];
    binders.resize(kept);
    if (binders.empty()) return true;
    readStep();
    readRoot(target);
    ofTarget = st->readOf(target);
    if (!ofTarget || !ofTarget->sorted) return true;
    for (const auto& [a, b] : binders)
        if (!sameDummies(*a, *b)) return false;
    return true;
}

std::string explainedClashOf(const Term& t) {
    SortEnv& env = envInForce();
    std::string clash;
    std::uint64_t replay = 0;
    // Walked once to find the relation that fails, then again with it
    // refused at once, so that the clash is told from the sorts before it.
    for (int pass = 0; pass < 2; ++pass) {
        const SortSolver::Mark mark = env.solver.mark();
        const std::uint64_t base = env.solver.relations();
        if (pass == 1) env.solver.failAt(replay);
        NameSorts local;
        TermSorter w(env.solver, local, &env.free);
        const bool sorted = w.infer(t).has_value();
        env.solver.failAt(0);
        clash = sorted ? std::string() : w.clash();
        replay = w.replayAt() > base ? w.replayAt() - base : 0;
        env.solver.rollback(mark);
        if (sorted || replay == 0 || pass == 1) break;
        replay += env.solver.relations();
    }
    if (clash.empty() || clash == "sort clash")
        clash = "sort clash in the formula between two rewrites, ‘" + model::showTermText(t) + "’";
    return clash;
}

bool mayBeBoolean(const Term& t) {
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    w.explain(false);
    w.shallow(true);
    auto sort = w.infer(t);
    env.solver.strict(true);
    const bool ok = sort && env.solver.unify(*sort, env.solver.boolean());
    env.solver.strict(false);
    env.solver.rollback(mark);
    return ok;
}

}  // namespace provana::sorts
