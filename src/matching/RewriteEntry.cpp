// The outcome of a rule's provisos under a match (NOR, worked out on its
// first reading), the entries of a trace, and the proviso check itself.
#include "matching/Rewrite.h"

#include "matching/Budget.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace provana::matching {

// ---- NOR -----------------------------------------------------------------------

namespace {

// Lexicographic: the first differing pair decides, by name and then by term, and length counts
// only when one list is a prefix of the other. So [(x, t)] comes before [(x, t), (y, u)], but
// after any list whose first name is less than x.
std::strong_ordering compareConditions(const std::vector<Condition>& a, const std::vector<Condition>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (auto c = a[i].first.compare(b[i].first) <=> 0; c != 0) return c;
        if (auto c = compareTerm(a[i].second, b[i].second); c != 0) return c;
    }
    return a.size() <=> b.size();
}

// Places frame by frame from the innermost: the argument, then the node;
// a place that ends first comes first.
std::strong_ordering comparePlaces(const Place& a, const Place& b) {
    const PlaceFrame* x = a.get();
    const PlaceFrame* y = b.get();
    // Stops as soon as both chains reach the same frame: everything outward from there is shared,
    // so the places are equal without walking it.
    for (; x != nullptr && y != nullptr && x != y; x = x->outer.get(), y = y->outer.get()) {
        spendWork();
        if (auto c = x->arg <=> y->arg; c != 0) return c;
        if (auto c = compareTerm(x->node, y->node); c != 0) return c;
    }
    // Also covers two chains that end together, both being null here.
    if (x == y) return std::strong_ordering::equal;
    return x == nullptr ? std::strong_ordering::less : std::strong_ordering::greater;
}

std::strong_ordering compareAssumed(const std::vector<Assumed>& a, const std::vector<Assumed>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (auto c = a[i].kind <=> b[i].kind; c != 0) return c;
        if (auto c = compareTerm(a[i].term, b[i].term); c != 0) return c;
        if (auto c = comparePlaces(a[i].place, b[i].place); c != 0) return c;
    }
    return a.size() <=> b.size();
}

}  // namespace

// Must agree with comparePlaces on what is equal. It needs no order, so it can use termEquals in
// place of compareTerm.
bool samePlace(const Place& a, const Place& b) {
    const PlaceFrame* x = a.get();
    const PlaceFrame* y = b.get();
    for (; x != nullptr && y != nullptr && x != y; x = x->outer.get(), y = y->outer.get()) {
        spendWork();
        if (x->arg != y->arg || !termEquals(x->node, y->node)) return false;
    }
    // True at a shared frame or when both chains ended; a chain that ran out before the other
    // leaves null against a frame and gives false.
    return x == y;
}

bool operator==(const Assumed& a, const Assumed& b) {
    return a.kind == b.kind && termEquals(a.term, b.term) && samePlace(a.place, b.place);
}

// Equality of outcomes is defined through this order, so a field left out here would be ignored by
// operator== as well.
std::strong_ordering compareNOR(const NOR& a, const NOR& b) {
    if (auto c = a.errors <=> b.errors; c != 0) return c;
    if (auto c = compareConditions(a.occurs, b.occurs); c != 0) return c;
    if (auto c = compareConditions(a.notOccurs, b.notOccurs); c != 0) return c;
    if (auto c = compareAssumed(a.assumed, b.assumed); c != 0) return c;
    return a.refused <=> b.refused;
}

bool operator==(const NOR& a, const NOR& b) { return compareNOR(a, b) == 0; }

const NOR& emptyNOR() {
    static const NOR empty;
    return empty;
}

// Holds either a value or the function that will make it. It sits behind a shared_ptr, so holders
// of the same state share one computation and its result.
struct LazyNOR::State {
    std::optional<NOR> value;
    std::function<NOR()> compute;
};

LazyNOR::LazyNOR(NOR ready) : state_(std::make_shared<State>(State{std::move(ready), nullptr})) {}

