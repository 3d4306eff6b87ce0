/*
 * Builds a table of small calculations, each bringing a value of a chosen number level to a law
 * variable whose sort is bounded. The bounds are read from the laws' sorts, the ways say how a
 * value reaches the variable, and the routes say how the calculation uses the law. Generator
 * crosses the three on the sides of each bound, builds a Document for each combination that
 * applies, and writes it out as text beside its formulas. A combination given up for want of a
 * value, of a text or of free names is counted in the caller's tally.
 */
#include "checker/support/SortBoundRows.h"

#include "checker/support/DocumentText.h"
#include "laws/Laws.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"
#include "model/FreeVars.h"
#include "sorts/LawSorts.h"

#include <functional>
#include <set>
#include <utility>

namespace provana::checker::testing {

namespace {

using model::Expr;
using sorts::NumLevel;

// The names the ways bind or declare beside the law variable's own name; no
// law with a bound uses them.
constexpr const char* helperNames[] = {"i", "f", "p", "n", "q", "T"};

Expr num(long n) { return model::mkIntLit(mpz_class(n)); }
Expr var(const std::string& name) { return model::mkVar(name); }
Expr half() { return model::binary(U'/', num(1), num(2)); }
Expr power(const Expr& a, const Expr& b) { return model::binary(U'＾', a, b); }
Expr applied(const Expr& f, const Expr& x) { return model::binary(U'.', f, x); }
Expr forall(const std::string& v, std::optional<Expr> type, std::optional<Expr> range, const Expr& body) {
    return model::mkQuant(U'∀', {{v, std::move(type)}}, std::move(range), body);
}

// Steps to the next level by its number, which takes the enumerators to be consecutive and in
// order. Neither function checks the ends: bounds calls above just for levels under Complex, and
// below just for levels over Nat.
NumLevel above(NumLevel l) { return static_cast<NumLevel>(static_cast<int>(l) + 1); }
NumLevel below(NumLevel l) { return static_cast<NumLevel>(static_cast<int>(l) - 1); }
std::string levelText(NumLevel l) { return std::string(sorts::levelSymbol(l)); }

// A value of the level: 2, ₋1, 1/2, 2^(1/2) (a natural to a rational
// exponent is real), (0 - 2)^(1/2) (an integer to one is complex).
std::optional<Expr> valueAt(NumLevel l) {
    // Each of the five levels has a value, so the empty result callers test for would come up just
    // for a level without a case here.
    switch (l) {
        case NumLevel::Nat: return num(2);
        case NumLevel::Int: return model::preMinus(num(1));
        case NumLevel::Rat: return half();
        case NumLevel::Real: return power(num(2), half());
        case NumLevel::Complex: return power(model::binary(U'-', num(0), num(2)), half());
    }
    return std::nullopt;
}

Expr typeAt(NumLevel l) {
    switch (l) {
        case NumLevel::Nat: return model::nat();
        case NumLevel::Int: return model::integer();
        case NumLevel::Rat: return model::rational();
        case NumLevel::Real: return model::real();
        case NumLevel::Complex: return model::complex();
    }
    return model::complex();
}

// How a value reaches the law variable v: what replaces v in the instance,
// the formula around the instance (binding v or a helper), the types
// declared before the calculation, a formula over v added by a step of its
// own; or the type given to the law's own dummy v.
struct Delivery {
    Expr value;
    // Goes around each formula of the calculation that the value's names must be bound in, so that
    // a step changes the inside alone. Empty where the value needs no context, and the \ThisIs
    // routes require it to be empty.
    std::function<Expr(const Expr&)> around;
    std::vector<std::pair<std::string, Expr>> declared;
    // Put into a further step at the end, away from the instance; it reaches v because v is free
    // and so the same name throughout the calculation.
    std::optional<Expr> witness;
    bool free = false;        // the value is v itself, free in the calculation
    bool typesDummy = false;  // the value is the type of the law's dummy v
};

Delivery just(Expr value) {
    Delivery d;
    d.value = std::move(value);
    return d;
}

using Make = std::function<std::optional<Delivery>(NumLevel, const std::string&)>;

struct Way {
    const char* name;
    // Takes the level and the law variable's name, and returns nothing where this way cannot write
    // a value of that level.
    Make make;
    // Whether the value raises an untyped name rather than being of its sort.
    bool raises = false;
    bool forDummy = false;  // a way for a dummy of the law (else for a variable that is none)
};

// A value in the range of a quantification over a helper dummy i: i = value.
Make overRange(char32_t quantifier) {
    // The value is the result of the quantification itself: at ℚ, the sum of i over the range i =
    // 1/2. The dummy i carries no type, so its level can come from the equation alone. Nothing is
    // bound outside the value, hence no use for the variable's name.
    return [quantifier](NumLevel l, const std::string&) -> std::optional<Delivery> {
        auto v = valueAt(l);
        if (!v) return std::nullopt;
        return just(model::mkQuant(quantifier, {{"i", std::nullopt}}, model::binary(U'=', var("i"), *v), var("i")));
    };
}

// v bound around the instance by `wrap`, where the level has a value.
Make bound(std::function<Expr(const std::string&, const Expr&, const Expr&)> wrap) {
    // The value put in place of v is v itself, so the instance keeps the law's own name and the
    // binder that wrap sets around it catches it. The closure holds copies, since around is called
    // after make has returned.
    return [wrap](NumLevel l, const std::string& v) -> std::optional<Delivery> {
        auto value = valueAt(l);
        if (!value) return std::nullopt;
        Delivery d = just(var(v));
        d.around = [wrap, v, val = *value](const Expr& e) { return wrap(v, val, e); };
        return d;
    };
}

// A way's position in the list counts: rows uses it to choose the route of a sampled variable, so
// inserting or moving a way changes which combinations are made.
const std::vector<Way>& ways() {
    static const std::vector<Way> all = {
        {"a numeral",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // valueAt writes the levels above ℚ as powers, which have a way of their own below.
             if (l > NumLevel::Rat) return std::nullopt;
             return just(*valueAt(l));
         }},
        {"a typed dummy of ∀",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             Delivery d = just(var(v));
             d.around = [v, l](const Expr& e) { return forall(v, typeAt(l), std::nullopt, e); };
             return d;
         }},
        {"equated in the range of ∀", bound([](const std::string& v, const Expr& value, const Expr& e) {
             return forall(v, std::nullopt, model::binary(U'=', var(v), value), e);
         }), true},
        {"drawn from a set in the range of ∀", bound([](const std::string& v, const Expr& value, const Expr& e) {
             return forall(v, std::nullopt, model::binary(U'∈', var(v), model::mkSetEnum({value})), e);
         }), true},
        {"equated in the range of ∃", bound([](const std::string& v, const Expr& value, const Expr& e) {
             return model::mkQuant(U'∃', {{v, std::nullopt}}, model::binary(U'=', var(v), value), e);
         }), true},
        {"equated in the range of a comprehension", bound([](const std::string& v, const Expr& value, const Expr& e) {
             return model::mkSetCompr({{v, std::nullopt}}, model::binary(U'=', var(v), value), e);
         }), true},
        {"the value of ∑ over a range", overRange(U'∑')},
        {"the value of ∏ over a range", overRange(U'∏')},
        {"the value of ↑ over a range", overRange(U'⇈')},
        {"the value of ↓ over a range", overRange(U'⇊')},
        {"a function's result",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // The value is f.1, whose level comes from the result type of f; the argument type
             // stays at ℤ, so the level under test stands in one place.
             Delivery d = just(applied(var("f"), num(1)));
             d.around = [l](const Expr& e) {
                 return forall("f", model::binary(U'→', model::integer(), typeAt(l)), std::nullopt, e);
             };
             return d;
         }},
        {"a function's argument",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             // v is untyped and gets its level from its use in the range f.v, where f takes
             // arguments of the level. The quantification over f is the outer one, because the
             // inner range needs f in scope.
             Delivery d = just(var(v));
             d.around = [l, v](const Expr& e) {
                 return forall("f", model::binary(U'→', typeAt(l), model::boolOp()), std::nullopt,
                               forall(v, std::nullopt, applied(var("f"), var(v)), e));
             };
             return d;
         },
         true},
        {"a pair's first component",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // The other component is always ℤ, so just the projected one carries the level under
             // test; the next way is the mirror image.
             Delivery d = just(applied(model::proj1(), var("p")));
             d.around = [l](const Expr& e) {
                 return forall("p", model::binary(U'×', typeAt(l), model::integer()), std::nullopt, e);
             };
             return d;
         }},
        {"a pair's second component",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             Delivery d = just(applied(model::proj2(), var("p")));
             d.around = [l](const Expr& e) {
                 return forall("p", model::binary(U'×', model::integer(), typeAt(l)), std::nullopt, e);
             };
             return d;
         }},
        {"a substitution", bound([](const std::string& v, const Expr& value, const Expr& e) {
             return model::mkSubst(e, {v}, {value});
         }), true},
        {"a difference (-)",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // At ℤ the operands are the naturals 0 and 1, so the difference alone brings the
             // level, where valueAt would supply ₋1, an integer already. At ℚ and ℂ the operand
             // brings it, as in 0 - 1/2.
             if (l == NumLevel::Int) return just(model::binary(U'-', num(0), num(1)));
             if (l == NumLevel::Nat || l == NumLevel::Real) return std::nullopt;
             return just(model::binary(U'-', num(0), *valueAt(l)));
         }},
        {"a quotient of integers (/)",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // Both operands are integers, n by its type and 2 as a numeral, so the quotient alone
             // makes the value rational. Other levels have no row here.
             if (l != NumLevel::Rat) return std::nullopt;
             Delivery d = just(model::binary(U'/', var("n"), num(2)));
             d.around = [](const Expr& e) { return forall("n", model::integer(), std::nullopt, e); };
             return d;
         }},
        {"a power (^)",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // One operator gives all five levels, by its base and exponent: 2^2 is natural, (0 -
             // 2)^2 an integer, 2^(0 - 1) rational, 2^(1/2) real and (0 - 2)^(1/2) complex.
             switch (l) {
                 case NumLevel::Nat: return just(power(num(2), num(2)));
                 case NumLevel::Int: return just(power(model::binary(U'-', num(0), num(2)), num(2)));
                 case NumLevel::Rat: return just(power(num(2), model::binary(U'-', num(0), num(1))));
                 case NumLevel::Real: return just(power(num(2), half()));
                 case NumLevel::Complex: return just(power(model::binary(U'-', num(0), num(2)), half()));
             }
             return std::nullopt;
         }},
        {"a type declared in decls",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             // The level comes from the declaration ahead of the calculation, so the instance is
             // the law's own formula and needs nothing around it.
             Delivery d = just(var(v));
             d.declared = {{v, typeAt(l)}};
             d.free = true;
             return d;
         }},
        {"equated in another formula",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             auto value = valueAt(l);
             if (!value) return std::nullopt;
             Delivery d = just(var(v));
             // The instance says nothing about the level; it comes from the equation in another
             // formula, and the two are linked by the free name v.
             d.witness = model::binary(U'=', var(v), *value);
             d.free = true;
             return d;
         },
         true},
        {"drawn from a set in another formula",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             auto value = valueAt(l);
             if (!value) return std::nullopt;
             Delivery d = just(var(v));
             d.witness = model::binary(U'∈', var(v), model::mkSetEnum({*value}));
             d.free = true;
             return d;
         },
         true},
        {"equated in a conjunct before the instance",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             auto value = valueAt(l);
             if (!value) return std::nullopt;
             Delivery d = just(var(v));
             // The disjunct true makes this conjunct true whatever v is, so the formula around the
             // instance says the same as before while v = value still stands in it. free stays
             // false, which keeps this way off the goal route, whose step to a bare true has
             // nothing around it.
             const Expr said = model::binary(U'∨', model::binary(U'=', var(v), *value), model::trueOp());
             d.around = [said](const Expr& e) { return model::binary(U'∧', said, e); };
             return d;
         },
         true},
        {"equated in a conjunct after the instance",
         [](NumLevel l, const std::string& v) -> std::optional<Delivery> {
             auto value = valueAt(l);
             if (!value) return std::nullopt;
             Delivery d = just(var(v));
             // The same conjunct as above on the other side, so that the instance is met before
             // the equation that gives v its level.
             const Expr said = model::binary(U'∨', model::binary(U'=', var(v), *value), model::trueOp());
             d.around = [said](const Expr& e) { return model::binary(U'∧', e, said); };
             return d;
         },
         true},
        {"the law's dummy typed",
         [](NumLevel l, const std::string&) -> std::optional<Delivery> {
             // The value is a type here, so instance has to go through typed, not replaced; this
             // is the single way for a law's own dummies.
             Delivery d = just(typeAt(l));
             d.typesDummy = true;
             return d;
         },
         false, true},
    };
    return all;
}

