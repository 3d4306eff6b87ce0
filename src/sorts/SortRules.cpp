#include "sorts/SortRules.h"

#include "model/Builders.h"
#include "sorts/OpTypes.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace provana::sorts {

using model::Expr;

namespace {

using Id = SortSolver::Id;

// A signature compiled for the solver: the sort terms of the table with
// their type variables, and the places where the signatures of one row
// differ as shared holes.
struct Shape {
    enum class K : std::uint8_t { Bool, Num, Var, Hole, Set, Tuple, Fun };
    K k = K::Var;
    NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;
    int id = 0;               // Var: the type variable; Hole: the hole
    std::vector<Shape> kids;  // Set: element; Tuple: components; Fun: argument, result
};

struct Hole {
    NumLevel lo = NumLevel::Complex, hi = NumLevel::Nat;
    bool set = false;
};

struct Signature {
    Shape shape;
    std::vector<Hole> holes;
    int vars = 0;
    bool groundResult = false;  // a function whose result has no variable and no hole
    bool allBool = false;       // 𝔹 → 𝔹 or 𝔹 × 𝔹 → 𝔹
};

bool allBool(const Shape& s) {
    if (s.k == Shape::K::Bool) return true;
    if (s.k != Shape::K::Fun && s.k != Shape::K::Tuple) return false;
    return std::all_of(s.kids.begin(), s.kids.end(), allBool);
}

bool ground(const Shape& s) {
    if (s.k == Shape::K::Var || s.k == Shape::K::Hole) return false;
    return std::all_of(s.kids.begin(), s.kids.end(), ground);
}

std::optional<NumLevel> levelOf(char32_t c) {
    switch (c) {
        case U'ℕ': return NumLevel::Nat;
        case U'ℤ': return NumLevel::Int;
        case U'ℚ': return NumLevel::Rat;
        case U'ℝ': return NumLevel::Real;
        case U'ℂ': return NumLevel::Complex;
        default: return std::nullopt;
    }
}

std::optional<NumLevel> levelOf(const Expr& e) {
    const auto* c = model::as<model::Const>(e);
    if (!c) return std::nullopt;
    return levelOf(c->constant);
}

class Compiler {
public:
    Signature compile(const std::vector<Expr>& sigs) {
        Signature s;
        s.shape = sigs.size() == 1 ? convert(sigs.front()) : antiUnify(sigs);
        s.holes = std::move(holes_);
        s.vars = static_cast<int>(varNames_.size());
        return s;
    }

private:
    std::vector<std::string> varNames_;
    std::vector<Hole> holes_;
    std::vector<std::vector<Expr>> holeKeys_;

    Shape convert(const Expr& e) {
        Shape s;
        if (const auto* v = model::as<model::Var>(e)) {
            s.k = Shape::K::Var;
            auto at = std::find(varNames_.begin(), varNames_.end(), v->name);
            s.id = static_cast<int>(at - varNames_.begin());
            if (at == varNames_.end()) varNames_.push_back(v->name);
        } else if (auto level = levelOf(e)) {
            s.k = Shape::K::Num;
            s.lo = *level;
        } else if (model::as<model::Const>(e)) {
            s.k = Shape::K::Bool;  // 𝔹, the only other type constant
        } else if (const auto* u = model::as<model::Un>(e)) {
            s.k = Shape::K::Set;
            s.kids.push_back(convert(u->operand));
        } else if (const auto* b = model::as<model::Bin>(e)) {
            s.k = b->op == U'×' ? Shape::K::Tuple : Shape::K::Fun;
            s.kids.push_back(convert(b->left));
            s.kids.push_back(convert(b->right));
        }
        return s;
    }

    static bool sameHead(const Expr& a, const Expr& b) {
        if (model::kindOf(a) != model::kindOf(b)) return false;
        if (const auto* ua = model::as<model::Un>(a)) return ua->op == model::as<model::Un>(b)->op;
        if (const auto* ba = model::as<model::Bin>(a)) return ba->op == model::as<model::Bin>(b)->op;
        if (const auto* ca = model::as<model::Const>(a)) return ca->constant == model::as<model::Const>(b)->constant;
        if (const auto* va = model::as<model::Var>(a)) return va->name == model::as<model::Var>(b)->name;
        return false;
    }

