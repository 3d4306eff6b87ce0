#include "model/Terms.h"

#include "InternalError.h"
#include "model/Builders.h"
#include "model/Operators.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace provana::model {

namespace {

// Operators and constants whose value is never boolean: arithmetic, sets and
// their types (the universe 𝐔 among them), pairs, relations, functions, and
// the quantifiers that fold them.
constexpr std::u32string_view nonBooleanHeads =
    U"⒯˘⁺⁻#∼ℙ¶︷₋₊＾·/+-∩∪×⊍∘⨾➝／＼⊕⊗⊖⊓⊔↑↓⋯→↔𝔹ℕℤℚℝℂ∅𝐔∑∏⋂⋃⇊⇈⨃⇙⇘𝕀";
// The functions whose applications are sets: domain, range, identity relation.
constexpr std::u32string_view setValuedFunctions = U"⇙⇘𝕀";

// The conversion of one expression. Names that a substitution around the
// expression replaces by terms known not to be boolean count as such
// operands of ≡ and ≢ too, so that (p ≡ q)[p := 2] keeps its ≡ apart as
// 2 ≡ q would.
class Converter {
public:
    Converter() = default;
    // A conversion that also notes in `apart` every node it keeps apart, and
    // in `origins` the expression each term node was made of.
    explicit Converter(KeptApart* apart, TermOrigins* origins = nullptr) : apart_(apart), origins_(origins) {}

    Term operator()(const Expr& e) const {
        Term t = convert(e);
        if (origins_) origins_->emplace(&t.node(), e.get());
        return t;
    }

private:
    std::shared_ptr<const std::set<std::string>> nonBoolean_;  // null: none
    KeptApart* apart_ = nullptr;      // null: nothing noted
    TermOrigins* origins_ = nullptr;  // null: nothing noted

    Term convert(const Expr& e) const;

    // Whether t is a variable that a substitution around replaces by a term
    // known not to be boolean.
    bool replacedByNonBoolean(const Term& t) const {
        return nonBoolean_ && t.kind() == matching::TermKind::Var && nonBoolean_->count(t.name()) > 0;
    }
    bool nonBooleanOperand(const Term& t) const { return replacedByNonBoolean(t) || knownNonBoolean(t); }
    // binTerm, which keeps a ≡ of known non-booleans apart itself.
    Term bin(char32_t op, const Term& left, const Term& right) const {
        if (isEquivalenceOp(op) && (replacedByNonBoolean(left) || replacedByNonBoolean(right)))
            return matching::apply(op, {left, right});
        return binTerm(op, left, right);
    }
    // The converter for the inside of a binder of these names, or of a
    // substitution of these replacements for them.
    Converter inside(const std::vector<std::string>& names, const std::vector<Term>* replacements) const;
    Term dummiesTerm(const std::vector<Dummy>& dummies) const;
    std::vector<Term> runOperands(char32_t op, const Expr& e) const;
    Term quantTerm(char32_t q, const std::vector<Dummy>& dummies, const std::optional<Expr>& range,
                   const Expr& body) const;
};

Converter Converter::inside(const std::vector<std::string>& names, const std::vector<Term>* replacements) const {
    bool changes = false;
    for (std::size_t i = 0; i < names.size() && !changes; ++i)
        changes = (nonBoolean_ && nonBoolean_->count(names[i])) ||
                  (replacements && nonBooleanOperand((*replacements)[i]));
    if (!changes) return *this;
    auto set = nonBoolean_ ? std::make_shared<std::set<std::string>>(*nonBoolean_)
                           : std::make_shared<std::set<std::string>>();
    for (const std::string& n : names) set->erase(n);
    if (replacements)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (nonBooleanOperand((*replacements)[i])) set->insert(names[i]);
    Converter c(apart_, origins_);
    if (!set->empty()) c.nonBoolean_ = std::move(set);
    return c;
}

// A typed dummy keeps its type: x : T becomes the application of : to x and
// the type's term, so that quantifications over different types differ.
Term Converter::dummiesTerm(const std::vector<Dummy>& dummies) const {
    if (dummies.empty()) throw InternalError("toTerm: quantification without bound variables");
    std::vector<Term> names;
    names.reserve(dummies.size());
    for (const Dummy& d : dummies) {
        Term name = matching::var(d.first);
        names.push_back(d.second ? matching::apply(typedDummyOp, {std::move(name), (*this)(*d.second)}) : std::move(name));
    }
    return matching::applyACs(U'∾', names);
}

// The operands of the run of `op` nodes at the top of e (e itself when it is
// no such node), left to right, each in term form. A long chain folds into a
// deep run; it is walked without recursion and its AC node made once, where
// joining the operands one by one would cost time quadratic in its length.
//
// A ≡ or ≢ node with an operand known not to be boolean is no part of the
// run: it becomes an application of its operator to its two operands in
// their order, so that nothing regroups or reorders across it.
std::vector<Term> Converter::runOperands(char32_t op, const Expr& e) const {
    const bool boolean = isEquivalenceOp(op);
    auto runNode = [op](const Expr& x) -> const Bin* {
        const Bin* b = x->alt.index() == 4 ? as<Bin>(x) : nullptr;
        return b != nullptr && b->op == op ? b : nullptr;
    };
    std::vector<Term> operands;
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr& x = *pending.back();
        pending.pop_back();
        const Bin* b = runNode(x);
        if (b == nullptr) {
            operands.push_back((*this)(x));
            continue;
        }
        if (!boolean) {
            pending.push_back(&b->right);
            pending.push_back(&b->left);
            continue;
        }
        // The operands that end the run here are converted now, to see whether they may be boolean.
        std::optional<Term> left, right;
        if (!runNode(b->left)) left = (*this)(b->left);
        if (!runNode(b->right)) right = (*this)(b->right);
        if ((left && nonBooleanOperand(*left)) || (right && nonBooleanOperand(*right))) {
            if (apart_) apart_->insert(x.get());
            operands.push_back(matching::apply(op, {left ? *left : (*this)(b->left), right ? *right : (*this)(b->right)}));
            continue;
        }
        if (right)
            operands.push_back(std::move(*right));
        else
            pending.push_back(&b->right);
        if (left)
            operands.push_back(std::move(*left));
        else
            pending.push_back(&b->left);
    }
    return operands;
}

