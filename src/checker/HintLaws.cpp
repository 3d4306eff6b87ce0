#include "checker/HintLaws.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "checker/CheckStep.h"
#include "conditions/Admission.h"
#include "matching/Match.h"
#include "model/Terms.h"
#include "parser/GrammarExpr.h"
#include "sorts/Sorts.h"
#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::checker {

using combinator::Parser;
using matching::Term;
using matching::TermKind;

namespace {

// A cheap test that a law's term cannot match a formula's term, so that the
// matcher need not try: the matcher refuses such pairs too, but may first try
// every way of sharing out the arguments of associative-commutative nodes,
// which grows faster than the factorial of their number.
//
// The test reasons only from what holds in every match: each argument of a
// pattern node other than a variable takes an argument of its own of the
// term node; a variable takes the rest, at least one argument; a pattern
// variable stands for one term wherever it occurs. Where a pattern variable's
// value follows from the shapes alone (a variable that is an argument of an
// application, or the one variable of an associative-commutative node whose
// other arguments each fit only one argument of the term), it is recorded,
// and the test is repeated with the recorded values until nothing new
// follows. It says "no match" only when no match exists. Its work counts
// against the budget in force: a unit per pair of terms it compares, and the
// lists it copies or looks through by their length.
class MatchFilter {
public:
    static bool mayMatch(const Term& pattern, const Term& t) {
        MatchFilter filter;
        for (;;) {
            const std::size_t known = filter.values_.size();
            if (!filter.force(pattern, t)) return false;
            if (filter.values_.size() == known) return true;
        }
    }

private:
    // The pattern variables whose value every match shares, by their names
    // (held by the pattern, which outlives the filter).
    std::vector<std::pair<const matching::Name*, Term>> values_;

    // The value recorded for the variable x.
    const Term* valueOf(const Term& x) const {
        const matching::Name& n = x.get<matching::Var>()->name;
        for (const auto& [name, value] : values_) {
            if (*name == n) return &value;
        }
        return nullptr;
    }
    // Records the value of x, or compares it with the value recorded.
    bool settle(const Term& x, const Term& value) {
        if (const Term* known = valueOf(x)) return matching::termEquals(*known, value);
        values_.emplace_back(&x.get<matching::Var>()->name, value);
        return true;
    }

    // What an associative-commutative pattern node asks of a term node.
    struct Shares {
        std::vector<const Term*> fixed;    // pattern arguments other than variables without a value
        std::vector<const Term*> open;     // variables without a value, one entry per occurrence
        std::vector<Term> rest;            // the term's arguments less what the valued variables take
        std::vector<std::vector<std::size_t>> fits;  // per fixed argument: the positions in rest it may match
    };

    // Whether the pattern may match the term, with the values recorded so far.
    // Each pair looked at spends a unit.
    bool feasible(const Term& pattern, const Term& t) const {
        matching::spendWork();
        switch (pattern.kind()) {
            case TermKind::Var: {
                const Term* known = valueOf(pattern);
                return !known || matching::termEquals(*known, t);
            }
            case TermKind::Const: return matching::headEqual(pattern, t);
            case TermKind::Appl: {
                if (t.kind() != TermKind::Appl || t.op() != pattern.op()) return false;
                const std::vector<Term>& ps = pattern.args();
                const std::vector<Term>& ts = t.args();
                if (ps.size() != ts.size()) return false;
                for (std::size_t i = 0; i < ps.size(); ++i) {
                    if (!feasible(ps[i], ts[i])) return false;
                }
                return true;
            }
            case TermKind::AC: return shares(pattern, t).has_value();
            case TermKind::C: {
                if (t.kind() != TermKind::C || t.op() != pattern.op()) return false;
                const auto& p = *pattern.get<matching::C>();
                const auto& c = *t.get<matching::C>();
                return (feasible(p.left, c.left) && feasible(p.right, c.right)) ||
                       (feasible(p.left, c.right) && feasible(p.right, c.left));
            }
        }
        return true;
    }

