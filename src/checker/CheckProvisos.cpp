#include "checker/CheckProvisos.h"

#include "matching/List.h"
#include "model/Print.h"
#include "model/Terms.h"

#include <algorithm>

namespace provana::checker {

namespace {

using matching::Term;

std::strong_ordering compareTermLists(const std::vector<Term>& a, const std::vector<Term>& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), matching::compareTerm);
}

bool sameTermLists(const std::vector<Term>& a, const std::vector<Term>& b) {
    return compareTermLists(a, b) == 0;
}

}  // namespace

void showsNotOccursP(const std::vector<NotOccursCondition>& conditions, std::string& out) {
    // Every variable with its terms, in ascending order of name, then of term.
    std::vector<NotOccursCondition> sorted = conditions;
    std::stable_sort(sorted.begin(), sorted.end(), [](const NotOccursCondition& a, const NotOccursCondition& b) {
        if (auto c = a.first <=> b.first; c != 0) return c < 0;
        return matching::compareTerm(a.second, b.second) < 0;
    });
    auto byVariable = matching::groupFst(std::equal_to<>{}, sorted);

    // Every term list with its variable, in ascending order of term list.
    std::vector<std::pair<std::vector<Term>, std::string>> byTerms;
    byTerms.reserve(byVariable.size());
    for (auto& [name, terms] : byVariable) byTerms.emplace_back(std::move(terms), std::move(name));
    std::stable_sort(byTerms.begin(), byTerms.end(), [](const auto& a, const auto& b) {
        if (auto c = compareTermLists(a.first, b.first); c != 0) return c < 0;
        return a.second < b.second;
    });
    auto groups = matching::groupFst(sameTermLists, byTerms);

    model::Printers items;
    items.reserve(groups.size());
    for (auto& group : groups) {
        items.push_back([&group](std::string& o) {
            model::Printers vars, terms;
            for (const std::string& v : group.second) vars.push_back([&v](std::string& p) { model::showsVar(v, p); });
            for (const Term& t : group.first) terms.push_back([&t](std::string& p) { model::showsTermText(0, t, p); });
            model::showsNotOccurs([&](std::string& p) { model::showsCommaSep(vars, p); },
                                  [&](std::string& p) { model::showsCommaSep(terms, p); }, o);
        });
    }
    model::showsCommaSep(items, out);
}

}  // namespace provana::checker
