// The step being checked and the reads of its terms (StepSorts.h): the
// scope that makes a step the one in force and takes back what its tests
// added to the solver, the term the rewrites look at, the read of a term of
// the step for the sorts of its names' occurrences and nodes (a term that
// rewrites made of a formula read with the sorts its occurrences have in
// that formula), and the resolver (DocNames) that gives a name the sort of
// the variable its occurrence stands for. The texts of the step's parts are
// in WrittenTexts.cpp, the comparison of binders in KeptAsRead.cpp, the
// clashes of single terms in TermClashes.cpp.
#include "sorts/StepSorts.h"

#include "matching/Budget.h"
#include "sorts/StepState.h"

#include <unordered_map>

namespace provana::sorts {

using matching::Term;
using model::Expr;

namespace {

using Id = SortSolver::Id;

}  // namespace

constinit thread_local StepSortScope::State* currentStep = nullptr;
constinit thread_local const Term* currentRoot = nullptr;

void StepSortScope::State::keep(std::unique_ptr<Read> read) {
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

StepSortScope::StepSortScope(const Term& before, const Term& after, std::size_t beforeIndex, const Expr* beforeExpr,
                             const Expr* afterExpr)
    : outer_(currentStep), state_(std::make_unique<State>()) {
    SortEnv& env = sortEnvInForce();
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

namespace {

// Whether a term that rewrites made of the step's formulas, read as `read`,
// can take the sorts of the formulas where it holds what they hold. A binder
// that a rewrite made takes the sort that the occurrences under it had in
// the formula they came from: where two rewrites justify a step, their
// instances read one sort of each variable of the term between them. The
// formula's sorts are copied, so that they stay as they are for other terms.
// A node that the rewrite put at two places (the value of a law variable that
// stands at both) takes that sort at each.
bool sortsAsInTheFormulas(StepSortScope::State& st, const StepSortScope::State::Read& read) {
    SortEnv& env = *st.env;
    std::unordered_map<SortSolver::Id, SortSolver::Id> copies;
    auto asBefore = [&](const matching::TermNode* node, Id sort) {
        for (const Term* f : {st.before, st.after}) {
            const StepSortScope::State::Read* from = st.readOf(*f);
            if (!from || !from->sorted) continue;
            auto at = from->occurrences.last.find(node);
            if (at == from->occurrences.last.end()) continue;
            return env.solver.unify(sort, env.solver.copy(at->second.sort, copies));
        }
        return true;
    };
    // A name that a substitution of the term binds has its replacement's
    // sort, whatever binder it stood under before (the one-point rule moves
    // a dummy's occurrences under a substitution).
    auto kept = [](const Occurrence& o) { return o.byDummy || !o.bound; };
    for (const auto& [node, occurrence] : read.occurrences.last)
        if (kept(occurrence) && !asBefore(node, occurrence.sort)) return false;
    for (const auto& [node, occurrence] : read.occurrences.before)
        if (kept(occurrence) && !asBefore(node, occurrence.sort)) return false;
    return true;
}

}  // namespace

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
    if (read->sorted && !formula) read->sorted = sortsAsInTheFormulas(*st, *read);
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
    SortEnv& env = sortEnvInForce();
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

}  // namespace provana::sorts