    // The sharing out of the term node's arguments among the pattern node's,
    // when one may exist.
    std::optional<Shares> shares(const Term& pattern, const Term& t) const {
        if (t.kind() != TermKind::AC || t.op() != pattern.op()) return std::nullopt;
        const char32_t op = pattern.op();
        Shares sh;
        matching::spendWork(1 + t.args().size() / 4);
        sh.rest = t.args();
        for (const Term& p : pattern.args()) {
            if (p.kind() != TermKind::Var) {
                sh.fixed.push_back(&p);
                continue;
            }
            const Term* known = valueOf(p);
            if (!known) {
                sh.open.push_back(&p);
                continue;
            }
            // A valued variable takes exactly the arguments its value gives.
            const bool spread = known->kind() == TermKind::AC && known->op() == op;
            const std::vector<Term> one{*known};
            for (const Term& a : spread ? known->args() : one) {
                matching::spendWork(1 + sh.rest.size() / 4);
                auto at = std::find_if(sh.rest.begin(), sh.rest.end(),
                                       [&](const Term& r) { return matching::termEquals(r, a); });
                if (at == sh.rest.end()) return std::nullopt;
                sh.rest.erase(at);
            }
        }
        const std::size_t m = sh.rest.size();
        if (sh.open.empty() ? sh.fixed.size() != m : sh.fixed.size() + sh.open.size() > m) return std::nullopt;
        // A variable standing k times gives what it stands for k times.
        if (largestRun(sh.open, [](const Term* a, const Term* b) { return matching::termEquals(*a, *b); }) >
            largestRun(sh.rest)) {
            return std::nullopt;
        }
        sh.fits.resize(sh.fixed.size());
        for (std::size_t i = 0; i < sh.fixed.size(); ++i) {
            for (std::size_t j = 0; j < m; ++j) {
                if (feasible(*sh.fixed[i], sh.rest[j])) sh.fits[i].push_back(j);
            }
            if (sh.fits[i].empty()) return std::nullopt;
        }
        // Equal pattern arguments (they stand next to each other) have equal
        // instances: some argument that they fit must occur as often.
        for (std::size_t i = 0; i < sh.fixed.size();) {
            std::size_t k = i + 1;
            while (k < sh.fixed.size() && matching::termEquals(*sh.fixed[k], *sh.fixed[i])) ++k;
            if (k - i > 1 && !repeatedFit(sh, i, k - i)) return std::nullopt;
            i = k;
        }
        if (!everyFixedFits(sh)) return std::nullopt;
        return sh;
    }

    // The longest run of equal neighbours in a sorted list.
    template <class T, class Eq>
    static std::size_t largestRun(const std::vector<T>& xs, Eq eq) {
        std::size_t largest = 0;
        for (std::size_t i = 0; i < xs.size();) {
            std::size_t j = i + 1;
            while (j < xs.size() && eq(xs[j], xs[i])) ++j;
            largest = std::max(largest, j - i);
            i = j;
        }
        return largest;
    }
    static std::size_t largestRun(const std::vector<Term>& xs) { return largestRun(xs, matching::termEquals); }

    static bool repeatedFit(const Shares& sh, std::size_t i, std::size_t times) {
        for (std::size_t j : sh.fits[i]) {
            matching::spendWork(1 + sh.rest.size() / 4);
            std::size_t count = 0;
            for (const Term& r : sh.rest) count += matching::termEquals(r, sh.rest[j]) ? 1 : 0;
            if (count >= times) return true;
        }
        return false;
    }

    // Whether the fixed arguments can each have a position of their own
    // (a bipartite matching, grown by augmenting paths).
    static bool everyFixedFits(const Shares& sh) {
        const std::size_t none = sh.fixed.size();
        std::vector<std::size_t> owner(sh.rest.size(), none);
        std::vector<bool> visited(sh.rest.size());
        auto augment = [&](auto& self, std::size_t i) -> bool {
            matching::spendWork(1 + sh.fits[i].size() / 4);
            for (std::size_t j : sh.fits[i]) {
                if (visited[j]) continue;
                visited[j] = true;
                if (owner[j] == none || self(self, owner[j])) {
                    owner[j] = i;
                    return true;
                }
            }
            return false;
        };
        for (std::size_t i = 0; i < sh.fixed.size(); ++i) {
            std::fill(visited.begin(), visited.end(), false);
            if (!augment(augment, i)) return false;
        }
        return true;
    }

