// The admission of a match under decided conditions: each failed condition
// refuses it with its own kind and text, in the order of the conditions; a
// verdict asked without its reasons refuses alike and tells nothing; only
// told refusals reach the record in force.
#include "conditions/Admission.h"

#include "model/Terms.h"
#include "model/support/Exprs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::conditions {
namespace {

using matching::Term;
using namespace model::testing;

// The dummies of a ∀ over these dummies, as a law variable bound to them
// holds them: a name, a typed name, or a list.
Term dummiesTerm(std::vector<model::Dummy> ds) {
    return model::toTerm(quant(U'∀', std::move(ds), std::nullopt, v("p"))).args()[0];
}

Term name(const std::string& n) { return matching::var(n); }

TEST(Admission, EachFailedConditionIsToldWithItsKind) {
    const Term a = name("a"), m = name("m");
    const Term list = dummiesTerm({dummy("a"), dummy("b")});
    const Term typedByM = dummiesTerm({dummy("n", model::mkSetEnum({v("m")}))});
    const Term sum = model::toTerm(bin(U'+', v("a"), num(1)));
    struct Row {
        const char* what;
        DecidedConditions decided;
        matching::Subst sigma;
        std::vector<std::pair<RefusalKind, std::string>> refused;  // empty: admitted
    };
    const std::vector<Row> rows = {
        {"every condition met", {{"x", "y"}, {}, {"x"}, {{"d", {"o"}}}},
         {{"x", a}, {"y", name("b")}, {"d", typedByM}, {"o", name("q")}}, {}},
        {"a list where one variable must stand", {{}, {}, {"x"}, {}}, {{"x", list}},
         {{RefusalKind::NotOneVariable, "variable(‘a ∾ b’)"}}},
        {"a term where names must stand", {{"x", "y"}, {}, {}, {}}, {{"x", sum}, {"y", a}},
         {{RefusalKind::NotOneVariable, "variable(‘1 + a’)"}}},
        {"two bound names made one", {{"x", "y"}, {}, {}, {}}, {{"x", a}, {"y", a}},
         {{RefusalKind::NamesMadeOne, "distinct(‘a’, ‘a’)"}}},
        {"one dummy for two where the law allows it", {{}, {"x", "y"}, {}, {}}, {{"x", a}, {"y", a}}, {}},
        {"a name from outside free in a dummy's type", {{}, {}, {}, {{"d", {"o"}}}}, {{"d", typedByM}, {"o", m}},
         {{RefusalKind::NameInDummyType, "occurs(‘m’, ‘{m}’)"}}},
        {"three conditions failed, told in order",
         {{"x", "y"}, {}, {"p"}, {{"d", {"o"}}}},
         {{"x", a}, {"y", a}, {"p", list}, {"d", typedByM}, {"o", m}},
         {{RefusalKind::NotOneVariable, "variable(‘a ∾ b’)"},
          {RefusalKind::NameInDummyType, "occurs(‘m’, ‘{m}’)"},
          {RefusalKind::NamesMadeOne, "distinct(‘a’, ‘a’)"}}},
    };
    for (const Row& row : rows) {
        const Admission admission(row.decided, nullptr);
        EXPECT_TRUE(admission.asksSomething()) << row.what;
        const ToldRefusals told;
        const AdmissionVerdict quiet = admission.admit(row.sigma);
        EXPECT_EQ(quiet.admitted, row.refused.empty()) << row.what;
        EXPECT_TRUE(quiet.refusals.empty()) << row.what;
        EXPECT_TRUE(told.all().empty()) << row.what;
        const AdmissionVerdict why = admission.admit(row.sigma, Tell::Why);
        EXPECT_EQ(why.admitted, row.refused.empty()) << row.what;
        std::vector<std::pair<RefusalKind, std::string>> got;
        for (const Refusal& r : why.refusals) {
            got.emplace_back(r.kind, r.text);
            EXPECT_FALSE(isSortRefusal(r.kind)) << row.what;
        }
        EXPECT_EQ(got, row.refused) << row.what;
        EXPECT_EQ(told.all().size(), row.refused.size()) << row.what;
    }
}

// A law's formula as it stands: each name its own, no two made one.
TEST(Admission, AsWrittenEveryConditionHolds) {
    const Admission admission(DecidedConditions{{"x", "y"}, {"u", "w"}, {"x"}, {{"d", {"o"}}}}, nullptr);
    const AdmissionVerdict verdict = admission.admitAsWritten(Tell::Why);
    EXPECT_TRUE(verdict.admitted);
    EXPECT_TRUE(verdict.refusals.empty());
    EXPECT_FALSE(Admission(DecidedConditions{}, nullptr).asksSomething());
}

}  // namespace
}  // namespace provana::conditions
