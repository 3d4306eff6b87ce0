/*
 * Gathers the law tables behind one list of functions and derives the rest from it: the joined
 * collection, its terms, its rules, and its symmetry and mutual associativity laws. The
 * collections are function-local statics, filled on the first call and returned by reference from
 * then on. Lookup by number walks the list itself, not the joined collection, and returns copies
 * that the caller owns.
 */
#include "laws/Laws.h"

#include "model/Builders.h"
#include "model/Terms.h"

#include <algorithm>

namespace provana::laws {

const std::vector<LawTable>& lawTables() {
    // An entry holds the function and not its result, so making this list builds no table. The
    // chapters must cover the numbers in the table: lawsNumbered skips a table that does not name
    // the chapter asked for, and a law left out that way would not be found.
    static const std::vector<LawTable> tables = {
        {"propLaws", propLaws, {"1", "2", "3", "4", "6"}, "Equality and propositional calculus"},
        {"substLaws", substLaws, {"3"}, "Leibniz, replacement by true and false, Shannon"},
        {"quantLaws", quantLaws, {"8"}, "Quantification: distributivity, range split, permutation of dummies"},
        {"quantLawsP", quantLawsP, {"8"},
         "Quantification: substitution, one-point rule, interchange, nesting, renaming and change of dummies"},
        {"predLaws", predLaws, {"8", "9"}, "Predicate calculus"},
        {"predLawsP", predLawsP, {"8", "9"}, "Predicate calculus: laws with provisos"},
        {"setLaws", setLaws, {"11"}, "Sets"},
        {"relLaws", relLaws, {"11", "14"}, "Pairs, cross products and relations"},
        {"integerLaws", integerLaws, {"1", "15"}, "Integers"},
        {"typedLaws", typedLaws, {"8", "9", "11", "14", "15"}, "Laws over typed dummies"},
    };
    return tables;
}

const std::vector<model::Law>& laws() {
    static const std::vector<model::Law> all = [] {
        std::vector<model::Law> joined;
        for (const LawTable& t : lawTables()) {
            const std::vector<model::Law>& table = t.table();
            joined.insert(joined.end(), table.begin(), table.end());
        }
        return joined;
    }();
    return all;
}

const std::vector<LawTerm>& lawsP() {
    static const std::vector<LawTerm> withTerms = [] {
        std::vector<LawTerm> pairs;
        pairs.reserve(laws().size());
        for (const model::Law& law : laws()) pairs.emplace_back(law, model::toTerm(law.formula));
        return pairs;
    }();
    return withTerms;
}

const std::pair<matching::Term, matching::Term>& symEquivTP() {
    static const std::pair<matching::Term, matching::Term> sides = [] {
        const model::Expr p = model::mkVar("p");
        const model::Expr q = model::mkVar("q");
        return std::pair{model::toTerm(model::binary(U'≡', p, model::binary(U'≡', q, q))), model::toTerm(p)};
    }();
    return sides;
}

// All tables are built before the first rule, because laws() joins them; only the rules are made
// one by one.
bool allRules(const RuleSink& sink) { return forEachRule(laws(), sink); }

const std::vector<std::pair<char32_t, model::Law>>& symLaws() {
    static const auto found = model::getSymLaws(laws());
    return found;
}

const std::vector<std::pair<std::pair<char32_t, char32_t>, model::Law>>& mutAssocLaws() {
    static const auto found = model::getMutAssocLaws(laws());
    return found;
}

namespace {

// "3" of "(3.44a)"; empty for a text that does not begin with "(".
std::string_view chapter(std::string_view number) {
    if (number.empty() || number.front() != '(') return {};
    number.remove_prefix(1);
    // Without a full stop the closing parenthesis ends the chapter, so (8) gives 8; with neither,
    // the rest of the text is taken.
    return number.substr(0, number.find_first_of(".)"));
}

}  // namespace

std::vector<model::Law> lawsNumbered(std::string_view number) {
    std::vector<model::Law> selected;
    const std::string_view ch = chapter(number);
    for (const LawTable& t : lawTables()) {
        // An empty chapter equals no entry, so a number without its opening parenthesis finds
        // nothing.
        if (std::find(t.chapters.begin(), t.chapters.end(), ch) == t.chapters.end()) continue;
        for (const model::Law& law : t.table()) {
            // A law is copied once, even if it lists the number twice.
            if (std::find(law.numbers.begin(), law.numbers.end(), number) != law.numbers.end()) selected.push_back(law);
        }
    }
    return selected;
}

}  // namespace provana::laws
