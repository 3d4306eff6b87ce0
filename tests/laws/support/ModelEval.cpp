/*
 * Evaluates a compiled law in finite models by walking its term tree. The constructor fixes the
 * layout of a model's digits and has prepare() store the constant universes in the tree. After
 * that conditionsHold(), holds() and describe() start by turning a digit list into slot values,
 * and eval() dispatches on the kind of node, reading names from env_ and law variables from their
 * tables. Binders work by overwriting slots of env_ and putting the old values back. A term
 * without a value raises undefined_ and evaluation goes on, while a case beyond the evaluator's
 * limits throws NotEvaluable.
 */
#include "laws/support/ModelEval.h"

#include "model/Chars.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace provana::laws::models {

namespace {

// Marks a slot that has no digit; as the largest size_t it cannot be mistaken for a place in
// radices_.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
// The largest table of one law variable.
constexpr std::size_t maxTable = 100000;
// The most elements a set may have for its power set to be taken.
constexpr std::size_t maxPowerBase = 12;

// The value of a slot that no binder has set and that the law does not read outside its binders.
const Value unset{Kind::Bool, 1, 2, nullptr};

// std::includes walks both sequences once and needs them sorted by the order of Value, so it
// depends on sets keeping their elements in that order.
bool subset(const Value& a, const Value& b) {
    const auto& x = items(a);
    const auto& y = items(b);
    return std::includes(y.begin(), y.end(), x.begin(), x.end());
}

// Runs one of the standard merge algorithms over two sorted element lists. The callers wrap the
// algorithm in a generic lambda because an overloaded function template cannot be passed by its
// bare name.
template <class Op>
Value setOp(const Value& a, const Value& b, Op op) {
    const auto& x = items(a);
    const auto& y = items(b);
    std::vector<Value> out;
    op(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(out));
    return setValue(std::move(out));
}

Value unionOf(const Value& a, const Value& b) {
    return setOp(a, b, [](auto... args) { return std::set_union(args...); });
}
Value intersectionOf(const Value& a, const Value& b) {
    return setOp(a, b, [](auto... args) { return std::set_intersection(args...); });
}
Value differenceOf(const Value& a, const Value& b) {
    return setOp(a, b, [](auto... args) { return std::set_difference(args...); });
}
Value symmetricDifferenceOf(const Value& a, const Value& b) {
    return setOp(a, b, [](auto... args) { return std::set_symmetric_difference(args...); });
}

// Bit i of the mask decides whether element i is taken: of three elements, mask 5 (binary 101)
// takes those at 0 and 2. Mask 0 gives the empty set, so the power set of ∅ has one element. The
// size check comes first and bounds the loop at 4096 subsets.
Value powerSet(const Value& s) {
    const auto& es = items(s);
    if (es.size() > maxPowerBase) throw NotEvaluable("the power set of a set of " + std::to_string(es.size()) + " elements");
    std::vector<Value> subsets;
    for (std::size_t mask = 0; mask < (std::size_t{1} << es.size()); ++mask) {
        std::vector<Value> sub;
        for (std::size_t i = 0; i < es.size(); ++i)
            if (mask & (std::size_t{1} << i)) sub.push_back(es[i]);
        subsets.push_back(setValue(std::move(sub)));
    }
    return setValue(std::move(subsets));
}

Value product(const Value& a, const Value& b) {
    std::vector<Value> pairs;
    for (const Value& x : items(a))
        for (const Value& y : items(b)) pairs.push_back(pairValue(x, y));
    return setValue(std::move(pairs));
}

// The argument must be a pair, which is not checked here. The result is a reference into the
// pair's items, so the pair has to outlive its use.
const Value& first(const Value& pair) { return items(pair)[0]; }
const Value& second(const Value& pair) { return items(pair)[1]; }

// The bound on n also rejects the marker for an unset slot, which is a Bool with n = 2. A wrong
// kind is a logic_error, a mistake in the compiled law, and not a model without a value.
bool truth(const Value& v) {
    if (v.kind != Kind::Bool || v.n > 1) throw std::logic_error("a boolean expected, found " + showValue(v));
    return v.n != 0;
}

const Value& number(const Value& v) {
    if (v.kind != Kind::Num) throw std::logic_error("a number expected, found " + showValue(v));
    return v;
}

// The largest exponent of ＾ evaluated; a larger one is an error of the test.
constexpr std::int64_t maxExponent = 64;

}  // namespace

