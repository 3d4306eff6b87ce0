// Whether the last rewrite of a step's search reaches the target formula as
// the author reads it (keptAsRead, StepSorts.h): the binders that stand at
// one place of the term the rewrite started from and of the target are
// found by a walk of the two terms where they stand alike; those that could
// read apart are compared, the sort of each dummy in the formula it came
// from against its sort in the target. The terms are read (readStep,
// readRoot) only where some binder is to be compared; every node walked and
// every comparison is paid for.
#include "sorts/StepState.h"

#include "matching/Budget.h"
#include "model/Operators.h"
#include "sorts/StandingDummies.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace provana::sorts {

using matching::Term;
using matching::TermKind;

namespace {

using Id = SortSolver::Id;
using StepRead = StepSortScope::State::Read;
// A binder of the term a rewrite started from and the target's binder at
// the same place.
using BinderPair = std::pair<const Term*, const Term*>;

// The number sort that a conjunct of a binder's range holds its dummy to:
// `x = v`, `v = x` (v's sort), `x ∈ S` (the sort of S's elements), where v
// and S name no dummy of an outer binder; read in the sorts in force.
std::optional<NumLevel> conjunctHolds(SortEnv& env, const Term& c, const std::string& name) {
    const Term* value = nullptr;
    bool member = false;
    if (c.kind() == TermKind::C && c.get<matching::C>()->op == U'=') {
        const auto& pair = *c.get<matching::C>();
        if (pair.left.kind() == TermKind::Var && pair.left.name() == name)
            value = &pair.right;
        else if (pair.right.kind() == TermKind::Var && pair.right.name() == name)
            value = &pair.left;
    } else if (c.kind() == TermKind::Appl && c.op() == U'∈' && c.args().size() == 2 &&
               c.args()[0].kind() == TermKind::Var && c.args()[0].name() == name) {
        value = &c.args()[1];
        member = true;
    }
    if (!value || !holdsNoBinder(*value)) return std::nullopt;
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
    if (range.kind() == TermKind::AC && range.op() == U'∧') {
        for (const Term& c : range.args()) take(c);
    } else {
        take(range);
    }
    return held;
}

// Whether the term is a quantification: a binder of three operands (its
// dummies, range and body) with an operator.
bool isQuantification(const Term& t) {
    return t.kind() == TermKind::Appl && t.args().size() == 3 && model::quantToBin(t.op());
}

// Whether two terms are equal, paid for by a unit.
bool equalPaid(const Term& x, const Term& y) {
    matching::spendWork();
    return matching::termEquals(x, y);
}

// A ∀ or ∃ that the rewrites left as the step's first formula holds it
// (the very node) reads there as in the target, where it stands alike:
// its dummies' sorts come from it alone and from the calculation's free
// names, its value being a truth that nothing around it raises. Other
// binders (∑, ∏, ↑, ↓, comprehensions) have values that the formula
// around them may raise, and with them their dummies.
class UntouchedTruths {
public:
    explicit UntouchedTruths(const Term& first) : first_(first) {}
    // Whether the binder is a ∀ or ∃ node of the first formula.
    bool holds(const Term& binder) {
        const std::optional<char32_t> op = model::quantToBin(binder.op());
        if (!op || (*op != U'∧' && *op != U'∨')) return false;
        if (!collected_) collect();
        return quantifications_.count(&binder.node()) > 0;
    }

private:
    // The quantification nodes of the first formula, each node walked paid
    // for; at the first question only.
    void collect() {
        collected_ = true;
        std::vector<const Term*> walk{&first_};
        while (!walk.empty()) {
            const Term* t = walk.back();
            walk.pop_back();
            matching::spendWork();
            if (t->kind() == TermKind::Var || t->kind() == TermKind::Const) continue;
            if (t->kind() == TermKind::C) {
                walk.push_back(&t->get<matching::C>()->left);
                walk.push_back(&t->get<matching::C>()->right);
                continue;
            }
            if (isQuantification(*t)) quantifications_.insert(&t->node());
            for (const Term& x : t->args()) walk.push_back(&x);
        }
    }

    const Term& first_;
    std::unordered_set<const matching::TermNode*> quantifications_;
    bool collected_ = false;
};

// The binders at one place of two terms, found by walking them where they
// stand alike: the parts the rewrite left as they were, whole, and the nodes
// around the place where it rewrote, which differ from the target's in one
// argument; the place itself (a node that differs in more) is its
// instance's, which the test of the instance read.
class BinderWalk {
public:
    explicit BinderWalk(const Term& first) : truths_(first) {}
    // Walks the term the rewrite started from against the target.
    void walk(const Term& from, const Term& target) {
        pending_.push_back({&from, &target, false});
        while (!pending_.empty()) {
            const Pair p = pending_.back();
            pending_.pop_back();
            visit(*p.a, *p.b, p.same);
        }
    }

