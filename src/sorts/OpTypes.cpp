/*
 * Maps an operator or constant character to the signatures it may have. The fixed lists of number
 * types are expanded into one signature per type by eachType, and buildTable joins these with the
 * polymorphic signatures over α, β and τ. The table is built on the first lookup by opTypes and
 * then stays unchanged, so the references handed out hold until the program ends.
 */
#include "sorts/OpTypes.h"

#include "InternalError.h"
#include "model/Builders.h"
#include "model/Chars.h"

#include <map>
#include <string_view>

namespace provana::sorts {

using model::Expr;

Expr binOpType(const Expr& t) { return model::mkBin(U'→', model::mkBin(U'×', t, t), t); }

// The order is part of the contract: buildTable cuts the sets of these types by position, so a
// type moved or inserted here would shift the signatures of ℤ, ℚ, ℝ and ℂ.
const std::vector<Expr>& numTypes() {
    static const std::vector<Expr> v = {model::nat(), model::integer(), model::rational(), model::real(), model::complex()};
    return v;
}
const std::vector<Expr>& realNumTypes() {
    static const std::vector<Expr> v = {model::nat(), model::integer(), model::rational(), model::real()};
    return v;
}
const std::vector<Expr>& fractionalNumTypes() {
    static const std::vector<Expr> v = {model::rational(), model::real(), model::complex()};
    return v;
}
const std::vector<Expr>& rationalNumTypes() {
    static const std::vector<Expr> v = {model::nat(), model::integer(), model::rational()};
    return v;
}
const std::vector<Expr>& integralNumTypes() {
    static const std::vector<Expr> v = {model::nat(), model::integer()};
    return v;
}

Expr funType(const Expr& a, const Expr& b) { return model::mkBin(U'→', a, b); }
Expr prodType(const Expr& a, const Expr& b) { return model::mkBin(U'×', a, b); }

// The result keeps the order of ts, one entry for each. The former is a plain function pointer, so
// a lambda that captures cannot be passed.
std::vector<Expr> eachType(const std::vector<Expr>& ts, Expr (*former)(const Expr&)) {
    std::vector<Expr> r;
    for (const Expr& t : ts) r.push_back(former(t));
    return r;
}

namespace {

std::map<char32_t, std::vector<Expr>> buildTable() {
    const Expr alpha = model::mkVar("α"), beta = model::mkVar("β"), tau = model::mkVar("τ");
    const Expr setA = model::setType(alpha), setB = model::setType(beta);
    const Expr b = model::boolOp();
    const std::vector<Expr> arith = eachType(numTypes(), binOpType);
    // Minus also works on sets: its set signature comes first, followed by the five arithmetic
    // ones.
    std::vector<Expr> minusSigs = {funType(prodType(setA, setA), setA)};
    minusSigs.insert(minusSigs.end(), arith.begin(), arith.end());
    // A number set may stand as a set of any larger number type. ℕ gets all five entries, ¶ℕ to
    // ¶ℂ; ℤ starts at index 1 and gets four; ℂ starts at index 4 and gets ¶ℂ alone.
    const std::vector<Expr> numberSets = eachType(numTypes(), model::setType);

    // Each character of a row's string gets a copy of the row's whole signature list.
    const std::vector<std::pair<std::u32string_view, std::vector<Expr>>> rows = {
        {U"≡≢∧∨⇒⇐⇏⇍", {funType(prodType(b, b), b)}},
        {U"¬", {funType(b, b)}},
        {U"=≠", {funType(prodType(alpha, alpha), b)}},
        {U"+·＾", arith},
        {U"-", minusSigs},
        {U"/", eachType(fractionalNumTypes(), binOpType)},
        {U"<>≤≥≮≯≰≱↑↓⊓⊔", eachType(realNumTypes(), binOpType)},
        {U"∩∪⊍", {funType(prodType(setA, setA), setA)}},
        {U"⊂⊃⊄⊅⊆⊇⊈⊉", {funType(prodType(setA, setA), b)}},
        {U"∈∉", {funType(prodType(alpha, setA), b)}},
        {U"∋∌", {funType(prodType(setA, alpha), b)}},
        {U":", {funType(prodType(alpha, setA), alpha)}},
        {U".", {funType(prodType(funType(alpha, beta), alpha), beta)}},
        {U"#", {funType(setA, model::nat())}},
        {U"¶ℙ", {funType(setA, model::setType(setA))}},
        {U"×", {funType(prodType(setA, setB), model::setType(prodType(alpha, beta)))}},
        {U"→", {funType(prodType(setA, setB), model::setType(funType(alpha, beta)))}},
        {U"⋆", {binOpType(tau)}},
        {U"ⓉⒻ", {b}},
        {U"∅", {setA}},
        {U"𝔹", {model::setType(b)}},
        {U"ℕ", numberSets},
        {U"ℤ", std::vector<Expr>(numberSets.begin() + 1, numberSets.end())},
        {U"ℚ", std::vector<Expr>(numberSets.begin() + 2, numberSets.end())},
        {U"ℝ", std::vector<Expr>(numberSets.begin() + 3, numberSets.end())},
        {U"ℂ", std::vector<Expr>(numberSets.begin() + 4, numberSets.end())},
    };
    std::map<char32_t, std::vector<Expr>> table;
    // emplace leaves an existing entry alone, so a character listed in two rows would keep the
    // signatures of the earlier one.
    for (const auto& [chars, sigs] : rows)
        for (char32_t c : chars) table.emplace(c, sigs);
    return table;
}

}  // namespace

// A character without a row throws instead of giving an empty list, so callers always receive at
// least one signature.
const std::vector<Expr>& opTypes(char32_t c) {
    static const std::map<char32_t, std::vector<Expr>> table = buildTable();
    auto it = table.find(c);
    if (it == table.end()) throw InternalError("opTypes '" + model::charText(c) + "': undefined!");
    return it->second;
}

}  // namespace provana::sorts