// Keeps a reference to the law, which must outlive the evaluator, and writes universes into its
// nodes. A second Evaluator built on the same law with another number of atoms would therefore
// replace the universes that the first one reads.
Evaluator::Evaluator(CompiledLaw& law, int atoms) : law_(law), atoms_(atoms) {
    env_.assign(law_.names.size(), unset);
    outerDigit_.assign(law_.names.size(), none);
    domain_.assign(law_.names.size(), nullptr);
    for (std::size_t z = 0; z < law_.names.size(); ++z) {
        if (!law_.names[z].outerRead) continue;
        domain_[z] = &carrier(law_.names[z].sort, atoms_);
        // The digit's place is taken before its radix is appended, so the two stay in step. The
        // outer names come before the tables, and start() and meta() rely on the places recorded
        // here.
        outerDigit_[z] = radices_.size();
        radices_.push_back(static_cast<std::uint32_t>(domain_[z]->size()));
    }
    for (const MetaInfo& m : law_.metas) {
        Table t;
        t.results = &carrier(m.sort, atoms_);
        // Starting from 1 gives a law variable without dependencies a table of one entry, hence
        // one digit.
        t.size = 1;
        for (int dep : m.deps) {
            Param p;
            const NameInfo& name = law_.names[dep];
            // Adds the values of a sort that are not yet listed. The carriers of a name and of the
            // sorts substituted for it may overlap, and a value listed twice would have two
            // entries, so that one function would be described by several models.
            auto add = [&](const Sort& s) {
                for (const Value& v : carrier(s, atoms_))
                    if (p.place.emplace(v, static_cast<std::uint32_t>(p.values.size())).second) p.values.push_back(v);
            };
            add(name.sort);
            for (const Sort& s : name.extra) add(s);
            // The carriers of atoms, booleans and integers list them in an order
            // whose places follow from the values themselves (0, 1, -1, 2, -2, ...).
            static_assert(minInt == -maxInt);
            // With substituted sorts the computed place would be unreliable: an integer just
            // beyond the carrier would compute to the place where the first added value stands.
            // Such parameters are looked up in the map instead. The assertion above guards the
            // symmetric listing of integers that meta() computes with.
            if (name.extra.empty() &&
                (name.sort.kind == SortKind::Atom || name.sort.kind == SortKind::Bool || name.sort.kind == SortKind::Int)) {
                p.direct = true;
                p.directKind = name.sort.kind == SortKind::Atom ? Kind::Atom : name.sort.kind == SortKind::Bool ? Kind::Bool : Kind::Num;
            }
            t.size *= p.values.size();
            // Checked after each factor, so the product stays small enough not to overflow before
            // the limit is noticed.
            if (t.size > maxTable) throw NotEvaluable("the table of " + m.name + " has more than " + std::to_string(maxTable) + " entries");
            t.params.push_back(std::move(p));
        }
        t.strides.assign(t.params.size(), 1);
        // The last dependency varies fastest. Parameters of 3 and 2 values get strides 2 and 1, so
        // places (1, 1) lead to entry 1·2 + 1·1 = 3.
        for (std::size_t i = t.params.size(); i-- > 1;) t.strides[i - 1] = t.strides[i] * t.params[i].values.size();
        t.offset = radices_.size();
        // One digit per table entry, all with the radix of the result carrier; the digits of a
        // table are contiguous from its offset.
        radices_.insert(radices_.end(), t.size, static_cast<std::uint32_t>(t.results->size()));
        tables_.push_back(std::move(t));
    }
    prepare(law_.formula);
    // The operands of conditions are evaluated by the same eval() and may contain binders or
    // constants of their own, so they need the same preparation.
    for (auto& c : law_.conditions)
        for (Node& n : c.operands) prepare(n);
}