    // The binders at one place, in the order met.
    std::vector<BinderPair> binders;
    // Whether each must be compared (a ∀ or ∃ left as the first formula
    // holds it need not).
    std::vector<bool> compared;

private:
    struct Pair {
        const Term *a, *b;
        bool same;  // known equal: walked node for node
    };

    // One node of each term, at one place.
    void visit(const Term& a, const Term& b, bool same) {
        matching::spendWork();
        if (a.kind() != b.kind() || a.kind() == TermKind::Var || a.kind() == TermKind::Const || holdsNoBinder(b))
            return;
        if (a.kind() == TermKind::C) return visitPair(*a.get<matching::C>(), *b.get<matching::C>(), same);
        if (a.op() != b.op()) return;
        if (same) return visitEqual(a, b);
        if (a.kind() == TermKind::Appl) return visitApplication(a, b);
        visitList(a.args(), b.args());
    }

    // Two nodes of two arguments (a commutative pair).
    void visitPair(const matching::C& ca, const matching::C& cb, bool same) {
        if (ca.op != cb.op) return;
        if (same) {
            pending_.push_back({&ca.left, &cb.left, true});
            pending_.push_back({&ca.right, &cb.right, true});
            return;
        }
        // The argument that stayed, against the target's equal one, and the other against the other.
        const Term* ends[2][2] = {{&ca.left, &ca.right}, {&cb.left, &cb.right}};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (equalPaid(*ends[0][i], *ends[1][j])) {
                    pending_.push_back({ends[0][i], ends[1][j], true});
                    pending_.push_back({ends[0][1 - i], ends[1][1 - j], false});
                    return;
                }
    }

    // Two equal nodes with arguments: each binder among them is at one place.
    void visitEqual(const Term& a, const Term& b) {
        const auto &as = a.args(), &bs = b.args();
        if (as.size() != bs.size()) return;
        if (isQuantification(a)) {
            binders.emplace_back(&a, &b);
            compared.push_back(!truths_.holds(a));
        }
        for (std::size_t i = 0; i < as.size(); ++i) pending_.push_back({&as[i], &bs[i], true});
    }

    // Two applications of one operator: the way to the place where they
    // differ in one argument at most.
    void visitApplication(const Term& a, const Term& b) {
        const auto &as = a.args(), &bs = b.args();
        if (as.size() != bs.size()) return;
        std::size_t differing = 0;
        std::vector<bool> alike(as.size());
        for (std::size_t i = 0; i < as.size(); ++i) {
            alike[i] = equalPaid(as[i], bs[i]);
            differing += alike[i] ? 0 : 1;
        }
        if (differing > 1) return;
        if (as.size() == 3 && model::quantToBin(a.op()) && alike[0]) {
            binders.emplace_back(&a, &b);
            compared.push_back(true);
        }
        for (std::size_t i = 0; i < as.size(); ++i) pending_.push_back({&as[i], &bs[i], alike[i]});
    }

    // Two associative lists of one operator: their arguments equal to one of
    // the other's stand alike (found by their hashes); of those left, one
    // against one is the way to the place.
    void visitList(const std::vector<Term>& as, const std::vector<Term>& bs) {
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
                if (taken[k] || bs[k].hash() != x.hash() || !equalPaid(bs[k], x)) return false;
                taken[k] = true;
                pending_.push_back({&x, &bs[k], true});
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
        if (leftA.size() == 1 && leftB.size() == 1) pending_.push_back({leftA.front(), leftB.front(), false});
    }

    UntouchedTruths truths_;
    std::vector<Pair> pending_;
};

// The binders at one place of the term a rewrite started from and the
// target whose dummies' sorts must be compared. The binders whose dummies
// are no value in either term, their sorts bound only to those of other such
// dummies through their types, may read apart in the two terms: what the
// terms say holds at any sort of them (the plain reading compares them too).
std::vector<BinderPair> bindersToCompare(const Term& from, const Term& target, const Term& first) {
    BinderWalk walk(first);
    walk.walk(from, target);
    std::vector<BinderPair>& binders = walk.binders;
    std::vector<bool>& compared = walk.compared;
    if (std::find(compared.begin(), compared.end(), true) != compared.end() && !plainReading()) {
        const std::vector<bool> standing = standingBinders(from, target, binders);
        for (std::size_t k = 0; k < binders.size(); ++k) compared[k] = compared[k] && !standing[k];
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < binders.size(); ++k)
        if (compared[k]) binders[kept++] = binders[k];
    binders.resize(kept);
    return std::move(binders);
}

// The comparison of the dummies of binders at one place: the sort of a
// dummy of the rewritten term in the formula it came from (the rewrites
// keep a binder's dummy, or take it from the binder they matched), against
// its sort in the target's read.
class DummyComparison {
public:
    // `why`, where given and empty, receives the first difference found.
    DummyComparison(const StepSortScope::State& step, const StepRead& ofTarget, const Term& target, std::string* why)
        : step_(step), ofTarget_(ofTarget), target_(target), why_(why), solver_(step.env->solver) {}

