#include "checker/CitedRewriters.h"

#include "laws/Rules.h"
#include "matching/Budget.h"
#include "model/FreeVars.h"
#include "model/LawShapes.h"
#include "model/TermVars.h"
#include "model/Terms.h"
#include "model/Variants.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace provana::checker {

namespace {

using matching::TermKind;

// The operands left when the ≡, = and ∧ nodes and the negations of a law's
// term are taken apart: every rule of every reading of the law has a left side
// that holds the reading of one of them.
void atomsOf(const Term& t, std::vector<Term>& out) {
    const bool apart = (t.kind() == TermKind::AC && (t.op() == U'≡' || t.op() == U'∧')) ||
                       (t.kind() == TermKind::C && t.op() == U'=') ||
                       (t.kind() == TermKind::Appl && t.op() == U'¬' && t.args().size() == 1);
    if (!apart) {
        out.push_back(t);
        return;
    }
    if (t.kind() == TermKind::C) {
        auto& c = *t.get<matching::C>();
        atomsOf(c.left, out);
        atomsOf(c.right, out);
        return;
    }
    for (const Term& a : t.args()) atomsOf(a, out);
}

const std::uint64_t equalsHead = headSymbol(TermKind::C, U'=');
const std::uint64_t equivHead = headSymbol(TermKind::AC, U'≡');

// Whether a term holds the heads, where a reading may have made an = node a
// ≡ node; has(h) tells whether it holds the head h.
template <class Has>
bool headsUpToReadings(const SymbolSet& required, Has has) {
    for (std::uint64_t h : required)
        if (!has(h) && !(h == equalsHead && has(equivHead))) return false;
    return true;
}

bool headsUpToReadings(const SymbolSet& required, const SymbolSet& heads) {
    return headsUpToReadings(required, [&](std::uint64_t h) { return contains(heads, h); });
}

// Whether an AC node of a pattern, where it stands inside the pattern,
// matches only a node of its own width: each of its arguments takes one
// argument of the term's node, where none is a variable (which may take
// several) or an = node under ≡ (which a reading may make a ≡ node that
// flattens into it). At the top of a left side, a rewrite may take some of
// the arguments of a wider node.
bool widthFixed(const Term& p) {
    return std::none_of(p.args().begin(), p.args().end(), [&](const Term& q) {
        return q.kind() == TermKind::Var || (p.op() == U'≡' && q.kind() == TermKind::C && q.op() == U'=');
    });
}

// Whether the pattern p, some reading of = as ≡ in it, may match t or, at
// the top of the pattern, some of the arguments of t (an AC node), judged
// by the pattern's nodes alone: every variable may take anything, every
// other node needs one of its kind and operator (an AC node one at least as
// wide, inside the pattern one as wide where widthFixed, each of its
// arguments some argument of that node). An = node read as ≡ is an AC node,
// which flattens into a ≡ node around it.
bool shapeMayMatch(const Term& p, const Term& t, bool top) {
    matching::spendWork();
    switch (p.kind()) {
        case TermKind::Var: return true;
        case TermKind::Const: return matching::headEqual(p, t);
        case TermKind::Appl: {
            if (t.kind() != TermKind::Appl || t.op() != p.op() || t.args().size() != p.args().size()) return false;
            for (std::size_t i = 0; i < p.args().size(); ++i)
                if (!shapeMayMatch(p.args()[i], t.args()[i], false)) return false;
            return true;
        }
        case TermKind::C: {
            auto& pc = *p.get<matching::C>();
            if (pc.op == U'=' && t.kind() == TermKind::AC && t.op() == U'≡') return true;
            if (t.kind() != TermKind::C) return false;
            auto& tc = *t.get<matching::C>();
            if (tc.op != pc.op) return false;
            return (shapeMayMatch(pc.left, tc.left, false) && shapeMayMatch(pc.right, tc.right, false)) ||
                   (shapeMayMatch(pc.left, tc.right, false) && shapeMayMatch(pc.right, tc.left, false));
        }
        case TermKind::AC: {
            if (t.kind() != TermKind::AC || t.op() != p.op() || t.args().size() < p.args().size()) return false;
            if (!top && t.args().size() != p.args().size() && widthFixed(p)) return false;
            for (const Term& q : p.args()) {
                if (p.op() == U'≡' && q.kind() == TermKind::C && q.op() == U'=') continue;
                if (std::none_of(t.args().begin(), t.args().end(),
                                 [&](const Term& a) { return shapeMayMatch(q, a, false); }))
                    return false;
            }
            return true;
        }
    }
    return true;
}

// Whether shapeMayMatch holds for p at some node of t, the nodes tried in
// preorder. The last argument of a node is gone into without a call, so that
// a chain nested on its right (a set enumeration, a long sum) takes no stack.
bool shapeMayMatchIn(const Term& p, const Term& t) {
    const Term* at = &t;
    while (true) {
        if (shapeMayMatch(p, *at, true)) return true;
        if (at->kind() == TermKind::C) {
            auto& c = *at->get<matching::C>();
            if (shapeMayMatchIn(p, c.left)) return true;
            at = &c.right;
            continue;
        }
        if (at->kind() == TermKind::Const || at->kind() == TermKind::Var) return false;
        const std::vector<Term>& args = at->args();
        if (args.empty()) return false;
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (shapeMayMatchIn(p, args[i])) return true;
        at = &args.back();
    }
}

// Whether some application node of t has an argument that binds names.
bool holdsBinding(const Term& t) {
    if (t.kind() == TermKind::C) {
        auto& c = *t.get<matching::C>();
        return holdsBinding(c.left) || holdsBinding(c.right);
    }
    if (t.kind() != TermKind::Appl && t.kind() != TermKind::AC) return false;
    for (std::size_t i = 0; i < t.args().size(); ++i)
        if ((t.kind() == TermKind::Appl && model::bindsArgument(t, i)) || holdsBinding(t.args()[i])) return true;
    return false;
}

// Adds the operators and constants of t but = and ≡, which a reading
// exchanges, to `out`; its leaves (variables, constants, operators without
// arguments), which no reading changes. Spends a unit per node.
std::int64_t addOwnUpToReadings(const Term& t, SymbolSet& out) {
    matching::spendWork();
    auto add = [&](char32_t op) {
        if (op != U'=' && op != U'≡') out.push_back(opSymbol(op));
    };
    switch (t.kind()) {
        case TermKind::Var: return 1;
        case TermKind::Const: out.push_back(constSymbol(t.value())); return 1;
        case TermKind::C: {
            const auto& c = *t.get<matching::C>();
            add(c.op);
            return addOwnUpToReadings(c.left, out) + addOwnUpToReadings(c.right, out);
        }
        case TermKind::Appl:
        case TermKind::AC: {
            add(t.op());
            std::int64_t leaves = t.args().empty() ? 1 : 0;
            for (const Term& a : t.args()) leaves += addOwnUpToReadings(a, out);
            return leaves;
        }
    }
    return 0;
}

// From this many = nodes on (2⁴ readings), a law's rules are many enough that
// looking for the shape of its atoms in a term costs less than reading them.
constexpr std::size_t shapedEqualities = 4;

}  // namespace

