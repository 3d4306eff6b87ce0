#include "laws/Rules.h"
#include "matching/Budget.h"

#include "conditions/LawConditions.h"
#include "model/ExprPrint.h"
#include "model/FreeVars.h"
#include "model/LawShapes.h"
#include "model/Operators.h"
#include "model/Variants.h"
#include "sorts/Sorts.h"

#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace provana::laws {

using conditions::LawConditions;
using matching::Term;

namespace {

namespace m = matching;

const Term& trueTerm() {
    static const Term t = m::apply(U'Ⓣ', {});
    return t;
}

const Term& falseTerm() {
    static const Term t = m::apply(U'Ⓕ', {});
    return t;
}

bool sameTerms(const std::vector<Term>& a, const std::vector<Term>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), m::termEquals);
}

// The distinct divisions of a ≡ node's operands, each as an equation.
void equivDivisions(const Term& t, std::vector<matching::Equation>& out) {
    std::vector<std::pair<std::vector<Term>, std::vector<Term>>> seen;
    for (auto& [ls, rs] : model::splits(t.args())) {
        const bool repeat = std::any_of(seen.begin(), seen.end(), [&ls = ls, &rs = rs](const auto& s) {
            return sameTerms(s.first, ls) && sameTerms(s.second, rs);
        });
        if (repeat) continue;
        out.push_back({m::mkAC(U'≡', ls), m::mkAC(U'≡', rs)});
        seen.push_back({std::move(ls), std::move(rs)});
    }
}

bool isNode(const Term& t, m::TermKind kind, char32_t op) { return t.kind() == kind && t.op() == op; }

}  // namespace

std::vector<matching::Equation> falseEqu(const Term& t, std::vector<matching::Equation> rest) {
    if (t.kind() == m::TermKind::Appl && t.op() == U'¬' && t.args().size() == 1)
        rest.insert(rest.begin(), {t.args().front(), falseTerm()});
    return rest;
}

std::vector<matching::Equation> equations(const Term& t) {
    std::vector<matching::Equation> eqs;
    if (isNode(t, m::TermKind::AC, U'≡')) {
        equivDivisions(t, eqs);
    } else if (isNode(t, m::TermKind::C, U'=')) {
        const auto& c = *t.get<m::C>();
        eqs.push_back({c.left, c.right});
        eqs.push_back({c.right, c.left});
    }
    return eqs;
}

std::vector<matching::Equation> andEqu(const Term& t, std::vector<matching::Equation> rest) {
    if (!isNode(t, m::TermKind::AC, U'∧')) return rest;
    std::vector<matching::Equation> eqs;
    for (const Term& conjunct : t.args()) {
        auto more = equationsP(conjunct);
        eqs.insert(eqs.end(), more.begin(), more.end());
    }
    eqs.insert(eqs.end(), rest.begin(), rest.end());
    return eqs;
}

std::vector<matching::Equation> nubTermEquations(std::vector<matching::Equation> eqs) {
    return m::nubEqus(model::termLeafPrinters(), model::freshVars(), std::move(eqs));
}

std::vector<matching::Equation> equationsP(const Term& t) {
    std::vector<matching::Equation> base;
    if (isNode(t, m::TermKind::AC, U'∧')) {
        base = andEqu(t, {{t, trueTerm()}});
    } else {
        base.push_back({t, trueTerm()});
        auto more = equations(t);
        base.insert(base.end(), more.begin(), more.end());
    }
    return nubTermEquations(falseEqu(t, std::move(base)));
}

namespace {

// One form of a law whose rules are made a reading at a time: the law's own
// term, or its form at an absent range (absentRangeForm).
struct LawForm {
    Term term;
    std::vector<matching::NotOccursAC> provisos;
    LawConditions conditions;
    sorts::LawSortBase sorts;                // of the term, and so of each reading
    model::EqualityOperands equalities;      // what a reading of each = node as ≡ makes
    std::vector<bool> nextReading;    // which = nodes the next reading reads as ≡
    bool done = false;

    explicit LawForm(const model::Law& l)
        : term(model::toTerm(l.formula)),
          provisos(model::notOccursToAC(model::lawProvisos(l))),
          conditions(l),
          sorts(term, sorts::lawSortMarks(l)),
          equalities(model::equalityOperands(term)),
          nextReading(equalities.nonBoolean.size(), false) {}

