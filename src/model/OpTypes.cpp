/*
 * Builds the signature table on the first lookup and answers later ones from it. The number type
 * lists feed buildTable, which derives arithmetic, comparison and set signatures from them;
 * opTypes keeps the result in a function-local static and hands out references into it, which stay
 * valid because the table is not changed afterwards.
 */
#include "model/OpTypes.h"

#include "InternalError.h"
#include "model/Builders.h"
#include "model/Chars.h"

#include <map>
#include <string_view>

namespace provana::model {

Expr binOpType(const Expr& t) { return mkBin(U'→', mkBin(U'×', t, t), t); }

// Ordered from narrowest to widest. buildTable slices a list derived from this one by position, so
// reordering or inserting a type changes the signatures of ℤ, ℚ, ℝ and ℂ.
const std::vector<Expr>& numTypes() {
    static const std::vector<Expr> v = {nat(), integer(), rational(), real(), complex()};
    return v;
}
const std::vector<Expr>& realNumTypes() {
    static const std::vector<Expr> v = {nat(), integer(), rational(), real()};
    return v;
}
const std::vector<Expr>& fractionalNumTypes() {
    static const std::vector<Expr> v = {rational(), real(), complex()};
    return v;
}
const std::vector<Expr>& rationalNumTypes() {
    static const std::vector<Expr> v = {nat(), integer(), rational()};
    return v;
}
const std::vector<Expr>& integralNumTypes() {
    static const std::vector<Expr> v = {nat(), integer()};
    return v;
}

namespace {

std::vector<Expr> each(const std::vector<Expr>& ts, Expr (*former)(const Expr&)) {
    std::vector<Expr> r;
    for (const Expr& t : ts) r.push_back(former(t));
    return r;
}

Expr fn(const Expr& a, const Expr& b) { return mkBin(U'→', a, b); }
Expr prod(const Expr& a, const Expr& b) { return mkBin(U'×', a, b); }

std::map<char32_t, std::vector<Expr>> buildTable() {
    // A variable repeated within one signature ties those places to the same type: both operands
    // of = are α, and the argument of . has the α of its function α → β.
    const Expr alpha = mkVar("α"), beta = mkVar("β"), tau = mkVar("τ");
    const Expr setA = setType(alpha), setB = setType(beta);
    const Expr b = boolOp();
    const std::vector<Expr> arith = each(numTypes(), binOpType);
    // The character - serves sets and numbers alike: the set signature comes first, then the five
    // arithmetic ones.
    std::vector<Expr> minusSigs = {fn(prod(setA, setA), setA)};
    minusSigs.insert(minusSigs.end(), arith.begin(), arith.end());
    // A number set is also a set over the wider types, so ℕ takes all five entries; skipping 1
    // leaves ℤ with sets of ℤ, ℚ, ℝ and ℂ.
    const std::vector<Expr> numberSets = each(numTypes(), setType);

    const std::vector<std::pair<std::u32string_view, std::vector<Expr>>> rows = {
        {U"≡≢∧∨⇒⇐⇏⇍", {fn(prod(b, b), b)}},
        {U"¬", {fn(b, b)}},
        {U"=≠", {fn(prod(alpha, alpha), b)}},
        {U"+·＾", arith},
        {U"-", minusSigs},
        {U"/", each(fractionalNumTypes(), binOpType)},
        {U"<>≤≥≮≯≰≱↑↓⊓⊔", each(realNumTypes(), binOpType)},
        {U"∩∪⊍", {fn(prod(setA, setA), setA)}},
        {U"⊂⊃⊄⊅⊆⊇⊈⊉", {fn(prod(setA, setA), b)}},
        {U"∈∉", {fn(prod(alpha, setA), b)}},
        {U"∋∌", {fn(prod(setA, alpha), b)}},
        {U":", {fn(prod(alpha, setA), alpha)}},
        {U".", {fn(prod(fn(alpha, beta), alpha), beta)}},
        {U"#", {fn(setA, nat())}},
        {U"¶ℙ", {fn(setA, setType(setA))}},
        {U"×", {fn(prod(setA, setB), setType(prod(alpha, beta)))}},
        {U"→", {fn(prod(setA, setB), setType(fn(alpha, beta)))}},
        {U"⋆", {binOpType(tau)}},
        {U"ⓉⒻ", {b}},
        {U"∅", {setA}},
        {U"𝔹", {setType(b)}},
        {U"ℕ", numberSets},
        {U"ℤ", std::vector<Expr>(numberSets.begin() + 1, numberSets.end())},
        {U"ℚ", std::vector<Expr>(numberSets.begin() + 2, numberSets.end())},
        {U"ℝ", std::vector<Expr>(numberSets.begin() + 3, numberSets.end())},
        {U"ℂ", std::vector<Expr>(numberSets.begin() + 4, numberSets.end())},
    };
    std::map<char32_t, std::vector<Expr>> table;
    // emplace keeps an existing entry, so a character listed in two rows would retain the
    // signatures of the earlier row.
    for (const auto& [chars, sigs] : rows)
        for (char32_t c : chars) table.emplace(c, sigs);
    return table;
}

}  // namespace

const std::vector<Expr>& opTypes(char32_t c) {
    static const std::map<char32_t, std::vector<Expr>> table = buildTable();
    auto it = table.find(c);
    if (it == table.end()) throw InternalError("opTypes '" + charText(c) + "': undefined!");
    return it->second;
}

}  // namespace provana::model