enum class Route { Forward, Backward, ToTrue, FromTrue, LawFirst, LawSecond, ThisIsNumber, ThisIsFormula, Goal };
// A new route must be listed here too, or rows never tries it. The order matters as well, since a
// sampled variable's route is chosen by its position.
constexpr Route routes[] = {Route::Forward,  Route::Backward,     Route::ToTrue,        Route::FromTrue, Route::LawFirst,
                            Route::LawSecond, Route::ThisIsNumber, Route::ThisIsFormula, Route::Goal};

const char* routeName(Route r) {
    switch (r) {
        case Route::Forward: return "a rewrite, left side to right";
        case Route::Backward: return "a rewrite, right side to left";
        case Route::ToTrue: return "the instance to true";
        case Route::FromTrue: return "true to the instance";
        case Route::LawFirst: return "two rewrites, the law first";
        case Route::LawSecond: return "two rewrites, the law second";
        case Route::ThisIsNumber: return "\\ThisIs by number";
        case Route::ThisIsFormula: return "\\ThisIs by the law's formula";
        case Route::Goal: return "a goal by number";
    }
    return "";
}

// The formula with the free occurrences of `name` replaced; nothing where a
// binder on the way would capture a free name of the value.
std::optional<Expr> replaced(const Expr& e, const std::string& name, const Expr& value,
                             const std::set<std::string>& valueNames) {
    using model::as;
    auto go = [&](const Expr& x) { return replaced(x, name, value, valueNames); };
    // Returns false where a dummy would capture a name of the value, and reports through shadows
    // that a dummy has the replaced name.
    auto binds = [&](const std::vector<model::Dummy>& ds, bool& shadows) {
        for (const model::Dummy& d : ds) {
            if (d.first == name) shadows = true;
            // The test goes by names alone. Putting n/2 for x under a binder of n would tie the
            // value's n to that binder, so the formula is refused, even if x does not occur below
            // it.
            if (valueNames.count(d.first)) return false;
        }
        return true;
    };
    if (auto* v = as<model::Var>(e)) return v->name == name ? value : e;
    if (auto* u = as<model::Un>(e)) {
        auto x = go(u->operand);
        if (!x) return std::nullopt;
        return model::mkUn(u->op, *x);
    }
    if (auto* b = as<model::Bin>(e)) {
        auto l = go(b->left), r = go(b->right);
        if (!l || !r) return std::nullopt;
        return model::mkBin(b->op, *l, *r);
    }
    if (auto* q = as<model::Quant>(e)) {
        bool shadows = false;
        if (!binds(q->dummies, shadows)) return std::nullopt;
        // Below a binder of the same name the occurrences belong to the dummy, so nothing is
        // replaced.
        if (shadows) return e;
        std::optional<Expr> range;
        // The assignment inside the condition keeps two cases apart: a missing range stays
        // missing, while a range that cannot be rewritten makes the whole replacement fail.
        if (q->range && !(range = go(*q->range))) return std::nullopt;
        auto body = go(q->body);
        if (!body) return std::nullopt;
        return model::mkQuant(q->quantifier, q->dummies, range, *body);
    }
    if (as<model::IntLit>(e) || as<model::Const>(e)) return e;
    return std::nullopt;  // no law with a bound holds other nodes
}

