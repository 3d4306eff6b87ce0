#include "model/SortInstance.h"

#include "matching/Budget.h"
#include "model/Operators.h"
#include "model/SortRules.h"
#include "model/Terms.h"

#include <algorithm>
#include <limits>
#include <map>

namespace provana::model {

namespace {

namespace m = matching;
using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

bool isBinderNode(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.args().size() == 3 && quantToBin(t.op()).has_value();
}

// ---- whether a rule needs the test -------------------------------------------------

// Whether the solver's sort is the schema's, the variables of the two named
// one to one alike (the pairs met so far in `pairs`).
bool sameSort(const SortSolver& s, Id id, const SortSchema& schema, int node, std::vector<std::pair<Id, int>>& pairs,
              int depth = 0) {
    id = s.find(id);
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    if (s.kind(id) != n.kind || depth > 32) return false;
    switch (n.kind) {
        case Kind::Any: {
            for (const auto& [cell, var] : pairs)
                if (cell == id || var == n.var) return cell == id && var == n.var;
            pairs.emplace_back(id, n.var);
            return true;
        }
        case Kind::SetOrNum:
        case Kind::Num: return s.lowest(id) == n.lo && s.highest(id) == n.hi;
        case Kind::Set:
        case Kind::Tuple:
        case Kind::Fun: {
            if (s.arity(id) != n.kids.size()) return false;
            for (std::size_t i = 0; i < n.kids.size(); ++i)
                if (!sameSort(s, s.arg(id, i), schema, n.kids[i], pairs, depth + 1)) return false;
            return true;
        }
        default: return true;
    }
}

// Whether the left side alone gives every name the sort that the law gives
// it, up to the naming of variables.
bool leftGivesLawSorts(const SortSchema& law, const Term& left) {
    SortSolver s;
    auto names = termNames(s, left);
    if (!names) return false;
    std::vector<std::pair<Id, int>> pairs;
    for (const auto& [name, id] : *names) {
        const auto* root = law.root(name);
        if (!root || !sameSort(s, id, law, root->second, pairs)) return false;
    }
    return true;
}

// What the places of a rule's left side give its variables: a boolean place
// (an operand of a connective, the range of a quantification, the body of a
// ∀, ∃ or ≣) a boolean, any other nothing. The walk marks each law variable
// met, by its root, and whether some place of it is a boolean one.
class PlaceWalk {
public:
    explicit PlaceWalk(const SortSchema& law) : law_(law), met_(law.roots.size(), Met::No) {}

