/*
 * Reduces lists of equations by comparing them up to a renaming of variables, with matchIso as the
 * only test of that. Both list functions first sort, so that equations with left sides of equal
 * size stand together, and then run the costly matching only inside such a run. The fresh supply
 * is passed by value, so every comparison starts from the same names.
 */
#include "matching/Equations.h"

#include <algorithm>

#include "matching/List.h"

namespace provana::matching {

bool equEquiv(const LeafPrinters& printers, FreshSupply supply, const Equation& e1, const Equation& e2) {
    // Both pairs go into one matching problem, so a single renaming has to fit the left and the
    // right sides at once.
    return matchIso(printers, supply, {{e1.first, e2.first}, {e1.second, e2.second}}).has_value();
}

std::vector<Equation> nubEqus(const LeafPrinters& printers, FreshSupply supply, std::vector<Equation> equations) {
    std::vector<Equation> kept;
    for (auto& e : equations)
        if (noNewVars(e)) kept.push_back(std::move(e));
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Equation& x, const Equation& y) { return compareTermPair(x, y) < 0; });
    std::vector<Equation> out;
    for (std::size_t i = 0; i < kept.size();) {
        const std::size_t runSize = termSize(kept[i].first);
        // An index rather than an iterator, since push_back below may reallocate out. With left
        // sizes 5, 5, 3 the first run ends at j = 2, and the equation of size 3 is compared with
        // neither of the others.
        const std::size_t runStart = out.size();
        std::size_t j = i;
        for (; j < kept.size() && termSize(kept[j].first) == runSize; ++j) {
            bool repeats = std::any_of(out.begin() + static_cast<std::ptrdiff_t>(runStart), out.end(),
                                       [&](const Equation& k) { return equEquiv(printers, supply, kept[j], k); });
            if (!repeats) out.push_back(kept[j]);
        }
        i = j;
    }
    return out;
}

std::vector<Group> groupEqus(const LeafPrinters& printers, FreshSupply supply, std::vector<GroupItem> items) {
    std::stable_sort(items.begin(), items.end(), [](const GroupItem& x, const GroupItem& y) {
        auto sx = termSize(x.first.first), sy = termSize(y.first.first);
        if (sx != sy) return sx < sy;
        auto c = compareTerm(x.first.first, y.first.first);
        if (c != 0) return c < 0;
        // Items that tie on both sides keep their input order, which decides whose payload
        // survives.
        return compareTerm(x.first.second, y.first.second) < 0;
    });
    std::vector<Group> out;
    for (std::size_t i = 0; i < items.size();) {
        const std::size_t runSize = termSize(items[i].first.first);
        std::size_t j = i;
        while (j < items.size() && termSize(items[j].first.first) == runSize) ++j;
        std::vector<GroupItem> pending(items.begin() + static_cast<std::ptrdiff_t>(i),
                                       items.begin() + static_cast<std::ptrdiff_t>(j));
        while (!pending.empty()) {
            const GroupItem& head = pending.front();
            // A copy, because head refers into pending, which is replaced at the end of each pass.
            const Term l0 = head.first.first;
            std::vector<GroupItem> later(pending.begin() + 1, pending.end());
            // Items whose left side is a renaming of the head's join its class.
            auto [joined, behind] = partitionM(
                [&](const GroupItem& item) -> std::optional<std::pair<Term, Reason>> {
                    auto iso = matchIso(printers, supply, {{l0, item.first.first}});
                    if (!iso) return std::nullopt;
                    // The inverse renaming maps the item's variables to the head's: for head f(x)
                    // and item f(y) = h(y) it is y to x, giving h(x).
                    return std::make_pair(applySubst(iso->second, item.first.second), item.second);
                },
                later);
            Group g{l0, {{head.first.second, head.second}}};
            for (auto& entry : joined) {
                // Compared after the renaming, so right sides that differed only in variable names
                // can now coincide.
                bool repeated = std::any_of(g.rights.begin(), g.rights.end(),
                                            [&](auto& e) { return termEquals(e.first, entry.first); });
                if (!repeated) g.rights.push_back(std::move(entry));
            }
            out.push_back(std::move(g));
            // Each pass removes at least the head, so the loop ends; the unmatched items keep
            // their sorted order.
            pending = std::move(behind);
        }
        i = j;
    }
    return out;
}

}  // namespace provana::matching
