/*
 * Builds the quantifier table from operator and symbol readers defined elsewhere and releases it
 * through a check of its keys. The check returns the very reference it was given, so the checked
 * accessor hands out the raw table's own static storage and no entry is copied.
 */
#include "parser/LexQuantifiers.h"

#include "InternalError.h"
#include "model/Operators.h"
#include "parser/OpBinary.h"
#include "parser/OpQuantifiers.h"
#include "parser/OpRelations.h"

namespace provana::parser {

using namespace combinator;

const std::vector<QuantOpEntry>& quantOpParsers_ps() {
    static const std::vector<QuantOpEntry> entries{
        {{U'≡', U'≣'}, equiv(), pEquiv()},
        {{U'·', U'∏'}, multiply(), pProduct()},
        {{U'+', U'∑'}, add(), pSum()},
        {{U'∩', U'⋂'}, intersect(), pIntersect()},
        {{U'∪', U'⋃'}, unionOp(), pUnion()},
        {{U'↓', U'⇊'}, pMin(), pMIN()},
        {{U'↑', U'⇈'}, pMax(), pMAX()},
        {{U'∧', U'∀'}, land(), pForall()},
        {{U'∨', U'∃'}, lor(), pExists()},
        {{U'⋆', U'★'}, star(), pStar()},
        {{U'⊍', U'⨃'}, fail<model::BinBuilder>("Not in input syntax: ⊍"), fail<char32_t>("Not in input syntax: ⨃")},
    };
    return entries;
}

const std::vector<QuantOpEntry>& checkedQuantOpParsers(const std::vector<QuantOpEntry>& entries) {
    bool same = entries.size() == model::quantOps.size();
    // `same` is tested before the index, so tables of unequal length skip the loop and neither is
    // read past its end.
    for (std::size_t i = 0; same && i < entries.size(); ++i) same = entries[i].key == model::quantOps[i];
    if (!same) throw InternalError("quantOpParsers out of sync with quantOps!");
    return entries;
}

const std::vector<QuantOpEntry>& quantOpParsers() {
    // When the check throws, this static stays uninitialised, so the next call checks again.
    static const std::vector<QuantOpEntry>& entries = checkedQuantOpParsers(quantOpParsers_ps());
    return entries;
}

}  // namespace provana::parser