// What is known of every rule of every reading of a law. Every left side holds
// the reading of one of the atoms: the operands left when ≡, = and ∧ nodes and
// negations are taken apart.
struct LawRewriters::Facts {
    bool anywhere = false;                                          // some atom is a variable
    std::int64_t fewestLeaves = std::numeric_limits<std::int64_t>::max();  // of any atom
    std::vector<SymbolSet> atomHeads;  // of each atom, = standing also for ≡
    std::vector<Widths> atomWidths;    // of each atom
    SymbolSet symbols;                 // of every reading
    bool bindsNames = false;           // whether some node binds names (a quantification, a set comprehension)
    // The atoms, kept for laws of many readings only (see shapeMayMatch).
    std::vector<Term> shapedAtoms;
    // A rule whose right side is true or false: its left side, a reading of
    // the law's term, of a conjunct of it or of a negated operand.
    struct ConstantRule {
        Term left;
        char32_t gives;
    };

    // A side that a right side holds whole: its operators and constants but
    // = and ≡, and its leaves, each variable's value at least one.
    struct Side {
        SymbolSet own;
        std::int64_t leaves;
    };

    // What the rules that a part of a law's term (the term, or a conjunct of
    // it) makes in every reading give, as laws::equationsP makes them: the part
    // into true, a negated operand into false, and the part's equations (the
    // divisions of a ≡ node, the sides of an =), each of whose right sides holds
    // one of the sides added to `rightSides` whole. False where that is not known:
    // a reading may flatten an = node into a ≡ node around it, and a pending
    // substitution on a right side may lose symbols when carried out.
    static bool addWhatRulesGive(const Term& u, std::vector<ConstantRule>& constantRules,
                                 std::vector<Side>& rightSides) {
        auto isEquals = [](const Term& a) { return a.kind() == TermKind::C && a.op() == U'='; };
        auto isEquiv = [](const Term& a) { return a.kind() == TermKind::AC && a.op() == U'≡'; };
        auto addSide = [&](const Term& side) {
            SymbolSet own;
            const std::int64_t leaves = addOwnUpToReadings(side, own);
            normalise(own);
            if (contains(own, opSymbol(matching::substitutionOp))) return false;
            rightSides.push_back({std::move(own), leaves});
            return true;
        };
        constantRules.push_back({u, U'Ⓣ'});
        if (u.kind() == TermKind::Appl && u.op() == U'¬' && u.args().size() == 1) {
            constantRules.push_back({u.args().front(), U'Ⓕ'});
        } else if (u.kind() == TermKind::AC && u.op() == U'∧') {
            for (const Term& c : u.args())
                if (!addWhatRulesGive(c, constantRules, rightSides)) return false;
        } else if (isEquiv(u)) {
            for (const Term& a : u.args())
                if (isEquals(a) || !addSide(a)) return false;
        } else if (isEquals(u)) {
            const auto& c = *u.get<matching::C>();
            for (const Term* side : {&c.left, &c.right})
                if (isEquals(*side) || isEquiv(*side) || !addSide(*side)) return false;
        }
        return true;
    }

