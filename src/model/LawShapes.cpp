#include "model/LawShapes.h"

#include <algorithm>

namespace provana::model {

namespace {

const std::string* varName(const Expr& e) {
    const Var* v = as<Var>(e);
    return v ? &v->name : nullptr;
}

// a o b with two variables.
struct VarPair {
    char32_t op;
    const std::string* a;
    const std::string* b;
};

std::optional<VarPair> varPair(const Expr& e) {
    const Bin* bin = as<Bin>(e);
    if (!bin) return std::nullopt;
    const std::string* a = varName(bin->left);
    const std::string* b = varName(bin->right);
    if (!a || !b) return std::nullopt;
    return VarPair{bin->op, a, b};
}

// (a inner b) outer c with three different names.
struct Triple {
    char32_t inner, outer;
    const std::string *a, *b, *c;
};

std::optional<Triple> leftGrouped(const Expr& e) {
    const Bin* outer = as<Bin>(e);
    if (!outer) return std::nullopt;
    const auto in = varPair(outer->left);
    const std::string* c = varName(outer->right);
    if (!in || !c) return std::nullopt;
    if (*in->a == *in->b || *in->a == *c || *in->b == *c) return std::nullopt;
    return Triple{in->op, outer->op, in->a, in->b, c};
}

// Whether e is exactly a first (b second c) with the triple's names.
bool rightGroupedAs(const Expr& e, char32_t first, char32_t second, const Triple& t) {
    const Bin* outer = as<Bin>(e);
    if (!outer || outer->op != first) return false;
    const std::string* a = varName(outer->left);
    const auto in = varPair(outer->right);
    return a && in && in->op == second && *a == *t.a && *in->a == *t.b && *in->b == *t.c;
}

// The two sides of a law joined by ≡ or =.
const Bin* lawSides(const Expr& e) {
    const Bin* b = as<Bin>(e);
    if (!b || lawConnectives.find(b->op) == std::u32string_view::npos) return nullptr;
    return b;
}

// Tries the left side as the left-grouped one, else the right side.
template <class Accept>
auto groupedLaw(const Expr& e, Accept accept) -> decltype(accept(std::declval<Triple>(), e)) {
    const Bin* law = lawSides(e);
    if (!law) return std::nullopt;
    if (auto t = leftGrouped(law->left)) return accept(*t, law->right);
    if (auto t = leftGrouped(law->right)) return accept(*t, law->left);
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> isAssocLaw(const Expr& e) {
    return groupedLaw(e, [](const Triple& t, const Expr& other) -> std::optional<char32_t> {
        if (t.inner != t.outer || !rightGroupedAs(other, t.inner, t.inner, t)) return std::nullopt;
        return t.inner;
    });
}

std::optional<std::pair<char32_t, char32_t>> isMutAssocLaw(const Expr& e) {
    return groupedLaw(e, [](const Triple& t, const Expr& other) -> std::optional<std::pair<char32_t, char32_t>> {
        if (t.inner == t.outer || !rightGroupedAs(other, t.inner, t.outer, t)) return std::nullopt;
        return std::pair{t.inner, t.outer};
    });
}

std::optional<char32_t> isSymLaw(const Expr& e) {
    const Bin* law = as<Bin>(e);
    if (!law) return std::nullopt;
    const auto l = varPair(law->left);
    const auto r = varPair(law->right);
    if (!l || !r) return std::nullopt;
    if (lawConnectives.find(law->op) == std::u32string_view::npos) return std::nullopt;
    if (l->op != r->op || *l->a != *r->b || *l->b != *r->a || *l->a == *l->b) return std::nullopt;
    return l->op;
}

std::vector<std::pair<char32_t, Law>> getSymLaws(const std::vector<Law>& laws) {
    std::vector<std::pair<char32_t, Law>> result;
    for (const Law& law : laws)
        if (auto op = isSymLaw(law.formula)) result.push_back({*op, law});
    return result;
}

std::vector<std::pair<std::pair<char32_t, char32_t>, Law>> getMutAssocLaws(const std::vector<Law>& laws) {
    std::vector<char32_t> symmetric;
    for (const auto& s : getSymLaws(laws)) symmetric.push_back(s.first);
    const auto isSym = [&](char32_t c) { return std::find(symmetric.begin(), symmetric.end(), c) != symmetric.end(); };
    std::vector<std::pair<std::pair<char32_t, char32_t>, Law>> result;
    for (const Law& law : laws)
        if (auto ops = isMutAssocLaw(law.formula)) {
            result.push_back({*ops, law});
            if (isSym(ops->first) && isSym(ops->second)) result.push_back({{ops->second, ops->first}, law});
        }
    return result;
}

bool isSymEquiv(const Law& law) { return !law.numbers.empty() && law.numbers.front() == symEquivNumber; }

}  // namespace provana::model