    static bool sameKey(const std::vector<Expr>& a, const std::vector<Expr>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].get() != b[i].get() && !(levelOf(a[i]) && levelOf(a[i]) == levelOf(b[i]))) return false;
        return true;
    }

    Shape antiUnify(const std::vector<Expr>& xs) {
        bool same = true;
        for (const Expr& x : xs) same = same && sameHead(x, xs.front());
        if (same && !model::as<model::Var>(xs.front()) && !model::as<model::Const>(xs.front())) {
            Shape s;
            if (const auto* u = model::as<model::Un>(xs.front())) {
                (void)u;
                s.k = Shape::K::Set;
                std::vector<Expr> kids;
                for (const Expr& x : xs) kids.push_back(model::as<model::Un>(x)->operand);
                s.kids.push_back(antiUnify(kids));
            } else {
                s.k = model::as<model::Bin>(xs.front())->op == U'×' ? Shape::K::Tuple : Shape::K::Fun;
                std::vector<Expr> lefts, rights;
                for (const Expr& x : xs) {
                    lefts.push_back(model::as<model::Bin>(x)->left);
                    rights.push_back(model::as<model::Bin>(x)->right);
                }
                s.kids.push_back(antiUnify(lefts));
                s.kids.push_back(antiUnify(rights));
            }
            return s;
        }
        if (same) return convert(xs.front());
        // The signatures differ here: a hole, shared with every place where they differ alike.
        Shape s;
        s.k = Shape::K::Hole;
        for (std::size_t i = 0; i < holeKeys_.size(); ++i) {
            if (sameKey(holeKeys_[i], xs)) {
                s.id = static_cast<int>(i);
                return s;
            }
        }
        Hole h;
        for (const Expr& x : xs) {
            if (auto level = levelOf(x)) {
                h.lo = std::min(h.lo, *level);
                h.hi = std::max(h.hi, *level);
            } else {
                h.set = true;
            }
        }
        s.id = static_cast<int>(holes_.size());
        holes_.push_back(h);
        holeKeys_.push_back(xs);
        return s;
    }
};

// The rows of the characters that the operator-type table leaves out or
// types otherwise, in its notation; each built when first needed.
struct OwnRow {
    std::u32string_view chars;
    std::vector<Expr> (*build)();
};

Expr alpha() { return model::mkVar("α"); }
Expr beta() { return model::mkVar("β"); }
Expr tau() { return model::mkVar("τ"); }
Expr relation(const Expr& a, const Expr& b) { return model::setType(prodType(a, b)); }