    // Whether the dummies of two binders at one place have one sort.
    bool sameDummies(const Term& a, const Term& b) {
        fromNames_.clear();
        targetNames_.clear();
        dummyNodes(a.args()[0], fromNames_);
        dummyNodes(b.args()[0], targetNames_);
        for (std::size_t i = 0; i < fromNames_.size() && i < targetNames_.size(); ++i) {
            matching::spendWork();
            const std::optional<Id> before = cameFrom(*fromNames_[i]);
            auto after = ofTarget_.occurrences.last.find(&targetNames_[i]->node());
            if (!before || after == ofTarget_.occurrences.last.end()) continue;
            if (oneSort(*before, after->second.sort) || heldAlike(a, *fromNames_[i], *before, after->second.sort))
                continue;
            if (why_ && why_->empty()) explain(*fromNames_[i], *before, after->second.sort);
            return false;
        }
        return true;
    }

private:
    // The sort of the dummy in the step's formula it came from, noting that
    // formula as `source_`; nothing where no read of them holds it as a
    // dummy.
    std::optional<Id> cameFrom(const Term& name) {
        for (const Term* f : {step_.before, step_.after}) {
            const StepRead* read = step_.readOf(*f);
            if (!read || !read->sorted) continue;
            auto at = read->occurrences.last.find(&name.node());
            if (at == read->occurrences.last.end() || !at->second.byDummy) continue;
            source_ = f;
            return at->second.sort;
        }
        return std::nullopt;
    }

    // Whether the two sorts can be one; the solver is left as it was.
    bool oneSort(Id before, Id after) {
        const SortSolver::Mark mark = solver_.mark();
        const bool one = solver_.unify(before, after);
        solver_.rollback(mark);
        return one;
    }

    // A dummy that its range holds to values of a lower sort (x = 1,
    // x ∈ 0 ⋯ 5, n ∈ ℕ) ranges over the same values at either sort.
    bool heldAlike(const Term& binder, const Term& name, Id before, Id after) {
        if (solver_.kind(before) != SortSolver::Kind::Num || solver_.kind(after) != SortSolver::Kind::Num)
            return false;
        const std::optional<NumLevel> held = rangeHolds(*step_.env, binder, name.name());
        return held && *held <= solver_.lowest(before) && *held <= solver_.lowest(after);
    }

    // "‘x’ is ℤ in ‘…’ but ℕ in ‘…’" into `why_`.
    void explain(const Term& name, Id before, Id after) {
        std::vector<Id> names;
        *why_ = "‘" + name.name() + "’ is ";
        solver_.shows(before, names, *why_, SortSolver::Role::Found);
        *why_ += " in ‘" + valueText(*source_) + "’ but ";
        solver_.shows(after, names, *why_, SortSolver::Role::Found);
        *why_ += " in ‘" + valueText(target_) + "’";
    }

    const StepSortScope::State& step_;
    const StepRead& ofTarget_;
    const Term& target_;
    std::string* why_;
    SortSolver& solver_;
    std::vector<const Term*> fromNames_, targetNames_;
    const Term* source_ = nullptr;  // the formula the dummy looked up last came from
};

}  // namespace

bool keptAsRead(const Term& from, const Term& target, std::string* why) {
    StepSortScope::State* st = currentStep;
    if (!st || holdsNoBinder(target)) return true;
    // The binders are found first: only where some are to be compared are
    // the terms read.
    const std::vector<BinderPair> binders = bindersToCompare(from, target, *st->before);
    if (binders.empty()) return true;
    readStep();
    readRoot(target);
    const StepRead* ofTarget = st->readOf(target);
    if (!ofTarget || !ofTarget->sorted) return true;
    DummyComparison comparison(*st, *ofTarget, target, why);
    for (const auto& [a, b] : binders)
        if (!comparison.sameDummies(*a, *b)) return false;
    return true;
}

}  // namespace provana::sorts
