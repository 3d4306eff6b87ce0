/*
 * Small helpers that set fields of a goal passed by value and pick the calculations out of a
 * document's items.
 */
#include "model/Calc.h"

namespace provana::model {

CalcGoal goalAddNr(std::string nr, CalcGoal goal) {
    goal.goalNr = std::move(nr);
    return goal;
}

CalcGoal goalAddName(std::string name, CalcGoal goal) {
    goal.goalName = std::move(name);
    return goal;
}

CalcGoal goalAddExpr(Expr e, CalcGoal goal) {
    goal.goalExpr = std::move(e);
    return goal;
}

bool isNoGoal(const CalcGoal& goal) { return !goal.goalNr && !goal.goalName && !goal.goalExpr; }

Item mapCalcs(const std::function<std::vector<Calc>(const std::vector<Calc>&)>& f, const Item& item) {
    // f receives the whole list at once, so it may change the number of calculations; other kinds
    // of item come back as copies.
    if (const auto* cs = std::get_if<Calcs>(&item)) return Calcs{f(cs->calcs)};
    return item;
}

std::vector<std::vector<Calc>> calcItems(const std::vector<Item>& items) {
    std::vector<std::vector<Calc>> result;
    for (const Item& item : items)
        if (const auto* cs = std::get_if<Calcs>(&item)) result.push_back(cs->calcs);
    return result;
}

}  // namespace provana::model