const OwnRow ownRows[] = {
    {U"<>≤≥≮≯≰≱", [] { return eachType(realNumTypes(), [](const Expr& t) { return funType(prodType(t, t), model::boolOp()); }); }},
    {U"₋", [] {
         const std::vector<Expr> fromInteger(numTypes().begin() + 1, numTypes().end());
         return eachType(fromInteger, [](const Expr& t) { return funType(t, t); });
     }},
    {U"₊", [] { return eachType(numTypes(), [](const Expr& t) { return funType(t, t); }); }},
    // Set difference, then subtraction: ℕ is not closed under it, so a
    // difference of numbers is an integer at least.
    {U"-", [] {
         const Expr setA = model::setType(alpha());
         std::vector<Expr> sigs{funType(prodType(setA, setA), setA)};
         for (auto t = numTypes().begin() + 1; t != numTypes().end(); ++t) sigs.push_back(funType(prodType(*t, *t), *t));
         return sigs;
     }},
    {U"⋯", [] { return std::vector<Expr>{funType(prodType(model::integer(), model::integer()), model::setType(model::integer()))}; }},
    {U"∼", [] { return std::vector<Expr>{funType(model::setType(alpha()), model::setType(alpha()))}; }},
    {U"⊖", [] {
         const Expr setA = model::setType(alpha());
         return std::vector<Expr>{funType(prodType(setA, setA), setA)};
     }},
    {U"︷", [] { return std::vector<Expr>{funType(alpha(), model::setType(alpha()))}; }},
    {U"˘", [] { return std::vector<Expr>{funType(relation(alpha(), beta()), relation(beta(), alpha()))}; }},
    {U"⁺⁻", [] { return std::vector<Expr>{funType(relation(alpha(), alpha()), relation(alpha(), alpha()))}; }},
    {U"⨾", [] {
         return std::vector<Expr>{funType(prodType(relation(alpha(), beta()), relation(beta(), tau())), relation(alpha(), tau()))};
     }},
    {U"↔", [] { return std::vector<Expr>{funType(prodType(model::setType(alpha()), model::setType(beta())), model::setType(relation(alpha(), beta())))}; }},
    // Composition of functions, (g ∘ f).x = g.(f.x): f's results are g's arguments.
    {U"∘", [] { return std::vector<Expr>{funType(prodType(funType(beta(), tau()), funType(alpha(), beta())), funType(alpha(), tau()))}; }},
    // The relative pseudo-complement of two relations of one sort.
    {U"➝", [] {
         const Expr r = relation(alpha(), beta());
         return std::vector<Expr>{funType(prodType(r, r), r)};
     }},
    // The residuals of relations: R ＼ S the greatest X with R ⨾ X ⊆ S, and
    // S ／ R the greatest X with X ⨾ R ⊆ S.
    {U"＼", [] {
         return std::vector<Expr>{funType(prodType(relation(alpha(), beta()), relation(alpha(), tau())), relation(beta(), tau()))};
     }},
    {U"／", [] {
         return std::vector<Expr>{funType(prodType(relation(alpha(), tau()), relation(beta(), tau())), relation(alpha(), beta()))};
     }},
    // Set operators of which nothing more is known: sets in, a set out.
    {U"⊕⊗", [] { return std::vector<Expr>{funType(prodType(model::setType(alpha()), model::setType(beta())), model::setType(tau()))}; }},
    {U"↙", [] { return std::vector<Expr>{funType(prodType(alpha(), beta()), alpha())}; }},
    {U"↘", [] { return std::vector<Expr>{funType(prodType(alpha(), beta()), beta())}; }},
    {U"⇙", [] { return std::vector<Expr>{funType(relation(alpha(), beta()), model::setType(alpha()))}; }},
    {U"⇘", [] { return std::vector<Expr>{funType(relation(alpha(), beta()), model::setType(beta()))}; }},
    {U"𝕀", [] { return std::vector<Expr>{funType(model::setType(alpha()), relation(alpha(), alpha()))}; }},
    {U"⒫", [] { return std::vector<Expr>{funType(model::integer(), model::boolOp())}; }},
    {U"𝐔", [] { return std::vector<Expr>{model::setType(alpha())}; }},
};

// The characters whose rows the operator-type table gives as they are.
constexpr std::u32string_view tableChars = U"≡≢∧∨⇒⇐⇏⇍¬=≠+·＾/↑↓⊓⊔∩∪⊍⊂⊃⊄⊅⊆⊇⊈⊉∈∉∋∌:.#¶ℙ×→⋆ⓉⒻ∅𝔹ℕℤℚℝℂ";

Signature compileRow(const std::vector<Expr>& sigs) {
    Signature sig = Compiler().compile(sigs);
    sig.groundResult = sig.shape.k == Shape::K::Fun && ground(sig.shape.kids[1]);
    sig.allBool = sig.shape.k == Shape::K::Fun && allBool(sig.shape);
    if (sig.vars > 4 || sig.holes.size() > 4) throw std::logic_error("a sort rule with too many variables");
    return sig;
}

// The signature of a character, compiled when first asked for; null for a
// character without a row.
const Signature* signatureOf(char32_t c) {
    static std::unordered_map<char32_t, std::optional<Signature>> compiled;
    auto [it, fresh] = compiled.try_emplace(c);
    if (fresh) {
        for (const OwnRow& row : ownRows)
            if (row.chars.find(c) != std::u32string_view::npos) it->second = compileRow(row.build());
        if (!it->second && tableChars.find(c) != std::u32string_view::npos) it->second = compileRow(opTypes(c));
    }
    return it->second ? &*it->second : nullptr;
}