    // For laws of many readings, what their rules give (see mayGive): the
    // rules into true or false, and the sides one of which every other right
    // side holds whole; `givesKnown` where they are known.
    std::vector<ConstantRule> constantRules;
    std::vector<Side> rightSides;
    bool givesKnown = false;

    // Whether some rule that is not one into true or false may rewrite a term
    // without pending substitutions into the target: its right side holds one
    // of the sides, whose operators and constants the target must hold, and
    // whose leaves it must hold at least.
    // With `byLeaves` false, by the operators and constants alone.
    bool someSideFits(const TermFacts& target, bool byLeaves = true) const {
        return std::any_of(rightSides.begin(), rightSides.end(), [&](const Side& side) {
            return (!byLeaves || side.leaves <= target.leaves) && subset(side.own, target.symbols);
        });
    }
    // Whether the target holds the constant that some rule into true or false gives.
    bool someConstantGiven(const TermFacts& target) const {
        return std::any_of(constantRules.begin(), constantRules.end(),
                           [&](const ConstantRule& r) { return contains(target.symbols, opSymbol(r.gives)); });
    }

    explicit Facts(const model::Law& law) {
        // The rules of the law's form at an absent range come after those of
        // its own term: their left sides hold the atoms of that form.
        std::vector<Term> forms{model::toTerm(law.formula)};
        if (std::optional<model::Law> absent = model::absentRangeForm(law))
            forms.push_back(model::toTerm(absent->formula));
        // The rule of an associativity law may be one that applies anywhere.
        anywhere = model::isAssocLaw(law.formula).has_value();
        std::vector<Term> atoms;
        for (const Term& t : forms) atomsOf(t, atoms);
        for (const Term& a : atoms) {
            if (a.kind() == TermKind::Var) anywhere = true;
            FactsWalk w;
            w.walk(a);
            normalise(w.heads);
            atomHeads.push_back(std::move(w.heads));
            atomWidths.push_back(w.sortedWidths());
            fewestLeaves = std::min(fewestLeaves, w.leaves);
        }
        const Term& t = forms.front();
        if (!anywhere && model::equalityNodes(t) >= shapedEqualities) {
            shapedAtoms = std::move(atoms);
            givesKnown = std::all_of(forms.begin(), forms.end(), [&](const Term& form) {
                return addWhatRulesGive(form, constantRules, rightSides);
            });
        }
        FactsWalk whole;
        for (const Term& form : forms) whole.walk(form);
        bindsNames = holdsBinding(t);
        // A reading may read = as ≡, and the rules bring in true and false.
        symbols = std::move(whole.symbols);
        for (char32_t op : {U'≡', U'Ⓣ', U'Ⓕ'}) symbols.push_back(opSymbol(op));
        normalise(symbols);
    }

    // Worked out once per law for the run; a law's formula identifies it.
    static std::shared_ptr<const Facts> of(const model::Law& law) {
        static std::map<model::Expr, std::shared_ptr<const Facts>> known;
        auto& slot = known[law.formula];
        if (!slot) slot = std::make_shared<const Facts>(law);
        return slot;
    }
};

// What making a rule and what is known of it spends of the budget, besides
// its terms: it takes about as long as that many matching steps, and keeps a
// kilobyte or so for the run.
constexpr std::uint64_t ruleWork = 200;