// Walks the tree once and fills in what depends on the number of atoms. A negative entry in types
// means that the dummy has no type, and its slot then needs the carrier that forEachBinding() will
// run over.
void Evaluator::prepare(Node& n) {
    if (n.k == Node::K::Quantification || n.k == Node::K::Comprehension) {
        for (std::size_t i = 0; i < n.binds.size(); ++i)
            if (n.types[i] < 0) domain_[n.binds[i]] = &carrier(law_.names[n.binds[i]].sort, atoms_);
    }
    // These nodes need the universe of their element sort when evaluated; storing it here saves
    // rebuilding it for every model and every binding.
    if ((n.k == Node::K::Unary && n.op == U'∼') || (n.k == Node::K::Constant && n.op == U'𝐔') ||
        (n.k == Node::K::Quantification && n.op == U'⋂')) {
        n.universe = carrierSet(n.sort.args[0], atoms_);
    } else if (n.k == Node::K::Constant && n.op == U'ℕ') {
        // Built by hand because the integer carrier also contains the negative numbers.
        std::vector<Value> naturals;
        for (std::int64_t i = 0; i <= maxInt; ++i) naturals.push_back(intValue(i));
        n.universe = setValue(std::move(naturals));
    } else if (n.k == Node::K::Constant && (n.op == U'ℤ' || n.op == U'𝔹')) {
        n.universe = carrierSet(n.sort.args[0], atoms_);
    }
    for (Node& k : n.kids) prepare(k);
}

// Must run before any eval(). Every slot is refilled, which also clears dummies left bound when an
// earlier evaluation was cut off by an exception. Only the address of the digits is kept, so the
// list must live until the evaluation ends.
void Evaluator::start(const Digits& model) {
    model_ = &model;
    undefined_ = false;
    for (std::size_t z = 0; z < env_.size(); ++z)
        env_[z] = outerDigit_[z] == none ? unset : (*domain_[z])[model[outerDigit_[z]]];
}

// A failed condition does not end the loop: a later one may still raise undefined_, and having no
// value takes precedence over false.
std::optional<bool> Evaluator::conditionsHold(const Digits& model) {
    start(model);
    bool hold = true;
    for (const ModelCondition& c : law_.conditions) {
        switch (c.kind) {
            case model::ConditionKind::Member:
                if (!isMember(eval(c.operands[0]), eval(c.operands[1]))) hold = false;
                break;
            case model::ConditionKind::HasInverse: {
                // A bijection from the carrier of its argument sort onto that of its result sort.
                const Value f = eval(c.operands[0]);
                std::vector<Value> results;
                for (const Value& pair : items(f)) results.push_back(second(pair));
                // The results are copied, not moved, because their count is needed next. Two
                // arguments with the same result leave the image smaller than the list, so f is
                // not one to one; an image smaller than the carrier means that f is not onto.
                const Value image = setValue(results);
                if (items(image).size() != results.size() ||
                    items(image).size() != carrier(c.operands[0].sort.args[1], atoms_).size())
                    hold = false;
                break;
            }
            case model::ConditionKind::Bijection: {
                // f maps the elements of U one to one onto those of T.
                const Value f = eval(c.operands[0]), from = eval(c.operands[1]), onto = eval(c.operands[2]);
                std::vector<Value> results;
                for (const Value& pair : items(f))
                    if (isMember(items(pair)[0], from)) results.push_back(items(pair)[1]);
                // Equality with T alone is not enough. If f sends both 0 and 1 of U to 0 and T is
                // {0}, the image equals T, but two results against one element show that f is not
                // one to one.
                if (setValue(results) != onto || items(onto).size() != results.size()) hold = false;
                break;
            }
            default: break;
        }
    }
    if (undefined_) return std::nullopt;
    return hold;
}

std::optional<bool> Evaluator::holds(const Digits& model) {
    start(model);
    const bool value = truth(eval(law_.formula));
    // The flag is read after the whole formula has been evaluated; the truth value may rest on a
    // substitute 0 and is dropped if the flag is set.
    if (undefined_) return std::nullopt;
    return value;
}