    // As `feasible`, recording the variable values that follow from the shapes.
    bool force(const Term& pattern, const Term& t) {
        matching::spendWork();
        switch (pattern.kind()) {
            case TermKind::Var: return settle(pattern, t);
            case TermKind::Const: return feasible(pattern, t);
            case TermKind::Appl: {
                if (!feasible(pattern, t)) return false;
                const std::vector<Term>& ps = pattern.args();
                for (std::size_t i = 0; i < ps.size(); ++i) {
                    if (!force(ps[i], t.args()[i])) return false;
                }
                return true;
            }
            case TermKind::C: {
                if (t.kind() != TermKind::C || t.op() != pattern.op()) return false;
                const auto& p = *pattern.get<matching::C>();
                const auto& c = *t.get<matching::C>();
                const bool straight = feasible(p.left, c.left) && feasible(p.right, c.right);
                const bool crossed = feasible(p.left, c.right) && feasible(p.right, c.left);
                if (straight && crossed && !matching::termEquals(c.left, c.right)) return true;
                if (straight) return force(p.left, c.left) && force(p.right, c.right);
                if (crossed) return force(p.left, c.right) && force(p.right, c.left);
                return false;
            }
            case TermKind::AC: {
                std::optional<Shares> sh = shares(pattern, t);
                if (!sh) return false;
                // A fixed argument whose fitting arguments are all equal takes that one.
                matching::spendWork(1 + sh->rest.size() / 4);
                std::vector<Term> left = sh->rest;
                bool allTaken = true;
                for (std::size_t i = 0; i < sh->fixed.size(); ++i) {
                    const Term& first = sh->rest[sh->fits[i].front()];
                    bool one = true;
                    for (std::size_t j : sh->fits[i]) one = one && matching::termEquals(sh->rest[j], first);
                    if (!one) {
                        allTaken = false;
                        continue;
                    }
                    if (!force(*sh->fixed[i], first)) return false;
                    matching::spendWork(1 + left.size() / 4);
                    auto at = std::find_if(left.begin(), left.end(),
                                           [&](const Term& r) { return matching::termEquals(r, first); });
                    if (at == left.end()) return false;
                    left.erase(at);
                }
                // With every fixed argument placed, a single open variable takes the rest.
                if (allTaken && sh->open.size() == 1) {
                    if (left.empty()) return false;
                    Term value = matching::mkAC(pattern.op(), std::move(left));
                    return settle(*sh->open.front(), value);
                }
                return true;
            }
        }
        return true;
    }
};

// The characters that may begin math spacing.
constexpr std::u32string_view mathSpacingStarts = U" ~\t\n\r\f%\\{";

// True when no "(" as `texreader::wrappedLeftParen` reads it (by itself or
// inside groups, with math spacing around it) can be read at the start of
// `rest`, decided from the characters alone; false says nothing. Without
// it, a theorem number would be looked for inside every group of a nest
// from every level: time quadratic in the depth.
//
// Braces only up to the first other character: math spacing cannot read
// any of them (a spacing group would have to close before that character),
// so the reading goes down through all of them to that character. There it
// needs a "(", and after the "(" of a group its closing "}", or spacing.
bool noWrappedParen(text::TextView rest) {
    std::size_t depth = 0;
    while (depth < rest.size() && rest[depth] == U'{') ++depth;
    if (depth == rest.size()) return true;
    const char32_t c = rest[depth];
    if (c == U'\\') return false;  // a group prefix or spacing
    if (depth == 0) return c != U'(';
    if (c == U'}' || mathSpacingStarts.find(c) != std::u32string_view::npos) return false;
    if (c != U'(') return true;
    if (depth + 1 == rest.size()) return true;
    const char32_t after = rest[depth + 1];
    return after != U'}' && mathSpacingStarts.find(after) == std::u32string_view::npos;
}

// The key of `noWrappedParenAt`'s answers in a parse's memo table.
constexpr char braceRunKey = 0;

// `noWrappedParen` at the current place. At every brace of one run of "{"
// the answer is the same, so it is kept per place for the rest of the
// parse, and a brace right after one already decided takes its answer:
// the items of a nest of groups cost linear time.
bool noWrappedParenAt(combinator::State& s) {
    const text::TextView rest = s.rest();
    if (rest.empty() || rest.front() != U'{') return noWrappedParen(rest);
    using Decided = combinator::MemoTable::Entry<bool>;
    combinator::MemoTable& table = s.memoTable();
    const std::size_t offset = s.offset();
    const combinator::MemoTable::EntryBase* before = offset > 0 ? table.find(&braceRunKey, offset - 1) : nullptr;
    const bool answer = before ? *static_cast<const Decided&>(*before).reply.value : noWrappedParen(rest);
    table.emplace<Decided>(&braceRunKey, offset, combinator::Reply<bool>{answer, false, combinator::SyntaxError()},
                           s.mark());
    return answer;
}

}  // namespace

