// The walk that tests one match of a law's pattern at the law's sorts
// (InstanceSorts::test): the instance read where it stands in the step, each
// law variable's value read and held below the sort of its place in the
// law, the binders of the law given their dummies' sorts, and the refusal
// told in the author's words. Only SortInstance.cpp includes it.
#pragma once

#include "matching/Budget.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "sorts/SortInstance.h"
#include "sorts/SortRules.h"
#include "sorts/SortTestNeeds.h"
#include "sorts/StepSorts.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace provana::sorts::instance {

using matching::Term;
using model::Expr;

namespace m = matching;
using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

// A name bound around the value read next: by a binder of the law, to the
// sort of the law's dummy.
struct Bound {
    std::string_view name;
    Id sort;
    std::uint64_t bits;  // the name's symbol bits
};

// The text of a cause of a number sort, in the author's words where the
// step's formulas hold it.
inline std::string causeText(const SortSolver::Cause& c) {
    if (!c.node) return {};
    if (c.declared) {
        const auto& d = *static_cast<const SortSolver::Declaration*>(c.node);
        return "declared " + std::string(d.name) + " : " + model::showExpr(*static_cast<const Expr*>(d.type));
    }
    if (c.term) {
        // A relation of the formula between two rewrites is said to be the
        // first rewrite's.
        const Term& t = *static_cast<const Term*>(c.node);
        if (auto written = writtenText(t)) return *written;
        return "made by the first rewrite: " + model::showTermText(t);
    }
    return model::showExpr(*static_cast<const Expr*>(c.node));
}

// The instance of a part of a law's pattern: each law variable replaced by
// the node it matched, also where that node is a name spelled as the law
// variable (applySubst keeps the pattern's own node there), so that every
// name of the instance is the author's and is read where it stands.
inline Term instanceOf(const m::Subst& sigma, const Term& p) {
    m::spendWork();
    switch (p.kind()) {
        case m::TermKind::Const: return p;
        case m::TermKind::Var: {
            auto hit = sigma.find(p.name());
            return hit == sigma.end() ? p : hit->second;
        }
        case m::TermKind::C: {
            const auto& c = *p.get<m::C>();
            return m::applyC(c.op, instanceOf(sigma, c.left), instanceOf(sigma, c.right));
        }
        case m::TermKind::Appl:
        case m::TermKind::AC: break;
    }
    std::vector<Term> args;
    args.reserve(p.args().size());
    for (const Term& a : p.args()) args.push_back(instanceOf(sigma, a));
    return p.kind() == m::TermKind::AC ? m::applyACsTaking(p.op(), std::move(args)) : m::apply(p.op(), std::move(args));
}

class InstanceWalk {
public:
    InstanceWalk(SortSolver& s, const SortSchema& schema, const m::Subst& sigma, DocNames& names, SortRefusal* why,
                 const std::vector<std::string>& severalPlaces)
        : s_(s), schema_(schema), sigma_(sigma), names_(names), why_(why), severalPlaces_(severalPlaces),
          vars_(static_cast<std::size_t>(schema.vars + schema.numbers), -1), cells_(schema.roots.size(), -1) {}

    // Walks a part of the pattern in the instance: false where the instance
    // fails there. The law's own operators relate its variables as its
    // sorts already do: only its variables and its binders are read.
    bool pattern(const Term& p) {
        m::spendWork();
        switch (p.kind()) {
            case m::TermKind::Const: return true;
            case m::TermKind::Var: return bindersOnly_ || variable(p.name()).has_value();
            case m::TermKind::C: {
                const auto& c = *p.get<m::C>();
                return pattern(c.left) && pattern(c.right);
            }
            default: break;
        }
        if (p.kind() == m::TermKind::Appl) {
            if (p.op() == m::substitutionOp) return substitution(p);
            if (isBinderNode(p)) return quantification(p);
        }
        for (const Term& a : p.args())
            if (!pattern(a)) return false;
        return true;
    }

