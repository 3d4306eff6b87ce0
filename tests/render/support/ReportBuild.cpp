/*
 * Builds sample calculations and their parts for the tests, filling in the fields a test does not
 * care about, such as the missing goals.
 */
#include "ReportBuild.h"

namespace provana::render::testing {

model::TeXs hint(const std::string& ascii) {
    model::TeXs tokens(ascii.size(), model::TeX{model::TChar{U' '}});
    // The cast widens single bytes, so a UTF-8 character of two bytes would come out as two wrong
    // tokens.
    for (std::size_t i = 0; i < ascii.size(); ++i) tokens[i].alt = model::TChar{static_cast<char32_t>(ascii[i])};
    return tokens;
}

model::CalcStep step(char32_t op, model::TeXs hint, model::Report report, model::Expr result) {
    return {op, std::move(hint), std::move(report), std::move(result)};
}

model::Calc calc(model::Expr start, std::vector<model::CalcStep> steps) {
    return {model::noGoal, {}, model::noGoal, model::noGoal, std::move(start), std::move(steps)};
}

model::Calc checked(std::vector<model::Report> goalChecks) {
    model::Calc c = calc(v("p"));
    c.calcGoalCheck = std::move(goalChecks);
    return c;
}

}  // namespace provana::render::testing
