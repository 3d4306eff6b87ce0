/*
 * Decides the side conditions of a match and turns the results into text. The matcher's outcome
 * for each step is merged into one ProvisoOutcome, which sorts conditions into errors, violated,
 * failed, unplaced and still standing. The printing functions then read that outcome and append to
 * a string the caller owns, so several listings can be built up in one message. The listing of
 * standing conditions groups twice, first by variable and then by equal term lists.
 */
#include "checker/CheckProvisos.h"

#include "conditions/LawConditions.h"
#include "matching/List.h"
#include "model/Print.h"
#include "model/TermVars.h"
#include "model/Terms.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace provana::checker {

namespace {

using matching::Term;

// Lexicographic, so a list that is a prefix of another comes first: [P] sorts before [P, Q].
std::strong_ordering compareTermLists(const std::vector<Term>& a, const std::vector<Term>& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), matching::compareTerm);
}

bool sameTermLists(const std::vector<Term>& a, const std::vector<Term>& b) {
    return compareTermLists(a, b) == 0;
}

}  // namespace

const matching::NameList& provisoNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const matching::NameList names = [](const Term& t) { return model::unVarList(t); };
    return names;
}

matching::NOR provisosUnder(const matching::Subst& sigma, const std::vector<matching::NotOccursAC>& provisos,
                            const std::vector<matching::Assumed>& assumed) {
    return matching::substCheckNotOccurs(model::termLeafPrinters(), provisoNames(), sigma, provisos, assumed);
}

bool ProvisoOutcome::restsOnUnworkedNumbers() const {
    return std::any_of(assumed.begin(), assumed.end(), [](const conditions::StatedCondition& c) { return c.tooLarge; });
}

// The pointers are dereferenced unchecked, so none may be null. An empty list of steps gives an
// outcome that holds.
ProvisoOutcome provisoOutcome(const std::vector<const matching::NOR*>& steps) {
    ProvisoOutcome out;
    for (const matching::NOR* nor : steps)
        for (const std::string& text : nor->errors)
            if (std::find(out.errors.begin(), out.errors.end(), text) == out.errors.end()) out.errors.push_back(text);
    // Errors end the work here: the other lists stay empty, and holds() is false because of the
    // errors alone.
    if (!out.errors.empty()) return out;
    std::vector<matching::Assumed> seen;
    for (const matching::NOR* nor : steps)
        for (const matching::Assumed& a : nor->assumed) {
            // Skipping repeats before placing saves deciding the same instance twice, and also
            // keeps `unplaced` free of repeats.
            if (std::find(seen.begin(), seen.end(), a) != seen.end()) continue;
            seen.push_back(a);
            conditions::PlacedCondition placed = conditions::placeAndDecide(a);
            if (!placed.stated) {
                out.unplaced.push_back(a);
                continue;
            }
            if (placed.holds == true) continue;
            // `holds` has three states: true was dropped above, false goes to `failed`, and
            // undecided goes to `assumed`.
            std::vector<conditions::StatedCondition>& list = placed.holds == false ? out.failed : out.assumed;
            // Different instances can become the same condition once placed, so repeats are looked
            // for again here.
            if (std::find(list.begin(), list.end(), *placed.stated) == list.end())
                list.push_back(std::move(*placed.stated));
        }
    std::vector<model::StepConditions> conditions;
    conditions.reserve(steps.size());
    for (const matching::NOR* nor : steps) conditions.emplace_back(nor->occurs, nor->notOccurs);
    std::tie(out.violated, out.remaining) = model::cleanOccsNOccs(conditions);
    return out;
}

void showsViolatedProviso(const NotOccursCondition& condition, std::string& out) {
    model::showsOccurs([&](std::string& o) { model::showsVar(condition.first, o); },
                       [&](std::string& o) { model::showsTermText(0, condition.second, o); }, out);
}

void showsViolatedProvisos(const std::vector<NotOccursCondition>& violated, std::string& out) {
    model::Printers items;
    items.reserve(violated.size());
    for (const auto& c : violated) items.push_back([&c](std::string& o) { showsViolatedProviso(c, o); });
    model::showsCommaSep(items, out);
}

void showsViolated(const ProvisoOutcome& outcome, std::string& out) {
    showsViolatedProvisos(outcome.violated, out);
    for (std::size_t i = 0; i < outcome.failed.size(); ++i) {
        // The first failed condition needs a comma when a violated proviso was printed before it.
        if (i > 0 || !outcome.violated.empty()) out += ", ";
        conditions::showsStated(outcome.failed[i], out);
    }
}

void showsUnplaced(const ProvisoOutcome& outcome, std::string& out) {
    for (std::size_t i = 0; i < outcome.unplaced.size(); ++i) {
        if (i > 0) out += ", ";
        conditions::showsAssumed(outcome.unplaced[i], out);
    }
}

void showsNotOccursP(const std::vector<NotOccursCondition>& conditions, std::string& out) {
    // Every variable with its terms, in ascending order of name, then of term.
    std::vector<NotOccursCondition> sorted = conditions;
    // Sorting brings equal names together for the grouping and puts each name's terms in one fixed
    // order, so that equal sets of terms later compare as equal lists.
    std::stable_sort(sorted.begin(), sorted.end(), [](const NotOccursCondition& a, const NotOccursCondition& b) {
        if (auto c = a.first <=> b.first; c != 0) return c < 0;
        return matching::compareTerm(a.second, b.second) < 0;
    });
    auto byVariable = matching::groupFst(std::equal_to<>{}, sorted);

    // Every term list with its variable, in ascending order of term list.
    std::vector<std::pair<std::vector<Term>, std::string>> byTerms;
    byTerms.reserve(byVariable.size());
    for (auto& [name, terms] : byVariable) byTerms.emplace_back(std::move(terms), std::move(name));
    // With P before Q, the pairs (x, P), (y, Q), (x, Q), (y, P) have become x with [P, Q] and y
    // with [P, Q]. These now sort next to each other, x first, and merge into one group with the
    // variables x, y.
    std::stable_sort(byTerms.begin(), byTerms.end(), [](const auto& a, const auto& b) {
        if (auto c = compareTermLists(a.first, b.first); c != 0) return c < 0;
        return a.second < b.second;
    });
    auto groups = matching::groupFst(sameTermLists, byTerms);

    model::Printers items;
    items.reserve(groups.size());
    for (auto& group : groups) {
        // The printer holds a reference to its group and runs in the final showsCommaSep, so
        // `groups` must stay alive and unchanged until then.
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

void showsStanding(const ProvisoOutcome& outcome, std::string& out) {
    // An empty list is not passed on, as showsNotOccursP expects at least one condition.
    if (!outcome.remaining.empty()) showsNotOccursP(outcome.remaining, out);
    for (std::size_t i = 0; i < outcome.assumed.size(); ++i) {
        if (i > 0 || !outcome.remaining.empty()) out += ", ";
        conditions::showsStated(outcome.assumed[i], out);
    }
}

}  // namespace provana::checker