bool matches(const Term& pattern, const Term& t) {
    return matching::hasMatch(model::termLeafPrinters(), model::freshVars(), matching::initSMP({{pattern, t}}));
}

std::vector<model::Law> findThNum(std::u32string_view n) {
    std::string key = "(";
    key += text::encodeUtf8(n);
    key += ')';
    return laws::lawsNumbered(key);
}

Parser<std::vector<model::Law>> pThNum() {
    static const Parser<std::vector<model::Law>> read =
        combinator::map(combinator::attempt(texreader::parenThNum()), [](std::u32string n) { return findThNum(n); });
    static const Parser<std::vector<model::Law>> p = combinator::makeParser(
        [](combinator::State& s) -> combinator::Reply<std::vector<model::Law>> {
            if (!noWrappedParenAt(s)) return read.run(s);
            using combinator::ErrorMessage;
            return combinator::emptyError<std::vector<model::Law>>(combinator::SyntaxError(
                s.position(), {ErrorMessage::expectedItem(combinator::InternedString("(<theorem number>)")),
                               s.atEnd() ? ErrorMessage::unexpectedEndOfInput() : ErrorMessage::unexpectedInput(s.peek())}));
        });
    return p;
}

std::vector<const laws::LawTerm*> findExprInLaws(const model::Expr& e) { return findTermInLaws(model::toTerm(e)); }

namespace {

// What a match of a law of the collection must meet (keep the law's
// distinct bound names apart and its dummies' types out of other scopes, and
// be well-sorted at its sorts), worked out when first needed: most laws
// never match a quoted formula.
struct StatementAdmission {
    std::once_flag once;
    std::optional<conditions::Admission> admission;

    const conditions::Admission& of(const laws::LawTerm& law) {
        std::call_once(once, [&] { admission.emplace(conditions::Admission::ofStatement(law.first, law.second)); });
        return *admission;
    }
};

// That of the law, each law of the collection's kept in collection order.
const conditions::Admission& admissionOf(const laws::LawTerm& law) {
    static std::vector<StatementAdmission> all(laws::lawsP().size());
    return all[static_cast<std::size_t>(&law - laws::lawsP().data())].of(law);
}

// Whether t is an instance of the law's term under a match that the law
// admits, in the sorts in force.
bool instanceOfLaw(const laws::LawTerm& law, const Term& t) {
    const conditions::Admission& admission = admissionOf(law);
    if (!admission.asksSomething()) return matches(law.second, t);
    return !matching::matchesSkippingRepeats(
        model::termLeafPrinters(), model::freshVars(), matching::initSMP({{law.second, t}}),
        [&](const matching::Subst& sigma) { return !admission.admit(sigma).admitted; });
}

// Appends the laws of which t is an instance to `found`, in collection
// order; those found stay when the budget ends the search. A formula without
// sorts is an instance of no law; one with sorts is matched in them.
void appendLawsOf(const Term& t, std::vector<const laws::LawTerm*>& found) {
    const auto [clash, env] = sorts::formulaSorts(t);
    if (!clash.empty()) return;
    const sorts::SortScope scope(*env);
    for (const laws::LawTerm& law : laws::lawsP())
        if (MatchFilter::mayMatch(law.second, t) && instanceOfLaw(law, t)) found.push_back(&law);
}

}  // namespace

std::vector<const laws::LawTerm*> findTermInLaws(const Term& t) {
    std::vector<const laws::LawTerm*> found;
    appendLawsOf(t, found);
    return found;
}

std::uint64_t formulaLookupWork() { return checkWork() / 2; }

FormulaLookup readFormulaLaws(const std::u32string& formula) {
    std::optional<model::Expr> read = combinator::parseValue(parser::unlabelledExpr(), formula);
    if (!read) return {};
    FormulaLookup out;
    const matching::SeparateBudget budget(formulaLookupWork(), stepMemory);
    try {
        appendLawsOf(model::toTerm(*read), out.laws);
    } catch (const matching::BudgetExhausted& e) {
        out.stopped = e.limit;
        out.laws.clear();
    }
    out.work = budget.spent();
    return out;
}

const FormulaLookup& formulaLaws(const std::u32string& formula) {
    static std::map<std::u32string, FormulaLookup, std::less<>> read;
    auto it = read.find(formula);
    if (it == read.end()) it = read.emplace(formula, readFormulaLaws(formula)).first;
    return it->second;
}

}  // namespace provana::checker