// The rewriters of a law's rules made so far in this run, in the order of the
// rules, each with the units of work that making it spent.
struct LawRewriters::Made {
    std::vector<model::Law> law;  // empty for the canceller's group
    std::vector<std::unique_ptr<const StepRewriter>> rewriters;  // each stays in place for the run
    std::vector<std::uint64_t> work;
    bool complete = false;  // whether the law has no more rules
    std::optional<bool> plain;  // see entriesPlain, worked out when first asked

    // Only a law that binds names may have provisos of its own formula.
    bool entriesPlain(bool bindsNames) {
        if (!plain)
            plain = law.empty() || (law.front().provisos.empty() && law.front().conditions.empty() &&
                                    (!bindsNames || model::lawProvisos(law.front()).empty()));
        return *plain;
    }

    // Makes rewriters until there are n or the law has no more rules.
    void makeUpTo(std::size_t n) {
        if (complete || rewriters.size() >= n) return;
        // The model keeps the rules it has made: those read already are passed over.
        auto make = [&](const matching::Rule& rule, std::uint64_t ruleMade) {
            constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
            // Counts what making the rule and its rewriter spends.
            const matching::Budget measure(unlimited, unlimited);
            matching::spendWork(ruleWork + ruleMade);
            auto made = std::make_unique<const StepRewriter>(StepRewriter::rule(rule));
            work.push_back(measure.spent());
            rewriters.push_back(std::move(made));
            return rewriters.size() < n;
        };
        if (law.empty() || laws::forEachRuleWithWorkFrom(law.front(), rewriters.size(), make)) complete = true;
    }

    // Those of the law, by its formula and its numbers and names (which its
    // rules' reasons show).
    static std::shared_ptr<Made> of(const model::Law& law) {
        static std::map<const model::ExprNode*, std::vector<std::shared_ptr<Made>>> known;
        auto& entries = known[law.formula.get()];
        for (const auto& m : entries)
            if (m->law.front().numbers == law.numbers && m->law.front().names == law.names) return m;
        auto made = std::make_shared<Made>();
        made->law = {law};
        return entries.emplace_back(std::move(made));
    }
};

LawRewriters::LawRewriters(const model::Law& law) : made_(Made::of(law)), facts_(Facts::of(law)) {}

LawRewriters::LawRewriters(StepRewriter only) : made_(std::make_shared<Made>()), read_(1), complete_(true) {
    made_->rewriters.push_back(std::make_unique<const StepRewriter>(std::move(only)));
    made_->work.push_back(0);
    made_->complete = true;
}

bool LawRewriters::mayApply(const TermFacts& t) const {
    if (!facts_ || facts_->anywhere) return true;
    if (t.mostLeaves < facts_->fewestLeaves) return false;
    for (std::size_t i = 0; i < facts_->atomHeads.size(); ++i)
        if (headsUpToReadings(facts_->atomHeads[i], t.heads) &&
            (!t.widthsKnown || wideEnough(facts_->atomWidths[i], t.widest)))
            return true;
    return false;
}

bool LawRewriters::mayMatchIn(const Term& t, const TermFacts& facts) const {
    if (!facts_ || facts_->shapedAtoms.empty() || facts.hasSubst) return true;
    return std::any_of(facts_->shapedAtoms.begin(), facts_->shapedAtoms.end(),
                       [&](const Term& atom) { return shapeMayMatchIn(atom, t); });
}

bool LawRewriters::mayGive(const Term& t, const TermFacts& facts, const TermFacts& target) const {
    if (!facts_ || !facts_->givesKnown || facts.hasSubst) return true;
    if (facts_->someSideFits(target)) return true;
    // A rewrite into true or false holds it.
    return std::any_of(facts_->constantRules.begin(), facts_->constantRules.end(), [&](const Facts::ConstantRule& r) {
        return contains(target.symbols, opSymbol(r.gives)) && shapeMayMatchIn(r.left, t);
    });
}

bool LawRewriters::mayGiveSome(const TermFacts& target) const {
    return !facts_ || !facts_->givesKnown || facts_->someSideFits(target) || facts_->someConstantGiven(target);
}

bool LawRewriters::givesNoneOfSymbolsOf(const TermFacts& target) const {
    return facts_ && facts_->givesKnown && !facts_->someSideFits(target, false) && !facts_->someConstantGiven(target);
}

bool LawRewriters::eachTakesOneArgumentOf(char32_t op) const {
    // A left side holds the reading of one of the law's atoms, with a
    // variable for the other arguments only where the atom is a node of
    // its own operator.
    return facts_ && !facts_->anywhere && !contains(facts_->symbols, opSymbol(op));
}

bool LawRewriters::mayApplyToHeads(const SymbolSet& heads) const {
    if (!facts_ || facts_->anywhere) return true;
    return std::any_of(facts_->atomHeads.begin(), facts_->atomHeads.end(),
                       [&](const SymbolSet& h) { return headsUpToReadings(h, heads); });
}

