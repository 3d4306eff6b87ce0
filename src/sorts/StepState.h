// The state of the step being checked, shared by the files that implement
// StepSorts.h and by nothing else: the step's formulas, the terms of the step
// read for the sorts of their names' occurrences (StepSorts.cpp reads and
// keeps them), and the term the rewrites look at now. The step and the term
// are set by StepSortScope and SortRoot for the thread that checks the step;
// where no step is checked, `currentStep` is null.
#pragma once

#include "matching/Term.h"
#include "model/Expr.h"
#include "model/Terms.h"
#include "sorts/NodeTable.h"
#include "sorts/SortInference.h"
#include "sorts/SortSolver.h"
#include "sorts/Sorts.h"
#include "sorts/StepSorts.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace provana::sorts {

struct StepSortScope::State {
    SortEnv* env;
    const matching::Term* before;
    const matching::Term* after;
    const model::Expr* beforeExpr;
    const model::Expr* afterExpr;
    std::size_t index;
    SortSolver::Mark mark;
    // A term of the step read for the sorts of its names' occurrences.
    struct Read {
        matching::Term root;  // held, so that no other node takes the place of one of its nodes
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
    NodeTable<SortSolver::Id> placed;
    std::vector<const SortSolver::Snapshot*> snapshotsPlaced;

    const Read* readOf(const matching::Term& root) const {
        auto at = byRoot.find(&root.node());
        return at == byRoot.end() ? nullptr : at->second;
    }
    // Keeps the read, and the places of its nodes' sorts not kept before:
    // a unit per eight entries it holds. The first read's sorts are taken
    // whole.
    void keep(std::unique_ptr<Read> read);
    bool boundInStep(std::string_view name) const {
        for (std::size_t i = index; i < index + 2 && i < env->bound.size(); ++i)
            if (env->bound[i].holds(name)) return true;
        return false;
    }
};

// The step being checked on this thread (StepSortScope), null where none is.
extern constinit thread_local StepSortScope::State* currentStep;
// The term the rewrites of that step look at now (SortRoot), null where none.
extern constinit thread_local const matching::Term* currentRoot;

// The names of a binder's dummies with their nodes (plain, typed, or a list).
inline void dummyNodes(const matching::Term& d, std::vector<const matching::Term*>& out) {
    model::forEachDummy(d, [&](const matching::Term& name, const matching::Term*) { out.push_back(&name); });
}

}  // namespace provana::sorts
