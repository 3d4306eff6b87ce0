// The same instances of laws through every route that applies a law to a
// whole formula: a step from the instance to true citing the law's number
// (the law's rules), a \ThisIs by number and by the law's formula, the
// formula quoted in a hint (the lookup of the laws it is an instance of), a
// goal given by number (the law's formula as written, its variables
// declared). Every route admits the instance or refuses it as the others do,
// and where a route says why, it prints a refusal of the kind expected: a
// route that took what another refuses would confirm a false step.
#include "checker/HintLaws.h"
#include "checker/support/CalcVerdicts.h"
#include "conditions/Admission.h"
#include "parser/Document.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace provana::checker {
namespace {

using conditions::RefusalKind;

struct Instance {
    const char* what;
    const char* number;      // the law's, "(8.20)"
    const char* lawFormula;  // the law's formula, as a \ThisIs states it
    std::string formula;     // the instance
    // Types declared before the calculation: the instance is then the law's
    // formula as written, also stated as the calculation's goal.
    std::string declared;
    std::optional<RefusalKind> refused;  // nothing: admitted
};

const char* uptoLaw = R"(x \in a \upto b \equiv a \leq x \wedge x \leq b)";
const char* nestingLaw = R"((\forall x, y \mid R \wedge S \bullet P) = (\forall x \mid R \bullet (\forall y \mid S \bullet P)))";
const char* interchangeLaw =
    R"((\forall x \mid R \bullet (\forall y \mid S \bullet P)) = (\forall y \mid S \bullet (\forall x \mid R \bullet P)))";
const char* distributivityLaw =
    R"((\exists y \mid R \bullet P) \vee (\exists y \mid R \bullet Q) \equiv (\exists y \mid R \bullet P \vee Q))";

const std::vector<Instance> instances = {
    {"an integer law at a rational", "(15.201.2)", uptoLaw, R"(1/2 \in 0 \upto 1 \equiv 0 \leq 1/2 \wedge 1/2 \leq 1)",
     "", RefusalKind::SortBound},
    {"an integer law at an integer", "(15.201.2)", uptoLaw, R"(2 \in 0 \upto 1 \equiv 0 \leq 2 \wedge 2 \leq 1)", "",
     std::nullopt},
    {"an integer law as written, its variable declared rational", "(15.201.2)", uptoLaw, uptoLaw, R"(x : \QQ)",
     RefusalKind::SortBound},
    {"an integer law as written, its variable declared integer", "(15.201.2)", uptoLaw, uptoLaw, R"(x : \ZZ)",
     std::nullopt},
    {"two dummies made one", "(8.20)", nestingLaw,
     R"((\forall x, x \mid r \wedge s \bullet p) = (\forall x \mid r \bullet (\forall x \mid s \bullet p)))", "",
     RefusalKind::NamesMadeOne},
    {"two dummies kept apart", "(8.20)", nestingLaw,
     R"((\forall x, y \mid r \wedge s \bullet p) = (\forall x \mid r \bullet (\forall y \mid s \bullet p)))", "",
     std::nullopt},
    {"a dummy free in the type of another", "(8.19)", interchangeLaw,
     R"((\forall x \mid r \bullet (\forall y : \{x\} \mid s \bullet p)) = )"
     R"((\forall y : \{x\} \mid s \bullet (\forall x \mid r \bullet p)))",
     "", RefusalKind::NameInDummyType},
    {"a name from outside in the type of a dummy", "(8.19)", interchangeLaw,
     R"((\forall x \mid r \bullet (\forall y : \{z\} \mid s \bullet p)) = )"
     R"((\forall y : \{z\} \mid s \bullet (\forall x \mid r \bullet p)))",
     "", std::nullopt},
    {"the binders of one dummy at two sorts", "(8.15)", distributivityLaw,
     R"((\exists x \mid \bullet x = 1/2) \vee (\exists x \mid \bullet x = 1) \equiv )"
     R"((\exists x \mid \bullet x = 1/2 \vee x = 1))",
     "", RefusalKind::SortClash},
    {"the binders of one dummy at one sort", "(8.15)", distributivityLaw,
     R"((\exists x \mid \bullet x = 1/2) \vee (\exists x \mid \bullet x = 1/3) \equiv )"
     R"((\exists x \mid \bullet x = 1/2 \vee x = 1/3))",
     "", std::nullopt},
};

// What a route said of an instance: whether it took it, and the kinds of
// the refusals that its report prints.
struct RouteVerdict {
    bool admitted = false;
    std::vector<RefusalKind> printed;
};

// The one calculation of the document checked, the report of the route
// picked from its reports, and the refusals told while checking it that the
// report prints.
template <class Pick>
RouteVerdict verdictOf(const std::string& document, Pick pick) {
    auto read = parser::readDocument(*text::decodeUtf8(document), "routes.tex");
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << "a syntax error: " << *error << "\n" << document;
        return {};
    }
    const conditions::ToldRefusals told;
    const std::vector<testing::CalcReports> reports = testing::checkReports(std::get<std::vector<model::Item>>(read));
    if (reports.size() != 1) {
        ADD_FAILURE() << "not one calculation\n" << document;
        return {};
    }
    const testing::Verdict* verdict = pick(reports.front());
    if (!verdict) {
        ADD_FAILURE() << "the route's report is missing\n" << document;
        return {};
    }
    RouteVerdict out{verdict->ok, {}};
    const std::string lines = testing::joined(verdict->lines);
    for (const conditions::Refusal& r : told.all())
        if (!r.text.empty() && lines.find(r.text) != std::string::npos) out.printed.push_back(r.kind);
    return out;
}

