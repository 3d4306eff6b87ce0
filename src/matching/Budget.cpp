#include "matching/Budget.h"

#include <algorithm>

namespace provana::matching {

void budget_detail::exhausted(BudgetLimit limit) {
    // Whatever runs on until the budget ends spends nothing more.
    left = 0;
    mostTermBytes = std::min(mostTermBytes, termBytes);
    throw BudgetExhausted{limit};
}

Budget::Budget(std::uint64_t units, std::uint64_t bytes)
    : outer_(budget_detail::left),
      start_(std::min(units, budget_detail::left)),
      outerMostBytes_(budget_detail::mostTermBytes),
      startBytes_(budget_detail::termBytes) {
    budget_detail::left = start_;
    ++budget_detail::open;
    const std::uint64_t room = std::min(bytes, budget_detail::unlimited - startBytes_);
    budget_detail::mostTermBytes = std::min(outerMostBytes_, startBytes_ + room);
}

Budget::~Budget() {
    const std::uint64_t used = start_ - budget_detail::left;
    // Work outside every budget has no limit, whatever the last one spent: one
    // that ended at its limit on bytes leaves no units behind it, which the
    // work after it must not inherit.
    budget_detail::left = --budget_detail::open == 0 ? budget_detail::unlimited : outer_ - std::min(outer_, used);
    budget_detail::mostTermBytes = outerMostBytes_;
}

std::uint64_t Budget::termBytesHeld() const {
    return budget_detail::termBytes - std::min(budget_detail::termBytes, startBytes_);
}

SeparateBudget::SeparateBudget(std::uint64_t units, std::uint64_t bytes)
    : outer_(budget_detail::left), start_(units), outerMostBytes_(budget_detail::mostTermBytes) {
    budget_detail::left = start_;
    ++budget_detail::open;
    const std::uint64_t held = budget_detail::termBytes;
    budget_detail::mostTermBytes = held + std::min(bytes, budget_detail::unlimited - held);
}

SeparateBudget::~SeparateBudget() {
    budget_detail::left = --budget_detail::open == 0 ? budget_detail::unlimited : outer_;
    budget_detail::mostTermBytes = outerMostBytes_;
}

}  // namespace provana::matching
