// Expressions of any depth and width end on a thread with a small stack,
// through every alternative that holds subexpressions, and a subexpression
// that another owner keeps stays whole.
#include "model/Expr.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/SmallStack.h"

namespace provana::model {
namespace {

// A destruction that called itself once per level would need a million nested calls on a chain
// this long.
constexpr std::size_t million = 1000000;

using Level = std::function<Expr(Expr)>;

// A chain of `levels` nodes over x, each made by `level` from the one below;
// `lowest` is the lowest of them.
Expr chain(std::size_t levels, const Level& level, std::weak_ptr<const ExprNode>* lowest = nullptr) {
    Expr e = mkVar("x");
    for (std::size_t i = 0; i < levels; ++i) {
        // Moving e hands the node below to the new node, which becomes its sole owner. Dropping
        // the top of the finished chain therefore releases every level.
        e = level(std::move(e));
        // A weak pointer does not keep the node alive. It watches the first node made above x, so
        // it expires only once destruction has come down through all the levels to the bottom.
        if (i == 0 && lowest) *lowest = e;
    }
    return e;
}

TEST(ExprDestruction, DeepAndWideExpressionsEndOnASmallStack) {
    struct Case {
        const char* what;
        std::size_t levels;
        Level level;
    };
    const auto y = mkVar("y");
    // Each call builds a fresh list with one dummy and moves the type into it, so a deep
    // expression can also hang below a node through a dummy's type.
    const auto dummy = [](std::optional<Expr> type) { return std::vector<Dummy>{{"i", std::move(type)}}; };
    // Every row puts the deep expression in a different position, since a position that
    // destruction forgot to unwind would recurse there and nowhere else. The variable y outlives
    // all the chains. In the last row the lambda itself owns the shared Bin, so a million levels
    // let go of it without ending it.
    const std::vector<Case> cases = {
        {"Un", million, [](Expr e) { return mkUn(U'¬', std::move(e)); }},
        {"Bin, the deep side left", million, [&](Expr e) { return mkBin(U'+', std::move(e), y); }},
        {"Bin, the deep side right", million, [&](Expr e) { return mkBin(U'+', mkIntLit(1), std::move(e)); }},
        {"VarArgs, the deep one between two", million / 2,
         [&](Expr e) { return mkVarArgs(U'⒯', {y, std::move(e), mkIntLit(2)}); }},
        {"TypeAnn, the expression", million, [](Expr e) { return mkTypeAnn(std::move(e), nat()); }},
        {"TypeAnn, the type", million, [&](Expr e) { return mkTypeAnn(y, std::move(e)); }},
        {"ConjChain, the first operand", million / 2,
         [&](Expr e) { return mkConjChain(std::move(e), {{U'=', y}, {U'<', y}}); }},
        {"ConjChain, a link", million / 2,
         [&](Expr e) { return mkConjChain(y, {{U'=', y}, {U'<', std::move(e)}}); }},
        {"Subst, the body", million / 2, [&](Expr e) { return mkSubst(std::move(e), {"p"}, {y}); }},
        {"Subst, a replacement", million / 2, [&](Expr e) { return mkSubst(y, {"p"}, {std::move(e)}); }},
        {"Quant, the body", million / 4, [&](Expr e) { return mkQuant(U'∀', dummy(nat()), y, std::move(e)); }},
        {"Quant, the range", million / 4, [&](Expr e) { return mkQuant(U'∀', dummy(nat()), std::move(e), y); }},
        {"Quant, a dummy's type", million / 4, [&](Expr e) { return mkQuant(U'∀', dummy(std::move(e)), y, y); }},
        {"SetEnum", million, [&](Expr e) { return mkSetEnum({y, std::move(e)}); }},
        {"SetCompr, the term", million / 4,
         [&](Expr e) { return mkSetCompr(dummy(std::nullopt), std::nullopt, std::move(e)); }},
        {"SetCompr, the range", million / 4, [&](Expr e) { return mkSetCompr(dummy(nat()), std::move(e), y); }},
        {"SetCompr, a dummy's type", million / 4,
         [&](Expr e) { return mkSetCompr(dummy(std::move(e)), std::nullopt, std::nullopt); }},
        {"every level holding one shared Bin", million,
         [shared = mkBin(U'+', y, y)](Expr e) { return mkBin(U'·', shared, std::move(e)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ended = false;
        // The chain is both built and dropped on the small stack. The flag starts as false for
        // each case and is set by the last step inside, so it holds only if the body ran to its
        // end.
        ASSERT_TRUE(runOnSmallStack([&] {
            std::weak_ptr<const ExprNode> lowest;
            Expr e = chain(c.levels, c.level, &lowest);
            e.reset();
            // Surviving the reset is not enough: nodes that were leaked or left for later would
            // keep this false.
            ended = lowest.expired();
        }));
        EXPECT_TRUE(ended);
    }
}

TEST(ExprDestruction, WideSetOfDeepElementsEndsOnASmallStack) {
    bool ended = false;
    ASSERT_TRUE(runOnSmallStack([&] {
        std::vector<std::weak_ptr<const ExprNode>> lowest(1000);
        std::vector<Expr> elements;
        // A thousand chains of a thousand levels each make a million nodes below one set, so width
        // and depth have to be handled together. Each chain reports its own lowest node.
        for (auto& l : lowest) elements.push_back(chain(1000, [](Expr e) { return mkUn(U'¬', std::move(e)); }, &l));
        Expr set = mkSetEnum(std::move(elements));
        set.reset();
        ended = true;
        for (const auto& l : lowest) ended = ended && l.expired();
    }));
    EXPECT_TRUE(ended);
}

TEST(ExprDestruction, SubexpressionWithAnotherOwnerOutlivesItsDeepParent) {
    std::size_t keptLevels = 0;
    long owners = 0;
    ASSERT_TRUE(runOnSmallStack([&] {
        const auto level = [](Expr e) { return mkBin(U'+', std::move(e), mkVar("y")); };
        Expr kept = chain(million / 2, level);
        // The lower half now has two owners. The first step of the loop moves this second
        // ownership into the node above, so the upper half holds the lower one through a single
        // pointer.
        Expr whole = kept;
        for (std::size_t i = 0; i < million / 2; ++i) whole = level(std::move(whole));
        whole.reset();
        // Dropping the upper half must give back exactly its own share, which takes the count from
        // 2 to 1.
        owners = kept.use_count();
        // The kept half, walked down: every level still there.
        for (const Expr* e = &kept; as<Bin>(*e); e = &as<Bin>(*e)->left) {
            // A level whose right operand is no longer a variable ends the walk early, and the
            // count then falls short of half a million.
            if (!as<Var>(as<Bin>(*e)->right)) break;
            ++keptLevels;
        }
    }));
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(keptLevels, million / 2);
}

}  // namespace
}  // namespace provana::model