bool LawRewriters::mayReach(const TargetGap& gap) const {
    if (!facts_) return true;
    for (std::uint64_t s : gap.missing())
        if (!contains(facts_->symbols, s)) return false;
    return true;
}

bool LawRewriters::mayReachFrom(const ResultFacts& z) const {
    if (!facts_) return true;
    if (!facts_->anywhere) {
        if (z.mostLeaves < facts_->fewestLeaves) return false;
        if (std::none_of(facts_->atomHeads.begin(), facts_->atomHeads.end(), [&](const SymbolSet& h) {
                return headsUpToReadings(h, [&](std::uint64_t head) { return z.mayHoldHead(head); });
            }))
            return false;
    }
    for (std::uint64_t s : z.gap->missing())
        if (!z.mayBringIn(s) && !contains(facts_->symbols, s)) return false;
    return true;
}

bool LawRewriters::makeAll(std::size_t most) {
    while (!complete_ && read_ <= most) extend();
    return complete_ && read_ <= most;
}

bool LawRewriters::mayBringIn(std::uint64_t symbol) const { return facts_ && contains(facts_->symbols, symbol); }

bool LawRewriters::topRulesOut(std::uint64_t top, std::uint64_t targetTop) const {
    if (!complete_) return false;
    return std::all_of(made_->rewriters.begin(), made_->rewriters.begin() + static_cast<std::ptrdiff_t>(read_),
                       [&](const auto& r) { return r->topRulesOut(top, targetTop); });
}

// Reads the next rewriters, as many as it has read (eight at first) up to
// 64 at a time, so that a search that needs one past a long list's read part
// makes a few more rules, not as many again: those made earlier in the run
// spend again what making them spent, the others spend it as they are made.
void LawRewriters::extend() {
    constexpr std::size_t mostAtOnce = 64;
    const std::size_t want = std::clamp<std::size_t>(read_, 8, mostAtOnce);
    const std::size_t madeBefore = made_->rewriters.size();
    made_->makeUpTo(read_ + want);
    const std::size_t reached = std::min(made_->rewriters.size(), read_ + want);
    for (std::size_t i = read_; i < std::min(madeBefore, reached); ++i) matching::spendWork(made_->work[i]);
    if (reached < read_ + want) complete_ = true;
    read_ = reached;
}

const StepRewriter* LawRewriters::at(std::size_t i) {
    matching::spendWork();
    while (i >= read_) {
        if (complete_) return nullptr;
        extend();
    }
    return made_->rewriters[i].get();
}

bool LawRewriters::entriesPlain() const { return made_->entriesPlain(facts_ && facts_->bindsNames); }

bool CitedRewriters::everyTraceAlike() const {
    return std::all_of(laws_.begin(), laws_.end(), [](const LawRewriters& law) { return law.entriesPlain(); });
}

CitedRewriters::CitedRewriters(const std::vector<model::Law>& citedLaws) {
    for (const model::Law& law : citedLaws) {
        if (model::isSymEquiv(law)) {
            laws_.emplace(laws_.begin(), StepRewriter::symEquiv(law));
            break;
        }
    }
    for (const model::Law& law : citedLaws)
        if (!model::isSymEquiv(law)) laws_.emplace_back(law);
}

bool LawRewriters::before(const LawRewriters& other) const {
    const std::vector<model::Law>& a = made_->law;
    const std::vector<model::Law>& b = other.made_->law;
    if (a.empty() || b.empty()) return a.empty() && !b.empty();
    const model::Law& x = a.front();
    const model::Law& y = b.front();
    if (x.numbers != y.numbers) return x.numbers < y.numbers;
    if (x.names != y.names) return x.names < y.names;
    return std::less<const model::ExprNode*>()(x.formula.get(), y.formula.get());
}

std::vector<LawRewriters*> CitedRewriters::lawsOnceOrdered() {
    std::vector<LawRewriters*> out;
    for (LawRewriters& law : laws_)
        if (std::none_of(out.begin(), out.end(), [&](const LawRewriters* seen) { return seen->sameLaw(law); }))
            out.push_back(&law);
    std::stable_sort(out.begin(), out.end(), [](const LawRewriters* a, const LawRewriters* b) { return a->before(*b); });
    return out;
}

std::vector<matching::Rewriter> CitedRewriters::all() {
    std::vector<matching::Rewriter> out;
    for (LawRewriters& law : laws_)
        for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) out.push_back(r->rewriter());
    return out;
}

}  // namespace provana::checker