// Sets the slots anew from the digits, so it can be called for a model at any time, whatever was
// evaluated before.
std::string Evaluator::describe(const Digits& model) {
    start(model);
    std::string out;
    auto line = [&out](const std::string& l) { out += "\n  " + l; };
    if (law_.usesAtoms) line("universe " + showValue(carrierSet(Sort{SortKind::Atom, {}}, atoms_)));
    for (std::size_t z = 0; z < law_.names.size(); ++z)
        if (outerDigit_[z] != none) line(law_.names[z].name + " = " + showValue(env_[z]));
    for (std::size_t m = 0; m < law_.metas.size(); ++m) {
        const MetaInfo& meta = law_.metas[m];
        const Table& t = tables_[m];
        if (meta.deps.empty()) {
            line(meta.name + " = " + showValue((*t.results)[model[t.offset]]));
            continue;
        }
        std::string l = meta.name + "(";
        for (std::size_t i = 0; i < meta.deps.size(); ++i) l += (i ? ", " : "") + law_.names[meta.deps[i]].name;
        l += ") = {";
        for (std::size_t k = 0; k < t.size; ++k) {
            if (k) l += ", ";
            if (t.params.size() > 1) l += "(";
            for (std::size_t i = 0; i < t.params.size(); ++i) {
                // Undoes the sum of strides that meta() forms. With sizes 3 and 2, entry 3 gives
                // 3/2 mod 3 = 1 for the first parameter and 3/1 mod 2 = 1 for the second.
                if (i) l += ", ";
                showsValue(t.params[i].values[(k / t.strides[i]) % t.params[i].values.size()], l);
            }
            if (t.params.size() > 1) l += ")";
            l += " ↦ ";
            showsValue((*t.results)[model[t.offset + k]], l);
        }
        line(l + "}");
    }
    if (law_.formula.k == Node::K::Binary) {
        const Value left = eval(law_.formula.kids[0]);
        const Value right = eval(law_.formula.kids[1]);
        line("left side " + showValue(left) + ", right side " + showValue(right));
    }
    return out;
}

Value Evaluator::eval(const Node& n) {
    switch (n.k) {
        case Node::K::Name: {
            const Value& v = env_[n.index];
            // A real boolean has n of 0 or 1, so 2 identifies the marker from start(). Reading it
            // means that the law uses a name outside its binders although the compiled law did not
            // mark it outerRead.
            if (v.kind == Kind::Bool && v.n == 2) throw std::logic_error("the value of " + law_.names[n.index].name + " is read where it is not set");
            return v;
        }
        case Node::K::Meta: return meta(n.index);
        case Node::K::Constant:
            switch (n.op) {
                case U'Ⓣ': return boolValue(true);
                case U'Ⓕ': return boolValue(false);
                case U'∅': return setValue({});
                // The remaining constants are sets whose value prepare() has stored in the node.
                default: return n.universe;
            }
        case Node::K::Literal: return intValue(n.literal);
        case Node::K::Unary: return unary(n);
        case Node::K::Binary: return binary(n);
        case Node::K::Apply: return apply(n);
        case Node::K::Tuple: return pairValue(eval(n.kids[0]), eval(n.kids[1]));
        case Node::K::Enumeration: {
            std::vector<Value> es;
            for (const Node& k : n.kids) es.push_back(eval(k));
            // Equal elements merge in the set, so {x, y} has one element in a model where x and y
            // have the same value.
            return setValue(std::move(es));
        }
        case Node::K::Substitution: return substitution(n);
        case Node::K::Quantification: return quantification(n);
        case Node::K::Comprehension: return comprehension(n);
    }
    throw std::logic_error("a node of no kind");
}

// Finds the table entry for the values its names have at this moment. Because it reads env_, an
// enclosing quantification or substitution changes the result without the law variable knowing of
// it.
Value Evaluator::meta(int index) {
    const Table& t = tables_[index];
    const MetaInfo& m = law_.metas[index];
    std::size_t k = 0;
    for (std::size_t i = 0; i < t.params.size(); ++i) {
        const Value& arg = env_[m.deps[i]];
        const Param& p = t.params[i];
        std::size_t place;
        if (p.direct && arg.kind == p.directKind && arg.den == 1) {
            // Integers are listed as 0, 1, -1, 2, -2, so a positive n stands at 2n - 1 and the
            // others at -2n: 2 is at place 3 and -2 at place 4. Atoms and booleans stand at their
            // own number.
            place = arg.kind != Kind::Num ? static_cast<std::size_t>(arg.n)
                    : static_cast<std::size_t>(arg.n > 0 ? 2 * arg.n - 1 : -2 * arg.n);
            // Arithmetic can lead out of the carrier: with integers up to m the table has 2m + 1
            // places, and m + 1 computes to place 2m + 1, just past the end.
            if (place >= p.values.size()) throw NotEvaluable(m.name + " is applied to " + showValue(arg) + ", outside its table");
        } else {
            // Fractions also come here, since the formula for places covers integers alone.
            auto it = p.place.find(arg);
            if (it == p.place.end()) throw NotEvaluable(m.name + " is applied to " + showValue(arg) + ", outside its table");
            place = it->second;
        }
        k += place * t.strides[i];
    }
    return (*t.results)[(*model_)[t.offset + k]];
}

