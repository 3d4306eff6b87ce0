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
// The test is made only where a match could fail it: a rule needs it where
// its left side's own places and operators do not give every variable its
// law sort, or where a dummy of the law binds two binders of the left side;
// a law matched whole needs it where the law is narrowed to the integers or
// one of its dummies binds two binders (SortTestNeeds.h).
#pragma once

#include "matching/Match.h"
#include "matching/Term.h"
#include "sorts/Sorts.h"
#include "sorts/StepSorts.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace provana::sorts {

using LawSchema = std::shared_ptr<const SortSchema>;

// The test of a match of a law's pattern.
class InstanceSorts {
public:
    InstanceSorts(LawSchema schema, matching::Term left, std::optional<matching::Term> right);
    bool admits(const matching::Subst& sigma) const;
    // Whether the law's formula as it stands, each variable its own name, is one.
    bool admitsAsWritten() const;
    // Why it is not one (refusal); empty where it is.
    std::string refusalAsWritten() const;
    // Why the match fails the test: "‘m’ is ℤ but must be Bool", "‘y’ is Bool
    // here but a number there"; empty where it passes.
    std::string refusal(const matching::Subst& sigma) const;

private:
    bool test(const matching::Subst& sigma, std::string* why) const;
    LawSchema schema_;
    matching::Term left_;
    std::optional<matching::Term> right_;
    bool leftBinds_, rightBinds_;  // whether a side holds a binder or a substitution
    // The law variables that stand at two or more places of the left side
    // (their values come from the first place the match met), sorted.
    std::vector<std::string> severalPlaces_;
};

// What a match must meet as to sorts: nothing (null), or the test.
using SortCheck = std::shared_ptr<const InstanceSorts>;

// The test of a rule's matches, where it may be needed: whether the left
// side alone gives the variables their law sorts is worked out on the
// rule's first match (so that a rule never matched costs no more).
class RuleSorts {
public:
    RuleSorts(LawSchema law, matching::Term left, matching::Term right, bool forced)
        : law_(std::move(law)), left_(std::move(left)), right_(std::move(right)), forced_(forced) {}
    bool admits(const matching::Subst& sigma) const;
    std::string refusal(const matching::Subst& sigma) const;

private:
    const SortCheck& check() const;
    LawSchema law_;
    matching::Term left_, right_;
    bool forced_;  // a dummy of the law binds two binders of the left side
    mutable std::once_flag decided_;
    mutable SortCheck check_;
};

// What the matches of a rule with these sides, of a law of these sorts (null:
// none), must test: null where they cannot fail it.
// `provisos`: the law's not-occurs provisos, whose variables' values hold no
// dummy they name and so do not bear on its binders' sorts.
std::shared_ptr<const RuleSorts> ruleSorts(const LawSchema& law, const matching::Term& left, const matching::Term& right,
                                           const std::vector<matching::NotOccursAC>& provisos = {});

// What a match of the law's whole formula must test: null where none can fail it.
SortCheck statementSortCheck(const matching::Term& law, const LawSortMarks& marks);

// Whether the match is an instance at the law's sorts, in the sorts in force.
bool sortsAdmit(const SortCheck& check, const matching::Subst& sigma);
// Why not (InstanceSorts::refusal); empty where it is.
std::string sortRefusal(const SortCheck& check, const matching::Subst& sigma);
// The same for the law's formula standing as it is (a goal given by number):
// each variable its own name.
bool sortsAdmitAsWritten(const SortCheck& check);
// Why not; empty where it does.
std::string sortRefusalAsWritten(const SortCheck& check);

}  // namespace provana::sorts
