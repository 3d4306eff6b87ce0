#include "sorts/SortInference.h"

#include "matching/Budget.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "sorts/SortRules.h"

#include <algorithm>
#include <bit>

namespace provana::sorts {

using matching::Term;
using model::Expr;
using model::ExprKind;

namespace m = matching;
using Id = SortSolver::Id;

int SortWalk::boundIndex(std::string_view name) {
    if (bound_.empty()) return -1;
    // The bindings not in the table are looked through, innermost first,
    // until looking through has cost more than entering them all would.
    if (indexed_ < bound_.size() && scanned_ > 4 * bindings_.size() + 64) index();
    for (std::size_t i = bound_.size(); i > indexed_; --i) {
        ++scanned_;
        if (bound_[i - 1].name == name) return static_cast<int>(i - 1);
    }
    if (indexed_ > 0)
        if (auto in = scope_.find(name); in != scope_.end()) return in->second;
    return -1;
}

SortSolver::Id SortWalk::freeSort(std::string_view name) {
    // A free name met again and again (p ⇒ p ⇒ …) is looked up once.
    if (lastFreeSet_ && lastFree_ == name) return lastFreeSort_;
    Id sort = -1;
    if (outer_) {
        // Under the sorts of a calculation: its names are not new here.
        if (auto hit = free_.find(name); hit != free_.end())
            sort = hit->second;
        else if (auto outer = outer_->find(name); outer != outer_->end())
            sort = outer->second;
    }
    if (sort < 0) {
        auto [hit, fresh] = free_.try_emplace(name, -1);
        if (fresh) {
            added_.push_back(name);
            hit->second = solver_.variable();
        }
        sort = hit->second;
    }
    lastFree_ = name;
    lastFreeSet_ = true;
    lastFreeSort_ = sort;
    return sort;
}

SortSolver::Id SortWalk::nameSort(std::string_view name) {
    const Id bound = boundSort(name);
    return bound >= 0 ? bound : freeSort(name);
}

void SortWalk::bind(std::string_view name, Id sort, bool dummy) {
    bound_.push_back({name, sort, -1, dummy});
    bindings_.emplace_back(name, sort);
}

void SortWalk::index() {
    for (; indexed_ < bound_.size(); ++indexed_) {
        Binding& b = bound_[indexed_];
        const int at = static_cast<int>(indexed_);
        auto [it, fresh] = scope_.try_emplace(b.name, at);
        b.hidden = fresh ? -1 : it->second;
        it->second = at;
    }
}

void SortWalk::keepClash(Id found, Id needed, const std::string& whole, const std::string& part) {
    std::vector<Id> names;
    clash_ = "sort clash in ‘" + whole + "’: ‘" + part + "’ is ";
    solver_.shows(found, names, clash_, SortSolver::Role::Found);
    clash_ += " but must be ";
    solver_.shows(needed, names, clash_, SortSolver::Role::Needed);
}

const Expr* SortWalk::differenceApplied(const Expr& whole, const Expr& part) {
    const auto* app = model::as<model::Bin>(whole);
    const auto* diff = model::as<model::Bin>(part);
    if (!app || app->op != U'.' || !diff || diff->op != U'-' || app->right.get() != part.get()) return nullptr;
    return &app->left;
}

const Term* SortWalk::differenceApplied(const Term& whole, const Term& part) {
    if (whole.kind() != m::TermKind::Appl || whole.op() != U'.' || whole.args().size() != 2) return nullptr;
    if (&whole.args()[1] != &part || part.kind() != m::TermKind::Appl || part.op() != U'-') return nullptr;
    return &whole.args()[0];
}

void SortWalk::adviseDifference(Id found, Id needed, const std::string& function) {
    if (solver_.kind(found) != SortSolver::Kind::Num || solver_.lowest(found) != NumLevel::Int ||
        solver_.kind(needed) != SortSolver::Kind::Num || solver_.highest(needed) != NumLevel::Nat)
        return;
    // A difference is an integer even where it is not negative (n - 1 for
    // n ≥ 1): the argument is written as a natural, or the function taken
    // on the integers.
    clash_ += " (a difference is an integer: write the argument without -, such as " + function +
              ".m for m + 1 = n, or declare " + function + " on ℤ)";
}

namespace {

std::string termText(const Term& t) { return model::showTermText(t); }
std::string exprText(const Expr& e) { return model::showExpr(e); }

}  // namespace

// ---- terms ---------------------------------------------------------------------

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

bool plainOnly = false;

// Whether a part's sort is its value's own, to be shared with an equal part
// elsewhere: decided (a number or a boolean), with no parts. An open sort
// takes the sort of its places, and the parts of a set or a tuple are made
// one with what their context relates them to.
bool valueSort(const SortSolver& solver, Id sort) {
    const SortSolver::Kind kind = solver.kind(sort);
    return kind == SortSolver::Kind::Num || kind == SortSolver::Kind::Bool;
}

// Whether the term is {x} (a singleton, ︷x).
bool isSingleton(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.op() == U'︷' && t.args().size() == 1;
}

}  // namespace