    // Whether the binders read next stand in the term the match was made in
    // (a rule's left side, a law matched whole), where each takes the sort it
    // has there, or are made by the rewrite (a rule's right side), where each
    // takes the sort its own range and body give it, as the author reads the
    // formula that the rewrite must reach.
    void placing(bool on) { placing_ = on; }
    // While on, a walk of the pattern reads its binders and their types
    // alone: a refusal then blames a value that does not fit a declared type
    // rather than the type that a value read before did not fit.
    void bindersOnly(bool on) { bindersOnly_ = on; }

    // Each law variable that the match binds once, where the pattern binds
    // nothing: the value of each stands in one place.
    bool variables() {
        for (const auto& root : schema_.roots)
            if (sigma_.count(root.first) && !variable(root.first)) return false;
        return true;
    }

private:
    // Whether a refusal is to be told and none has been yet.
    bool telling() const { return why_ && why_->empty(); }
    // Tells why the instance fails, where telling (the caller makes the text
    // only then).
    void tell(SortFault fault, std::string text) {
        if (telling()) *why_ = {fault, std::move(text)};
    }

    // A relation of the law's sorts that the instance breaks: false.
    bool clash() {
        if (telling()) tell(SortFault::Clash, "sort clash");
        return false;
    }

    bool noSortHere(const Term& v) {
        if (telling()) tell(SortFault::NoSort, "‘" + model::showTermText(v) + "’ has no sort here");
        return false;
    }

    // A dummy's type is a set whose elements lie within the dummy's sort: a
    // value in the dummy's place is in the type by the law's condition.
    bool typeWithin(Id type, Id sort) {
        const Id within = s_.any();
        return s_.unify(type, s_.set(within)) && s_.below(within, sort);
    }

    // The sort of a part of the pattern that a binder needs (a dummy's type,
    // a replacement): that of the law variable it is, else one of its own
    // (the law's sorts relate it), its variables read.
    std::optional<Id> sortOf(const Term& p) {
        if (p.kind() == m::TermKind::Var) return variable(p.name());
        if (!pattern(p)) return std::nullopt;
        return s_.any();
    }

    Id cellOf(const std::pair<std::string, int>* root) {
        Id& cell = cells_[static_cast<std::size_t>(root - schema_.roots.data())];
        if (cell < 0) cell = instantiateSchema(s_, schema_, root->second, vars_);
        return cell;
    }

    // The sort of a value of the match, its free names read where they stand
    // (DocNames) but for those that a binder of the law binds.
    std::optional<Id> value(const Term& v) {
        // A part of the step's terms whose sort does not depend on where it
        // stands has the sort it was read at (NodeSorts).
        if (v.kind() != m::TermKind::Var)
            if (auto read = names_.nodeSort(v)) return read;
        NameSorts unused;
        TermSorter w(s_, unused);
        const std::uint64_t bits = readInScope(w);
        w.shallow((v.symbolBits() & bits) == 0);
        const std::size_t cells = s_.size(), edges = s_.edgeCount();
        auto sort = w.infer(v);
        // The value's own dummies take the sorts of what they meet.
        if (sort && !s_.settleSoft(cells, edges)) {
            s_.settleClashes().clear();
            noSortHere(v);
            return std::nullopt;
        }
        if (!sort && !names_.needed) noSortFrom(w, v);
        return sort;
    }

    // Sets up a walk that reads a part of the match under the law's binders
    // around it; the bits of the names they bind.
    std::uint64_t readInScope(TermSorter& w) const {
        w.resolveWith(&names_);
        w.explain(why_ != nullptr);
        std::uint64_t bits = 0;
        for (const Bound& b : scope_) {
            w.bindAround(b.name, b.sort);
            bits |= b.bits;
        }
        return bits;
    }

    // Why t read by the walk has no sort: the walk's clash where it names one.
    void noSortFrom(const TermSorter& w, const Term& t) {
        if (!telling()) return;
        if (w.clash().empty() || w.clash() == "sort clash")
            noSortHere(t);
        else
            tell(SortFault::Clash, w.clash());
    }

