// The budget of one piece of checking, in work and in memory. Matching,
// rewriting and the step search spend units of work as they go: a step of the
// matcher, a term node built, a node looked through, a rewrite examined. Term
// nodes also count the bytes they hold while they live. A Budget sets how many
// units the work done while it lives may spend, and how many bytes the term
// nodes built meanwhile may hold at once; going past either limit throws
// BudgetExhausted, which whoever set the budget catches and turns into its
// answer. Without a budget the work and the bytes are counted against no limit.
#pragma once

#include <cstdint>
#include <limits>

namespace provana::matching {

// Which limit of a budget the work reached.
enum class BudgetLimit { Work, Memory };

// Thrown where a budget runs out; never an error of the program or of a document.
struct BudgetExhausted {
    BudgetLimit limit;
};

namespace budget_detail {
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
// The units left to the budget in force; the largest number when there is none.
inline thread_local std::uint64_t left = unlimited;
// The bytes held by the term nodes alive now, and the most they may hold
// under the budget in force.
inline thread_local std::uint64_t termBytes = 0;
inline thread_local std::uint64_t mostTermBytes = unlimited;
// The budgets alive on this thread; outside all of them nothing runs down.
inline thread_local int open = 0;
[[noreturn]] void exhausted(BudgetLimit limit);
}  // namespace budget_detail

#ifdef PROVANA_UNIT_PROBE
// The measuring build's hook: one call of unitSpent for each unit spent, so
// that a profiler that counts calls (callgrind, collecting inside unitSpent
// alone) tells the units spent inside each function. Nothing else calls them.
[[gnu::noinline]] inline void unitSpent() { asm volatile(""); }
[[gnu::noinline]] inline void unitsSpent(std::uint64_t units) {
    for (std::uint64_t i = 0; i < units; ++i) unitSpent();
}
#endif

// Spends units of the budget in force.
inline void spendWork(std::uint64_t units = 1) {
    if (budget_detail::left < units) budget_detail::exhausted(BudgetLimit::Work);
    budget_detail::left -= units;
#ifdef PROVANA_UNIT_PROBE
    unitsSpent(units);
#endif
}

// Counts the bytes of a term node about to be built against the budget in force.
inline void holdTermBytes(std::uint64_t bytes) {
    if (budget_detail::mostTermBytes - budget_detail::termBytes < bytes)
        budget_detail::exhausted(BudgetLimit::Memory);
    budget_detail::termBytes += bytes;
}

// Gives back the bytes of a term node that ends.
inline void releaseTermBytes(std::uint64_t bytes) { budget_detail::termBytes -= bytes; }

// Limits on the work done and on the bytes of term nodes built while it
// lives; what it spends counts against an enclosing budget as well.
class Budget {
public:
    Budget(std::uint64_t units, std::uint64_t bytes);
    ~Budget();
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

    // The units spent so far.
    std::uint64_t spent() const { return start_ - budget_detail::left; }
    // The bytes that the term nodes alive now hold beyond those alive when it began.
    std::uint64_t termBytesHeld() const;

private:
    std::uint64_t outer_;  // the enclosing budget's units when this one began
    std::uint64_t start_;
    std::uint64_t outerMostBytes_;  // the enclosing budget's limit on term bytes
    std::uint64_t startBytes_;      // the term bytes alive when this one began
};

// Limits of its own on work that is done once and kept for many checks: what
// it spends does not count against an enclosing budget, whose limits it does
// not share, so that what the work finds does not depend on where it was
// first done. Each check that uses the result charges its cost again
// (spendWork of spent(), or reachLimit where the work reached a limit).
class SeparateBudget {
public:
    SeparateBudget(std::uint64_t units, std::uint64_t bytes);
    ~SeparateBudget();
    SeparateBudget(const SeparateBudget&) = delete;
    SeparateBudget& operator=(const SeparateBudget&) = delete;

    std::uint64_t spent() const { return start_ - budget_detail::left; }

private:
    std::uint64_t outer_, start_, outerMostBytes_;
};

// Ends the work as the budget in force would at the limit: charges a limit
// that work done once and kept reached (see SeparateBudget).
[[noreturn]] inline void reachLimit(BudgetLimit limit) { budget_detail::exhausted(limit); }

}  // namespace provana::matching
