// Every law of the collection takes its own instances: each variable replaced
// by a compound term, by an operand list that merges into an enclosing node of
// its operator, by a variable of the opposite rank, or all by one name. Where
// a law does not, the test says in words why (the instance's sorts, no match,
// or which condition its first match fails).
#include "common/LawInstances.h"
#include "conditions/Admission.h"
#include "conditions/LawConditions.h"
#include "laws/Laws.h"
#include "matching/Match.h"
#include "model/Terms.h"
#include "sorts/LawSorts.h"
#include "sorts/SortInstance.h"
#include "sorts/Sorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::laws {
namespace {

using matching::Term;

std::string firstNumber(const model::Law& law) { return law.numbers.empty() ? "?" : law.numbers.front(); }

// Whether some law carrying the law's first number finds t as its instance
// under its conditions and sorts, in t's own sorts; else why the law itself
// does not, in words.
std::string whyNotOwnInstance(const LawTerm& law, const Term& t) {
    const auto [clash, sorts] = sorts::formulaSorts(t);
    if (!clash.empty()) return "the instance has no sorts: " + clash;
    const sorts::SortScope scope(*sorts);
    std::string why;
    for (const LawTerm& other : lawsP()) {
        if (firstNumber(other.first) != firstNumber(law.first)) continue;
        const conditions::Admission admission = conditions::Admission::ofStatement(other.first, other.second);
        bool found = false, matched = false;
        std::string whyThis = "the law's formula does not match it";
        matching::matchResults(model::termLeafPrinters(), model::freshVars(), matching::initSMP({{other.second, t}}),
                               [&](const matching::Subst& sigma) {
                                   const conditions::Tell tell =
                                       matched ? conditions::Tell::VerdictOnly : conditions::Tell::Why;
                                   const conditions::AdmissionVerdict verdict = admission.admit(sigma, tell);
                                   found = verdict.admitted;
                                   if (!found && !matched) {
                                       matched = true;
                                       whyThis = "its first match fails";
                                       for (const conditions::Refusal& r : verdict.refusals)
                                           whyThis += (conditions::isSortRefusal(r.kind) ? " the law's sorts: " : " ") +
                                                      r.text;
                                   }
                                   return !found;
                               });
        if (found) return "";
        if (&other.first == &law.first) why = whyThis;
    }
    return why;
}

// Every law is compared with some instance of its own: at least the one with
// its variables in reverse order, which widens no node, unless the law's own
// widest node is too wide for the matcher's test of every split (the
// enumerations (11.2e) of 7 elements and more).
TEST(OwnInstances, EveryLawTakesItsInstances) {
    constexpr std::size_t widest = 6;  // the widest node of an instance compared
    for (const LawTerm& law : lawsP()) {
        std::size_t compared = 0;
        for (const auto& [what, instance] : testing::lawInstanceMakers()) {
            const Term t = testing::lawInstance(law.second, instance);
            if (testing::widestNode(t) > widest) continue;
            // Bound names replaced by terms are no instance of a law that binds
            // two, nor made one name of a law that keeps them apart; an
            // instance without sorts (x ∧ w for an integer) is no instance.
            const bool sorted = sorts::formulaSorts(t).first.empty();
            const bool namesKeptApart =
                sorted && (conditions::statementConditions(law.first, law.second).empty() ||
                           std::string_view(what) == "reverse order" ||
                           (std::string_view(what) == "z" && !law.first.boundNamesApart));
            if (!namesKeptApart) continue;
            const std::string why = whyNotOwnInstance(law, t);
            EXPECT_EQ(why, "") << firstNumber(law.first) << " with " << what << " for its variables, "
                               << model::showTermText(t) << ", is no instance of the law itself";
            ++compared;
        }
        if (testing::widestNode(law.second) <= widest) {
            EXPECT_GT(compared, 0u) << firstNumber(law.first) << ": no instance of it was compared, "
                                    << model::showTermText(law.second);
        }
    }
}

}  // namespace
}  // namespace provana::laws