Term Converter::quantTerm(char32_t q, const std::vector<Dummy>& dummies, const std::optional<Expr>& range,
                          const Expr& body) const {
    const char32_t head = binToQuant(q).value_or(q);
    // The dummies hide the names replaced around the quantification.
    Converter in = *this;
    if (nonBoolean_) {
        std::vector<std::string> names;
        for (const Dummy& d : dummies) names.push_back(d.first);
        in = inside(names, nullptr);
    }
    Term r = range ? in(*range) : in(trueOp());
    return matching::apply(head, {dummiesTerm(dummies), std::move(r), in(body)});
}

Term Converter::convert(const Expr& e) const {
    const Converter& toTerm = *this;
    switch (e->alt.index()) {
        case 0: return matching::var(as<Var>(e)->name);
        case 1: return Term(matching::Const{as<IntLit>(e)->value});
        case 2: return matching::apply(as<Const>(e)->constant, {});
        case 3: {
            const Un& u = *as<Un>(e);
            return matching::apply(u.op, {toTerm(u.operand)});
        }
        case 4: {
            const Bin& b = *as<Bin>(e);
            if (isAC(b.op)) {
                std::vector<Term> operands = runOperands(b.op, e);
                // A ≡ of operands that are not all boolean stands alone.
                if (operands.size() == 1) return std::move(operands.front());
                return matching::applyACs(b.op, operands);
            }
            return bin(b.op, toTerm(b.left), toTerm(b.right));
        }
        case 5: {
            const VarArgs& v = *as<VarArgs>(e);
            std::vector<Term> args;
            args.reserve(v.args.size());
            for (const Expr& a : v.args) args.push_back(toTerm(a));
            return matching::apply(v.op, std::move(args));
        }
        case 6: return toTerm(as<TypeAnn>(e)->expr);
        case 7: {
            const ConjChain& c = *as<ConjChain>(e);
            if (c.links.empty()) throw InternalError("toTerm: internal error: empty ConjChain!");
            std::vector<Term> operands;
            operands.reserve(c.links.size() + 1);
            operands.push_back(toTerm(c.first));
            for (const auto& link : c.links) operands.push_back(toTerm(link.second));
            // The links joined by ∧.
            std::vector<Term> links;
            links.reserve(c.links.size());
            for (std::size_t i = 0; i < c.links.size(); ++i)
                links.push_back(bin(c.links[i].first, operands[i], operands[i + 1]));
            return matching::applyACs(U'∧', links);
        }
        case 8: {
            const Subst& s = *as<Subst>(e);
            std::vector<Term> replacements;
            replacements.reserve(s.replacements.size());
            for (const Expr& r : s.replacements) replacements.push_back(toTerm(r));
            std::vector<Term> args;
            args.reserve(s.vars.size() + s.replacements.size() + 1);
            for (const std::string& v : s.vars) args.push_back(matching::var(v));
            const bool paired = s.vars.size() == replacements.size();
            Term body = inside(s.vars, paired ? &replacements : nullptr)(s.body);
            args.insert(args.end(), std::make_move_iterator(replacements.begin()),
                        std::make_move_iterator(replacements.end()));
            args.push_back(std::move(body));
            return matching::apply(U'⇇', std::move(args));
        }
        case 9: {
            const Quant& q = *as<Quant>(e);
            return quantTerm(q.quantifier, q.dummies, q.range, q.body);
        }
        case 10: {
            const SetEnum& s = *as<SetEnum>(e);
            if (s.elements.empty()) return matching::apply(U'∅', {});
            const std::size_t n = s.elements.size();
            Term t = matching::apply(U'︷', {toTerm(s.elements[n - 1])});
            for (std::size_t i = n - 1; i > 0; --i)
                t = binTerm(U'⊍', matching::apply(U'︷', {toTerm(s.elements[i - 1])}), t);
            return t;
        }
        default: {
            // {x | R} is short for {x | R • x}, and {x, y | R} for
            // {x, y | R • (x, y)}: the element of a comprehension written
            // without one is its dummy, or the tuple of its dummies in the
            // order written.
            const SetCompr& s = *as<SetCompr>(e);
            std::optional<Expr> element = s.term;
            if (!element && s.dummies.size() == 1) element = mkVar(s.dummies.front().first);
            if (!element) {
                std::vector<Expr> names;
                names.reserve(s.dummies.size());
                for (const Dummy& d : s.dummies) names.push_back(mkVar(d.first));
                element = tuple(names);
            }
            return quantTerm(U'⨃', s.dummies, s.range, mkUn(U'︷', *element));
        }
    }
}

}  // namespace

