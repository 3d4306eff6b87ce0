// The test that a match of a law is an instance of it at the law's sorts.
//
// Every variable of the law, its dummies included, takes one sort for the
// whole instance, in a cell made from the law's sorts (SortSchema). The test
// walks the law's pattern (a rule's left and right sides, or the law's whole
// formula) with the match: the value of a law variable, read in the sorts in
// force, must lie below the variable's sort at every place where it stands;
// the names that a dummy of the law matched are bound, at every binder of
// that dummy, to the dummy's one sort, so that the uses of those names under
// each binder all meet there; a substituted variable of the law takes the
// sort of its replacement. A match that fails any of these is no instance.
// Undecided operands of - in the term stay undecided: the test does not
// decide for the term it reads.
//
// Whether the test is made is decided once per pattern, from its shape, by
// one gate for a rule and for a law matched whole (sortTestNeed, with the
// walks of SortTestNeeds.h). The test is needed always where two binders of
// one dummy could be read at different sorts: a dummy of the law at two
// binders of the left side (a law matched whole: of its formula), a dummy
// of a number sort or that shares its sort with another variable, a name
// both bound and free,
// binders of one dummy on the two sides of a rule whose readings see
// different values. Else it is not needed where the places of the left side
// give every variable its law sort (boolean places, and variables that alone
// hold a sort variable). Else a rule needs it unless its left side's own
// reading gives every variable its law sort, which is worked out on the
// rule's first match (so that a rule never matched costs no more); a law
// matched whole needs it: over the whole formula that reading is the law's
// own, which gives nearly every law its sorts, and the shortcut is taken for
// the sides of rules alone.
#pragma once

#include "matching/Match.h"
#include "matching/Term.h"
#include "sorts/Sorts.h"
#include "sorts/StepSorts.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace provana::sorts {

using LawSchema = std::shared_ptr<const SortSchema>;

// What makes a match no instance at the law's sorts.
enum class SortFault : std::uint8_t {
    Bound,      // a value's number sort lies past the law's own bound (ℤ at most, ℤ at least)
    Clash,      // a value's sort is not its law variable's, or one variable is read at two sorts
    Undecided,  // nothing tells whether a value is a set or a number
    NoSort,     // a part of the instance has no sort there (or a sort that holds itself)
};

// Why a match is no instance at the law's sorts: "‘m’ is ℤ but must be
// Bool", "‘y’ is Bool here but a number there"; empty text where it is one.
struct SortRefusal {
    SortFault fault = SortFault::NoSort;
    std::string text;

    bool empty() const { return text.empty(); }
};

// The test of a match of a law's pattern.
class InstanceSorts {
public:
    InstanceSorts(LawSchema schema, matching::Term left, std::optional<matching::Term> right);
    bool admits(const matching::Subst& sigma) const;
    // Why the match fails the test; empty where it passes.
    SortRefusal refusal(const matching::Subst& sigma) const;
    // The same for the law's formula as it stands, each variable its own
    // name (a goal given by number).
    bool admitsAsWritten() const;
    SortRefusal refusalAsWritten() const;

private:
    bool test(const matching::Subst& sigma, SortRefusal* why) const;
    LawSchema schema_;
    matching::Term left_;
    std::optional<matching::Term> right_;
    bool leftBinds_, rightBinds_;  // whether a side holds a binder or a substitution
    // The law variables that stand at two or more places of the left side
    // (their values come from the first place the match met), sorted.
    std::vector<std::string> severalPlaces_;
};

// Whether the matches of a pattern need the test (see the top of this file).
enum class SortTestNeed : std::uint8_t { None, UnlessLeftGivesSorts, Always };

// The gate: what the matches of a pattern of a law of these sorts need, its
// left side (a law matched whole: its formula) and right side (null: none).
// `provisos`: the law's not-occurs provisos, whose variables' values hold no
// dummy they name and so do not bear on its binders' sorts.
SortTestNeed sortTestNeed(const SortSchema& law, const matching::Term& left, const matching::Term* right,
                          const std::vector<matching::NotOccursAC>& provisos);

// The test of a pattern's matches as the gate needs it: whether the left side
// alone gives the variables their law sorts is worked out on the first match.
class PatternSorts {
public:
    PatternSorts(LawSchema law, matching::Term left, std::optional<matching::Term> right, SortTestNeed need);
    bool admits(const matching::Subst& sigma) const;
    SortRefusal refusal(const matching::Subst& sigma) const;
    bool admitsAsWritten() const;
    SortRefusal refusalAsWritten() const;

private:
    const InstanceSorts* check() const;
    LawSchema law_;
    matching::Term left_;
    std::optional<matching::Term> right_;
    SortTestNeed need_;
    mutable std::once_flag decided_;
    mutable std::unique_ptr<const InstanceSorts> check_;
};

// What a match must meet as to sorts: nothing (null), or the test.
using SortCheck = std::shared_ptr<const PatternSorts>;

// The test of the matches of a rule with these sides, of a law of these
// sorts (null: none); null where the gate finds none needed.
SortCheck ruleSorts(const LawSchema& law, const matching::Term& left, const matching::Term& right,
                    const std::vector<matching::NotOccursAC>& provisos = {});

// The test of the matches of a law's whole formula (a statement, a formula
// in a hint); null where the gate finds none needed or the law has no sorts.
SortCheck statementSortCheck(const matching::Term& law, const LawSortMarks& marks);

}  // namespace provana::sorts
