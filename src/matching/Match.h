// Matching of a pattern term against a term modulo associativity and
// commutativity, substitution and renaming.
//
// A matching problem (SMP) holds the pattern-term equations still to solve, the
// partial solutions of pattern variables that stand for part of an AC argument
// list, and the bindings found so far. `step` turns a problem into its
// successor problems in a fixed order; `match0` applies it depth-first until no
// equation is left and turns what remains into a substitution. Every solution
// comes in a fixed order, on demand: enumerations are push-style, calling a sink
// for each result in order, the sink returning whether to go on; a function
// that returns a bool answers false when a sink stopped it.
//
// Fresh names (v1, v2, ...) come from a supply passed by value, so that every
// alternative keeps its own position in it. A name that occurs as a variable in
// the problem being solved is never drawn: the supply skips it. Running out of
// names is an internal error naming the caller ("AC.match" for matching), and it
// arises only when an alternative that needs the name is reached.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "matching/FunctionRef.h"
#include "matching/Term.h"
#include "matching/TermPrint.h"

namespace provana::matching {

// The order of variable names: std::string's own (bytes compared as
// unsigned char), the first bytes compared in place before the rest, for
// most names of a substitution differ in their first.
struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (!a.empty() && !b.empty() && a[0] != b[0])
            return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
        return a < b;
    }
};

// A substitution: variables to terms, ordered by name.
using Subst = std::map<std::string, Term, NameOrder>;

// ---- fresh names -------------------------------------------------------------

// The fresh name of the supply's n-th position: "v" followed by n in decimal.
std::string freshName(std::uint64_t n);

// A supply of fresh names v1, v2, v3, ..., by default without end.
class FreshSupply {
public:
    FreshSupply() = default;
    // The supply of the names v1 ... v<count> only.
    static FreshSupply finite(std::uint64_t count);
    // The position of the next name to be considered (1 for a new supply).
    std::uint64_t position() const { return next_; }
    // True for a supply without end.
    bool unbounded() const { return end_ == UINT64_MAX; }

private:
    friend class FreshAction;
    friend struct FreshScope;
    std::uint64_t next_ = 1;
    std::uint64_t end_ = UINT64_MAX;
    // Positions whose names occur in the problem at hand and are skipped;
    // null until a problem has been looked at.
    const std::vector<std::uint64_t>* avoid_ = nullptr;
};

// The fresh-name action of a computation: draws the first name of a supply.
class FreshAction {
public:
    explicit FreshAction(std::string caller) : caller_(std::move(caller)) {}
    // The first usable name of the supply, which then continues after it. An
    // exhausted supply is the internal error "<caller>: out of freshVars!".
    std::string draw(FreshSupply& supply) const { return freshName(drawPosition(supply)); }
    // The same name's position (see freshName), its text not made.
    std::uint64_t drawPosition(FreshSupply& supply) const;
    // The same name as a variable. The names of the first positions are
    // kept by the thread once made, so that drawing one again neither
    // writes nor looks up its text.
    Term drawVar(FreshSupply& supply) const;
    const std::string& caller() const { return caller_; }

private:
    std::string caller_;
};

FreshAction mkFresh(std::string caller);
// The fresh-name action of matching.
extern const FreshAction matchFresh;

// ---- the matching problem ----------------------------------------------------

// A partial solution: the pattern variable stands for the op node of `given`
// together with the arguments that the rest variable will stand for.
struct PSol {
    char32_t op;
    std::string rest;
    Term given;
};

struct SMP {
    std::vector<Equation> unsolved;                          // (pattern, term), the first to solve first
    std::vector<std::pair<std::string, PSol>> partlySolved;  // the most recent entry first
    Subst solved;
};

SMP initSMP(std::vector<Equation> equations);

// Why step yielded nothing, when it says: "Fail", "Clash", "Clash_S" or
// "Clash_P_AC"; empty when it yielded nothing without a reason, or yielded successors.
struct StepOutcome {
    bool completed;               // false when the sink stopped the enumeration
    std::string_view failure;
};

using StepSink = FunctionRef<bool(const SMP& successor, FreshSupply supply)>;
// Every successor of the problem, in order, each with the supply it continues with.
StepOutcome step(const FreshAction& fresh, FreshSupply supply, const SMP& problem, StepSink sink);

// ---- matching ----------------------------------------------------------------

using MatchSink = FunctionRef<bool(const Subst& solution, FreshSupply supply)>;
using SubstSink = FunctionRef<bool(const Subst& solution)>;

// Every solution of the problem, depth-first along the successors of step, with
// the supply each alternative ends with. The printers serve only the internal
// error of extract.
bool match0(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const SMP& problem,
            MatchSink sink);
// match0 with matchFresh, the final supplies dropped. With lookAhead (for a
// supply without end) branches that can yield no solution are cut short: the
// solutions and their order are the same.
bool matchResults(const LeafPrinters& printers, FreshSupply supply, const SMP& problem, SubstSink sink,
                  bool lookAhead = false);
// matchResults with lookAhead, where each variable's share of an AC argument
// list is taken once instead of once in every order (for a supply without
// end): every distinct solution comes, in the order of its first coming, and
// the repetitions that other orders of a share would give are not made
// (repetitions reached by other ways may still come).
bool matchesSkippingRepeats(const LeafPrinters& printers, FreshSupply supply, const SMP& problem, SubstSink sink);
// Whether the problem has a solution: matchResults with lookAhead stopped at
// the first solution, where each variable's share of an AC argument list is
// taken once instead of once in every order (for a supply without end), so
// that branches that could only repeat earlier solutions are not tried.
bool hasMatch(const LeafPrinters& printers, FreshSupply supply, const SMP& problem);
// match0 on the problem of the equations with nothing solved.
bool match1(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply,
            std::vector<Equation> equations, MatchSink sink);
// Every solution of the equations, in order.
std::vector<Subst> match(const LeafPrinters& printers, FreshSupply supply, std::vector<Equation> equations,
                         bool lookAhead = false);

// The solution of a problem with no equation left: each partial solution, most
// recent first, becomes the op node of its rest variable's value and its given
// argument, and the rest variable's binding goes.
Subst extract(const LeafPrinters& printers, const std::vector<std::pair<std::string, PSol>>& partlySolved,
              Subst solved);

// ---- substitution and renaming -------------------------------------------------

// t with every variable bound in σ replaced by its value at once, rebuilt nodes
// in normal form; t itself when nothing changes.
Term applySubst(const Subst& sigma, const Term& t);

// The first solution σ of matching the equations together, with its inverse,
// when σ is a renaming that carries every term back onto its pattern.
std::optional<std::pair<Subst, Subst>> matchIso(const LeafPrinters& printers, FreshSupply supply,
                                                const std::vector<Equation>& equations);
// The inverse of a renaming; none when σ binds a non-variable or two variables to one.
std::optional<Subst> substInverse(const Subst& sigma);
// True when every variable is bound to itself.
bool substIsSubid(const Subst& sigma);
// True when t is the variable v.
bool varEqTerm(std::string_view v, const Term& t);

}  // namespace provana::matching