    // Whether the places give every variable its law sort.
    bool giveSorts(const Term& left) {
        walk(left, false);
        if (unknown_) return false;
        // A sort variable stands for whatever its name matches only where one
        // name alone has it (by the variable's number plus one: a node
        // without one counts as -1).
        std::vector<int> namesOfVar(static_cast<std::size_t>(std::max(law_.vars, 0)) + 1, 0);
        for (std::size_t i = 0; i < met_.size(); ++i) {
            if (met_[i] == Met::No) continue;
            const SortSchema::Node& sort = law_.nodes[static_cast<std::size_t>(law_.roots[i].second)];
            if (sort.kind == Kind::Bool) {
                if (met_[i] != Met::AtBooleanPlace) return false;
            } else if (sort.kind == Kind::Any) {
                const std::size_t slot = static_cast<std::size_t>(sort.var + 1);
                if (slot >= namesOfVar.size()) namesOfVar.resize(slot + 1, 0);
                if (++namesOfVar[slot] > 1) return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    enum class Met : std::uint8_t { No, Yes, AtBooleanPlace };

    void walk(const Term& t, bool booleanPlace) {
        m::spendWork();
        if (unknown_) return;
        switch (t.kind()) {
            case m::TermKind::Const: return;
            case m::TermKind::Var: {
                const auto* root = law_.root(t.name());
                if (!root) {
                    unknown_ = true;  // a name without a sort in the law
                    return;
                }
                Met& met = met_[static_cast<std::size_t>(root - law_.roots.data())];
                if (booleanPlace)
                    met = Met::AtBooleanPlace;
                else if (met == Met::No)
                    met = Met::Yes;
                return;
            }
            case m::TermKind::C: {
                const auto& c = *t.get<m::C>();
                walk(c.left, false);
                walk(c.right, false);
                return;
            }
            default: break;
        }
        const auto& args = t.args();
        const bool connective = isConnective(t.op());
        const bool quantifier = isBinderNode(t);
        const bool booleanBody = quantifier && (t.op() == U'∀' || t.op() == U'∃' || t.op() == U'≣');
        for (std::size_t i = 0; i < args.size(); ++i)
            walk(args[i], connective || (quantifier && (i == 1 || (i == 2 && booleanBody))));
    }

    const SortSchema& law_;
    std::vector<Met> met_;
    bool unknown_ = false;
};

// The names of the dummies of a binder (plain, typed, or a list of them).
void dummyNames(const Term& d, std::vector<std::string_view>& out) {
    if (d.kind() == m::TermKind::Var) {
        out.push_back(d.name());
    } else if (const Term* name = typedDummyName(d)) {
        out.push_back(name->name());
    } else if (d.kind() == m::TermKind::AC && d.op() == U'∾') {
        for (const Term& a : d.args()) dummyNames(a, out);
    }
}

void bindersOf(const Term& t, std::vector<std::string_view>& out) {
    m::spendWork();
    if (t.kind() == m::TermKind::C) {
        const auto& c = *t.get<m::C>();
        bindersOf(c.left, out);
        bindersOf(c.right, out);
        return;
    }
    if (t.kind() != m::TermKind::Appl && t.kind() != m::TermKind::AC) return;
    if (isBinderNode(t)) dummyNames(t.args()[0], out);
    for (const Term& a : t.args()) bindersOf(a, out);
}

// The least number sort that a value's arithmetic shows, where its sorts may
// show less: a difference is an integer at least (the sorts give 0 - 1 the
// sort of its operands), a quotient a rational. Read through + · - ₋ and /
// alone; ℕ for anything else, whose sort the solver gives.
NumLevel arithmeticFloor(const Term& t) {
    m::spendWork();
    NumLevel floor = NumLevel::Nat;
    switch (t.kind()) {
        case m::TermKind::Const: return sgn(t.value()) < 0 ? NumLevel::Int : NumLevel::Nat;
        case m::TermKind::AC:
            if (t.op() != U'+' && t.op() != U'·') return floor;
            break;
        case m::TermKind::Appl:
            if (t.op() == U'/' && t.args().size() == 2) return NumLevel::Rat;
            if ((t.op() == U'-' && t.args().size() == 2) || (t.op() == U'₋' && t.args().size() == 1))
                floor = NumLevel::Int;
            else
                return floor;
            break;
        default: return floor;
    }
    for (const Term& a : t.args()) floor = std::max(floor, arithmeticFloor(a));
    return floor;
}

// ---- the test -----------------------------------------------------------------------

// A name bound around the value read next: by a binder of the law, to the
// sort of the law's dummy.
struct Bound {
    std::string_view name;
    Id sort;
    std::uint64_t bits;  // the name's symbol bits
};

class InstanceWalk {
public:
    InstanceWalk(SortSolver& s, const SortSchema& schema, const m::Subst& sigma, DocNames& names, std::string* why)
        : s_(s), schema_(schema), sigma_(sigma), names_(names), why_(why),
          vars_(static_cast<std::size_t>(schema.vars), -1), cells_(schema.roots.size(), -1) {}

    // Walks a part of the pattern in the instance: false where the instance
    // fails there. The law's own operators relate its variables as its
    // sorts already do: only its variables and its binders are read.
    bool pattern(const Term& p) {
        m::spendWork();
        switch (p.kind()) {
            case m::TermKind::Const: return true;
            case m::TermKind::Var: return variable(p.name()).has_value();
            case m::TermKind::C: {
                const auto& c = *p.get<m::C>();
                return pattern(c.left) && pattern(c.right);
            }
            default: break;
        }
        if (p.kind() == m::TermKind::Appl) {
            if (p.op() == m::substitutionOp) return substitution(p);
            if (isBinderNode(p)) return quantification(p);
        }
        for (const Term& a : p.args())
            if (!pattern(a)) return false;
        return true;
    }

    // Each law variable that the match binds once, where the pattern binds
    // nothing: the value of each stands in one place.
    bool variables() {
        for (const auto& root : schema_.roots)
            if (sigma_.count(root.first) && !variable(root.first)) return false;
        return true;
    }

    // Whether every dummy without a type that the law matched keeps its
    // least sort, the values in its place all within it.
    bool leastSortsKept() {
        for (const Least& l : least_) {
            m::spendWork();
            const Kind k = s_.kind(l.sort);
            if ((k != Kind::Num && k != Kind::SetOrNum) || s_.lowest(l.sort) <= l.level) continue;
            if (why_ && why_->empty()) {
                *why_ = "‘" + showTermText(*l.name) + "’ ranges over " + std::string(levelSymbol(l.level)) +
                        " here but the law takes it at " + std::string(levelSymbol(s_.lowest(l.sort)));
            }
            return false;
        }
        return true;
    }

private:
    std::optional<Id> fail(const std::string& why) {
        if (why_ && why_->empty()) *why_ = why;
        return std::nullopt;
    }

    // Where the law variable that a name matched stands: the dummy of a
    // quantification, without a type or with one, or the variable of a
    // substitution.
    enum class Binding { Untyped, Typed, Substituted };

    // The dummy's sort is that of the binder it is in the term read.
    //  - A dummy without a type ranges over its least sort (a number dummy
    //    over ℕ where nothing needs more), in every step alike: a value that
    //    the law puts in its place must lie within that sort, which the walk
    //    checks at its end (leastSortsKept), where every value is related.
    //  - A typed dummy ranges over its type, within the law's sort: a value
    //    in its place is in the type by a condition the law states.
    bool sameAsBinder(const Term& name, Id sort, Binding binding) {
        auto there = names_.boundSortOf(name);
        if (names_.needed) return false;
        if (binding == Binding::Untyped) {
            const bool number = there && s_.kind(*there) == Kind::Num;
            least_.push_back({there ? *there : sort, number ? s_.lowest(*there) : NumLevel::Nat, &name});
        }
        if (!there) return true;
        if (binding == Binding::Typed ? s_.below(*there, sort) : s_.unify(sort, *there)) return true;
        return noSortHere(name);
    }

    // A dummy's type is a set whose elements lie within the dummy's sort: a
    // value in the dummy's place is in the type by the law's condition.
    bool typeWithin(Id type, Id sort) {
        const Id within = s_.any();
        return s_.unify(type, s_.set(within)) && s_.below(within, sort);
    }

    bool noSortHere(const Term& v) {
        if (why_ && why_->empty()) *why_ = "‘" + showTermText(v) + "’ has no sort here";
        return false;
    }

    // The sort of a part of the pattern that a binder needs (a dummy's type,
    // a replacement): that of the law variable it is, else one of its own
    // (the law's sorts relate it), its variables read.
    std::optional<Id> sortOf(const Term& p) {
        if (p.kind() == m::TermKind::Var) return variable(p.name());
        if (!pattern(p)) return std::nullopt;
        return s_.any();
    }

    Id cellOf(const std::pair<std::string, int>* root) {
        Id& cell = cells_[static_cast<std::size_t>(root - schema_.roots.data())];
        if (cell < 0) cell = instantiateSchema(s_, schema_, root->second, vars_);
        return cell;
    }

    // The sort of a value of the match, its free names read where they stand
    // (DocNames) but for those that a binder of the law binds.
    std::optional<Id> value(const Term& v) {
        NameSorts unused;
        TermSorter w(s_, unused);
        w.resolveWith(&names_);
        w.explain(why_ != nullptr);
        std::uint64_t bits = 0;
        for (const Bound& b : scope_) {
            w.bindAround(b.name, b.sort);
            bits |= b.bits;
        }
        w.shallow((v.symbolBits() & bits) == 0);
        auto sort = w.infer(v);
        if (!sort && why_ && why_->empty() && !names_.needed)
            *why_ = w.clash().empty() || w.clash() == "sort clash" ? "‘" + showTermText(v) + "’ has no sort here"
                                                                   : w.clash();
        return sort;
    }

    // A law variable where it stands: its value lies below its sort.
    std::optional<Id> variable(const std::string& name) {
        const auto* root = schema_.root(name);
        if (!root) return s_.any();
        const Id cell = cellOf(root);
        auto hit = sigma_.find(name);
        if (hit == sigma_.end()) return cell;
        auto sort = value(hit->second);
        if (!sort) return std::nullopt;
        const SortSolver::Mark before = s_.mark();
        s_.strict(true);
        bool ok = s_.below(*sort, cell);
        s_.strict(false);
        // A number sort at least as high as the value's arithmetic shows, for
        // the least sorts of the dummies that it is put in place of.
        if (ok && s_.kind(cell) == Kind::Num) {
            const NumLevel floor = arithmeticFloor(hit->second);
            if (floor > s_.lowest(cell)) ok = s_.below(s_.num(floor, floor), cell);
        }
        if (ok) return cell;
        if (why_ && why_->empty()) {
            s_.rollback(before);
            std::vector<Id> names;
            *why_ = "‘" + valueText(hit->second) + "’ is ";
            s_.shows(*sort, names, *why_, SortSolver::Role::Found);
            *why_ += " but must be ";
            s_.shows(cell, names, *why_, SortSolver::Role::Needed);
        }
        return std::nullopt;
    }

    // The names of a value that a dummy of the law matched, bound to `sort`
    // (a list of dummies to a tuple of sorts of their own); their types
    // read before any is bound.
    bool bindValue(const Term& v, Id sort, std::vector<Bound>& out, Binding binding) {
        if (v.kind() == m::TermKind::Var) {
            if (!sameAsBinder(v, sort, binding)) return false;
            out.push_back({v.name(), sort, v.symbolBits()});
            return true;
        }
        if (const Term* name = typedDummyName(v)) {
            auto type = value(v.args()[1]);
            if (!type) return false;
            if (!typeWithin(*type, sort) || !sameAsBinder(*name, sort, Binding::Typed)) return noSortHere(v);
            out.push_back({name->name(), sort, name->symbolBits()});
            return true;
        }
        if (v.kind() == m::TermKind::AC && v.op() == U'∾') {
            std::vector<Id> parts;
            for (const Term& a : v.args()) {
                parts.push_back(s_.any());
                if (!bindValue(a, parts.back(), out, binding)) return false;
            }
            if (!s_.unify(sort, s_.tuple(parts))) return noSortHere(v);
        }
        return true;
    }

    // A dummy of the law, plain, typed or a list.
    bool dummies(const Term& d, std::vector<Bound>& out) {
        if (d.kind() == m::TermKind::Var) return dummy(d.name(), nullptr, out);
        if (const Term* name = typedDummyName(d)) return dummy(name->name(), &d.args()[1], out);
        if (d.kind() == m::TermKind::AC && d.op() == U'∾') {
            for (const Term& a : d.args())
                if (!dummies(a, out)) return false;
        }
        return true;
    }

    bool dummy(const std::string& lawName, const Term* typePattern, std::vector<Bound>& out) {
        const auto* root = schema_.root(lawName);
        const Id sort = root ? cellOf(root) : s_.any();
        if (typePattern) {
            auto type = sortOf(*typePattern);
            if (!type) return false;
            if (!typeWithin(*type, sort)) return fail("sort clash").has_value();
        }
        auto hit = sigma_.find(lawName);
        return hit == sigma_.end() || bindValue(hit->second, sort, out, typePattern ? Binding::Typed : Binding::Untyped);
    }

    bool quantification(const Term& p) {
        const std::size_t depth = scope_.size();
        std::vector<Bound> bound;
        if (!dummies(p.args()[0], bound)) return false;
        scope_.insert(scope_.end(), bound.begin(), bound.end());
        const bool ok = pattern(p.args()[1]) && pattern(p.args()[2]);
        scope_.resize(depth);
        return ok;
    }

    bool substitution(const Term& p) {
        const auto& args = p.args();
        const std::size_t n = args.size();
        if (n == 0 || (n - 1) % 2 != 0) return true;
        const std::size_t k = (n - 1) / 2, depth = scope_.size();
        std::vector<Bound> bound;
        for (std::size_t i = 0; i < k; ++i) {
            auto replaced = sortOf(args[k + i]);
            if (!replaced) return false;
            if (args[i].kind() != m::TermKind::Var) continue;
            const auto* root = schema_.root(args[i].name());
            const Id sort = root ? cellOf(root) : s_.any();
            if (!s_.below(*replaced, sort)) return fail("sort clash").has_value();
            auto hit = sigma_.find(args[i].name());
            if (hit != sigma_.end() && !bindValue(hit->second, sort, bound, Binding::Substituted)) return false;
        }
        scope_.insert(scope_.end(), bound.begin(), bound.end());
        const bool ok = pattern(args.back());
        scope_.resize(depth);
        return ok;
    }

    SortSolver& s_;
    const SortSchema& schema_;
    const m::Subst& sigma_;
    DocNames& names_;
    std::string* why_;
    std::vector<Id> vars_;   // per schema variable
    std::vector<Id> cells_;  // per law variable
    std::vector<Bound> scope_;
    // The dummies without a type that the law matched: the sort of each, the
    // least sort it ranges over, its name.
    struct Least {
        Id sort;
        NumLevel level;
        const Term* name;
    };
    std::vector<Least> least_;
};

// Whether the pattern holds a binder or a substitution: then its variables
// are read where they stand, under the law's binders (the right side's too:
// a law variable there may stand under a binder that it does not stand
// under on the left); else each once.
bool bindsSomething(const Term& t) {
    if (t.kind() == m::TermKind::C) {
        const auto& c = *t.get<m::C>();
        return bindsSomething(c.left) || bindsSomething(c.right);
    }
    if (t.kind() != m::TermKind::Appl && t.kind() != m::TermKind::AC) return false;
    if (t.kind() == m::TermKind::Appl && (t.op() == m::substitutionOp || isBinderNode(t))) return true;
    for (const Term& a : t.args())
        if (bindsSomething(a)) return true;
    return false;
}

// Whether a dummy of the law shares its sort with another variable of it,
// as the one-point rule's x does with its value E: a well-sorted formula
// relates the two only through a sort above both, while the dummy's binder
// ranges over a sort of its own, which the value must lie within.
bool dummySharesSort(const SortSchema& schema, const Term& left, const Term* right) {
    std::vector<std::string_view> dummies;
    bindersOf(left, dummies);
    if (right) bindersOf(*right, dummies);
    if (dummies.empty()) return false;
    std::sort(dummies.begin(), dummies.end());
    dummies.erase(std::unique(dummies.begin(), dummies.end()), dummies.end());
    for (const std::string_view d : dummies) {
        const auto* root = schema.root(d);
        if (!root) continue;
        const SortSchema::Node& node = schema.nodes[static_cast<std::size_t>(root->second)];
        if (node.kind == Kind::Num) return true;
        if (node.kind != Kind::Any || node.var < 0) continue;
        for (const auto& other : schema.roots) {
            m::spendWork();
            if (schema.nodes[static_cast<std::size_t>(other.second)].var == node.var &&
                !std::binary_search(dummies.begin(), dummies.end(), std::string_view(other.first)))
                return true;
        }
    }
    return false;
}

}  // namespace

bool dummyOfTwoBinders(const Term& pattern) {
    std::vector<std::string_view> names;
    bindersOf(pattern, names);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

InstanceSorts::InstanceSorts(LawSchema schema, Term left, std::optional<Term> right)
    : schema_(std::move(schema)), left_(std::move(left)), right_(std::move(right)) {
    leftBinds_ = bindsSomething(left_);
    rightBinds_ = right_ && bindsSomething(*right_);
}

bool InstanceSorts::test(const m::Subst& sigma, std::string* why) const {
    SortSolver& s = solverInForce();
    DocNames names;
    // A name whose place is in a term not read yet has it read, outside the
    // test's mark, and the test runs again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const SortSolver::Mark mark = s.mark();
        bool ok;
        {
            InstanceWalk walk(s, *schema_, sigma, names, why);
            if (!leftBinds_ && !rightBinds_)
                ok = walk.variables();
            else
                ok = walk.pattern(left_) && (!rightBinds_ || walk.pattern(*right_));
            ok = ok && walk.leastSortsKept();
        }
        if (ok && s.cyclicSince(mark)) {
            ok = false;
            if (why && why->empty()) *why = "a sort that holds itself";
        }
        s.strict(false);
        s.rollback(mark);
        names.local.clear();
        if (!names.needed) return ok;
        const Term* root = names.needed;
        names.needed = nullptr;
        if (why) why->clear();
        readRoot(*root);
    }
    return false;
}

bool InstanceSorts::admits(const m::Subst& sigma) const { return test(sigma, nullptr); }

std::string InstanceSorts::refusal(const m::Subst& sigma) const {
    std::string why;
    if (test(sigma, &why)) return {};
    if (why.empty()) why = "no sort";
    return why;
}

const SortCheck& RuleSorts::check() const {
    std::call_once(decided_, [this] {
        // Worked out once for the run, apart from the budget of the check
        // that first needs it: the rule's making paid for it.
        constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
        const m::SeparateBudget apart(unlimited, unlimited);
        if (forced_ || !leftGivesLawSorts(*law_, left_)) check_ = std::make_shared<const InstanceSorts>(law_, left_, right_);
    });
    return check_;
}

bool RuleSorts::admits(const m::Subst& sigma) const { return sortsAdmit(check(), sigma); }
std::string RuleSorts::refusal(const m::Subst& sigma) const { return sortRefusal(check(), sigma); }

std::shared_ptr<const RuleSorts> ruleSorts(const LawSchema& law, const Term& left, const Term& right) {
    if (!law) return nullptr;
    const bool forced = dummyOfTwoBinders(left) || dummySharesSort(*law, left, &right);
    if (!forced && PlaceWalk(*law).giveSorts(left)) return nullptr;
    return std::make_shared<const RuleSorts>(law, left, right, forced);
}

SortCheck statementSortCheck(const Term& law, bool overIntegers) {
    auto sorts = lawSorts(law, overIntegers);
    if (!sorts) return nullptr;
    if (!overIntegers && !dummyOfTwoBinders(law) && !dummySharesSort(*sorts, law, nullptr)) return nullptr;
    return std::make_shared<const InstanceSorts>(std::make_shared<const SortSchema>(std::move(*sorts)), law,
                                                 std::nullopt);
}

bool sortsAdmit(const SortCheck& check, const m::Subst& sigma) { return !check || check->admits(sigma); }

std::string sortRefusal(const SortCheck& check, const m::Subst& sigma) {
    return check ? check->refusal(sigma) : std::string();
}

bool InstanceSorts::admitsAsWritten() const {
    // Each law variable stands for its own name: the test reads the names'
    // sorts in the calculation.
    m::Subst asWritten;
    for (const auto& root : schema_->roots) asWritten.emplace(root.first, m::var(root.first));
    return test(asWritten, nullptr);
}

bool sortsAdmitAsWritten(const SortCheck& check) { return !check || check->admitsAsWritten(); }

}  // namespace provana::model
