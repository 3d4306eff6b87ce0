// The sorts of a term's nodes (TermSorter): the reads of a step's terms
// and of a law's instance, with the ground parts, enumerations and
// snapshots that let a large term be read once.
#include "sorts/SortInference.h"

#include "matching/Budget.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "sorts/SortRules.h"

#include <algorithm>
#include <bit>

namespace provana::sorts {

using matching::Term;

namespace m = matching;
using Id = SortSolver::Id;

namespace {

std::string termText(const Term& t) { return model::showTermText(t); }

}  // namespace

bool TermSorter::dummies(const Term& d, std::vector<std::pair<std::string_view, Id>>& out) {
    if (d.kind() == m::TermKind::Var) {
        out.emplace_back(d.name(), solver_.variable());
        if (occurrences_) occurrences_->record(&d.node(), {out.back().second, true, true});
        return true;
    }
    if (const Term* name = model::typedDummyName(d)) {
        // A declared type that holds no name is read once: its snapshot
        // serves the tests of the step's instances (NodeSnapshots).
        snapshotNext_ = snapshots_ != nullptr;
        auto type = infer(d.args()[1]);
        if (!type) return false;
        const Id element = solver_.any();
        if (!expect(*type, solver_.set(element), d, d.args()[1], termText)) return false;
        // A declared type is the dummy's sort: its number sorts are fixed.
        solver_.fix(element);
        out.emplace_back(name->name(), element);
        if (occurrences_) occurrences_->record(&name->node(), {element, true, true});
        return true;
    }
    if (d.kind() == m::TermKind::AC && d.op() == U'∾') {
        for (const Term& a : d.args())
            if (!dummies(a, out)) return false;
        return true;
    }
    return infer(d).has_value();
}

std::optional<Id> TermSorter::inferQuantification(const Term& q, std::vector<std::pair<std::string_view, Id>>& dummies,
                                                  bool placed) {
    m::spendWork();
    return quantification(q, &dummies, placed);
}

std::optional<Id> TermSorter::quantification(const Term& t, std::vector<std::pair<std::string_view, Id>>* dummiesOut,
                                             bool root) {
    ++namesMet_;
    const auto& args = t.args();
    std::vector<std::pair<std::string_view, Id>> bound;
    if (!dummies(args[0], bound)) return std::nullopt;
    if (dummiesOut) *dummiesOut = bound;
    // A binder read while shallow gives a sort that depends on its dummies
    // (a sum, a maximum, a union: a connective's would not have been
    // reached), and what a dummy is drawn from, in its range or body, makes
    // its sort: every node that names one is read whole.
    if (shallow_) deepBits_ |= args[0].symbolBits();
    const std::size_t outer = depth();
    if (root) {
        rootFrom_ = outer;
        rootTo_ = outer + bound.size();
    }
    for (const auto& [name, sort] : bound) bind(name, sort, true);
    std::optional<Id> result;
    {
        const InBinder inside(*this);
        std::optional<Id> range;
        {
            const InRange drawn(solver_);
            range = infer(args[1]);
        }
        if (range && expect(*range, solver_.boolean(), t, args[1], termText)) {
            // Where the author's formulas are read, the value of a sum or a
            // union is a result above its body's: a bound that reaches the
            // whole does not reach the dummy that the body is.
            const bool soft = solver_.softReading();
            const Id value = quantifierSort(solver_, t.op());
            if (soft) solver_.result(value);
            if (auto body = infer(args[2]); body && expect(*body, value, t, args[2], termText, soft))
                result = soft ? value : *body;
        }
    }
    unbindTo(outer);
    return result;
}

std::optional<Id> TermSorter::substitution(const Term& t) {
    ++namesMet_;
    const auto& args = t.args();
    const std::size_t n = args.size();
    if (n == 0 || (n - 1) % 2 != 0) {
        for (const Term& a : args)
            if (!infer(a)) return std::nullopt;
        return solver_.any();
    }
    const std::size_t k = (n - 1) / 2;
    std::vector<Id> replaced;
    for (std::size_t i = k; i < 2 * k; ++i) {
        auto r = infer(args[i]);
        if (!r) return std::nullopt;
        replaced.push_back(*r);
    }
    const std::size_t outer = depth();
    for (std::size_t i = 0; i < k; ++i) {
        if (args[i].kind() != m::TermKind::Var) continue;
        bind(args[i].name(), replaced[i]);
        if (shallow_ && (args[k + i].symbolBits() & deepBits_) != 0) deepBits_ |= args[i].symbolBits();
    }
    std::optional<Id> body;
    {
        const InBinder inside(*this);
        body = infer(args.back());
    }
    unbindTo(outer);
    return body;
}
namespace {

// Whether the term is {x} (a singleton, ︷x).
bool isSingleton(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.op() == U'︷' && t.args().size() == 1;
}

}  // namespace

std::optional<Id> TermSorter::keptGround(const Term& t) const {
    for (const GroundSorts* read : earlier_) {
        auto at = read->find(t.hash());
        if (at == read->end()) continue;
        // Each comparison is paid for by the part's size, equal or not.
        for (const GroundSort& kept : at->second) {
            m::spendWork(kept.nodes);
            if (m::termEquals(kept.term, t)) return kept.sort;
        }
    }
    return std::nullopt;
}

std::optional<std::optional<Id>> TermSorter::enumeration(const Term& t) {
    // {a, b, …} stands as ︷a ⊍ (︷b ⊍ …), whose sort rules make each
    // singleton's element a place of its own and equate them all: one
    // element sort, each element below it. Read so at once, with each
    // singleton the cause of what its element raises (the first element, in
    // the order written, that reaches the highest least sort is named, as
    // the unions name it). Only elements that hold no name are read so, and
    // only where nothing fails: elsewhere the unions are read as they stand,
    // from where the enumeration began.
    const SortSolver::Mark mark = solver_.mark();
    const std::uint64_t namesBefore = namesMet_;
    const std::size_t pendingFrom = groundPending_.size(), keptFrom = groundKept_.size();
    const Reached reachedBefore = reached();
    const Id element = resultCell();
    const Term* rest = &t;
    // The sorts of the elements read are taken back, and with them the free
    // names and bindings met and the parts kept for later reads.
    auto giveUp = [&] {
        solver_.rollback(mark);
        forgetSince(reachedBefore);
        if (ground_) forgetGroundSince(pendingFrom, keptFrom);
        return std::optional<std::optional<Id>>();
    };
    for (;;) {
        m::spendWork();
        ++nodesMet_;
        const Term* single = rest;
        const Term* next = nullptr;
        if (!isSingleton(*rest)) {
            if (rest->kind() != m::TermKind::Appl || rest->op() != U'⊍' || rest->args().size() != 2 ||
                !isSingleton(rest->args()[0]))
                return giveUp();
            single = &rest->args()[0];
            next = &rest->args()[1];
            m::spendWork();
            ++nodesMet_;
        }
        auto sort = infer(single->args()[0]);
        if (!sort || namesMet_ != namesBefore || solver_.isVariable(*sort)) return giveUp();
        relating(*single, single->args()[0]);
        if (!solver_.below(*sort, element)) return giveUp();
        if (!next) break;
        rest = next;
    }
    solver_.commit(mark);
    return std::optional<Id>(solver_.set(element));
}

std::optional<Id> TermSorter::tupleOf(const Id* sorts, std::size_t n) {
    // Each component lies below a sort of its own: a number in a pair keeps
    // its least sort whatever the pair is compared with.
    Id few[4];
    std::vector<Id> many(n > 4 ? n : 0);
    Id* parts = n > 4 ? many.data() : few;
    for (std::size_t i = 0; i < n; ++i) {
        auto part = above(sorts[i]);
        if (!part) return std::nullopt;
        parts[i] = *part;
    }
    return solver_.tuple(parts, n);
}

namespace {

// Whether a term opens an atom (SortWalk): not a name or a number, not a
// connective, not a binder.
bool termAtom(const Term& t) {
    switch (t.kind()) {
        case m::TermKind::Const:
        case m::TermKind::Var: return false;
        default: break;
    }
    const char32_t op = t.kind() == m::TermKind::C ? t.get<m::C>()->op : t.op();
    if (isConnective(op)) return false;
    if (t.kind() == m::TermKind::Appl &&
        (op == U'⇇' || (t.args().size() == 3 && model::quantToBin(op)) || op == U'∾'))
        return false;
    return true;
}

}  // namespace

std::optional<Id> TermSorter::infer(const Term& t) {
    if (atomOpen_ || !termAtom(t)) return inferRead(t);
    const SortSolver::Cause was = solver_.cause();
    const bool opened = openAtom(t, true);
    auto sort = inferRead(t);
    closeAtom(opened, was);
    return sort;
}

std::optional<Id> TermSorter::inferRead(const Term& t) {
    // A part of a term already read whose sort does not depend on where it
    // stands is not read again.
    if (resolver_ && t.kind() != m::TermKind::Var && t.kind() != m::TermKind::Const)
        if (auto read = resolver_->nodeSort(t)) return read;
    if (!nodes_) return inferNode(t);
    if (!earlier_.empty() && t.kind() != m::TermKind::Var && t.kind() != m::TermKind::Const) {
        if (auto kept = keptGround(t)) {
            nodes_->set(&t.node(), *kept);
            return kept;
        }
    }
    // The node's sort is kept where it reads no binding made outside it.
    const ReadStart start{lowestRead_, depth(), nodesMet_, namesMet_, groundPending_.size(), snapshotNext_};
    snapshotNext_ = false;
    lowestRead_ = ~std::size_t{0};
    ++walking_;
    auto sort = inferNode(t);
    --walking_;
    keepRead(t, sort, start);
    return sort;
}

void TermSorter::keepRead(const Term& t, const std::optional<Id>& sort, const ReadStart& start) {
    std::optional<GroundSort> ground;
    if (sort && lowestRead_ >= start.depth && t.kind() != m::TermKind::Var) {
        const std::uint64_t nodes = nodesMet_ - start.nodes;
        if (solver_.arity(*sort) == 0) {
            nodes_->set(&t.node(), *sort);
            if (ground_ && namesMet_ == start.names && nodes >= snapshotFrom && !plainReading() &&
                valueSort(*sort))
                ground = GroundSort{t, *sort, nodes};
        } else if (start.snapshot && namesMet_ == start.names && nodes >= snapshotFrom) {
            // A snapshot costs at most snapshotClasses units, and is taken
            // of a type of snapshotFrom nodes at least, once.
            if (auto shot = solver_.snapshot(*sort, snapshotClasses)) snapshots_->insert_or_assign(&t.node(), std::move(*shot));
        }
    }
    lowestRead_ = std::min(start.lowestRead, lowestRead_);
    if (ground_) settleGround(start.pending, std::move(ground));
}

void TermSorter::settleGround(std::size_t pendingFrom, std::optional<GroundSort> part) {
    // Of a chain of parts each one node larger than the next (a long
    // product), only those where the size halves are kept: a later read
    // that meets a part of the chain reads at most about as many nodes as
    // it would take unread, and the read of the chain keeps O(log n) parts
    // instead of n. Parts whose parents are not kept (they hold names, or
    // sorts with parts) are all kept.
    auto sizeClass = [](std::uint64_t nodes) { return std::bit_width(nodes); };
    for (std::size_t i = pendingFrom; i < groundPending_.size(); ++i) {
        GroundSort& child = groundPending_[i];
        if (part && sizeClass(child.nodes) == sizeClass(part->nodes)) continue;
        groundKept_.push_back(child.term.hash());
        (*ground_)[child.term.hash()].push_back(std::move(child));
    }
    groundPending_.resize(pendingFrom);
    if (!part) return;
    if (walking_ > 0) {
        groundPending_.push_back(std::move(*part));
    } else {
        groundKept_.push_back(part->term.hash());
        (*ground_)[part->term.hash()].push_back(std::move(*part));
    }
}

void TermSorter::forgetGroundSince(std::size_t pendingFrom, std::size_t keptFrom) {
    groundPending_.resize(pendingFrom);
    while (groundKept_.size() > keptFrom) {
        auto at = ground_->find(groundKept_.back());
        at->second.pop_back();
        if (at->second.empty()) ground_->erase(at);
        groundKept_.pop_back();
    }
}

std::optional<Id> TermSorter::inferName(const Term& t) {
    ++namesMet_;
    const int at = boundIndex(t.name());
    Id sort = at < 0 ? -1 : bound_[static_cast<std::size_t>(at)].sort;
    if (at >= 0) lowestRead_ = std::min(lowestRead_, static_cast<std::size_t>(at));
    if (at >= 0 && static_cast<std::size_t>(at) >= rootFrom_ && static_cast<std::size_t>(at) < rootTo_ &&
        resolver_) {
        // A dummy of the quantification read as a whole: where the
        // term it was read from binds this occurrence by a dummy, the
        // sort there is the sort here (a binder that a rewrite made
        // takes the sort its occurrences had before).
        auto there = resolver_->dummySortOf(t);
        if (resolver_->stopped()) return std::nullopt;
        if (there) {
            const SortSolver::Mark mark = solver_.mark();
            if (!solver_.unify(sort, *there)) {
                solver_.rollback(mark);
                if (explain_) {
                    std::vector<Id> names;
                    clash_ = "‘" + t.name() + "’ is ";
                    solver_.shows(*there, names, clash_, SortSolver::Role::Found);
                    clash_ += " here but ";
                    solver_.shows(sort, names, clash_, SortSolver::Role::Found);
                    clash_ += " there";
                } else {
                    clash_ = "sort clash";
                }
                return std::nullopt;
            }
            solver_.commit(mark);
        }
    }
    if (sort < 0) {
        if (resolver_) {
            auto resolved = resolver_->sortOf(t);
            if (!resolved) {
                clash_ = "‘" + t.name() + "’ takes different sorts here";
                return std::nullopt;
            }
            sort = *resolved;
        } else {
            sort = freeSort(t.name());
        }
    }
    if (occurrences_) occurrences_->record(&t.node(), {sort, at >= 0 && bound_[static_cast<std::size_t>(at)].dummy, at >= 0});
    return sort;
}

std::optional<Id> TermSorter::inferNode(const Term& t) {
    m::spendWork();
    ++nodesMet_;
    switch (t.kind()) {
        case m::TermKind::Const: return solver_.num(sgn(t.value()) >= 0 ? NumLevel::Nat : NumLevel::Int);
        case m::TermKind::Var: return inferName(t);
        default: break;
    }
    // A term of a well-sorted whole whose operator gives one sort whatever its
    // operands: that sort, the operands unread.
    if (shallow_ && (t.symbolBits() & deepBits_) == 0 &&
        !(t.kind() == m::TermKind::Appl && (t.op() == U'⇇' || t.op() == U'⒯' || t.args().empty()))) {
        if (auto r = groundResult(solver_, t.op())) return r;
    }
    // A list of dummies where a term stands (what a law's dummy matched) has
    // no sort of its own.
    if (t.kind() == m::TermKind::AC && t.op() == U'∾') return solver_.any();
    // A set enumeration in a step's read, where clashes are not told and no
    // relation is refused at once (SortSolver::failAt), is read at once.
    if (nodes_ && !explain_ && !equalities_ && t.kind() == m::TermKind::Appl && t.op() == U'⊍' && !plainReading())
        if (auto read = enumeration(t)) return *read;
    const m::C* pair = t.kind() == m::TermKind::C ? t.get<m::C>() : nullptr;
    if (!pair && t.kind() == m::TermKind::Appl) {
        const auto& args = t.args();
        if (t.op() == U'⇇') return substitution(t);
        if (args.size() == 3 && model::quantToBin(t.op())) return quantification(t);
        if (args.empty()) return constantSort(solver_, t.op());
    }
    const std::size_t n = pair ? 2 : t.args().size();
    // The operands' sorts: in place for the few operands of most nodes.
    if (n > 4) return inferOperands(t, pair, n);
    Id sorts[4];
    for (std::size_t i = 0; i < n; ++i) {
        auto s = infer(pair ? (i == 0 ? pair->left : pair->right) : t.args()[i]);
        if (!s) return std::nullopt;
        sorts[i] = *s;
    }
    return applyOperator(t, pair, sorts, n);
}

std::optional<Id> TermSorter::inferOperands(const Term& t, const m::C* pair, std::size_t n) {
    std::vector<Id> sorts(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto s = infer(pair ? (i == 0 ? pair->left : pair->right) : t.args()[i]);
        if (!s) return std::nullopt;
        sorts[i] = *s;
    }
    return applyOperator(t, pair, sorts.data(), n);
}

std::optional<Id> TermSorter::applyOperator(const Term& t, const m::C* pair, const Id* sorts, std::size_t n) {
    if (t.kind() == m::TermKind::Appl && t.op() == U'⒯') {
        if (n == 1) return sorts[0];
        auto tuple = tupleOf(sorts, n);
        if (!tuple) clash_ = "sort clash";
        return tuple;
    }
    if (equalities_ && pair && t.op() == U'=') equalities_->emplace_back(sorts[0], sorts[1]);
    OperandClash clash{};
    SortSolver::Cause few[4];
    std::vector<SortSolver::Cause> many(n > 4 ? n : 0);
    SortSolver::Cause* parts = n > 4 ? many.data() : few;
    for (std::size_t i = 0; i < n; ++i)
        parts[i] = causeOf(pair ? (i == 0 ? pair->left : pair->right) : t.args()[i]);
    if (auto r = applySortRule(solver_, t.op(), sorts, n, clash, causeOf(t), parts)) return r;
    const Term& part = pair ? (clash.operand == 0 ? pair->left : pair->right) : t.args()[clash.operand];
    clashAt(sorts[clash.operand], clash.needed, t, part, termText);
    return std::nullopt;
}
}  // namespace provana::sorts