Value Evaluator::unary(const Node& n) {
    const Value a = eval(n.kids[0]);
    switch (n.op) {
        case U'¬': return boolValue(!truth(a));
        case U'₋': return subNum(intValue(0), number(a));
        case U'#': return intValue(static_cast<std::int64_t>(items(a).size()));
        case U'∼': return differenceOf(n.universe, a);
        case U'ℙ': return powerSet(a);
        case U'˘': {
            std::vector<Value> pairs;
            for (const Value& p : items(a)) pairs.push_back(pairValue(second(p), first(p)));
            return setValue(std::move(pairs));
        }
    }
    throw std::logic_error("the unary operator " + model::charText(n.op));
}

Value Evaluator::binary(const Node& n) {
    // Both sides are evaluated before the operator is looked at. In x ≠ 0 ⇒ x / x = 1 with x = 0
    // the right side therefore raises undefined_, although the left side is false.
    const Value l = eval(n.kids[0]);
    const Value r = eval(n.kids[1]);
    switch (n.op) {
        case U'≡':
        case U'=': return boolValue(l == r);
        case U'≢':
        case U'≠': return boolValue(l != r);
        case U'⇒': return boolValue(!truth(l) || truth(r));
        case U'⇐': return boolValue(truth(l) || !truth(r));
        case U'⇏': return boolValue(truth(l) && !truth(r));
        case U'⇍': return boolValue(!truth(l) && truth(r));
        case U'∧': return boolValue(truth(l) && truth(r));
        case U'∨': return boolValue(truth(l) || truth(r));
        case U'∈': return boolValue(isMember(l, r));
        case U'∉': return boolValue(!isMember(l, r));
        case U'⊆': return boolValue(subset(l, r));
        case U'⊂': return boolValue(subset(l, r) && l != r);
        case U'⊇': return boolValue(subset(r, l));
        case U'⊃': return boolValue(subset(r, l) && l != r);
        case U'⊈': return boolValue(!subset(l, r));
        case U'⊄': return boolValue(!(subset(l, r) && l != r));
        case U'⊉': return boolValue(!subset(r, l));
        case U'⊅': return boolValue(!(subset(r, l) && l != r));
        case U'∪':
        // The disjoint union is computed as a plain union; whether the operands overlap is not
        // examined.
        case U'⊍': return unionOf(l, r);
        case U'∩': return intersectionOf(l, r);
        case U'⊖': return symmetricDifferenceOf(l, r);
        // One sign serves numbers and sets, so the kind of the left operand decides.
        case U'-': return l.kind == Kind::Num ? subNum(l, number(r)) : differenceOf(l, r);
        case U'+': return addNum(number(l), number(r));
        case U'·': return mulNum(number(l), number(r));
        case U'/':
            if (number(r).n == 0) {
                // The substitute is a number, so the operators around it pass their kind checks
                // and evaluation can finish; the flag makes the outcome void.
                undefined_ = true;
                return intValue(0);
            }
            return divNum(number(l), r);
        case U'＾': return power(number(l), number(r));
        case U'↑': return compareNum(number(l), number(r)) >= 0 ? l : r;
        case U'↓': return compareNum(number(l), number(r)) <= 0 ? l : r;
        case U'<': return boolValue(compareNum(number(l), number(r)) < 0);
        case U'>': return boolValue(compareNum(number(l), number(r)) > 0);
        case U'≤': return boolValue(compareNum(number(l), number(r)) <= 0);
        case U'≥': return boolValue(compareNum(number(l), number(r)) >= 0);
        case U'≮': return boolValue(!(compareNum(number(l), number(r)) < 0));
        case U'≯': return boolValue(!(compareNum(number(l), number(r)) > 0));
        case U'≰': return boolValue(!(compareNum(number(l), number(r)) <= 0));
        case U'≱': return boolValue(!(compareNum(number(l), number(r)) >= 0));
        case U'⋯': {
            // A range of the integers between integer bounds only.
            if (!isInteger(number(l)) || !isInteger(number(r))) {
                undefined_ = true;
                return setValue({});
            }
            // With l above r the loop below does not run and the range is empty, as in 3 ⋯ 1.
            if (r.n - l.n > 10000) throw NotEvaluable("a range of more than 10000 integers");
            std::vector<Value> is;
            for (std::int64_t i = l.n; i <= r.n; ++i) is.push_back(intValue(i));
            return setValue(std::move(is));
        }
        case U'×': return product(l, r);
        // The limit of powerSet() applies to the number of pairs: 3 by 4 elements are accepted, 4
        // by 4 throw NotEvaluable.
        case U'↔': return powerSet(product(l, r));
        case U'⨾': {
            std::vector<Value> pairs;
            // Joins pairs that agree in the middle value: (1, 2) and (2, 3) give (1, 3). The same
            // pair reached through different middle values is merged by the set.
            for (const Value& p : items(l))
                for (const Value& q : items(r))
                    if (second(p) == first(q)) pairs.push_back(pairValue(first(p), second(q)));
            return setValue(std::move(pairs));
        }
        case U'.':
            // A function is a set of pairs, and the first pair with the argument decides. An
            // argument without a pair throws and does not raise undefined_, so the law is reported
            // as beyond the models.
            for (const Value& p : items(l))
                if (first(p) == r) return second(p);
            throw NotEvaluable("a function applied outside its domain");
    }
    throw std::logic_error("the binary operator " + model::charText(n.op));
}

