// The walk of the formulas of one calculation (or of a step's two terms)
// that share their free names, in one solver: each formula read in turn,
// a clash told by the relation that made it (a cycle by the relation that
// closed it), and the formula read again without that relation so that
// its other relations count. Used by the sorts of a calculation and of a
// step (Sorts.cpp); no other file includes it.
#pragma once

#include "model/Chars.h"
#include "sorts/SharedParts.h"
#include "sorts/SortInference.h"
#include "sorts/SortRules.h"
#include "sorts/SortSolver.h"
#include "sorts/Sorts.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace provana::sorts {

// The names that a walk bound.
inline BoundNames boundNamesOf(const std::vector<std::pair<std::string_view, SortSolver::Id>>& bindings) {
    std::vector<std::string_view> names;
    names.reserve(bindings.size());
    for (const auto& b : bindings) names.push_back(b.first);
    return BoundNames(std::move(names));
}

// The walk of formulas that share their free names. A formula that meets a
// clash keeps its text, and is read again without the relation that
// clashed, so that its other relations count for the rest of the
// calculation; one that still cannot be read after a few such tries is
// taken back whole (dropped), its new names with it.
template <class Sorter, class Formula>
class SharedWalk {
public:
    using Id = SortSolver::Id;

    SharedWalk(SortSolver& solver, bool explain, bool checkCycles)
        : solver_(solver), explain_(explain), checkCycles_(checkCycles) {}

    // The relations a formula may be read without, at most.
    static constexpr std::size_t maxSkipped = 8;

    using Skips = std::vector<SortSolver::RelationNodes>;
    // Reads each formula once and stops at its first clash, without telling
    // which relation made it: only whether there is one counts.
    void firstClashOnly() { firstOnly_ = true; }

    std::optional<Id> infer(const Formula& f, std::string& clash, BoundNames* bound = nullptr) {
        skips_.clear();
        solver_.relating({}, {});
        for (;;) {
            const SortSolver::Mark mark = solver_.mark();
            const std::uint64_t base = solver_.relations();
            solver_.skip(skips_);
            Sorter w(solver_, free_);
            w.explain(explain_);
            if constexpr (std::is_same_v<Sorter, ExprSorter>) w.shareParts(parts_);
            auto sort = w.infer(f);
            solver_.skip({});
            // A formula whose sorts would hold themselves: the clash names the
            // relation that made the first cycle. Looked for where the walk
            // failed (a cycle may have led to the clash it met), and, once a
            // walk of all the sorts found one, after every formula.
            // What the walk kept of the parts it shares stays only where the
            // formula's sorts stay.
            const bool cyclic = (!sort || checkCycles_) && solver_.cyclicSince(mark);
            if (sort && !cyclic) {
                if (bound) *bound = boundNamesOf(w.bindings());
                solver_.commit(mark);
                if (parts_) parts_->keepFormula();
                return sort;
            }
            if (parts_) parts_->dropFormula();
            if (firstOnly_) {
                takeBack(mark, w);
                clash = "sort clash";
                return std::nullopt;
            }
            std::string text;
            SortSolver::RelationNodes failed{nullptr, nullptr};
            if (cyclic) {
                const std::uint64_t relations = solver_.relations() - base;
                takeBack(mark, w);
                std::tie(text, failed) = cycleClash(f, relations);
            } else {
                text = w.clash();
                failed = w.clashNodes();
                const std::uint64_t replay = w.replayAt();
                takeBack(mark, w);
                // The clash told from the sorts as they were before the relation
                // that failed: the formula walked again with it refused at once.
                // Only the formula's first clash is told: a later one needs
                // no text.
                if (replay > base && explain_ && clash.empty()) text = clashAtRelation(f, replay - base).first;
            }
            if (text.empty()) text = "sort clash";
            if (clash.empty()) clash = text;
            if (!failed.first || skips_.size() >= maxSkipped ||
                std::binary_search(skips_.begin(), skips_.end(), failed)) {
                dropped_ = true;
                return std::nullopt;
            }
            skips_.insert(std::upper_bound(skips_.begin(), skips_.end(), failed), failed);
        }
    }

    // Whether a formula could not be read even without the relations that
    // clashed: its relations are missing from the sorts.
    bool dropped() const { return dropped_; }

