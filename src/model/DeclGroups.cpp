/*
 * Cuts a list of bound variables, left to right, into runs of the same declared type, and joins
 * each run into its names and one type. Order is kept, and an empty list gives no groups.
 */
#include "model/DeclGroups.h"

#include "InternalError.h"
#include "model/Terms.h"

namespace provana::model {

bool sameDeclType(const Dummy& a, const Dummy& b) {
    if (!a.second && !b.second) return true;
    if (a.second && b.second) return sameTerm(toTerm(*a.second), toTerm(*b.second));
    return false;
}

DeclGroup joinDeclGroup(const std::vector<Dummy>& group) {
    if (group.empty()) throw InternalError("splitDecl: impossible!");
    DeclGroup g{{}, group.front().second};
    for (const Dummy& d : group) g.first.push_back(d.first);
    return g;
}

std::vector<DeclGroup> splitDecl(const std::vector<Dummy>& dummies) {
    std::vector<DeclGroup> groups;
    std::size_t i = 0;
    while (i < dummies.size()) {
        // The run holds at least dummies[i], so no group is empty; x : ℤ, n : ℕ, y : ℤ stays three
        // groups.
        std::size_t j = i + 1;
        while (j < dummies.size() && sameDeclType(dummies[i], dummies[j])) ++j;
        groups.push_back(joinDeclGroup(std::vector<Dummy>(dummies.begin() + i, dummies.begin() + j)));
        i = j;
    }
    return groups;
}

}  // namespace provana::model