// The cells of one use of a signature: its type variables and holes, made
// where first met (a signature has at most four of each).
struct Instance {
    std::array<Id, 4> vars{-1, -1, -1, -1}, holes{-1, -1, -1, -1};
};

// `place`: the shape is an operand's place, where a number sort of the
// table is the highest that the operand may have (ℤ for the bounds of a
// range); elsewhere it is the least, open above.
Id instantiate(SortSolver& s, const Signature& sig, const Shape& shape, Instance& in, bool place = false) {
    switch (shape.k) {
        case Shape::K::Bool: return s.boolean();
        case Shape::K::Num: return place ? s.num(shape.lo, shape.lo) : s.num(shape.lo);
        case Shape::K::Var:
            if (in.vars[shape.id] < 0) in.vars[shape.id] = s.any();
            return in.vars[shape.id];
        case Shape::K::Hole: {
            if (in.holes[shape.id] < 0) {
                const Hole& h = sig.holes[shape.id];
                in.holes[shape.id] = h.set ? s.setOrNum(h.lo, h.hi) : s.num(h.lo, h.hi);
            }
            return in.holes[shape.id];
        }
        case Shape::K::Set: return s.set(instantiate(s, sig, shape.kids[0], in));
        case Shape::K::Tuple: {
            const Id a = instantiate(s, sig, shape.kids[0], in);
            return s.tuple({a, instantiate(s, sig, shape.kids[1], in)});
        }
        case Shape::K::Fun: {
            const Id a = instantiate(s, sig, shape.kids[0], in);
            return s.fun(a, instantiate(s, sig, shape.kids[1], in));
        }
    }
    return s.any();
}

Id instantiate(SortSolver& s, const Signature& sig, const Shape& shape) {
    Instance in;
    return instantiate(s, sig, shape, in);
}

// A power b ＾ e: the base lies below a number place, the exponent below
// a number place of its own, and the result is as high as the two make it
// (SortSolver::power).
std::optional<Id> powerSort(SortSolver& s, const Id* operands, OperandClash& clash, SortSolver::Cause whole,
                            const SortSolver::Cause* parts) {
    const Id base = s.num(NumLevel::Nat), exponent = s.num(NumLevel::Nat), result = s.num(NumLevel::Nat);
    if (s.softReading()) s.result(result);
    for (std::size_t i = 0; i < 2; ++i) {
        if (parts) s.relating(whole, parts[i]);
        if (!s.below(operands[i], i == 0 ? base : exponent)) {
            clash = {i, i == 0 ? base : exponent};
            return std::nullopt;
        }
    }
    if (!s.power(base, exponent, result)) {
        clash = {1, exponent};
        return std::nullopt;
    }
    return result;
}

// A range a ⋯ b where the author's formulas are read: two integer bounds,
// and the elements as low as the lower bound's sort (a range from a
// natural holds naturals, and in a binder's range anchors what is drawn
// from it).
std::optional<Id> rangeSort(SortSolver& s, const Id* operands, OperandClash& clash, SortSolver::Cause whole,
                            const SortSolver::Cause* parts) {
    const Id element = s.num(NumLevel::Nat, NumLevel::Int);
    s.result(element);
    if (s.anchoring()) s.anchor(element);
    for (std::size_t i = 0; i < 2; ++i) {
        if (parts) s.relating(whole, parts[i]);
        const Id bound = s.num(NumLevel::Int, NumLevel::Int);
        if (!s.below(operands[i], bound)) {
            clash = {i, bound};
            return std::nullopt;
        }
    }
    if (parts) s.relating(whole, parts[0]);
    if (!s.below(operands[0], element)) {
        clash = {0, element};
        return std::nullopt;
    }
    return s.set(element);
}

}  // namespace

bool hasSortRule(char32_t op) { return signatureOf(op) != nullptr; }