// The formula with the binders of the dummy `name` given the type.
Expr typed(const Expr& e, const std::string& name, const Expr& type) {
    using model::as;
    if (auto* u = as<model::Un>(e)) return model::mkUn(u->op, typed(u->operand, name, type));
    if (auto* b = as<model::Bin>(e)) return model::mkBin(b->op, typed(b->left, name, type), typed(b->right, name, type));
    if (auto* q = as<model::Quant>(e)) {
        // Each binder of the name gets the type, in place of one it may have had; the occurrences
        // of the name stay as they are. Unlike replaced, this has no failing case.
        std::vector<model::Dummy> ds = q->dummies;
        for (model::Dummy& d : ds)
            if (d.first == name) d.second = type;
        std::optional<Expr> range;
        if (q->range) range = typed(*q->range, name, type);
        return model::mkQuant(q->quantifier, ds, range, typed(q->body, name, type));
    }
    return e;
}

// Collects the dummies of quantifications at any depth. bounds looks names up in this set, so a
// name bound anywhere in a law counts as a dummy of that law.
void boundNames(const Expr& e, std::set<std::string>& out) {
    using model::as;
    if (auto* u = as<model::Un>(e)) boundNames(u->operand, out);
    if (auto* b = as<model::Bin>(e)) {
        boundNames(b->left, out);
        boundNames(b->right, out);
    }
    if (auto* q = as<model::Quant>(e)) {
        for (const model::Dummy& d : q->dummies) out.insert(d.first);
        if (q->range) boundNames(*q->range, out);
        boundNames(q->body, out);
    }
}