    // "‘v’ is ℚ here (x ∈ {1/2})": the sort a value or a binder was read at,
    // with what made it so.
    std::string readAt(const std::string& text, Id sort, std::vector<Id>& names) {
        std::string out = "‘" + text + "’ is ";
        s_.shows(sort, names, out, SortSolver::Role::Found);
        out += " here";
        if (s_.kind(sort) == Kind::Num)
            if (std::string cause = causeText(s_.why(sort)); !cause.empty() && cause != text)
                out += " (" + cause + ")";
        return out;
    }

    // Why a sort read (of a value, or of a binder: `exact`) does not fit the
    // law variable's cell; the cell as it stood before the relation was tried.
    void refuse(const std::string& text, Id read, Id cell, int node, bool exact) {
        if (!telling()) return;
        std::vector<Id> names;
        const SortSchema::Node& law = schema_.nodes[static_cast<std::size_t>(node)];
        const bool levels = s_.kind(read) == Kind::Num && s_.kind(cell) == Kind::Num;
        const bool bounded = law.kind == Kind::Num || law.kind == Kind::SetOrNum;
        const std::string label = schema_.label.empty() ? std::string("the law") : schema_.label;
        std::string out;
        SortFault fault = SortFault::Clash;
        if (levels && s_.lowest(read) > s_.highest(cell) && s_.highest(cell) == law.hi && bounded) {
            out = readAt(text, read, names) + " but " + label + " takes " + std::string(levelSymbol(law.hi)) +
                  " at most";
            fault = SortFault::Bound;
        } else if (levels && exact && s_.lowest(read) < s_.lowest(cell)) {
            out = readAt(text, read, names) + " but ";
            // The law's own bound, or the sort the instance takes elsewhere.
            if (s_.lowest(cell) == law.lo && bounded) {
                out += label + " takes " + std::string(levelSymbol(law.lo)) + " at least";
                fault = SortFault::Bound;
            } else {
                out += std::string(levelSymbol(s_.lowest(cell))) + " there";
            }
        } else if (s_.kind(read) == Kind::SetOrNum && s_.kind(cell) != Kind::SetOrNum) {
            // Nothing tells whether an operand of - is a set or a number.
            out = "nothing tells whether ‘" + text + "’ is a set or a number, and " + label + " takes ";
            s_.shows(cell, names, out, SortSolver::Role::Needed);
            fault = SortFault::Undecided;
        } else if (exact) {
            out = readAt(text, read, names) + " but ";
            s_.shows(cell, names, out, SortSolver::Role::Found);
            out += " there";
        } else {
            out = "‘" + text + "’ is ";
            s_.shows(read, names, out, SortSolver::Role::Found);
            out += " but must be ";
            s_.shows(cell, names, out, SortSolver::Role::Needed);
        }
        tell(fault, std::move(out));
    }

    // A law variable where it stands: its value lies below its sort.
    std::optional<Id> variable(const std::string& name) {
        const auto* root = schema_.root(name);
        if (!root) return s_.any();
        const Id cell = cellOf(root);
        auto hit = sigma_.find(name);
        if (hit == sigma_.end()) return cell;
        auto sort = value(hit->second);
        if (!sort) return std::nullopt;
        // Where the refusal is to be told, the sorts as they were before the
        // relation are kept to tell it from.
        std::optional<SortSolver::Mark> before;
        if (telling()) before = s_.mark();
        s_.strict(true);
        const bool ok = s_.below(*sort, cell);
        s_.strict(false);
        if (ok) {
            if (before) s_.commit(*before);
            return cell;
        }
        if (before) {
            s_.rollback(*before);
            refuse(valueText(hit->second), *sort, cell, root->second, false);
        }
        return std::nullopt;
    }