std::string calc(const Instance& row, const std::string& goal, const std::string& body) {
    std::string out;
    if (!row.declared.empty()) out += "\\begin{decls}\n" + row.declared + "\n\\end{decls}\n";
    return out + "\\begin{calc}" + goal + "\n" + body + "\n\\end{calc}\n";
}

const testing::Verdict* firstStep(const testing::CalcReports& c) { return c.steps.empty() ? nullptr : &c.steps.front(); }
// The \ThisIs of a calculation without steps, or the goal of one without a
// \ThisIs: its last report.
const testing::Verdict* lastReport(const testing::CalcReports& c) {
    return c.statements.empty() ? nullptr : &c.statements.back();
}

TEST(AdmissionRoutes, EveryRouteAdmitsOrRefusesAlike) {
    for (const Instance& row : instances) {
        SCOPED_TRACE(std::string(row.what) + ": " + row.formula);
        const std::string number(row.number);
        struct Route {
            const char* name;
            RouteVerdict verdict;
            bool tells;  // whether its report says why it refuses
        };
        std::vector<Route> routes = {
            {"a step to true citing the number",
             verdictOf(calc(row, "", row.formula + " \\CalcStep{=}{" + number + "} \\true"), firstStep), true},
            {"a \\ThisIs by number", verdictOf(calc(row, "", row.formula + " \\ThisIs{" + number + "}"), lastReport),
             true},
            {"a \\ThisIs by the law's formula",
             verdictOf(calc(row, "", row.formula + " \\ThisIs{$" + row.lawFormula + "$}"), lastReport), true},
        };
        if (row.declared.empty()) {
            // The formula alone, in its own sorts: the laws a hint quoting it cites.
            const FormulaLookup lookup = readFormulaLaws(*text::decodeUtf8(row.formula));
            EXPECT_FALSE(lookup.stopped);
            const bool cited = std::any_of(lookup.laws.begin(), lookup.laws.end(), [&](const laws::LawTerm* law) {
                const auto& numbers = law->first.numbers;
                return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
            });
            routes.push_back({"the formula quoted in a hint", {cited, {}}, false});
        } else {
            routes.push_back({"a goal by number",
                              verdictOf(calc(row, "[" + number + "]", row.formula + " \\CalcStep{=}{" + number + "} \\true"),
                                        lastReport),
                              true});
        }
        for (const Route& route : routes) {
            EXPECT_EQ(route.verdict.admitted, !row.refused) << route.name;
            if (!row.refused || !route.tells) continue;
            const auto& printed = route.verdict.printed;
            EXPECT_NE(std::find(printed.begin(), printed.end(), *row.refused), printed.end())
                << route.name << " prints no refusal of the kind expected";
        }
    }
}

}  // namespace
}  // namespace provana::checker