// The operators that hold their operands at a level, whatever raises them:
// the bounds of a range at ℤ, the operands of an order at ℝ.
struct Hold {
    char32_t op;
    NumLevel level;
};
constexpr Hold holds[] = {{U'⋯', NumLevel::Int}, {U'<', NumLevel::Real}, {U'≤', NumLevel::Real},
                          {U'>', NumLevel::Real}, {U'≥', NumLevel::Real}, {U'↑', NumLevel::Real},
                          {U'↓', NumLevel::Real}};

// The lowest level at which an operator of the formula holds the variable:
// as its operand, or as an operand of a sum, a product, a difference or a
// negation that it holds (of a quotient too, at ℝ), which is no lower than
// its operands. `here` is the level the position of e is held at.
void heldAt(const Expr& e, const std::string& name, std::optional<NumLevel> here, std::optional<NumLevel>& out) {
    using model::as;
    if (auto* v = as<model::Var>(e)) {
        // Of several occurrences the lowest level stays in out; an occurrence that nothing holds
        // leaves it unchanged.
        if (v->name == name && here && (!out || *here < *out)) out = here;
        return;
    }
    // Whether the operator hands the level it is held at on to its operands. In x + y < z the
    // order holds x + y at ℝ and the sum passes that on, so x and y are held at ℝ; in f.x < z the
    // application passes nothing on, so x is not held.
    auto arithmetic = [&](char32_t op) {
        return op == U'+' || op == U'·' || op == U'-' || op == U'₋' || (op == U'/' && here == NumLevel::Real);
    };
    if (auto* u = as<model::Un>(e)) heldAt(u->operand, name, arithmetic(u->op) ? here : std::nullopt, out);
    if (auto* b = as<model::Bin>(e)) {
        std::optional<NumLevel> inner = arithmetic(b->op) ? here : std::nullopt;
        // An operator of the table sets its own level whatever came from above: the operands of x
        // ↓ y are held at ℝ even where x ↓ y is a bound of ⋯, which is held at ℤ.
        for (const Hold& h : holds)
            if (h.op == b->op) inner = h.level;
        heldAt(b->left, name, inner, out);
        heldAt(b->right, name, inner, out);
    }
    if (auto* q = as<model::Quant>(e)) {
        // A level does not pass through a quantification; range and body start afresh and are held
        // just by operators within them.
        if (q->range) heldAt(*q->range, name, std::nullopt, out);
        heldAt(q->body, name, std::nullopt, out);
    }
}