    // A dummy of the law: its name, the pattern of its type (null: none).
    struct LawDummy {
        const std::string* name;
        const Term* type;
    };
    static void lawDummies(const Term& d, std::vector<LawDummy>& out) {
        if (d.kind() == m::TermKind::Var) {
            out.push_back({&d.name(), nullptr});
        } else if (const Term* name = model::typedDummyName(d)) {
            out.push_back({&name->name(), &d.args()[1]});
        } else if (d.kind() == m::TermKind::AC && d.op() == U'∾') {
            for (const Term& a : d.args()) lawDummies(a, out);
        }
    }

    // The sort that the instance's binder of a law dummy has (the value the
    // dummy matched: a name, a typed name or a list), from the dummies of the
    // instance's quantification as read, by name; its names bound to their
    // sorts.
    using Own = std::vector<std::pair<std::string_view, Id>>;
    using OwnByName = std::unordered_map<std::string_view, Id>;
    std::optional<Id> binderSort(const Term& v, const OwnByName& own, std::vector<Bound>& out) {
        if (v.kind() == m::TermKind::Var || model::typedDummyName(v)) {
            const Term& name = v.kind() == m::TermKind::Var ? v : *model::typedDummyName(v);
            m::spendWork();
            auto at = own.find(name.name());
            if (at == own.end()) return std::nullopt;
            out.push_back({name.name(), at->second, name.symbolBits()});
            return at->second;
        }
        if (v.kind() == m::TermKind::AC && v.op() == U'∾') {
            std::vector<Id> parts;
            for (const Term& a : v.args()) {
                auto part = binderSort(a, own, out);
                if (!part) return std::nullopt;
                parts.push_back(*part);
            }
            return s_.tuple(parts);
        }
        // A term where a name should stand binds nothing: no sort to meet.
        return s_.any();
    }

    // Whether the binder's occurrences in the values of its range, body and
    // type may take the sorts they were placed at where the rewrites look
    // (DocNames::dummySortOf). A formula that the author wrote is read as it
    // stands, so that only a term that a rewrite made (the formula between
    // two rewrites) keeps the sorts that its first rewrite gave its
    // binders; and never through the value of a law variable that stands at
    // two places and holds the dummy, whose occurrences were met first
    // under another binder.
    bool placeable(const Term& p, std::uint64_t dummyBits) {
        if (!names_.rewriteMade()) return false;
        std::vector<std::string_view> inside;
        for (std::size_t i = 1; i < p.args().size(); ++i) allNames(p.args()[i], inside);
        if (const Term* type = model::typedDummyName(p.args()[0]) ? &p.args()[0].args()[1] : nullptr) allNames(*type, inside);
        for (const std::string_view n : inside) {
            m::spendWork();
            if (!std::binary_search(severalPlaces_.begin(), severalPlaces_.end(), n)) continue;
            auto hit = sigma_.find(n);
            if (hit != sigma_.end() && (hit->second.symbolBits() & dummyBits) != 0) return false;
        }
        return true;
    }

