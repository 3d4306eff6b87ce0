// The sorts of a calculation and of the laws, and the test that an instance
// of a law is well-sorted at the law's sorts.
//
// A calculation is inferred as a whole: its start, the result of each step
// joined to the one before by the step's relation, and its goal's formula, in
// that order, so that a variable has one sort across all of them; a formula
// that has no sort on its own, or none beside the formulas before it, is
// marked with the text of the clash and left out of the rest. Each name then
// gets one sort for the test of instances: its sorts wherever it is free or
// bound, equated, or Mixed where they cannot be.
//
// A law's sorts come from its formula by the same inference; the laws over
// the integers have their number sorts narrowed to ℤ at most. A rule needs
// the test only where its left side alone leaves the sorts of its variables
// more open than the whole law does: elsewhere every match in a well-sorted
// term already has them. The test equates, for each law variable, the sort
// of what the match binds it to with the law's sort of it (strictly: an
// operand of - that the term leaves a set or a number stays undecided, and
// a Mixed name equals nothing but a variable); it reads the names of the
// calculation being checked (SortScope), or, outside any, their sorts from
// the bound terms alone.
#pragma once

#include "matching/Equations.h"
#include "matching/Match.h"
#include "matching/Term.h"
#include "model/Calc.h"
#include "model/SortInference.h"
#include "model/SortSolver.h"
#include "model/Terms.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::model {

// The sorts that instances are tested in: a solver and each name's sort.
struct SortEnv {
    SortSolver solver;
    NameSorts names;
};

// What the sort inference of a calculation found.
struct CalcSorts {
    // Per formula, the start first and then each step's result: the clash
    // that leaves it without a sort, or empty.
    std::vector<std::string> formulaClash;
    // Per step: the clash between the sorts of its two sides under its
    // relation, or empty.
    std::vector<std::string> relationClash;
    std::string goalClash;
    std::shared_ptr<SortEnv> env;

    // The clash that leaves step i (0 for the first) unjustified: of its
    // formula before or after, or of its relation; empty when none.
    const std::string& stepClash(std::size_t i) const;
};

CalcSorts calcSorts(const Calc& calc);
// The same for the two sides of one step checked alone, as terms.
CalcSorts stepSorts(const Term& before, const Term& after, char32_t relation);
// The sorts of one formula alone (a hint's formula, a stated one): its
// clash, empty when it has sorts, and its names' sorts.
std::pair<std::string, std::shared_ptr<SortEnv>> formulaSorts(const Term& t);

// Makes the env the one that instances are tested in while it lives.
class SortScope {
public:
    explicit SortScope(SortEnv& env);
    ~SortScope();
    SortScope(const SortScope&) = delete;
    SortScope& operator=(const SortScope&) = delete;

private:
    SortEnv* outer_;
};
// Whether some scope is in force.
bool sortScopeInForce();

// The law sorts of some law variables, apart from any solver; variables of
// sorts numbered from 0, shared where the law shares them.
struct SortSchema {
    struct Node {
        SortSolver::Kind kind = SortSolver::Kind::Any;
        NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;
        int var = -1;
        std::vector<int> kids;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<std::string, int>> roots;  // law variable, its node
    int vars = 0;
};

// The text of a schema's sort, as a law list shows it: Bool, ℤ (a number
// sort of the integers at most), "a number" (any other), set(α), α × β,
// α → β, "a set or a number", "mixed"; variables α, β, … by their number.
void showsSchemaSort(const SortSchema& schema, int node, std::string& out);

// What a match must meet as to sorts: nothing, or the law sorts of the
// variables it binds.
using SortCheck = std::shared_ptr<const SortSchema>;

// The sorts of a law's term (or of one of its readings): nothing when it has
// none, else the sorts of all its variables, narrowed to the integers where
// `overIntegers`.
std::optional<SortSchema> lawSorts(const Term& law, bool overIntegers);
// The sorts of a law's term inferred once, from which those of each of its
// readings of = as ≡ follow: a reading's sorts are the term's with the two
// operands of every = read as ≡ booleans.
class LawSortBase {
public:
    LawSortBase(const Term& law, bool overIntegers);
    // The sorts of the reading that reads the marked = nodes (in the order of
    // the marks of equivVariant) as ≡; nothing when it has none.
    std::optional<SortSchema> reading(const std::vector<bool>& asEquiv);

private:
    SortSolver solver_;
    std::optional<std::vector<std::pair<std::string, SortSolver::Id>>> names_;  // sorted by name
    std::vector<std::pair<SortSolver::Id, SortSolver::Id>> equalities_;
    bool overIntegers_;
};

// What a rule with these sides of such a term must test: null where its
// left side alone gives its variables their sorts in the law.
SortCheck ruleSortCheck(const SortCheck& law, const Term& left);
// What the match of a rule with this left side must test: null where the
// left side's own places give every variable its sort in the law (a
// variable that is an operand of a connective, or the range of a
// quantification, is a boolean; one of a sort all its own takes whatever
// it matches), else the test, whose need ruleSortCheck decides on the
// rule's first match (so that a rule never matched costs no more). The
// places are looked through at a unit each.
class RuleSorts {
public:
    RuleSorts(SortCheck law, Term left) : law_(std::move(law)), left_(std::move(left)) {}
    bool admits(const matching::Subst& sigma) const;
    // Why the match fails the test (sortRefusal); empty when it does not.
    std::string refusal(const matching::Subst& sigma) const;

private:
    SortCheck law_;
    Term left_;
    mutable std::once_flag decided_;
    mutable SortCheck check_;
};
std::shared_ptr<const RuleSorts> ruleSorts(const SortCheck& law, const Term& left);

// What a match of the whole law must test: null where the law is not
// narrowed to the integers (its own operators then give every variable its
// sort in any well-sorted term it matches).
SortCheck statementSortCheck(const Term& law, bool overIntegers);

// Whether the match is well-sorted at the law's sorts, in the sorts of the
// scope in force.
bool sortsAdmit(const SortCheck& check, const matching::Subst& sigma);
// Where the match fails the test: "‘m’ is ℤ but must be Bool", for the
// first law variable that fails; empty where it holds.
std::string sortRefusal(const SortCheck& check, const matching::Subst& sigma);
// The same for the law's formula standing as it is (a goal given by number).
bool sortsAdmitAsWritten(const SortCheck& check);
// Whether the term may stand for a boolean in the scope in force: its sort
// equals 𝔹 strictly.
bool mayBeBoolean(const Term& t);

}  // namespace provana::model