// A bound on one law variable, and the levels either side of it.
struct Bound {
    // Points into the list that lawsP gives, which must outlive the bounds.
    const laws::LawTerm* law;
    std::string variable;
    std::string text;
    bool dummy;
    // The level next to the bound on its far side. Empty where there is none to try, and rows then
    // makes the inside alone.
    std::optional<NumLevel> outside;
    NumLevel inside;
    bool sampled;
    // Filled for upper bounds; a lower bound leaves it empty, so its rows are never marked as
    // raised past a hold.
    std::optional<NumLevel> held = {};
};

std::vector<Bound> bounds() {
    std::vector<Bound> out;
    for (const laws::LawTerm& law : laws::lawsP()) {
        const auto schema = sorts::lawSorts(law.second, sorts::lawSortMarks(law.first));
        // A law without a solved schema has no bounds to read and gives no rows.
        if (!schema) continue;
        std::set<std::string> dummies;
        boundNames(law.first.formula, dummies);
        for (const auto& [name, node] : schema->roots) {
            std::optional<NumLevel> held;
            heldAt(law.first.formula, name, std::nullopt, held);
            const auto& n = schema->nodes[static_cast<std::size_t>(node)];
            // The levels lo and hi are read just for numbers and for what may still be a set or a
            // number; a variable of another sort is passed over.
            if (n.kind != sorts::SortSolver::Kind::Num && n.kind != sorts::SortSolver::Kind::SetOrNum) continue;
            const bool dummy = dummies.count(name) > 0;
            // An upper bound of ℤ gives ℤ as the inside and ℚ as the outside. ℂ is the top level
            // and bounds nothing.
            if (n.hi < NumLevel::Complex) {
                // Only the laws over the integers are checked on every route.
                out.push_back({&law, name, levelText(n.hi) + " at most", dummy, above(n.hi), n.hi,
                               n.hi != NumLevel::Int, held});
            }
            // Tested apart from the upper bound, since a variable may have both and then gives two
            // entries. With ℤ as the lower bound, a dummy gets ℤ inside and ℕ outside, while
            // another variable gets ℕ as its inside and no outside.
            if (n.lo > NumLevel::Nat) {
                if (dummy) {
                    out.push_back({&law, name, levelText(n.lo) + " at least (a dummy)", dummy, below(n.lo), n.lo,
                                   false});
                } else {
                    // A lower value stands where a higher one is needed.
                    out.push_back({&law, name, levelText(n.lo) + " at least (no dummy)", dummy, std::nullopt,
                                   below(n.lo), true});
                }
            }
        }
    }
    return out;
}

