// Single terms read in the sorts in force, each reading taken back after
// it (StepSorts.h): the clash of a formula that a check makes on its way
// (clashOf, read with the step's sorts while a step is checked; with its
// explanation, explainedClashOf), and whether a term may stand for a boolean
// (mayBeBoolean).
#include "sorts/StepState.h"

#include "model/Terms.h"

namespace provana::sorts {

using matching::Term;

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
    SortEnv& env = sortEnvInForce();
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

std::string explainedClashOf(const Term& t) {
    SortEnv& env = sortEnvInForce();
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
    SortEnv& env = sortEnvInForce();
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