// base ＾ exponent, where the exponent is a natural number; undefined elsewhere.
Value Evaluator::power(const Value& base, const Value& exponent) {
    if (!isInteger(exponent) || exponent.n < 0) {
        undefined_ = true;
        return intValue(0);
    }
    if (exponent.n > maxExponent) throw NotEvaluable("an exponent beyond " + std::to_string(maxExponent));
    // Exponent 0 leaves the loop unentered and gives 1 for every base, 0 included.
    Value result = intValue(1);
    for (std::int64_t i = 0; i < exponent.n; ++i) result = mulNum(result, base);
    return result;
}

Value Evaluator::apply(const Node& n) {
    const Value a = eval(n.kids[0]);
    switch (n.op) {
        case U'↙': return first(a);
        case U'↘': return second(a);
        case U'⇙':
        case U'⇘': {
            std::vector<Value> es;
            for (const Value& p : items(a)) es.push_back(n.op == U'⇙' ? first(p) : second(p));
            return setValue(std::move(es));
        }
        case U'𝕀': {
            std::vector<Value> pairs;
            for (const Value& x : items(a)) pairs.push_back(pairValue(x, x));
            return setValue(std::move(pairs));
        }
        // Looks at the numerator alone, which relies on the sign being kept there. Zero is not
        // positive.
        case U'⒫': return boolValue(number(a).n > 0);
    }
    throw std::logic_error("the applied constant " + model::charText(n.op));
}

// The first child is the expression, and child i + 1 replaces name i. All replacements are
// evaluated before a slot changes, which makes the substitution simultaneous: E[x, y := y, x] with
// x = 1 and y = 2 evaluates E with x = 2 and y = 1.
Value Evaluator::substitution(const Node& n) {
    std::vector<Value> values, saved;
    for (std::size_t i = 1; i < n.kids.size(); ++i) values.push_back(eval(n.kids[i]));
    for (std::size_t i = 0; i < n.binds.size(); ++i) {
        saved.push_back(env_[n.binds[i]]);
        env_[n.binds[i]] = values[i];
    }
    Value result = eval(n.kids[0]);
    // Puts the outer values back for the terms that follow. This is right as long as the list has
    // no name twice, since a second entry would have saved the replacement.
    for (std::size_t i = 0; i < n.binds.size(); ++i) env_[n.binds[i]] = saved[i];
    return result;
}

