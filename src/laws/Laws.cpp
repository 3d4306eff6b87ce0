#include "laws/Laws.h"

#include "model/Builders.h"
#include "model/Terms.h"

#include <map>

namespace provana::laws {

const std::vector<model::Law>& laws() {
    static const std::vector<model::Law> all = [] {
        std::vector<model::Law> joined;
        for (const auto* table : {&propLaws(), &substLaws(), &quantLaws(), &quantLawsP(), &predLaws(),
                                  &predLawsP(), &setLaws(), &relLaws(), &integerLaws()}) {
            joined.insert(joined.end(), table->begin(), table->end());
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

bool allRules(const model::RuleSink& sink) { return model::forEachRule(laws(), sink); }

const std::vector<std::pair<char32_t, model::Law>>& symLaws() {
    static const auto found = model::getSymLaws(laws());
    return found;
}

const std::vector<std::pair<std::pair<char32_t, char32_t>, model::Law>>& mutAssocLaws() {
    static const auto found = model::getMutAssocLaws(laws());
    return found;
}

namespace {

// Every number text of the collection with the positions in `laws` of the laws
// that carry it, in ascending order.
const std::map<std::string, std::vector<std::size_t>, std::less<>>& numberIndex() {
    static const std::map<std::string, std::vector<std::size_t>, std::less<>> index = [] {
        std::map<std::string, std::vector<std::size_t>, std::less<>> m;
        const auto& all = laws();
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (const std::string& number : all[i].numbers) m[number].push_back(i);
        }
        return m;
    }();
    return index;
}

}  // namespace

std::vector<model::Law> lawsNumbered(std::string_view number) {
    std::vector<model::Law> selected;
    const auto& index = numberIndex();
    auto it = index.find(number);
    if (it == index.end()) return selected;
    const auto& all = laws();
    selected.reserve(it->second.size());
    for (std::size_t i : it->second) selected.push_back(all[i]);
    return selected;
}

}  // namespace provana::laws