Term binTerm(char32_t op, const Term& left, const Term& right) {
    if (isEquivalenceOp(op) && (knownNonBoolean(left) || knownNonBoolean(right)))
        return matching::apply(op, {left, right});
    if (isAC(op)) return matching::applyAC(op, left, right);
    if (op == U'=') return matching::applyC(op, left, right);
    return matching::apply(op, {left, right});
}

bool sameTerm(const Term& a, const Term& b) { return matching::termEquals(a, b); }

bool isEquivalenceOp(char32_t op) { return op == U'≡' || op == U'≢'; }

bool knownNonBoolean(const Term& t) {
    switch (t.kind()) {
        case matching::TermKind::Const: return true;
        case matching::TermKind::Var:
        case matching::TermKind::C: return false;
        case matching::TermKind::AC: return !isEquivalenceOp(t.op()) && t.op() != U'∧' && t.op() != U'∨';
        case matching::TermKind::Appl: break;
    }
    const auto& args = t.args();
    if (t.op() == U'⇇') return !args.empty() && knownNonBoolean(args.back());
    if (t.op() == U'.')
        return !args.empty() && args.front().kind() == matching::TermKind::Appl && args.front().args().empty() &&
               setValuedFunctions.find(args.front().op()) != std::u32string_view::npos;
    return nonBooleanHeads.find(t.op()) != std::u32string_view::npos;
}

const Term* typedDummyName(const Term& t) {
    const auto* a = t.get<matching::Appl>();
    if (a == nullptr || a->op != typedDummyOp || a->args.size() != 2 || a->args.front().kind() != matching::TermKind::Var)
        return nullptr;
    return &a->args.front();
}

Term toTerm(const Expr& e) { return Converter()(e); }

Term toTerm(const Expr& e, TermOrigins& origins) { return Converter(nullptr, &origins)(e); }

namespace {
// Whether the expression is built of names, true and false and the boolean
// connectives alone: then no term in it is known not to be boolean and its
// term keeps nothing apart. Any other node answers no, and the conversion
// decides.
bool onlyConnectives(const Expr& e) {
    constexpr std::u32string_view connectives = U"≡≢∧∨⇒⇐⇏⇍";
    if (as<Var>(e)) return true;
    if (const auto* c = as<Const>(e)) return c->constant == U'Ⓣ' || c->constant == U'Ⓕ';
    if (const auto* u = as<Un>(e)) return u->op == U'¬' && onlyConnectives(u->operand);
    if (const auto* b = as<Bin>(e))
        return connectives.find(b->op) != std::u32string_view::npos && onlyConnectives(b->left) &&
               onlyConnectives(b->right);
    return false;
}
}  // namespace

KeptApart keptApartNodes(const Expr& e) {
    KeptApart apart;
    if (onlyConnectives(e)) return apart;
    Converter{&apart}(e);
    return apart;
}

std::vector<NotOccursAC> notOccursToAC(const std::vector<NotOccurs>& provisos) {
    std::vector<NotOccursAC> result;
    for (const NotOccurs& p : provisos)
        for (const std::string& v : p.notOccVars)
            for (const Expr& e : p.notOccExprs) {
                Term t = toTerm(e);
                if (result.empty() || !sameTerm(result.back().term, t)) {
                    result.push_back({{v}, std::move(t)});
                } else {
                    auto& vars = result.back().vars;
                    if (std::find(vars.begin(), vars.end(), v) == vars.end()) vars.push_back(v);
                }
            }
    return result;
}

const Term* varListNames(const Term& t, std::vector<std::string>& names) {
    if (const auto* v = t.get<matching::Var>()) {
        names.push_back(v->name.text());
        return nullptr;
    }
    if (const Term* name = typedDummyName(t)) {
        names.push_back(name->name());
        return nullptr;
    }
    if (const auto* ac = t.get<matching::AC>(); ac && ac->op == U'∾') {
        for (const Term& a : ac->args)
            if (const Term* no = varListNames(a, names)) return no;
        return nullptr;
    }
    return &t;
}

std::vector<std::string> unVarList(const Term& t) {
    std::vector<std::string> names;
    if (const Term* no = varListNames(t, names)) {
        std::string msg(unVarListErrorText);
        showsTermPlain(*no, msg);
        msg += '!';
        throw InternalError(msg);
    }
    return names;
}

}  // namespace provana::model