// Runs through the combinations of the dummies' values with a counter per dummy. The body runs
// inside f with the dummies in env_, and the slots are restored afterwards.
template <class F>
void Evaluator::forEachBinding(const Node& n, F&& f) {
    constexpr std::size_t maxDummies = 4;
    const std::size_t k = n.binds.size();
    if (k > maxDummies) throw NotEvaluable("a quantification of more than " + std::to_string(maxDummies) + " dummies");
    Value typeValues[maxDummies], saved[maxDummies];
    const std::vector<Value>* domains[maxDummies];
    std::size_t at[maxDummies] = {};
    for (std::size_t i = 0; i < k; ++i) {
        if (n.types[i] >= 0) {
            // Types are evaluated before any dummy of this node is bound, so a name in them has
            // its outer value. The set is kept in typeValues because domains points into it.
            typeValues[i] = eval(n.kids[n.types[i]]);
            domains[i] = &items(typeValues[i]);
        } else {
            domains[i] = domain_[n.binds[i]];
        }
        // One empty domain leaves no combination; nothing has been bound yet, so there is nothing
        // to restore.
        if (domains[i]->empty()) return;
    }
    for (std::size_t i = 0; i < k; ++i) saved[i] = env_[n.binds[i]];
    while (true) {
        for (std::size_t i = 0; i < k; ++i) env_[n.binds[i]] = (*domains[i])[at[i]];
        // The body is evaluated only where the range holds, so a quotient by 0 in it does no harm
        // if the range excludes that value: a range x ≠ 0 keeps x / x defined.
        if (n.range < 0 || truth(eval(n.kids[n.range]))) f();
        // Advances like an odometer, last dummy fastest. With domains of 2 and 3 values, (0, 2)
        // wraps the last counter and becomes (1, 0); from (1, 2) both wrap, i reaches 0 and the
        // loop ends.
        std::size_t i = k;
        while (i > 0 && ++at[i - 1] == domains[i - 1]->size()) at[--i] = 0;
        if (i == 0) break;
    }
    for (std::size_t i = 0; i < k; ++i) env_[n.binds[i]] = saved[i];
}

Value Evaluator::quantification(const Node& n) {
    const Node& body = n.kids[n.body];
    switch (n.op) {
        case U'∀':
        case U'∃':
        case U'≣': {
            // Each fold starts from the unit of its operator, which is also the result over an
            // empty range: true for ∀ and ≣, false for ∃.
            bool acc = n.op != U'∃';
            forEachBinding(n, [&] {
                const bool b = truth(eval(body));
                // For ≣ the result is true when the number of false bodies is even: two of them
                // take acc from true to false and back to true.
                acc = n.op == U'∀' ? acc && b : n.op == U'∃' ? acc || b : acc == b;
            });
            return boolValue(acc);
        }
        case U'∑':
        case U'∏': {
            Value acc = intValue(n.op == U'∑' ? 0 : 1);
            forEachBinding(n, [&] {
                const Value b = number(eval(body));
                acc = n.op == U'∑' ? addNum(acc, b) : mulNum(acc, b);
            });
            return acc;
        }
        case U'⇊':
        case U'⇈': {
            std::optional<Value> acc;
            forEachBinding(n, [&] {
                const Value b = number(eval(body));
                // Relies on compareNum() giving exactly -1 or 1 for unequal numbers. Ties keep the
                // value found first.
                if (!acc || compareNum(b, *acc) == (n.op == U'⇊' ? -1 : 1)) acc = b;
            });
            if (!acc) {  // the minimum or maximum of no numbers
                undefined_ = true;
                return intValue(0);
            }
            return *acc;
        }
        case U'⋂': {
            // Starting from the universe that prepare() stored makes the intersection over an
            // empty range the whole carrier.
            Value acc = n.universe;
            forEachBinding(n, [&] { acc = intersectionOf(acc, eval(body)); });
            return acc;
        }
        case U'⋃':
        case U'⨃': {
            Value acc = setValue({});
            forEachBinding(n, [&] { acc = unionOf(acc, eval(body)); });
            return acc;
        }
    }
    throw std::logic_error("the quantifier " + model::charText(n.op));
}

Value Evaluator::comprehension(const Node& n) {
    std::vector<Value> es;
    // Without a body the elements are the values of the first dummy themselves. Equal values from
    // different bindings merge in setValue().
    forEachBinding(n, [&] { es.push_back(n.body >= 0 ? eval(n.kids[n.body]) : env_[n.binds[0]]); });
    return setValue(std::move(es));
}

}  // namespace provana::laws::models
