#include "model/Rules.h"

#include "model/ExprPrint.h"
#include "model/FreeVars.h"
#include "model/LawConditions.h"
#include "model/LawShapes.h"
#include "model/Operators.h"
#include "model/Sorts.h"
#include "model/Variants.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace provana::model {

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
void equivDivisions(const Term& t, std::vector<Equation>& out) {
    std::vector<std::pair<std::vector<Term>, std::vector<Term>>> seen;
    for (auto& [ls, rs] : splits(t.args())) {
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

std::vector<Equation> falseEqu(const Term& t, std::vector<Equation> rest) {
    if (t.kind() == m::TermKind::Appl && t.op() == U'¬' && t.args().size() == 1)
        rest.insert(rest.begin(), {t.args().front(), falseTerm()});
    return rest;
}

std::vector<Equation> equations(const Term& t) {
    std::vector<Equation> eqs;
    if (isNode(t, m::TermKind::AC, U'≡')) {
        equivDivisions(t, eqs);
    } else if (isNode(t, m::TermKind::C, U'=')) {
        const auto& c = *t.get<m::C>();
        eqs.push_back({c.left, c.right});
        eqs.push_back({c.right, c.left});
    }
    return eqs;
}

std::vector<Equation> andEqu(const Term& t, std::vector<Equation> rest) {
    if (!isNode(t, m::TermKind::AC, U'∧')) return rest;
    std::vector<Equation> eqs;
    for (const Term& conjunct : t.args()) {
        auto more = equationsP(conjunct);
        eqs.insert(eqs.end(), more.begin(), more.end());
    }
    eqs.insert(eqs.end(), rest.begin(), rest.end());
    return eqs;
}

std::vector<Equation> nubTermEquations(std::vector<Equation> eqs) {
    return m::nubEqus(termLeafPrinters(), freshVars(), std::move(eqs));
}

std::vector<Equation> equationsP(const Term& t) {
    std::vector<Equation> base;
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
    std::vector<NotOccursAC> provisos;
    LawConditions conditions;
    LawSortBase sorts;                // of the term, and so of each reading
    EqualityOperands equalities;      // what a reading of each = node as ≡ makes
    std::vector<bool> nextReading;    // which = nodes the next reading reads as ≡
    bool done = false;

    explicit LawForm(const Law& l)
        : term(toTerm(l.formula)),
          provisos(notOccursToAC(lawProvisos(l))),
          conditions(l),
          sorts(term, lawSortMarks(l)),
          equalities(equalityOperands(term)),
          nextReading(equalities.nonBoolean.size(), false) {}

    // Adds the rules of the next reading, each with the law as its reason;
    // false when there is none.
    bool extend(const m::Reason& reason, std::deque<Rule>& rules) {
        if (done) return false;
        // A reading that makes ≡ of operands known not to be boolean gives no
        // rules, nor does any other that has no sorts.
        bool readable = true;
        for (std::size_t i = 0; i < nextReading.size() && readable; ++i)
            readable = !(nextReading[i] && equalities.nonBoolean[i]);
        if (readable) {
            const Term reading = equivVariant(term, nextReading);
            if (auto readingSorts = sorts.reading(nextReading)) {
                const LawSchema all = std::make_shared<const SortSchema>(std::move(*readingSorts));
                for (Equation& e : equationsP(reading)) {
                    auto extras = conditions.extrasOfRule(e, ruleSorts(all, e.first, e.second, provisos));
                    rules.push_back(Rule{std::move(e), provisos, reason, std::move(extras)});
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
    std::shared_ptr<const Law> law;
    std::vector<LawForm> forms;
    std::size_t form = 0;    // the form whose readings come next
    std::deque<Rule> rules;  // stable references while more are added

    explicit LawRules(const Law& l) : law(std::make_shared<const Law>(l)) {
        // Only an operator whose terms are flattened can drop its associativity law.
        if (auto op = isAssocLaw(l.formula); op && isAC(*op)) {
            rules.push_back(Rule{{m::var("p"), m::var("p")}, {}, m::Reason::shared(law)});
            return;
        }
        forms.emplace_back(l);
        if (std::optional<Law> absent = absentRangeForm(l)) forms.emplace_back(*absent);
    }

    // Adds the rules of the next reading; false when there is none.
    bool extend() {
        for (; form < forms.size(); ++form)
            if (forms[form].extend(m::Reason::shared(law), rules)) return true;
        return false;
    }

    bool forEach(const RuleSink& sink) {
        for (std::size_t i = 0;; ++i) {
            while (i >= rules.size())
                if (!extend()) return true;
            if (!sink(rules[i])) return false;
        }
    }
};

bool sameHeader(const Law& a, const Law& b) { return a.numbers == b.numbers && a.names == b.names; }

// The rules made so far of every law seen in this run, by formula.
LawRules& rulesOf(const Law& law) {
    static std::map<const ExprNode*, std::deque<LawRules>> cache;
    auto& entries = cache[law.formula.get()];
    for (LawRules& r : entries)
        if (sameHeader(*r.law, law)) return r;
    return entries.emplace_back(law);
}

}  // namespace

const Law& ruleLaw(const Rule& rule) { return *rule.law.get<Law>(); }

bool forEachRule(const std::vector<Law>& laws, const RuleSink& sink) {
    for (const Law& law : laws)
        if (!rulesOf(law).forEach(sink)) return false;
    return true;
}

bool forEachMadeRule(const std::vector<Law>& laws, const RuleSink& sink) {
    for (const Law& law : laws)
        for (const Rule& rule : rulesOf(law).rules)
            if (!sink(rule)) return false;
    return true;
}

std::vector<Rule> mkRules(const std::vector<Law>& laws) {
    std::vector<Rule> all;
    forEachRule(laws, [&](const Rule& r) {
        all.push_back(r);
        return true;
    });
    return all;
}

std::vector<Rule> lawRules(const Law& law, std::vector<Rule> rest) {
    std::vector<Rule> rules = mkRules({law});
    rules.insert(rules.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return rules;
}

}  // namespace provana::model
