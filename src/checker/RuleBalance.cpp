/*
 * Tests whether a count can change by a given amount when each share trades left-side copies,
 * limited by the room, for its surplus. The relaxed test boils several shares down to their signs
 * and one largest ratio in the constructor, and `holds` then only compares against these. The
 * exact test fills a table of reachable changes instead, and the range scales the extreme ratios
 * by the room.
 */
#include "checker/RuleBalance.h"

#include <algorithm>
#include <utility>

namespace provana::checker {

RelaxedBalance::RelaxedBalance(const std::vector<VarShare>& shares) {
    if (shares.size() == 1) {
        single_ = true;
        only_ = shares.front();
        return;
    }
    for (auto [left, surplus] : shares) {
        allUp_ = allUp_ && surplus >= 0;
        allDown_ = allDown_ && surplus <= 0;
        if (left > 0) most_ = std::max(most_, static_cast<long double>(surplus < 0 ? -surplus : surplus) / left);
    }
}

bool RelaxedBalance::holds(std::int64_t change, std::int64_t room) const {
    if (room < 0) return false;
    if (single_) {
        const auto [left, surplus] = only_;
        // Tested first, since the remainder below would divide by zero.
        if (surplus == 0) return change == 0;
        if (change % surplus != 0) return false;
        // With left 2 and surplus 3, a change of 6 gives y = 2, which needs a room of 4.
        const std::int64_t y = change / surplus;
        return y >= 0 && left * y <= room;
    }
    if (allUp_ && allDown_) return change == 0;
    // The small tolerance keeps rounding in the ratio from refusing a change right at the limit.
    if (allUp_) return change >= 0 && change <= most_ * room + 1e-9L;
    if (allDown_) return change <= 0 && -change <= most_ * room + 1e-9L;
    return true;
}

bool relaxedBalanceHolds(const std::vector<VarShare>& shares, std::int64_t change, std::int64_t room) {
    return RelaxedBalance(shares).holds(change, room);
}

bool exactBalanceHolds(std::vector<VarShare> shares, std::int64_t change, std::int64_t room) {
    // Variables with the same share can stand in for one another.
    std::sort(shares.begin(), shares.end(),
              [](auto x, auto y) { return std::pair(x.left, x.surplus) < std::pair(y.left, y.surplus); });
    shares.erase(std::unique(shares.begin(), shares.end(),
                             [](auto x, auto y) { return x.left == y.left && x.surplus == y.surplus; }),
                 shares.end());
    std::int64_t widest = 0;
    for (auto [left, surplus] : shares) widest = std::max(widest, surplus < 0 ? -surplus : surplus);
    const std::int64_t span = widest * room;
    if (change < -span || change > span) return false;
    // Columns are shifted by span so that negative changes have an index: widest 3 and room 5 give
    // 31 columns, with no change at 15.
    const std::size_t width = static_cast<std::size_t>(2 * span + 1);
    std::vector<std::vector<char>> reach(static_cast<std::size_t>(room + 1), std::vector<char>(width, 0));
    reach[0][static_cast<std::size_t>(span)] = 1;
    for (auto [left, surplus] : shares) {
        if (left <= 0) continue;
        // Going upwards lets a share build on entries it has just set, so left 2 and surplus 3
        // reach a change of 3 in row 2, then 6 in row 4.
        for (std::int64_t used = 0; used + left <= room; ++used)
            for (std::size_t at = 0; at < width; ++at) {
                if (!reach[static_cast<std::size_t>(used)][at]) continue;
                const std::int64_t moved = static_cast<std::int64_t>(at) + surplus;
                if (moved >= 0 && moved < static_cast<std::int64_t>(width))
                    reach[static_cast<std::size_t>(used + left)][static_cast<std::size_t>(moved)] = 1;
            }
    }
    const std::size_t wanted = static_cast<std::size_t>(change + span);
    return std::any_of(reach.begin(), reach.end(), [&](const std::vector<char>& r) { return r[wanted] != 0; });
}

std::pair<std::int64_t, std::int64_t> shareRange(const std::vector<VarShare>& shares, std::int64_t room) {
    long double up = 0, down = 0;
    for (auto [left, surplus] : shares) {
        if (left <= 0) continue;
        const long double ratio = static_cast<long double>(surplus) / left;
        up = std::max(up, ratio);
        down = std::min(down, ratio);
    }
    // Both casts drop the fraction towards zero: an upper bound of 2.5 becomes 2, the largest
    // whole change below it.
    return {-static_cast<std::int64_t>(-down * room + 1e-9L), static_cast<std::int64_t>(up * room + 1e-9L)};
}

}  // namespace provana::checker
