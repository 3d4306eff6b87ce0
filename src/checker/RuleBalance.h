// The balance of a rule's counts: a rewrite takes the instance of the left
// side out of a term and puts that of the right side in, so each leaf or node
// counted (see TermFacts) changes by the sides' own copies and, for each
// variable, by its surplus of occurrences on the right times the copies in its
// value. These functions tell whether whole numbers of copies in the values
// can make a given change, within the copies that the left side's instance may
// hold. The relaxed test and the range may allow a change that whole numbers
// cannot make, never the other way round: the search skips a rule only where
// no change it needs is allowed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace provana::checker {

// A variable's occurrences in a rule's left side, and their surplus in its right side.
struct VarShare {
    std::int64_t left, surplus;
};

// Whether non-negative numbers y_x of copies of one leaf in the values of the
// rule's variables can make the leaf's count change by `change`, with the
// left side's copies `room` at most: Σ surplus_x·y_x = change and
// Σ left_x·y_x ≤ room. Decided over the real numbers but for a single
// variable.
bool relaxedBalanceHolds(const std::vector<VarShare>& shares, std::int64_t change, std::int64_t room);

// The same test with what it reads of the shares worked out once: the search
// asks it of one rule for every symbol of thousands of terms.
class RelaxedBalance {
public:
    explicit RelaxedBalance(const std::vector<VarShare>& shares);
    bool holds(std::int64_t change, std::int64_t room) const;

private:
    bool single_ = false;  // one variable: decided exactly
    VarShare only_{0, 0};
    bool allUp_ = true, allDown_ = true;
    long double most_ = 0;  // the largest |surplus| per left occurrence
};

// Up to this room the balance is decided exactly, beyond it only by the relaxed test.
inline constexpr std::int64_t exactRoom = 64;

// The same decided over whole numbers: which changes the copies can make with
// each total of left-side copies, share after share. Its work grows with the
// square of the room: for a room up to exactRoom only.
bool exactBalanceHolds(std::vector<VarShare> shares, std::int64_t change, std::int64_t room);

// The least and the most that Σ surplus_x·y_x can be with Σ left_x·y_x ≤ room
// and y_x ≥ 0, over the real numbers (so the range holds every whole one).
std::pair<std::int64_t, std::int64_t> shareRange(const std::vector<VarShare>& shares, std::int64_t room);

}  // namespace provana::checker