// One calculation: declarations, a goal, the first formula and its \ThisIs,
// the steps with their hints.
struct Document {
    std::vector<std::pair<std::string, Expr>> declared;
    std::optional<std::string> goal;
    Expr start;
    std::optional<std::string> thisIsNumber;
    std::optional<Expr> thisIsFormula;
    std::vector<std::pair<std::string, Expr>> steps;
};

// Gives up at the first formula without a text, so a document is returned whole or not at all.
std::optional<std::string> text(const Document& d) {
    std::string out;
    if (!d.declared.empty()) {
        out += "\\begin{decls}\n";
        for (std::size_t i = 0; i < d.declared.size(); ++i) {
            auto type = textOf(d.declared[i].second);
            if (!type) return std::nullopt;
            // The separator goes before each declaration but the first, so a single one stands
            // without it.
            out += (i ? "\\also\n" : "") + d.declared[i].first + " : " + *type + "\n";
        }
        out += "\\end{decls}\n";
    }
    out += "\\begin{calc}";
    if (d.goal) out += "[" + *d.goal + "]";
    auto start = textOf(d.start);
    if (!start) return std::nullopt;
    out += "\n" + *start;
    if (d.thisIsNumber) out += " \\ThisIs{" + *d.thisIsNumber + "}";
    if (d.thisIsFormula) {
        auto f = textOf(*d.thisIsFormula);
        if (!f) return std::nullopt;
        out += " \\ThisIs{$" + *f + "$}";
    }
    out += "\n";
    for (const auto& [hint, e] : d.steps) {
        auto t = textOf(e);
        if (!t) return std::nullopt;
        out += "\\CalcStep{=}{" + hint + "}\n" + *t + "\n";
    }
    return out + "\\end{calc}\n";
}

// Keeps a reference to the caller's tally, which must live as long as the generator; the counts go
// there while the rows are returned.
class Generator {
public:
    explicit Generator(Tally& tally) : tally_(tally) {}