bool plainReading() { return plainOnly; }
PlainReading::PlainReading() : before_(plainOnly) { plainOnly = true; }
PlainReading::~PlainReading() { plainOnly = before_; }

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
            if (ground_ && namesMet_ == start.names && nodes >= snapshotFrom && !plainOnly &&
                valueSort(solver_, *sort))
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
    if (nodes_ && !explain_ && !equalities_ && t.kind() == m::TermKind::Appl && t.op() == U'⊍' && !plainOnly)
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

// ---- expressions ---------------------------------------------------------------

std::optional<Id> ExprSorter::apply(const Expr& whole, char32_t op, const Expr& first, const Expr* second) {
    const Expr* operands[2] = {&first, second};
    Id sorts[2];
    const std::size_t n = second ? 2 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        auto s = infer(*operands[i]);
        if (!s) return std::nullopt;
        sorts[i] = *s;
    }
    OperandClash clash{};
    const SortSolver::Cause parts[2] = {causeOf(first), second ? causeOf(*second) : SortSolver::Cause{}};
    if (auto r = applySortRule(solver_, op, sorts, n, clash, causeOf(whole), parts)) return r;
    clashAt(sorts[clash.operand], clash.needed, whole, *operands[clash.operand], exprText);
    return std::nullopt;
}

namespace {

// The operator of a connective node, or 0.
char32_t connectiveOf(const Expr& e) {
    if (const auto* b = model::as<model::Bin>(e)) return isConnective(b->op) ? b->op : 0;
    if (const auto* u = model::as<model::Un>(e)) return isConnective(u->op) ? u->op : 0;
    return 0;
}

}  // namespace

std::optional<Id> ExprSorter::connectives(const Expr& e) {
    const Id b = solver_.boolean();
    // Each connective with the next of its operands to walk: left to right,
    // depth first, as the recursive walk goes.
    struct Frame {
        const Expr* node;
        int next;
    };
    std::vector<Frame> pending{{&e, 0}};
    while (!pending.empty()) {
        Frame& f = pending.back();
        const Expr& x = *f.node;
        const model::Bin* bin = model::as<model::Bin>(x);
        if (f.next == (bin ? 2 : 1)) {
            pending.pop_back();
            continue;
        }
        const Expr& o = bin ? (f.next++ == 0 ? bin->left : bin->right) : (++f.next, model::as<model::Un>(x)->operand);
        if (connectiveOf(o)) {
            m::spendWork();
            pending.push_back({&o, 0});
            continue;
        }
        auto sort = model::kindOf(o) == ExprKind::Var ? std::optional<Id>(nameSort(model::as<model::Var>(o)->name)) : infer(o);
        if (!sort) return std::nullopt;
        if (solver_.find(*sort) != solver_.find(b) && !expect(*sort, b, x, o, exprText)) return std::nullopt;
    }
    return b;
}