    // Joins two sides by a relation; its clash names the side that failed.
    template <class Show>
    bool relate(char32_t relation, Id left, Id right, std::string& clash, Show showSide, const Formula* const sideNodes[2]) {
        SortSolver::Mark mark = solver_.mark();
        const std::uint64_t base = solver_.relations();
        OperandClash at{};
        const Id sides[2] = {left, right};
        const SortSolver::Cause parts[2] = {{sideNodes[0], std::is_same_v<Sorter, TermSorter>},
                                            {sideNodes[1], std::is_same_v<Sorter, TermSorter>}};
        // The relation is read as the formulas are: a variable that a side
        // is takes the sort of its place.
        solver_.reading(true);
        const bool held = applySortRule(solver_, relation, sides, 2, at, parts[1], parts).has_value();
        solver_.reading(false);
        if (held) {
            solver_.commit(mark);
            return true;
        }
        // The clash told from the sorts as they were before the relation
        // that failed (which may have left them half changed): the relation
        // made again with that one refused at once.
        const std::uint64_t failed = solver_.relations() - base;
        solver_.rollback(mark);
        mark = solver_.mark();
        solver_.failAt(solver_.relations() + failed);
        solver_.reading(true);
        applySortRule(solver_, relation, sides, 2, at);
        solver_.reading(false);
        solver_.failAt(0);
        std::vector<Id> names;
        clash = "sort clash in the step ‘";
        model::appendUtf8(relation, clash);
        clash += "’: ‘";
        clash += showSide(at.operand);
        clash += "’ is ";
        solver_.shows(at.operand == 0 ? left : right, names, clash, SortSolver::Role::Found);
        clash += " but must be ";
        solver_.shows(at.needed, names, clash, SortSolver::Role::Needed);
        solver_.rollback(mark);
        return false;
    }

    NameSorts& free() { return free_; }

    // Gives a free name the elements of its declared type as its sort, fixed,
    // the declaration its cause; a type without a sort gives none.
    void declare(std::string_view name, const Formula& type, const SortSolver::Declaration& declaration) {
        const SortSolver::Mark mark = solver_.mark();
        Sorter w(solver_, free_);
        w.explain(false);
        auto sort = w.infer(type);
        const Id element = solver_.any();
        if (!sort || !solver_.unify(*sort, solver_.set(element)) || !solver_.fix(element) || solver_.cyclicSince(mark)) {
            takeBack(mark, w);
            return;
        }
        solver_.because(element, {&declaration, false, true});
        solver_.commit(mark);
        free_[name] = element;
    }
    // The parts that the formulas walked share (walks of expressions).
    void shareParts(SharedParts* parts) { parts_ = parts; }

private:
    SharedParts* parts_ = nullptr;
    SortSolver& solver_;
    bool explain_, checkCycles_;
    bool dropped_ = false;
    bool firstOnly_ = false;
    NameSorts free_;
    // The relations of the formula being read that clashed, by their nodes,
    // sorted: each later walk of it holds them at once.
    Skips skips_;

    void takeBack(const SortSolver::Mark& mark, const Sorter& walk) {
        solver_.rollback(mark);
        for (std::string_view n : walk.added()) free_.erase(n);
    }

    // Walks the formula with its relation `n` (counted from 1) refused at
    // once (and those that clashed before held), and takes it back: the
    // clash the walk tells (where explained), the nodes of the relation it
    // met, and whether a sort then held itself.
    struct Refused {
        std::string clash;
        SortSolver::RelationNodes nodes;
        bool cyclic;
    };
    Refused walkRefusing(const Formula& f, std::uint64_t n, bool explain) {
        const SortSolver::Mark mark = solver_.mark();
        solver_.skip(skips_);
        solver_.failAt(solver_.relations() + n);
        Sorter w(solver_, free_);
        w.explain(explain);
        if constexpr (std::is_same_v<Sorter, ExprSorter>) w.shareParts(parts_);
        w.infer(f);
        if (parts_) parts_->dropFormula();
        solver_.failAt(0);
        solver_.skip({});
        Refused out{w.clash(), w.clashNodes(), solver_.cyclicSince(mark)};
        takeBack(mark, w);
        return out;
    }
    bool cyclicBefore(const Formula& f, std::uint64_t n) { return walkRefusing(f, n, false).cyclic; }

    // The clash of a formula whose walk of `relations` relations left a sort
    // that holds itself, and the nodes of the relation that made it (none
    // where none was found): the first relation after which one does, found
    // by halving (a walk each time), is made to fail, and the walk names it.
    // The last relation is tried first (but in the plain reading): the one
    // that closes the cycle is most often the last read, and then one walk
    // finds it.
    std::pair<std::string, SortSolver::RelationNodes> cycleClash(const Formula& f, std::uint64_t relations) {
        std::uint64_t lo = 1, hi = relations + 1;  // cyclicBefore(hi) holds
        if (relations > 1 && !plainReading()) {
            if (cyclicBefore(f, relations))
                hi = relations;
            else
                lo = hi;
        }
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (cyclicBefore(f, mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        if (lo <= 1) return {"sort clash: a sort that holds itself", {nullptr, nullptr}};
        auto [clash, nodes] = clashAtRelation(f, lo - 1);
        return {clash.empty() || clash == "sort clash" ? std::string("sort clash: a sort that holds itself") : clash,
                nodes};
    }

    // The clash of the formula walked with its relation `n` (counted from 1)
    // refused at once, told from the sorts as they were before it, and that
    // relation's nodes.
    std::pair<std::string, SortSolver::RelationNodes> clashAtRelation(const Formula& f, std::uint64_t n) {
        Refused r = walkRefusing(f, n, explain_);
        return {std::move(r.clash), r.nodes};
    }
};

}  // namespace provana::sorts
