// One-step rewriting with a rule at every place of a term, and its results
// without repeats; the rule's rewriting at one place is RuleRewriter.h's,
// the rewriting towards a target RewriteTo.cpp's.
#include "matching/Rewrite.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "matching/RuleRewriter.h"

namespace provana::matching {

namespace {

bool pruned = true;

}  // namespace

bool walksPruned() { return pruned; }
// The earlier setting is kept and put back, so an inner WalkEverywhere that ends leaves an outer
// one in force; this holds as long as they end in the reverse order of their making.
WalkEverywhere::WalkEverywhere() : before_(pruned) { pruned = false; }
WalkEverywhere::~WalkEverywhere() { pruned = before_; }

// ---- one-step rewriting ----------------------------------------------------------

bool enterRewriting(FreshScope& scope, FreshSupply& supply, const Equation& sides,
                    const std::vector<NotOccursAC>& provisos, const Term& t) {
    spendWork();
    // The names of both sides and of the provisos, their variables as well as their terms, must
    // all be noted before the scope is entered. The result says whether it was entered, and then
    // the supplies of the results have to go back through FreshScope::leave.
    scope.noteTerm(sides.first);
    scope.noteTerm(sides.second);
    for (auto& [vs, u] : provisos) {
        for (auto& v : vs) scope.noteName(v);
        scope.noteTerm(u);
    }
    const Term* const terms[] = {&t};
    return scope.enter(supply, terms);
}

namespace {

// Up to this many variables, a rule's pairs of variables are tried for mirrors.
constexpr std::size_t mirroredVariables = 8;

}  // namespace

std::vector<std::pair<std::string, std::string>> mirrorsOf(const Equation& sides) {
    std::vector<std::pair<std::string, std::string>> out;
    const VarSet names = vars(sides.first);
    // At most 8 names give 8 * 7 / 2 = 28 pairs to try; a ninth name gives the empty list, which
    // only means that no match is left out as a mirror.
    if (names.size() > mirroredVariables) return out;
    spendWork(names.size());
    // y starts after x, so each unordered pair is tried once and is listed with the name that
    // comes first in the set in front.
    for (auto x = names.begin(); x != names.end(); ++x)
        for (auto y = std::next(x); y != names.end(); ++y) {
            // Both names are replaced in a single substitution: replacing x by y and then y by x
            // in two steps would turn both into x.
            const Subst exchange{{*x, var(*y)}, {*y, var(*x)}};
            // Both sides must stay the same: a left side symmetric in x and y with x alone on the
            // right gives different results for the two matches, so that pair is no mirror.
            if (termEquals(applySubst(exchange, sides.first), sides.first) &&
                termEquals(applySubst(exchange, sides.second), sides.second))
                out.emplace_back(*x, *y);
        }
    return out;
}

std::shared_ptr<const NorInputs> norInputsFor(const LeafPrinters& printers, const NameList& names,
                                              const std::vector<NotOccursAC>& provisos, const RuleExtras* extras) {
    const bool states = extras && !extras->assumed.empty();
    // The flag and the function are both needed: without the function there is no text to record.
    const bool reports = extras && extras->reportsRefusal && extras->refusal;
    // Null stands for a rule whose matches have nothing to record: no provisos, no stated
    // conditions and no refusals to report.
    if (provisos.empty() && !states && !reports) return nullptr;
    return std::make_shared<const NorInputs>(NorInputs{printers, names, provisos,
                                                       states ? extras->assumed : std::vector<Assumed>{},
                                                       reports ? extras->refusal : nullptr});
}

namespace {

bool rewriteWith(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const Equation& sides,
                 const std::vector<NotOccursAC>& provisos, std::shared_ptr<const NorInputs> norInputs,
                 bool skipsRepeats, BindingArgs binds, const RuleExtras* extras, const Term& t, RewriteAltSink sink,
                 const Places& places = everywhere(), RuleMemo* memo = nullptr, Mirrors mirrors = Mirrors::Keep) {
    FreshScope scope;
    const bool entered = enterRewriting(scope, supply, sides, provisos, t);
    RuleRewriter rewriter(printers, fresh, sides, provisos, std::move(norInputs), skipsRepeats, binds, extras, memo,
                          mirrors);
    // Without an entered scope the results go to the sink as they are. Otherwise each supply
    // passes through FreshScope::leave first, so the caller never gets one that still belongs to
    // the scope.
    if (!entered) return rewriter.run(t, supply, sink, places);
    return rewriter.run(
        t, supply, [&](const Term& u, const LazyNOR& nor, FreshSupply s) { return sink(u, nor, FreshScope::leave(s)); },
        places);
}

// Made once and shared by every call, so all rewritings without repeats use the same fresh action.
const FreshAction& rewriteFresh() {
    static const FreshAction fresh = mkFresh("Rewrite.rewrite");
    return fresh;
}

bool nubResults(const LeafPrinters& printers, FreshSupply supply, const Equation& sides,
                const std::vector<NotOccursAC>& provisos, std::shared_ptr<const NorInputs> norInputs,
                BindingArgs binds, const RuleExtras* extras, const Term& t, RewriteResultSink sink) {
    // The NORs met so far for each result term; they are compared only between equal terms.
    // Repeated matches are left out only for a rule without provisos and
    // stated conditions: with them, comparing a repeat with its first
    // occurrence is what works out the proviso checks of both. A filter of
    // matches refuses a repeat as it refused its first occurrence.
    std::unordered_map<Term, std::vector<LazyNOR>, TermHash, TermEquality> seen;
    // The reporting flag alone counts here, even without a refusal function, and then the
    // matcher's repeats are kept and compared below.
    const bool states = extras != nullptr && (!extras->assumed.empty() || extras->reportsRefusal);
    return rewriteWith(printers, rewriteFresh(), supply, sides, provisos, std::move(norInputs),
                       provisos.empty() && !states, binds, extras, t,
                       [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                           // A term met for the first time is passed on without reading its NOR.
                           // If one term arrives with the outcomes A, B and A, the second arrival
                           // is compared with A and kept, and the third equals the first and is
                           // dropped, so the sink is called twice. Dropping returns true, which
                           // goes on with the next rewrite.
                           auto [it, fresh] = seen.try_emplace(u);
                           if (!fresh)
                               for (auto& earlier : it->second)
                                   if (compareNOR(earlier.get(), nor.get()) == 0) return true;
                           // The copy shares its state with the NOR given to the sink, so an
                           // outcome worked out for a comparison is not worked out again when the
                           // entry is read.
                           it->second.push_back(nor);
                           return sink(u, nor);
                       });
}


}  // namespace

bool rewrite(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh, FreshSupply supply,
             const Equation& sides, const std::vector<NotOccursAC>& provisos, const Term& t, RewriteAltSink sink,
             Repeats repeats, const Places& places, BindingArgs binds, const RuleExtras* extras, RuleMemo* memo,
             Mirrors mirrors) {
    // Equal results are not removed here; the caller's choice of Repeats only decides whether the
    // matcher's repeated matches are left out.
    return rewriteWith(printers, fresh, supply, sides, provisos, norInputsFor(printers, names, provisos, extras),
                       repeats == Repeats::Skip, binds, extras, t, sink, places, memo, mirrors);
}

bool rewriteP(const LeafPrinters& printers, const NameList& names, FreshSupply supply, const Equation& sides,
              const std::vector<NotOccursAC>& provisos, const Term& t, RewriteResultSink sink, BindingArgs binds,
              const RuleExtras* extras) {
    return nubResults(printers, supply, sides, provisos, norInputsFor(printers, names, provisos, extras), binds, extras,
                      t, sink);
}

Rewriter rewritePP(const LeafPrinters& printers, NameList names, FreshSupply supply, Rule rule, BindingArgs binds) {
    // The rule is moved into shared ownership because the returned function and every Entry it
    // makes hold it; a trace can therefore outlive the Rewriter.
    auto shared = std::make_shared<const Rule>(std::move(rule));
    // Worked out once for all calls of the Rewriter, since it depends on the rule and the name
    // list and not on the term.
    auto inputs = norInputsFor(printers, names, shared->provisos, shared->extras.get());
    return [printers, shared, inputs, supply, binds](const Term& t, RewriteSink sink) {
        return nubResults(printers, supply, shared->sides, shared->provisos, inputs, binds, shared->extras.get(), t,
                          [&](const Term& u, const LazyNOR& nor) { return sink(Entry(shared, nor), u); });
    };
}

}  // namespace provana::matching
