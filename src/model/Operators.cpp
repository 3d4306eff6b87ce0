/*
 * Turns the operator tables into lookups for printing, calculations and quantifiers. The position
 * of a group in opPrecTable becomes a level, which buildPrecs stores for both opPrecs and opPrec.
 * Step relations are folded pairwise through conjOp, where a pair that establishes nothing makes
 * the whole chain absent. The quantifier maps are two directions of the one list quantOps. Derived
 * maps are function-local statics, built on first use and constant from then on.
 */
#include "model/Operators.h"

#include "InternalError.h"
#include "model/Chars.h"

#include <algorithm>
#include <vector>

namespace provana::model {

// A level is the array size minus the index, so inserting a group raises the level of each group
// before it, and the size declared in the header must change with it.
const std::array<std::u32string_view, 14> opPrecTable = {
    U"⇇⒯",                 // 14
    U":",                  // 13
    U".",                  // 12
    U"˘⁺⁻",                // 11
    U"#¬∼ℙ¶︷₋₊",           // 10
    U"＾",                 // 9
    U"·/⋆",                // 8
    U"+-∩∪×⊍∘⨾➝／＼⊕⊗⊖",    // 7
    U"⊓⊔↑↓",               // 6
    U"⋯",                  // 5
    U"=≠<>≤≥≮≰≯≱∈∉∋∌⊂⊆⊄⊈⊃⊅⊇⊉→↔",  // 4
    U"∨∧∀∃⨃",              // 3
    U"⇒⇐⇏⇍",               // 2
    U"≡≢",                 // 1
};

namespace {

// Levels for characters that only terms hold and that the table leaves out:
// the quantifier symbols print like ∀ and ∃, and the joined bound variables of
// a quantification bind tighter than anything around them.
constexpr std::pair<char32_t, int> termOnlyLevels[] = {
    {U'∑', 3}, {U'∏', 3}, {U'⋂', 3}, {U'⋃', 3}, {U'⇊', 3},
    {U'⇈', 3}, {U'★', 3}, {U'≣', 3}, {U'∾', 14},
};

// Counts down from 14: the second group, holding :, gets 13 and the last, holding ≡, gets 1.
// emplace keeps the first level given, so the term-only entries cannot override the table.
std::map<char32_t, int> buildPrecs(bool withTermOnly) {
    std::map<char32_t, int> m;
    int level = static_cast<int>(opPrecTable.size());
    for (std::u32string_view group : opPrecTable) {
        for (char32_t c : group) m.emplace(c, level);
        --level;
    }
    if (withTermOnly)
        for (const auto& [c, l] : termOnlyLevels) m.emplace(c, l);
    return m;
}

}  // namespace

const std::map<char32_t, int>& opPrecs() {
    static const std::map<char32_t, int> m = buildPrecs(false);
    return m;
}

int opPrec(char32_t c) {
    // Looked up for every node printed: a sorted array searched by halves.
    static const std::vector<std::pair<char32_t, int>> all = [] {
        // The map iterates in ascending character order, which gives the vector the sorting that
        // lower_bound requires.
        const std::map<char32_t, int> m = buildPrecs(true);
        return std::vector<std::pair<char32_t, int>>(m.begin(), m.end());
    }();
    auto it = std::lower_bound(all.begin(), all.end(), c,
                               [](const std::pair<char32_t, int>& entry, char32_t x) { return entry.first < x; });
    // lower_bound may stop at the next larger character or at the end, so both are ruled out
    // before the level is used.
    if (it != all.end() && it->first == c) return it->second;
    std::string msg = "LogicE.opPrec: undefined for character 0x";
    appendHexDigits(c, msg);
    msg += colonQuoteText;
    appendUtf8(c, msg);
    msg += '\'';
    throw InternalError(msg);
}

bool isAC(char32_t c) { return acOperators.find(c) != std::u32string_view::npos; }
// Does not cover the associative-commutative operators: ∧ gives false here and true in isAC.
bool isC(char32_t c) { return commutativeOperators.find(c) != std::u32string_view::npos; }

namespace {

struct ConjRow {
    char32_t earlier, later, result;
};
// Holds no row for =, which conjOp settles beforehand. A strict relation wins over its weak form,
// as ⊆ then ⊂ gives ⊂; opposite directions such as ⇒ then ⇐ have no row and so establish nothing.
constexpr ConjRow conjTable[] = {
    {U'≡', U'≡', U'≡'}, {U'≡', U'⇒', U'⇒'}, {U'≡', U'⇐', U'⇐'}, {U'⇒', U'≡', U'⇒'},
    {U'⇒', U'⇒', U'⇒'}, {U'⇐', U'≡', U'⇐'}, {U'⇐', U'⇐', U'⇐'}, {U'⊆', U'⊆', U'⊆'},
    {U'⊆', U'⊂', U'⊂'}, {U'⊂', U'⊆', U'⊂'}, {U'⊂', U'⊂', U'⊂'}, {U'⊇', U'⊇', U'⊇'},
    {U'⊇', U'⊃', U'⊃'}, {U'⊃', U'⊇', U'⊃'}, {U'⊃', U'⊃', U'⊃'},
};

constexpr std::pair<char32_t, char32_t> converseTable[] = {
    {U'<', U'>'}, {U'>', U'<'}, {U'≤', U'≥'}, {U'≥', U'≤'}, {U'≮', U'≯'}, {U'≯', U'≮'},
    {U'≰', U'≱'}, {U'≱', U'≰'}, {U'∈', U'∋'}, {U'∋', U'∈'}, {U'∉', U'∌'}, {U'∌', U'∉'},
    {U'⇒', U'⇐'}, {U'⇐', U'⇒'}, {U'⇏', U'⇍'}, {U'⇍', U'⇏'},
};
constexpr std::u32string_view symmetricRelations = U"=≠≡≢";

}  // namespace

std::optional<char32_t> conjOp(char32_t earlier, char32_t later) {
    if (earlier == U'=') return later;
    if (later == U'=') return earlier;
    for (const ConjRow& row : conjTable)
        if (row.earlier == earlier && row.later == later) return row.result;
    return std::nullopt;
}

// Folds from the left: ≡ followed by ⇒ and = gives ⇒, then ⇒ again. Once absent, the result stays
// absent; with no further relations, start comes back unchanged.
std::optional<char32_t> conjOps(std::optional<char32_t> start, const std::vector<char32_t>& relations) {
    for (char32_t r : relations) {
        if (!start) return std::nullopt;
        start = conjOp(*start, r);
    }
    return start;
}

std::optional<char32_t> conjOps(const std::vector<char32_t>& relations) {
    // Must precede the next line, since an empty vector has no front. A single relation is
    // returned as it is, without consulting conjTable.
    if (relations.empty()) return std::nullopt;
    return conjOps(relations.front(), std::vector<char32_t>(relations.begin() + 1, relations.end()));
}

std::optional<CalcOpKind> calcOpKind(char32_t relation) {
    if (symmetricRelations.find(relation) != std::u32string_view::npos) return CalcOpKind{COSym{}};
    // Pairs are listed in both directions, so matching the first member is enough: ⇒ yields ⇐ and
    // ⇐ yields ⇒.
    for (const auto& [r, converse] : converseTable)
        if (r == relation) return CalcOpKind{COConverse{converse}};
    return std::nullopt;
}

bool isTrue(const Expr& e) {
    const Const* c = as<Const>(e);
    return c && c->constant == U'Ⓣ';
}

const std::array<std::pair<char32_t, char32_t>, 11> quantOps = {{
    {U'≡', U'≣'}, {U'·', U'∏'}, {U'+', U'∑'}, {U'∩', U'⋂'}, {U'∪', U'⋃'}, {U'↓', U'⇊'},
    {U'↑', U'⇈'}, {U'∧', U'∀'}, {U'∨', U'∃'}, {U'⋆', U'★'}, {U'⊍', U'⨃'},
}};

const std::map<char32_t, char32_t>& quantToBinMap() {
    static const std::map<char32_t, char32_t> m = [] {
        std::map<char32_t, char32_t> r;
        // Walking backwards while overwriting would let the first pair win if a quantifier were
        // listed twice; binToQuant_mb walks forwards, so there the last would win. All entries are
        // distinct now, making the maps exact inverses.
        for (auto it = quantOps.rbegin(); it != quantOps.rend(); ++it) r[it->second] = it->first;
        return r;
    }();
    return m;
}

const std::map<char32_t, char32_t>& binToQuant_mb() {
    static const std::map<char32_t, char32_t> m = [] {
        std::map<char32_t, char32_t> r;
        for (const auto& [op, q] : quantOps) r[op] = q;
        return r;
    }();
    return m;
}

std::optional<char32_t> quantToBin(char32_t quantifier) {
    const auto& m = quantToBinMap();
    auto it = m.find(quantifier);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

std::optional<char32_t> binToQuant(char32_t op) {
    const auto& m = binToQuant_mb();
    auto it = m.find(op);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

}  // namespace provana::model