    std::vector<BoundRow> rows() {
        std::vector<BoundRow> out;
        const std::vector<Bound> all = bounds();
        for (const Bound& bound : all) {
            // This is a count alone: the rows of such laws are made all the same. It looks at the
            // law's free variables and at the bound's own variable.
            const auto names = model::freeVars(bound.law->first.formula);
            for (const char* helper : helperNames)
                if (names.count(helper) || bound.variable == helper)
                    ++tally_["bounds of laws with a variable named like a helper name (their rows may capture it)"];
        }
        for (std::size_t b = 0; b < all.size(); ++b) {
            const Bound& bound = all[b];
            if (bound.sampled)
                ++tally_["variables sampled, each way and side on one route chosen in turn: " + bound.text];
            for (std::size_t w = 0; w < ways().size(); ++w) {
                const Way& way = ways()[w];
                // A dummy of the law can just be given a type, and a variable that is none just a
                // value, so the two kinds of way never mix.
                if (way.forDummy != bound.dummy) continue;
                for (const bool outside : {true, false}) {
                    if (outside && !bound.outside) continue;
                    NumLevel level = outside ? *bound.outside : bound.inside;
                    std::optional<Delivery> d = way.make(level, bound.variable);
                    // A rational is inside a bound of ℝ too, so a way without a real value may use
                    // one: "a numeral" has nothing at ℝ and gives 1/2 at ℚ. The assignment in the
                    // argument lowers level as well, so the row and the tally name the level in
                    // fact used. On the outside this is not tried, since a lower level could fall
                    // within the bound.
                    if (!d && !outside && level == NumLevel::Real) d = way.make(level = NumLevel::Rat, bound.variable);
                    if (!d) {
                        ++tally_["rows not made: no value of " + levelText(level) + " to write this way"];
                        continue;
                    }
                    std::vector<Route> on;
                    for (Route r : routes)
                        if (applies(r, bound, *d)) on.push_back(r);
                    if (bound.sampled && !on.empty()) {
                        // The sum changes by one with the variable, the way and the side, so
                        // neighbouring combinations move on to the next route: with seven routes,
                        // b = 2 and w = 3 give on[5] inside and on[6] outside. Nothing is random,
                        // so each run makes the same rows. The divisor is not zero, as on was
                        // tested above.
                        const Route chosen = on[(b + w + (outside ? 1 : 0)) % on.size()];
                        tally_["rows not made: the other routes of a sampled variable, way and side"] += on.size() - 1;
                        on = {chosen};
                    }
                    for (Route r : on) add(bound, way, *d, outside, level, r, out);
                }
            }
        }
        return out;
    }

private:
    Tally& tally_;

    // A law can serve as a rewrite just where = or ≡ stands at its top. An implication, for one,
    // has no sides here and misses the two rewrite routes.
    static std::optional<std::pair<Expr, Expr>> sides(const Expr& formula) {
        if (auto* b = model::as<model::Bin>(formula); b && (b->op == U'=' || b->op == U'≡'))
            return std::make_pair(b->left, b->right);
        return std::nullopt;
    }

    static bool applies(Route r, const Bound& bound, const Delivery& d) {
        switch (r) {
            case Route::Forward:
            case Route::Backward: return sides(bound.law->first.formula).has_value();
            case Route::ThisIsNumber:
            // \ThisIs speaks of the whole first formula, which must therefore be the instance
            // itself with nothing around it.
            case Route::ThisIsFormula: return !d.around;
            // With a free value v stands for itself, so the calculation starts from the law's own
            // formula, as a goal naming that law needs. The number must belong to one law alone,
            // or the goal would not say which is meant.
            case Route::Goal: return d.free && laws::lawsNumbered(bound.law->first.numbers.back()).size() == 1;
            default: return true;
        }
    }

    // The law's formula (or a part of it) with the value delivered.
    std::optional<Expr> instance(const Bound& bound, const Delivery& d, const Expr& e) {
        if (d.typesDummy) return typed(e, bound.variable, d.value);
        // The value's free names go along, so that replaced can tell where a binder of the law
        // would capture one.
        return replaced(e, bound.variable, d.value, model::freeVars(d.value));
    }