LazyNOR::LazyNOR(std::function<NOR()> compute)
    : state_(std::make_shared<State>(State{std::nullopt, std::move(compute)})) {}

const NOR& LazyNOR::get() const {
    // Without a state the outcome reads as the empty one, and nothing has to be allocated for it.
    if (!state_) return emptyNOR();
    if (!state_->value) {
        // If compute throws, value stays empty and compute is kept, so the next reading tries
        // again.
        state_->value = state_->compute();
        // Drops the function and whatever it captured, which the stored value no longer needs.
        state_->compute = nullptr;
    }
    return *state_->value;
}

Entry::Entry(Equation tp, std::vector<NotOccursAC> no, Reason reason, NOR nor)
    : rule_(std::make_shared<const Rule>(Rule{std::move(tp), std::move(no), std::move(reason)})),
      nor_(std::move(nor)) {}

// Takes a rule that already exists, so many entries can share one copy of its equation and
// provisos.
Entry::Entry(std::shared_ptr<const Rule> rule, LazyNOR nor) : rule_(std::move(rule)), nor_(std::move(nor)) {}

// ---- provisos --------------------------------------------------------------------

namespace {

// The names of the variables that t holds anywhere, bound or free, each
// node looked through once: a shared node is walked at its first meeting
// only. Each node spends a unit of the budget in force.
class NamesHeld {
public:
    explicit NamesHeld(const Term& t) { walk(t); }
    bool holds(std::string_view name) const { return names_.count(name) > 0; }

private:
    void walk(const Term& t) {
        spendWork();
        switch (t.kind()) {
            case TermKind::Const: return;
            case TermKind::Var: names_.insert(t.name()); return;
            default: break;
        }
        // Constants and variables have returned above, so only inner nodes are remembered. Without
        // this check a term that uses each node twice in the next would take time exponential in
        // its depth; a repeated meeting still spends its one unit.
        if (!walked_.insert(&t.node()).second) return;
        if (auto* c = t.get<C>()) {
            walk(c->left);
            walk(c->right);
            return;
        }
        for (const Term& a : t.args()) walk(a);
    }

    // Views and node addresses into the walked term, which must therefore outlive this object.
    std::unordered_set<std::string_view> names_;
    std::unordered_set<const TermNode*> walked_;
};

}  // namespace

// Each proviso's term is instantiated once, then the names of each listed variable's value are
// looked up in it. If names gives a and b for the value of x, and the instance holds b but not a,
// then (b, instance) goes to occurs and (a, instance) to notOccurs.
NOR substCheckNotOccurs(const LeafPrinters& printers, const NameList& names, const Subst& sigma,
                        const std::vector<NotOccursAC>& provisos) {
    NOR out;
    for (auto& [vs, t] : provisos) {
        const Term instance = applySubst(sigma, t);
        // The names the instance holds, found once for all its conditions.
        std::optional<NamesHeld> held;
        for (auto& v : vs) {
            auto hit = sigma.find(v);
            // An unmatched variable is recorded as an error and the check goes on, so one outcome
            // can report several.
            if (hit == sigma.end()) {
                std::string error = "Unmatched variable ";
                printers.var(error, v);
                out.errors.push_back(std::move(error));
                continue;
            }
            // The instance is walked only once some variable has a match.
            if (!held) held.emplace(instance);
            for (auto& y : names(hit->second)) {
                spendWork();
                if (held->holds(y))
                    out.occurs.emplace_back(y, instance);
                else
                    out.notOccurs.emplace_back(y, instance);
            }
        }
    }
    return out;
}

NOR substCheckNotOccurs(const LeafPrinters& printers, const NameList& names, const Subst& sigma,
                        const std::vector<NotOccursAC>& provisos, const std::vector<Assumed>& assumed) {
    NOR out = substCheckNotOccurs(printers, names, sigma, provisos);
    // Only the kind and the instantiated term are passed on; the place of a is not.
    for (const Assumed& a : assumed) out.assumed.push_back({a.kind, applySubst(sigma, a.term)});
    return out;
}

}  // namespace provana::matching