std::optional<Id> ExprSorter::binder(const Expr& whole, char32_t q, const std::vector<model::Dummy>& dummies,
                                     const std::optional<Expr>& range, const Expr* body, bool comprehension) {
    // The types are read outside the binder: a name free in a type is free in the whole.
    std::vector<Id> sorts;
    for (const model::Dummy& d : dummies) {
        // A dummy without a type is a variable of the reader's sorts; a
        // declared type is the dummy's sort, its number sorts fixed.
        const Id element = d.second ? solver_.any() : solver_.variable();
        if (d.second) {
            auto type = infer(*d.second);
            if (!type || !expect(*type, solver_.set(element), whole, *d.second, exprText))
                return std::nullopt;
            solver_.fix(element);
        }
        sorts.push_back(element);
    }
    const std::size_t outer = depth();
    for (std::size_t i = 0; i < dummies.size(); ++i) bind(dummies[i].first, sorts[i]);
    std::optional<Id> result;
    const InBinder scope(*this);
    auto inside = [&]() -> std::optional<Id> {
        if (range) {
            std::optional<Id> r;
            {
                const InRange drawn(solver_);
                r = infer(*range);
            }
            if (!r || !expect(*r, solver_.boolean(), whole, *range, exprText)) return std::nullopt;
        }
        if (comprehension) {
            // The elements lie below a sort of their own, as those of an enumeration do.
            Id term;
            if (body) {
                auto b = infer(*body);
                if (!b) return std::nullopt;
                term = *b;
            } else if (sorts.size() == 1) {
                term = sorts.front();
            } else {
                std::vector<Id> parts;
                for (Id s : sorts) {
                    auto part = above(s);
                    if (!part) return std::nullopt;
                    parts.push_back(*part);
                }
                term = solver_.tuple(parts);
            }
            const Id element = resultCell();
            if (!expect(term, element, whole, body ? *body : whole, exprText, true)) return std::nullopt;
            return solver_.set(element);
        }
        // The value of a sum or a union is a result above its body's (see
        // TermSorter::quantification).
        const Id value = quantifierSort(solver_, model::binToQuant(q).value_or(q));
        solver_.result(value);
        auto b = infer(*body);
        if (!b || !expect(*b, value, whole, *body, exprText, true)) return std::nullopt;
        return value;
    };
    result = inside();
    unbindTo(outer);
    return result;
}

namespace {

// Whether an expression opens an atom (SortWalk): an operator's
// application that is no connective, a tuple, a typed value, a chain of
// relations, a set enumeration.
bool exprAtom(const Expr& e) {
    switch (model::kindOf(e)) {
        case ExprKind::Bin: return !isConnective(model::as<model::Bin>(e)->op);
        case ExprKind::Un: return !isConnective(model::as<model::Un>(e)->op);
        case ExprKind::VarArgs:
        case ExprKind::TypeAnn:
        case ExprKind::ConjChain:
        case ExprKind::SetEnum: return true;
        default: return false;
    }
}

}  // namespace

std::optional<Id> ExprSorter::infer(const Expr& e) {
    m::spendWork();
    if (atomOpen_ || !exprAtom(e)) return inferRead(e);
    const SortSolver::Cause was = solver_.cause();
    const bool opened = openAtom(e, true);
    auto sort = inferRead(e);
    closeAtom(opened, was);
    return sort;
}

std::optional<Id> ExprSorter::inferRead(const Expr& e) {
    if (shared_ && shared_->watched(e.get())) return sharedPart(e);
    return inferNode(e);
}

std::optional<Id> ExprSorter::sharedPart(const Expr& e) {
    if (auto kept = shared_->kept(e)) return kept;
    auto sort = inferNode(e);
    if (sort && valueSort(solver_, *sort)) shared_->keep(e, *sort);
    return sort;
}

std::optional<Id> ExprSorter::inferNode(const Expr& e) {
    // The operators, which nest as deep as the expression, in a frame of
    // their own; the other nodes in inferOther's.
    if (const auto* b = model::as<model::Bin>(e)) {
        if (isConnective(b->op)) return connectives(e);
        return apply(e, b->op, b->left, &b->right);
    }
    if (const auto* u = model::as<model::Un>(e)) {
        if (isConnective(u->op)) return connectives(e);
        return apply(e, u->op, u->operand);
    }
    return inferOther(e);
}