    // Adds the rules of the next reading, each with the law as its reason;
    // false when there is none.
    bool extend(const m::Reason& reason, std::deque<matching::Rule>& rules) {
        if (done) return false;
        // A reading that makes ≡ of operands known not to be boolean gives no
        // rules, nor does any other that has no sorts.
        bool readable = true;
        for (std::size_t i = 0; i < nextReading.size() && readable; ++i)
            readable = !(nextReading[i] && equalities.nonBoolean[i]);
        if (readable) {
            const Term reading = model::equivVariant(term, nextReading);
            if (auto readingSorts = sorts.reading(nextReading)) {
                const sorts::LawSchema all = std::make_shared<const sorts::SortSchema>(std::move(*readingSorts));
                for (matching::Equation& e : equationsP(reading)) {
                    auto extras = conditions.extrasOfRule(e, sorts::ruleSorts(all, e.first, e.second, provisos));
                    rules.push_back(matching::Rule{std::move(e), provisos, reason, std::move(extras)});
                }
            }
        }
        std::size_t i = nextReading.size();
        while (i > 0 && nextReading[i - 1]) nextReading[--i] = false;
        if (i == 0)
            done = true;
        else
            nextReading[i - 1] = true;
        return true;
    }
};

// The rules of one law, made a reading at a time and kept: those of its own
// term, then those of its form at an absent range where it has one.
struct LawRules {
    std::shared_ptr<const model::Law> law;
    std::vector<LawForm> forms;
    std::size_t form = 0;    // the form whose readings come next
    std::deque<matching::Rule> rules;  // stable references while more are added
    std::deque<std::uint64_t> work;    // per rule, the units its making spent
    std::uint64_t unclaimed = 0;       // units spent since the last rule made

    explicit LawRules(const model::Law& l) : law(std::make_shared<const model::Law>(l)) {
        // Only an operator whose terms are flattened can drop its associativity law.
        if (auto op = model::isAssocLaw(l.formula); op && model::isAC(*op)) {
            rules.push_back(matching::Rule{{m::var("p"), m::var("p")}, {}, m::Reason::shared(law)});
            return;
        }
        forms.emplace_back(l);
        if (std::optional<model::Law> absent = model::absentRangeForm(l)) forms.emplace_back(*absent);
    }

    // Adds the rules of the next reading, made under a budget of their own
    // and their work noted; false when there is none.
    bool extend() {
        bool more = false;
        {
            const m::SeparateBudget measure(unlimitedWork, unlimitedWork);
            while (form < forms.size() && !(more = forms[form].extend(m::Reason::shared(law), rules))) ++form;
            unclaimed += measure.spent();
        }
        claim();
        return more;
    }

    // Gives the units spent so far to the rules made since the last claim
    // (to the first of them; the others spent nothing of their own).
    void claim() {
        while (work.size() < rules.size()) {
            work.push_back(unclaimed);
            unclaimed = 0;
        }
    }

    template <class Sink>
    bool forEach(const Sink& sink, std::size_t from = 0) {
        for (std::size_t i = from;; ++i) {
            while (i >= rules.size())
                if (!extend()) return true;
            if (!sink(rules[i], work[i])) return false;
        }
    }

    static constexpr std::uint64_t unlimitedWork = std::numeric_limits<std::uint64_t>::max();
};

// Whether two laws of one formula are one law: their rules' sort tests read
// the number sorts too.
bool sameHeader(const model::Law& a, const model::Law& b) {
    return a.numbers == b.numbers && a.names == b.names && a.numberSorts == b.numberSorts;
}

// The rules made so far of every law seen in this run, by formula.
LawRules& rulesOf(const model::Law& law) {
    static std::map<const model::ExprNode*, std::deque<LawRules>> cache;
    auto& entries = cache[law.formula.get()];
    for (LawRules& r : entries)
        if (sameHeader(*r.law, law)) return r;
    // Reading the law's forms is part of making its first rule.
    const m::SeparateBudget measure(LawRules::unlimitedWork, LawRules::unlimitedWork);
    LawRules& made = entries.emplace_back(law);
    made.unclaimed = measure.spent();
    made.claim();
    return made;
}

}  // namespace

const model::Law& ruleLaw(const matching::Rule& rule) { return *rule.law.get<model::Law>(); }

bool forEachRule(const std::vector<model::Law>& laws, const RuleSink& sink) {
    for (const model::Law& law : laws)
        if (!rulesOf(law).forEach([&](const matching::Rule& r, std::uint64_t) { return sink(r); })) return false;
    return true;
}

bool forEachRuleWithWorkFrom(const model::Law& law, std::size_t from, const CostedRuleSink& sink) {
    return rulesOf(law).forEach(sink, from);
}

bool forEachMadeRule(const std::vector<model::Law>& laws, const RuleSink& sink) {
    for (const model::Law& law : laws)
        for (const matching::Rule& rule : rulesOf(law).rules)
            if (!sink(rule)) return false;
    return true;
}

std::vector<matching::Rule> mkRules(const std::vector<model::Law>& laws) {
    std::vector<matching::Rule> all;
    forEachRule(laws, [&](const matching::Rule& r) {
        all.push_back(r);
        return true;
    });
    return all;
}

std::vector<matching::Rule> lawRules(const model::Law& law, std::vector<matching::Rule> rest) {
    std::vector<matching::Rule> rules = mkRules({law});
    rules.insert(rules.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return rules;
}

}  // namespace provana::laws
