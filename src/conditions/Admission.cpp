/*
 * Joins two tests of a law's match, the decided conditions and an optional sort test, into one
 * verdict. A given substitution goes through admit, while admitAsWritten builds one that maps
 * names to themselves. Both settle the verdict first and gather refusals in a second pass, which
 * also copies them into the thread's current ToldRefusals, so a record must already be alive to
 * receive them.
 */
#include "conditions/Admission.h"

#include "sorts/LawSorts.h"

#include <utility>

namespace provana::conditions {

namespace {

namespace m = matching;

// NoSort leaves by break, so the last return also covers a value outside the enumerators.
RefusalKind kindOfSortFault(sorts::SortFault fault) {
    switch (fault) {
        case sorts::SortFault::Bound: return RefusalKind::SortBound;
        case sorts::SortFault::Clash: return RefusalKind::SortClash;
        case sorts::SortFault::Undecided: return RefusalKind::SortUndecided;
        case sorts::SortFault::NoSort: break;
    }
    return RefusalKind::NoSort;
}

// The refusals of the decided conditions, then the sort test's, where it
// tells one.
std::vector<Refusal> withSortRefusal(std::vector<Refusal> out, sorts::SortRefusal sorted) {
    if (!sorted.empty()) out.push_back({kindOfSortFault(sorted.fault), std::move(sorted.text)});
    return out;
}

// Each law variable that the decided conditions read standing for its own
// name.
m::Subst eachItsOwnName(const DecidedConditions& decided) {
    m::Subst sigma;
    // A name may stand in several lists; it gets the same variable each time, so the order of
    // additions does not matter.
    auto add = [&](const std::string& v) { sigma.emplace(v, m::var(v)); };
    for (const auto* names : {&decided.distinctNames, &decided.oneOrApart, &decided.plainNames})
        for (const std::string& v : *names) add(v);
    for (const model::DummyTypeScope& d : decided.dummyTypes) {
        add(d.dummy);
        for (const std::string& v : d.outside) add(v);
    }
    return sigma;
}

// Null while no record lives, and then note drops what it is given.
thread_local ToldRefusals* toldInForce = nullptr;

}  // namespace

Admission Admission::ofStatement(const model::Law& law, const m::Term& lawTerm) {
    return Admission(statementConditions(law, lawTerm), sorts::statementSortCheck(lawTerm, sorts::lawSortMarks(law)));
}

AdmissionVerdict Admission::admit(const m::Subst& sigma, Tell tell) const {
    AdmissionVerdict verdict;
    verdict.admitted = holdsUnder(decided_, sigma) && (!sorts_ || sorts_->admits(sigma));
    if (!verdict.admitted && tell == Tell::Why) {
        verdict.refusals = refusals(sigma);
        ToldRefusals::note(verdict.refusals);
    }
    return verdict;
}

std::vector<Refusal> Admission::refusals(const m::Subst& sigma) const {
    // Starts afresh, since holdsUnder stops at the first failure. With distinctNames {c, d} both
    // matched to x, this yields NamesMadeOne with "distinct(‘x’, ‘x’)", then any sort refusal,
    // even though the verdict never reached the sort test.
    return withSortRefusal(failedConditions(decided_, sigma), sorts_ ? sorts_->refusal(sigma) : sorts::SortRefusal{});
}

AdmissionVerdict Admission::admitAsWritten(Tell tell) const {
    // Each name its own: no two bound names are made one, and every dummy is
    // one variable; the sorts are those the calculation gives the names.
    const m::Subst sigma = eachItsOwnName(decided_);
    AdmissionVerdict verdict;
    verdict.admitted = holdsUnder(decided_, sigma) && (!sorts_ || sorts_->admitsAsWritten());
    if (!verdict.admitted && tell == Tell::Why) {
        verdict.refusals = withSortRefusal(failedConditions(decided_, sigma),
                                           sorts_ ? sorts_->refusalAsWritten() : sorts::SortRefusal{});
        ToldRefusals::note(verdict.refusals);
    }
    return verdict;
}

std::vector<std::string> refusalTexts(const std::vector<Refusal>& refusals) {
    std::vector<std::string> out;
    out.reserve(refusals.size());
    for (const Refusal& r : refusals) out.push_back(r.text);
    return out;
}

// Records must end in reverse order of creation, on their own thread, as locals do; otherwise
// toldInForce would point to a dead record.
ToldRefusals::ToldRefusals() : outer_(toldInForce) { toldInForce = this; }
ToldRefusals::~ToldRefusals() { toldInForce = outer_; }

void ToldRefusals::note(const std::vector<Refusal>& refusals) {
    if (toldInForce) toldInForce->told_.insert(toldInForce->told_.end(), refusals.begin(), refusals.end());
}

}  // namespace provana::conditions