std::optional<Id> applySortRule(SortSolver& s, char32_t op, const std::vector<Id>& operands, OperandClash& clash) {
    return applySortRule(s, op, operands.data(), operands.size(), clash);
}

std::optional<Id> applySortRule(SortSolver& s, char32_t op, const Id* operands, std::size_t n, OperandClash& clash,
                                SortSolver::Cause whole, const SortSolver::Cause* parts) {
    const Signature* found = signatureOf(op);
    if (!found) return s.any();
    const Signature& sig = *found;
    if (sig.shape.k != Shape::K::Fun) return s.any();
    // Operand i lies below the sort of its place; where it cannot, the
    // clash names both (the cells as they were where SortSolver::failAt
    // refused the relation, else maybe half changed).
    auto takesPlace = [&](std::size_t i, Id place) {
        if (parts) s.relating(whole, parts[i]);
        if (s.below(operands[i], place)) return true;
        clash = {i, place};
        return false;
    };
    if (sig.allBool) {
        // The connectives: every operand a boolean, and so the result.
        const Id b = s.boolean(), root = s.find(b);
        for (std::size_t i = 0; i < n; ++i)
            if (s.find(operands[i]) != root && !takesPlace(i, b)) return std::nullopt;
        return b;
    }
    if (op == U'＾' && n == 2) return powerSort(s, operands, clash, whole, parts);
    if (op == U'⋯' && n == 2 && s.softReading()) return rangeSort(s, operands, clash, whole, parts);
    Instance in;
    const Shape& domain = sig.shape.kids[0];
    // A binary operator's operands take the places of its pair; those of a
    // chain of it beyond the second take the first's place.
    Id first = -1, second = -1;
    if (n >= 2 && domain.k == Shape::K::Tuple) {
        first = instantiate(s, sig, domain.kids[0], in, true);
        second = instantiate(s, sig, domain.kids[1], in, true);
    } else if (n == 1) {
        first = instantiate(s, sig, domain, in, true);
    } else {
        return s.any();
    }
    const Id result = instantiate(s, sig, sig.shape.kids[1], in);
    // A bound that reaches the result bounds it, not its operands; the
    // element of a membership is drawn from its set.
    if (s.softReading() && sig.shape.kids[1].k != Shape::K::Bool) s.result(result);
    if (s.softReading() && (op == U'∈' || op == U'∉') && n == 2) s.drawn(first);
    for (std::size_t i = 0; i < n; ++i)
        if (!takesPlace(i, i == 1 ? second : first)) return std::nullopt;
    return result;
}

std::optional<Id> groundResult(SortSolver& s, char32_t op) {
    switch (op) {
        case U'∀':
        case U'∃':
        case U'≣': return s.boolean();
        default: break;
    }
    // A range's elements take the sort of its lower bound where the
    // author's formulas are read: it is read whole.
    if (op == U'⋯' && s.softReading()) return std::nullopt;
    const Signature* sig = signatureOf(op);
    if (!sig || !sig->groundResult) return std::nullopt;
    return instantiate(s, *sig, sig->shape.kids[1]);
}

Id constantSort(SortSolver& s, char32_t c) {
    if (s.softReading())
        if (const std::optional<NumLevel> level = levelOf(c)) {
            // The numbers of that sort exactly: a dummy drawn from ℕ is a natural.
            const Id element = s.num(*level, *level);
            s.result(element);
            if (*level == NumLevel::Nat && s.anchoring()) s.anchor(element);
            const Id numbers = s.set(element);
            s.rigid(numbers);
            return numbers;
        }
    const Signature* sig = signatureOf(c);
    if (!sig) return s.any();
    return instantiate(s, *sig, sig->shape);
}

Id quantifierSort(SortSolver& s, char32_t q) {
    switch (q) {
        case U'∀':
        case U'∃':
        case U'≣': return s.boolean();
        case U'∑':
        case U'∏':
        case U'⇊':
        case U'⇈': return s.num(NumLevel::Nat);
        case U'⋂':
        case U'⋃': return s.set(s.any());
        default: return s.any();
    }
}

}  // namespace provana::sorts