    // A binder of the law. The instance's quantification is read as the
    // author's formula is, so that each of its dummies has the sort the
    // reader gives it (its type's elements, else the least sort that holds
    // what its range and body relate it to); a dummy of the law takes that
    // sort, the same at each of its binders. A typed dummy of the law ranges
    // over its type within the law's sort.
    bool quantification(const Term& p) {
        std::vector<LawDummy> dummies;
        lawDummies(p.args()[0], dummies);
        std::vector<Bound> bound;
        bool matched = false;
        for (const LawDummy& d : dummies) matched = matched || sigma_.count(*d.name) > 0;
        if (matched) {
            const Term& instance = kept_.emplace_back(instanceOf(sigma_, p));
            NameSorts unused;
            TermSorter w(s_, unused);
            const std::uint64_t dummyBits = instance.args()[0].symbolBits();
            w.shallow(true);
            w.deepFor(dummyBits | readInScope(w));
            Own own;
            const bool placed = placing_ && placeable(p, dummyBits);
            const std::size_t cells = s_.size(), edges = s_.edgeCount();
            if (!w.inferQuantification(instance, own, placed)) {
                if (!names_.needed) noSortFrom(w, instance);
                return false;
            }
            if (!s_.settleSoft(cells, edges)) {
                s_.settleClashes().clear();
                return noSortHere(instance);
            }
            // A binder that the rewrite before this one made, in the term
            // between the two, keeps the sort that rewrite gave its dummy,
            // where its occurrences could not be placed (a law variable at
            // two places holds them).
            if (placing_ && !placed && !names_.asMadeBefore(s_, instance, own)) {
                if (telling() && !own.empty())
                    tell(SortFault::Clash, "‘" + std::string(own.front().first) + "’ takes different sorts here");
                return false;
            }
            // The reading of the binder is over: its dummies take their sorts.
            if (!s_.finishReading(cells, edges)) {
                s_.settleClashes().clear();
                return noSortHere(instance);
            }
            // By name, the first binding of each (a list binds each name once
            // where its bound names are kept apart).
            OwnByName byName;
            byName.reserve(own.size());
            for (const auto& [name, sort] : own) {
                m::spendWork();
                byName.try_emplace(name, sort);
            }
            for (const LawDummy& d : dummies) {
                auto hit = sigma_.find(*d.name);
                if (hit == sigma_.end()) continue;
                const auto* root = schema_.root(*d.name);
                const Id cell = root ? cellOf(root) : s_.any();
                if (d.type) {
                    auto type = sortOf(*d.type);
                    if (!type) return false;
                    if (!typeWithin(*type, cell)) return clash();
                }
                auto binder = binderSort(hit->second, byName, bound);
                if (!binder) return noSortHere(hit->second);
                std::optional<SortSolver::Mark> before;
                if (telling()) before = s_.mark();
                if (d.type ? s_.below(*binder, cell) : s_.unify(*binder, cell)) {
                    if (before) s_.commit(*before);
                    continue;
                }
                if (before) {
                    s_.rollback(*before);
                    if (root) refuse(model::showTermText(hit->second), *binder, cell, root->second, true);
                }
                return false;
            }
        }
        const std::size_t depth = scope_.size();
        scope_.insert(scope_.end(), bound.begin(), bound.end());
        const bool ok = pattern(p.args()[1]) && pattern(p.args()[2]);
        scope_.resize(depth);
        return ok;
    }

    // A substitution of the law: each replacement lies below the sort of the
    // variable it replaces, and the names that variable matched stand for
    // that sort in the body.
    bool substitution(const Term& p) {
        const auto& args = p.args();
        const std::size_t n = args.size();
        if (n == 0 || (n - 1) % 2 != 0) return true;
        const std::size_t k = (n - 1) / 2, depth = scope_.size();
        std::vector<Bound> bound;
        for (std::size_t i = 0; i < k; ++i) {
            auto replaced = bindersOnly_ ? std::optional<Id>(s_.any()) : sortOf(args[k + i]);
            if (!replaced) return false;
            if (args[i].kind() != m::TermKind::Var) continue;
            const auto* root = schema_.root(args[i].name());
            const Id sort = root ? cellOf(root) : s_.any();
            if (!bindersOnly_ && !s_.below(*replaced, sort)) return clash();
            auto hit = sigma_.find(args[i].name());
            if (hit != sigma_.end() && hit->second.kind() == m::TermKind::Var)
                bound.push_back({hit->second.name(), sort, hit->second.symbolBits()});
        }
        scope_.insert(scope_.end(), bound.begin(), bound.end());
        const bool ok = pattern(args.back());
        scope_.resize(depth);
        return ok;
    }

    SortSolver& s_;
    const SortSchema& schema_;
    const m::Subst& sigma_;
    DocNames& names_;
    SortRefusal* why_;
    const std::vector<std::string>& severalPlaces_;
    std::vector<Id> vars_;   // per schema variable and class of number sorts
    std::vector<Id> cells_;  // per law variable
    std::vector<Bound> scope_;
    // The instances of the law's quantifications read, kept while the walk
    // lives (the causes of their sorts point into them).
    std::deque<Term> kept_;
    bool placing_ = true, bindersOnly_ = false;
};


}  // namespace provana::sorts::instance
