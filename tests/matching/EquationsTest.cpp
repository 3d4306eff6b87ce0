/*
 * Checks how lists of equations are thinned out, compared and grouped when equations may differ
 * only by a renaming of variables. Small builders make the terms, and the results are turned into
 * text, so each expected value fixes the order of the output as well as its content. A renaming
 * has to fit both sides of an equation at once.
 */
#include "matching/Equations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Printers.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> shown(const std::vector<Equation>& eqs) {
    std::vector<std::string> out;
    for (auto& [l, r] : eqs) out.push_back(show(l) + " → " + show(r));
    return out;
}

std::vector<std::string> nub(const std::vector<Equation>& eqs) { return shown(nubEqus(quotedPrinters(), {}, eqs)); }

Term fxy(const Term& x, const Term& y) { return f(U'f', {x, y}); }
Term g(const Term& x) { return f(U'g', {x}); }

const Term x = v("x"), y = v("y"), u = v("u"), w = v("w"), p = v("p"), q = v("q");

TEST(NubEqus, KeepsOneEquationPerRenaming) {
    struct Case {
        const char* what;
        std::vector<Equation> input;
        std::vector<std::string> expected;
    };
    // An equation whose right side has a variable missing on the left, as y in x → g(y), is
    // dropped. The rest are ordered by size, larger left sides first, and the earlier of two
    // renamings stays: g(x) → x falls to g(y) → y. For the AC case the arguments may swap, so p ↦
    // y and q ↦ x carry ∧[p,q] → p onto ∧[x,y] → y.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"new variable on the right", {{x, g(y)}}, {}},
        {"renamings of each other", {{fxy(x, y), g(y)}, {fxy(u, w), g(w)}}, {"f(x,y) → g(y)"}},
        {"left sides correspond, right sides do not", {{fxy(x, y), g(x)}, {fxy(u, w), g(w)}},
         {"f(x,y) → g(x)", "f(u,w) → g(w)"}},
        {"listed twice", {{fxy(x, y), x}, {fxy(x, y), x}}, {"f(x,y) → x"}},
        {"ground equation twice", {{g(k(1)), k(2)}, {g(k(1)), k(2)}}, {"g(1) → 2"}},
        {"larger left sides first, then smaller right sides", {{x, x}, {g(x), fxy(x, x)}, {g(x), x}, {fxy(x, y), y}},
         {"f(x,y) → y", "g(x) → x", "g(x) → f(x,x)", "x → x"}},
        {"equal sizes keep input order", {{g(y), y}, {g(k(1)), k(1)}, {g(x), x}}, {"g(y) → y", "g(1) → 1"}},
        {"AC sides up to renaming", {{ac(AND, {p, q}), p}, {ac(AND, {x, y}), y}}, {"∧[p,q] → p"}},
    };
    for (auto& c : cases) EXPECT_THAT(nub(c.input), ElementsAreArray(c.expected)) << c.what;
}

TEST(EquEquiv, MatchesBothSidesTogether) {
    EXPECT_TRUE(equEquiv(quotedPrinters(), {}, {fxy(x, y), g(y)}, {fxy(u, w), g(w)}));
    // The left sides need x ↦ u but the right sides need x ↦ w, so no single renaming serves both.
    EXPECT_FALSE(equEquiv(quotedPrinters(), {}, {fxy(x, y), g(x)}, {fxy(u, w), g(w)}));
    // A match in one direction is not enough. Both x and y can go to u, but u cannot go back to
    // both, and likewise g(1) → 1 is an instance of g(x) → x and not a renaming.
    EXPECT_FALSE(equEquiv(quotedPrinters(), {}, {fxy(x, y), x}, {fxy(u, u), u}));
    EXPECT_FALSE(equEquiv(quotedPrinters(), {}, {g(x), x}, {g(k(1)), k(1)}));
}

std::string shown(const std::vector<Group>& groups) {
    std::string out;
    for (auto& g : groups) {
        out += show(g.left) + " ⇒";
        for (auto& [r, payload] : g.rights) {
            out += ' ';
            out += show(r);
            out += '@';
            // Reads the payload back as the std::string that item stored, so a group made with
            // another payload type cannot be shown here.
            out += *payload.get<std::string>();
        }
        out += "; ";
    }
    return out;
}

GroupItem item(Term l, Term r, const std::string& payload) { return {{std::move(l), std::move(r)}, Reason::of(payload)}; }

TEST(GroupEqus, GroupsLeftSidesUpToRenaming) {
    struct Case {
        const char* what;
        std::vector<GroupItem> input;
        std::string expected;
    };
    // The group is headed by f(u,w) whichever of the two items comes first, and right sides from
    // f(x,y) are rewritten by x ↦ u, y ↦ w, so g(y) becomes g(w). A variable found only on the
    // right, such as q, keeps its name. Smaller left sides come first here, the reverse of
    // nubEqus.
    const std::vector<Case> cases = {
        {"empty", {}, ""},
        {"renamed left sides, equal right sides after renaming",
         {item(fxy(x, y), g(x), "A"), item(fxy(u, w), g(u), "B")}, "f(u,w) ⇒ g(u)@B; "},
        {"renamed left sides, different right sides",
         {item(fxy(u, w), g(u), "B"), item(fxy(x, y), g(y), "A")}, "f(u,w) ⇒ g(u)@B g(w)@A; "},
        {"same size, not renamings", {item(fxy(x, x), x, "A"), item(fxy(x, y), y, "B")},
         "f(x,x) ⇒ x@A; f(x,y) ⇒ y@B; "},
        {"smaller left sides first", {item(fxy(x, y), x, "A"), item(g(x), x, "B"), item(x, g(x), "C")},
         "x ⇒ g(x)@C; g(x) ⇒ x@B; f(x,y) ⇒ x@A; "},
        {"right sides sorted within a left side", {item(g(x), x, "A"), item(g(x), k(1), "B")}, "g(x) ⇒ 1@B x@A; "},
        {"repeated right side keeps the first payload", {item(g(x), x, "A"), item(g(x), x, "B")}, "g(x) ⇒ x@A; "},
        {"variables the inverse does not cover stay", {item(g(x), fxy(x, p), "A"), item(g(y), fxy(y, q), "B")},
         "g(x) ⇒ f(x,p)@A f(x,q)@B; "},
    };
    for (auto& c : cases) EXPECT_EQ(shown(groupEqus(quotedPrinters(), {}, c.input)), c.expected) << c.what;
}

}  // namespace
}  // namespace provana::matching
