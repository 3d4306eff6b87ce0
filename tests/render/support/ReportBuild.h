// Short builders for the checked document values the report tests print, and
// the program identifications the reports write.
#pragma once

#include "model/Calc.h"
#include "model/Options.h"
#include "model/Version.h"

#include <string>
#include <vector>

namespace provana::render::testing {

inline const model::ProvanaOpts versioned{};
inline const model::ProvanaOpts noVersion{false, true, false};

// The program identification under the options.
inline std::string id(const model::ProvanaOpts& opts) { return std::string(model::programId(opts)); }

inline model::Expr v(const std::string& name) { return model::mkVar(name); }
inline model::Expr bin(char32_t op, model::Expr l, model::Expr r) { return model::mkBin(op, std::move(l), std::move(r)); }

// The TeX tokens of a hint, one character token per character of plain ASCII text.
model::TeXs hint(const std::string& ascii);
inline model::TeX macro(std::string name) { return model::TeX{model::TMacro{std::move(name)}}; }
inline model::TeX group(model::TeXs tokens) { return model::TeX{model::TGroup{std::move(tokens)}}; }

inline model::Report ok(std::vector<std::string> lines) { return {std::move(lines), true}; }
inline model::Report fail(std::vector<std::string> lines) { return {std::move(lines), false}; }

inline model::CalcGoal goal(std::optional<std::string> nr, std::optional<std::string> name = std::nullopt,
                            std::optional<model::Expr> e = std::nullopt) {
    return {std::move(nr), std::move(name), std::move(e)};
}

model::CalcStep step(char32_t op, model::TeXs hint, model::Report report, model::Expr result);

// A calculation from its start and steps, with no goal, no \ThisIs and no goal checks.
model::Calc calc(model::Expr start, std::vector<model::CalcStep> steps = {});
// A calculation with only the given goal-check reports (start p, no steps).
model::Calc checked(std::vector<model::Report> goalChecks);

}  // namespace provana::render::testing
