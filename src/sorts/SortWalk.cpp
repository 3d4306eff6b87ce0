// The walk of a formula's sorts that terms and expressions share: the
// names in scope and their sorts, the clashes it keeps with their texts, and
// the switch to the plain reading (no shortcuts) that tests compare with.
#include "sorts/SortInference.h"

#include "model/ExprPrint.h"

namespace provana::sorts {

using matching::Term;
using model::Expr;

namespace m = matching;
using Id = SortSolver::Id;

int SortWalk::boundIndex(std::string_view name) {
    if (bound_.empty()) return -1;
    // The bindings not in the table are looked through, innermost first,
    // until looking through has cost more than entering them all would.
    if (indexed_ < bound_.size() && scanned_ > 4 * bindings_.size() + 64) index();
    for (std::size_t i = bound_.size(); i > indexed_; --i) {
        ++scanned_;
        if (bound_[i - 1].name == name) return static_cast<int>(i - 1);
    }
    if (indexed_ > 0)
        if (auto in = scope_.find(name); in != scope_.end()) return in->second;
    return -1;
}

SortSolver::Id SortWalk::freeSort(std::string_view name) {
    // A free name met again and again (p ⇒ p ⇒ …) is looked up once.
    if (lastFreeSet_ && lastFree_ == name) return lastFreeSort_;
    Id sort = -1;
    if (outer_) {
        // Under the sorts of a calculation: its names are not new here.
        if (auto hit = free_.find(name); hit != free_.end())
            sort = hit->second;
        else if (auto outer = outer_->find(name); outer != outer_->end())
            sort = outer->second;
    }
    if (sort < 0) {
        auto [hit, fresh] = free_.try_emplace(name, -1);
        if (fresh) {
            added_.push_back(name);
            hit->second = solver_.variable();
        }
        sort = hit->second;
    }
    lastFree_ = name;
    lastFreeSet_ = true;
    lastFreeSort_ = sort;
    return sort;
}

SortSolver::Id SortWalk::nameSort(std::string_view name) {
    const Id bound = boundSort(name);
    return bound >= 0 ? bound : freeSort(name);
}

void SortWalk::bind(std::string_view name, Id sort, bool dummy) {
    bound_.push_back({name, sort, -1, dummy});
    bindings_.emplace_back(name, sort);
}

void SortWalk::index() {
    for (; indexed_ < bound_.size(); ++indexed_) {
        Binding& b = bound_[indexed_];
        const int at = static_cast<int>(indexed_);
        auto [it, fresh] = scope_.try_emplace(b.name, at);
        b.hidden = fresh ? -1 : it->second;
        it->second = at;
    }
}

void SortWalk::keepClash(Id found, Id needed, const std::string& whole, const std::string& part) {
    std::vector<Id> names;
    clash_ = "sort clash in ‘" + whole + "’: ‘" + part + "’ is ";
    solver_.shows(found, names, clash_, SortSolver::Role::Found);
    clash_ += " but must be ";
    solver_.shows(needed, names, clash_, SortSolver::Role::Needed);
}

const Expr* SortWalk::differenceApplied(const Expr& whole, const Expr& part) {
    const auto* app = model::as<model::Bin>(whole);
    const auto* diff = model::as<model::Bin>(part);
    if (!app || app->op != U'.' || !diff || diff->op != U'-' || app->right.get() != part.get()) return nullptr;
    return &app->left;
}

const Term* SortWalk::differenceApplied(const Term& whole, const Term& part) {
    if (whole.kind() != m::TermKind::Appl || whole.op() != U'.' || whole.args().size() != 2) return nullptr;
    if (&whole.args()[1] != &part || part.kind() != m::TermKind::Appl || part.op() != U'-') return nullptr;
    return &whole.args()[0];
}

void SortWalk::adviseDifference(Id found, Id needed, const std::string& function) {
    if (solver_.kind(found) != SortSolver::Kind::Num || solver_.lowest(found) != NumLevel::Int ||
        solver_.kind(needed) != SortSolver::Kind::Num || solver_.highest(needed) != NumLevel::Nat)
        return;
    // A difference is an integer even where it is not negative (n - 1 for
    // n ≥ 1): the argument is written as a natural, or the function taken
    // on the integers.
    clash_ += " (a difference is an integer: write the argument without -, such as " + function +
              ".m for m + 1 = n, or declare " + function + " on ℤ)";
}


namespace {

bool plainOnly = false;

}  // namespace

bool plainReading() { return plainOnly; }
PlainReading::PlainReading() : before_(plainOnly) { plainOnly = true; }
PlainReading::~PlainReading() { plainOnly = before_; }

}  // namespace provana::sorts