std::optional<Id> ExprSorter::inferOther(const Expr& e) {
    switch (model::kindOf(e)) {
        case ExprKind::Var: return nameSort(model::as<model::Var>(e)->name);
        case ExprKind::IntLit: return solver_.num(sgn(model::as<model::IntLit>(e)->value) >= 0 ? NumLevel::Nat : NumLevel::Int);
        case ExprKind::Const: return constantSort(solver_, model::as<model::Const>(e)->constant);
        case ExprKind::Un:
        case ExprKind::Bin: return infer(e);
        case ExprKind::VarArgs: {
            // Each component lies below a sort of its own (see TermSorter).
            std::vector<Id> sorts;
            for (const Expr& a : model::as<model::VarArgs>(e)->args) {
                auto s = infer(a);
                if (!s) return std::nullopt;
                sorts.push_back(*s);
            }
            if (sorts.size() == 1) return sorts.front();
            for (std::size_t i = 0; i < sorts.size(); ++i) {
                const Id part = resultCell();
                if (!expect(sorts[i], part, e, model::as<model::VarArgs>(e)->args[i], exprText, true)) return std::nullopt;
                sorts[i] = part;
            }
            return solver_.tuple(sorts);
        }
        case ExprKind::TypeAnn: {
            // A value of the type: it lies below the type's elements.
            const model::TypeAnn& t = *model::as<model::TypeAnn>(e);
            auto value = infer(t.expr);
            if (!value) return std::nullopt;
            auto type = infer(t.type);
            const Id element = solver_.any();
            if (!type || !expect(*type, solver_.set(element), e, t.type, exprText)) return std::nullopt;
            solver_.fix(element);
            if (!expect(*value, element, e, t.expr, exprText, true)) return std::nullopt;
            return value;
        }
        case ExprKind::ConjChain: {
            // Each operand once; each link as its relation between its two operands.
            const model::ConjChain& c = *model::as<model::ConjChain>(e);
            const Expr* left = &c.first;
            auto leftSort = infer(c.first);
            for (const model::ChainPair& link : c.links) {
                auto rightSort = leftSort ? infer(link.second) : std::nullopt;
                if (!rightSort) return std::nullopt;
                OperandClash clash{};
                const Id pair[2] = {*leftSort, *rightSort};
                const SortSolver::Cause parts[2] = {causeOf(*left), causeOf(link.second)};
                if (!applySortRule(solver_, link.first, pair, 2, clash, causeOf(e), parts)) {
                    const Expr* part = clash.operand == 0 ? left : &link.second;
                    clashAt(clash.operand == 0 ? *leftSort : *rightSort, clash.needed,
                            model::mkBin(link.first, *left, link.second), *part, exprText);
                    // The relation is the chain's, whose node the next walk meets again.
                    clashNodes_ = SortSolver::nodesOf(causeOf(e), causeOf(*part));
                    return std::nullopt;
                }
                left = &link.second;
                leftSort = rightSort;
            }
            return solver_.boolean();
        }
        case ExprKind::Subst: {
            const model::Subst& s = *model::as<model::Subst>(e);
            std::vector<Id> replaced;
            for (const Expr& r : s.replacements) {
                auto sort = infer(r);
                if (!sort) return std::nullopt;
                replaced.push_back(*sort);
            }
            const std::size_t outer = depth();
            for (std::size_t i = 0; i < s.vars.size(); ++i) bind(s.vars[i], i < replaced.size() ? replaced[i] : solver_.any());
            std::optional<Id> body;
            {
                const InBinder inside(*this);
                body = infer(s.body);
            }
            unbindTo(outer);
            return body;
        }
        case ExprKind::Quant: {
            const model::Quant& q = *model::as<model::Quant>(e);
            return binder(e, q.quantifier, q.dummies, q.range, &q.body, false);
        }
        case ExprKind::SetEnum: {
            const Id element = resultCell();
            for (const Expr& x : model::as<model::SetEnum>(e)->elements) {
                auto s = infer(x);
                if (!s || !expect(*s, element, e, x, exprText, true)) return std::nullopt;
            }
            return solver_.set(element);
        }
        case ExprKind::SetCompr: {
            const model::SetCompr& s = *model::as<model::SetCompr>(e);
            return binder(e, U'⨃', s.dummies, s.range, s.term ? &*s.term : nullptr, true);
        }
    }
    model::unexpectedKind("inferOther");
}

}  // namespace provana::sorts
