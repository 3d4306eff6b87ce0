// The admission of a law's instance: whether a match of a law's pattern (a
// rule's left side, or the law's whole formula) makes an instance of the
// law, its decided conditions (LawConditions.h) and its sorts
// (sorts/SortInstance.h) judged together, and where it does not, why, each
// refusal with its kind (Refusal.h). Every route that applies a law admits
// its matches here: the filter of a rule and its explanation, a \ThisIs, a
// formula in a hint, a goal given by number.
//
// A match is admitted where every decided condition holds and the sort test
// (where the gate of SortInstance.h makes one) passes; the conditions are
// decided first, and the sort test is made only where they hold. Telling
// why costs more than the verdict, and is done only where asked for and the
// match refused: then every failed condition is told, in the order of
// failedConditions, and the sort test's refusal after them.
#pragma once

#include "conditions/LawConditions.h"
#include "conditions/Refusal.h"
#include "matching/Match.h"
#include "matching/Term.h"
#include "model/Law.h"
#include "sorts/SortInstance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace provana::conditions {

// Whether a verdict comes with the refusals' texts and kinds.
enum class Tell : bool { VerdictOnly, Why };

struct AdmissionVerdict {
    bool admitted = true;
    // Where refused and told: what the match fails, its conditions first.
    // It may be empty where a refused match's refusal has no words.
    std::vector<Refusal> refusals;
};

// What a match of one pattern of a law must meet to be an instance of it.
class Admission {
public:
    Admission(DecidedConditions decided, sorts::SortCheck sorts)
        : decided_(std::move(decided)), sorts_(std::move(sorts)) {}
    // That of a law matched whole: a statement, a formula in a hint, a goal.
    static Admission ofStatement(const model::Law& law, const matching::Term& lawTerm);

    // Whether some match could be refused (else every match is admitted).
    bool asksSomething() const { return !decided_.empty() || sorts_ != nullptr; }

    // The verdict on the match, in the sorts in force.
    AdmissionVerdict admit(const matching::Subst& sigma, Tell tell = Tell::VerdictOnly) const;
    // The same for the law's formula as it stands, each variable its own name
    // (a goal given by number).
    AdmissionVerdict admitAsWritten(Tell tell = Tell::VerdictOnly) const;

private:
    std::vector<Refusal> refusals(const matching::Subst& sigma) const;
    DecidedConditions decided_;
    sorts::SortCheck sorts_;
};

// The texts of the refusals, in order.
std::vector<std::string> refusalTexts(const std::vector<Refusal>& refusals);

// The refusals told on this thread while the record lives, in the order told
// (every refusal that a report's "proviso violated: " may print, and a
// step's own "sort clash: " of a dummy read at two sorts): what kind
// of refusal a report's text is, for a reader that must know without
// reading the words. Records nest: the innermost in force takes them.
class ToldRefusals {
public:
    ToldRefusals();
    ~ToldRefusals();
    ToldRefusals(const ToldRefusals&) = delete;
    ToldRefusals& operator=(const ToldRefusals&) = delete;
    const std::vector<Refusal>& all() const { return told_; }
    // Records refusals told, in the record in force.
    static void note(const std::vector<Refusal>& refusals);

private:
    std::vector<Refusal> told_;
    ToldRefusals* outer_;
};

}  // namespace provana::conditions
