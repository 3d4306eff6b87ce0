// Membership in set enumeration (11.2e), a law with a form for each number
// of elements, cited by whole instances: calculations read from their text
// and checked.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace provana::checker {
namespace {

using testing::Case;
using testing::expectVerdicts;

// x + 1 ∈ {m + 1, …, m + n} ≡ x + 1 = m + 1 ∨ … ∨ x + 1 = m + n.
std::string wholeInstance(int n) {
    std::string elements, equations;
    for (int i = 1; i <= n; ++i) {
        const std::string e = "m + " + std::to_string(i);
        elements += (i > 1 ? ", " : "") + e;
        equations += (i > 1 ? " \\vee " : "") + ("x + 1 = " + e);
    }
    return "x + 1 \\in \\{" + elements + "\\} \\equiv " + equations;
}

// The whole instance is true by (11.2e) at every size, as a step, in a
// context, as a goal and as a final \ThisIs: the forms of other sizes, whose
// rules read = as ≡ in 2ⁿ ways each, are passed over without making them
// (the 14-element instance once ran out of its check's budget). The largest
// comes first, while no rule of the smaller forms is made yet.
TEST(SetEnumeration, WholeInstanceIsTrueAtEverySize) {
    std::deque<std::string> names;  // the cases point into these, which stay in place
    std::vector<Case> cases;
    for (int n = 14; n >= 1; --n) {
        const std::string w = wholeInstance(n);
        const std::string size = std::to_string(n) + " elements";
        for (const char* form : {"step", "context", "goal", "final \\ThisIs"}) names.push_back(size + ", " + form);
        const std::size_t first = names.size() - 4;
        cases.push_back({names[first].c_str(), w + " \\CalcStep{=}{(11.2e)} \\true", true});
        cases.push_back(
            {names[first + 1].c_str(), "q \\wedge (" + w + ") \\CalcStep{=}{(11.2e)} q \\wedge \\true", true});
        cases.push_back({names[first + 2].c_str(), "[$" + w + "$] " + w + " \\CalcStep{=}{(11.2e)} \\true", true});
        cases.push_back(
            {names[first + 3].c_str(), "\\true \\CalcStep{=}{(11.2e)} " + w + " \\ThisIs{(11.2e)}", true});
    }
    expectVerdicts(cases);
}

}  // namespace
}  // namespace provana::checker
