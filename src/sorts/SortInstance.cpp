// The test of a match of a law's pattern at the law's sorts, for a rule and
// for a law matched whole (InstanceSorts, PatternSorts, the gate's answer
// carried out); the walk of one test is InstanceWalk.h's.
#include "sorts/SortInstance.h"

#include "sorts/InstanceWalk.h"
#include "sorts/SortTestNeeds.h"

#include <algorithm>
#include <limits>

namespace provana::sorts {

using matching::Term;

namespace {

namespace m = matching;
using instance::InstanceWalk;

}  // namespace

InstanceSorts::InstanceSorts(LawSchema schema, Term left, std::optional<Term> right)
    : schema_(std::move(schema)), left_(std::move(left)), right_(std::move(right)) {
    leftBinds_ = bindsSomething(left_);
    rightBinds_ = right_ && bindsSomething(*right_);
    std::vector<std::string_view> names;
    allNames(left_, names);
    std::sort(names.begin(), names.end());
    for (auto at = names.begin(); at != names.end();) {
        const auto next = std::upper_bound(at, names.end(), *at);
        if (next - at > 1) severalPlaces_.emplace_back(*at);
        at = next;
    }
}

bool InstanceSorts::test(const m::Subst& sigma, SortRefusal* why) const {
    SortSolver& s = solverInForce();
    // A pattern that binds reads its instance's binders, where the step's
    // terms are read first; one that binds nothing reads its values, most
    // of them at once by their operators, and reads a term of the step only
    // where a name in a value needs it.
    if (leftBinds_ || rightBinds_) readStep();
    DocNames names;
    // A name whose place is in a term not read yet has it read, outside the
    // test's mark, and the test runs again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const SortSolver::Mark mark = s.mark();
        const std::uint64_t selfHolding = s.selfHolding();
        bool ok;
        {
            InstanceWalk walk(s, *schema_, sigma, names, why, severalPlaces_);
            if (!leftBinds_ && !rightBinds_) {
                ok = walk.variables();
            } else {
                // Where the refusal is told, the binders are read first.
                ok = true;
                for (const bool bindersOnly : {true, false}) {
                    if (bindersOnly && !why) continue;
                    walk.bindersOnly(bindersOnly);
                    walk.placing(true);
                    ok = ok && walk.pattern(left_);
                    walk.placing(false);
                    ok = ok && (!rightBinds_ || walk.pattern(*right_));
                }
            }
        }
        const SortRefusal selfHeld{SortFault::NoSort, "a sort that holds itself"};
        if (ok && s.cyclicSince(mark)) {
            ok = false;
            if (why && why->empty()) *why = selfHeld;
        } else if (!ok && why && (s.selfHolding() != selfHolding || s.cyclicSince(mark))) {
            *why = selfHeld;
        }
        s.strict(false);
        s.rollback(mark);
        names.local.clear();
        if (!names.needed) return ok;
        const Term* root = names.needed;
        names.needed = nullptr;
        if (why) *why = {};
        readRoot(*root);
    }
    return false;
}

bool InstanceSorts::admits(const m::Subst& sigma) const { return test(sigma, nullptr); }

SortRefusal InstanceSorts::refusal(const m::Subst& sigma) const {
    SortRefusal why;
    if (test(sigma, &why)) return {};
    if (why.empty()) why = {SortFault::NoSort, "no sort"};
    return why;
}

namespace {

// Each law variable standing for its own name: the law's formula as written.
m::Subst asWritten(const SortSchema& schema) {
    m::Subst sigma;
    for (const auto& root : schema.roots) sigma.emplace(root.first, m::var(root.first));
    return sigma;
}

}  // namespace

// Each law variable stands for its own name: the test reads the names' sorts
// in the calculation.
bool InstanceSorts::admitsAsWritten() const { return test(asWritten(*schema_), nullptr); }
SortRefusal InstanceSorts::refusalAsWritten() const { return refusal(asWritten(*schema_)); }

SortTestNeed sortTestNeed(const SortSchema& law, const Term& left, const Term* right,
                          const std::vector<m::NotOccursAC>& provisos) {
    if (dummyOfTwoBinders(left) || dummySharesSort(law, left, right) || nameBoundAndFree(left, right) ||
        (right && bindersSeeApart(left, *right, provisos)))
        return SortTestNeed::Always;
    if (placesGiveSorts(law, left)) return SortTestNeed::None;
    return right ? SortTestNeed::UnlessLeftGivesSorts : SortTestNeed::Always;
}

PatternSorts::PatternSorts(LawSchema law, Term left, std::optional<Term> right, SortTestNeed need)
    : law_(std::move(law)), left_(std::move(left)), right_(std::move(right)), need_(need) {}

const InstanceSorts* PatternSorts::check() const {
    std::call_once(decided_, [this] {
        if (need_ == SortTestNeed::None) return;
        // Worked out once for the run, apart from the budget of the check
        // that first needs it: the pattern's making paid for it.
        constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
        const m::SeparateBudget apart(unlimited, unlimited);
        if (need_ == SortTestNeed::Always || !leftGivesLawSorts(*law_, left_))
            check_ = std::make_unique<const InstanceSorts>(law_, left_, right_);
    });
    return check_.get();
}

bool PatternSorts::admits(const m::Subst& sigma) const {
    const InstanceSorts* c = check();
    return !c || c->admits(sigma);
}

SortRefusal PatternSorts::refusal(const m::Subst& sigma) const {
    const InstanceSorts* c = check();
    return c ? c->refusal(sigma) : SortRefusal{};
}

bool PatternSorts::admitsAsWritten() const {
    const InstanceSorts* c = check();
    return !c || c->admitsAsWritten();
}

SortRefusal PatternSorts::refusalAsWritten() const {
    const InstanceSorts* c = check();
    return c ? c->refusalAsWritten() : SortRefusal{};
}

SortCheck ruleSorts(const LawSchema& law, const Term& left, const Term& right,
                    const std::vector<m::NotOccursAC>& provisos) {
    if (!law) return nullptr;
    const SortTestNeed need = sortTestNeed(*law, left, &right, provisos);
    if (need == SortTestNeed::None) return nullptr;
    return std::make_shared<const PatternSorts>(law, left, right, need);
}

SortCheck statementSortCheck(const Term& law, const LawSortMarks& marks) {
    auto sorts = lawSorts(law, marks);
    if (!sorts) return nullptr;
    const SortTestNeed need = sortTestNeed(*sorts, law, nullptr, {});
    if (need == SortTestNeed::None) return nullptr;
    return std::make_shared<const PatternSorts>(std::make_shared<const SortSchema>(std::move(*sorts)), law,
                                                std::nullopt, need);
}

}  // namespace provana::sorts