    void add(const Bound& bound, const Way& way, const Delivery& d, bool outside, NumLevel level, Route route,
             std::vector<BoundRow>& out) {
        const model::Law& law = bound.law->first;
        // The last number names the law in the hints and is the one applies looked up for the goal
        // route. The law must have a number, as back() on an empty list is undefined.
        const std::string number = law.numbers.back();
        auto around = [&](const Expr& e) { return d.around ? d.around(e) : e; };
        // This also vouches for the two sides used below: the whole formula can be rewritten just
        // when both its sides can, so left and right need no check of their own.
        const auto inst = instance(bound, d, law.formula);
        if (!inst) {
            ++tally_["rows not made: the value's names would be captured"];
            return;
        }
        // The wrapped instance is the start for the routes to true, by \ThisIs and by goal; the
        // other routes put their own start in its place.
        Document doc{d.declared, std::nullopt, around(*inst), std::nullopt, std::nullopt, {}};
        BoundRow row;
        row.report = RouteReport::FirstStep;
        const Expr q = var("q");
        switch (route) {
            case Route::Forward:
            case Route::Backward: {
                // applies let this route through just for a law with sides, so s has a value.
                auto s = sides(law.formula);
                auto left = instance(bound, d, s->first), right = instance(bound, d, s->second);
                if (route == Route::Backward) std::swap(left, right);
                // The sides of an equation of numbers stand in one of
                // booleans, as every formula around them and every step
                // after them needs.
                auto asBoolean = [&](const Expr& side) {
                    return model::as<model::Bin>(law.formula)->op == U'=' ? model::binary(U'=', side, num(0)) : side;
                };
                // A law x + y = y + x gives the step from x + y = 0 to y + x = 0. The sides of ≡
                // are booleans already and stand as they are.
                doc.start = around(asBoolean(*left));
                doc.steps.push_back({number, around(asBoolean(*right))});
                break;
            }
            case Route::ToTrue: doc.steps.push_back({number, around(model::trueOp())}); break;
            case Route::FromTrue:
                doc.start = around(model::trueOp());
                doc.steps.push_back({number, around(*inst)});
                break;
            case Route::LawFirst:
                // The law turns the instance into true and (3.39) then drops the true conjunct,
                // leaving q. The hint names the two in the order they are used.
                doc.start = around(model::binary(U'∧', *inst, q));
                doc.steps.push_back({number + ", (3.39)", around(q)});
                break;
            case Route::LawSecond:
                // The mirror of the route above: (3.39) first brings in a true conjunct beside q,
                // and the law then turns it into the instance.
                doc.start = around(q);
                doc.steps.push_back({"(3.39), " + number, around(model::binary(U'∧', q, *inst))});
                break;
            case Route::ThisIsNumber:
                // No step is added: the calculation is the start alone, and what is checked is its
                // \ThisIs.
                doc.thisIsNumber = number;
                row.report = RouteReport::ThisIs;
                break;
            case Route::ThisIsFormula:
                // A typed dummy is stated as the law's form over typed
                // dummies states it, its type a law variable.
                doc.thisIsFormula = d.typesDummy ? typed(law.formula, bound.variable, var("T")) : law.formula;
                row.report = RouteReport::ThisIs;
                break;
            case Route::Goal:
                doc.goal = number;
                // The bare true is enough, because the ways with a free value, which alone come
                // here, put nothing around the instance.
                doc.steps.push_back({number, model::trueOp()});
                row.report = RouteReport::Goal;
                break;
        }
        // The last formula gets the conjunct v = value ∨ true, or the same with ∈, which is true
        // whatever v is. So the step holds, and v meets its value in a formula that the law's own
        // step does not touch. On the \ThisIs routes there is no step yet, so the start is
        // extended. On the goal route one more step removes the conjunct again, and the
        // calculation still ends in true.
        if (d.witness) {
            const Expr last = doc.steps.empty() ? doc.start : doc.steps.back().second;
            doc.steps.push_back({"(3.39), (3.29)",
                                 model::binary(U'∧', last, model::binary(U'∨', *d.witness, model::trueOp()))});
            if (route == Route::Goal) doc.steps.push_back({"(3.29), (3.39)", model::trueOp()});
        }
        const auto written = text(doc);
        if (!written) {
            ++tally_["rows not made: a formula has no text"];
            return;
        }
        row.law = number;
        row.formula = model::showExpr(law.formula);
        row.variable = bound.variable;
        row.dummy = bound.dummy;
        row.bound = bound.text;
        row.way = way.name;
        row.route = routeName(route);
        row.outside = outside;
        // Marks an outside row whose value would raise an untyped name that an operator of the law
        // holds lower. A variable held at ℤ by ⋯ and equated with 1/2 is marked, as ℤ is below ℚ;
        // one held at ℝ by < is not.
        row.raisedPastAHold = outside && way.raises && bound.held && *bound.held < level;
        row.level = level;
        row.sampled = bound.sampled;
        row.document = *written;
        // The formulas follow the order of the text, the start and then each step, so that the
        // document read back can be compared with them one by one. A formula in \ThisIs is kept
        // apart.
        row.formulas.push_back(doc.start);
        for (const auto& step : doc.steps) row.formulas.push_back(step.second);
        row.statedFormula = doc.thisIsFormula;
        row.declared = doc.declared;
        out.push_back(std::move(row));
    }
};

}  // namespace

// Counts are added to what the tally already holds, so a tally used for two calls sums both.
std::vector<BoundRow> boundRows(Tally& tally) { return Generator(tally).rows(); }

}  // namespace provana::checker::testing
