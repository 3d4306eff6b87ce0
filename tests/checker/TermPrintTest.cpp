#include "checker/TermPrint.h"

#include "support/CheckTerms.h"

#include <gtest/gtest.h>

#include <string>

namespace provana::checker {
namespace {

using namespace checkterms;

Term big(const char* digits) { return Term(matching::Const{mpz_class(digits)}); }

// Equal terms, however built, share a fingerprint; the terms of the table,
// which differ in one thing each (a kind of node, an operator, an argument's
// place, a constant's later limbs or sign, a name), do not.
TEST(TermPrint, EqualTermsAgreeAndDifferentOnesDiffer) {
    const Term p = v("p"), q = v("q"), r = v("r");
    EXPECT_EQ(termPrint(ac(U'∧', {p, q, r})), termPrint(ac(U'∧', {r, p, q})));
    EXPECT_EQ(termPrint(ac(U'∧', {p, ac(U'∧', {q, r})})), termPrint(ac(U'∧', {p, q, r})));
    EXPECT_EQ(termPrint(big("123456789012345678901234567890")), termPrint(big("123456789012345678901234567890")));

    const std::vector<Term> distinct{
        p,
        q,
        v("pq"),
        k(0),
        k(1),
        k(-1),
        big("18446744073709551617"),   // 2^64 + 1
        big("36893488147419103233"),   // 2^65 + 1: the same lowest limb
        big("-18446744073709551617"),
        f(U'¬', {p}),
        f(U'¬', {q}),
        f(U'-', {p}),
        f(U'f', {p, q}),
        f(U'f', {q, p}),
        f(U'f', {ac(U'∧', {p, q})}),
        ac(U'∧', {p, q}),
        ac(U'∨', {p, q}),
        ac(U'∧', {p, q, q}),
        ac(U'∧', {p, f(U'¬', {q})}),
        c(U'=', p, q),
        c(U'≡', p, q),
        c(U'=', p, f(U'¬', {q})),
        sub(p, {"p"}, {q}),
        sub(q, {"p"}, {q}),
        tru(),
        v(std::string(1000, 'a') + "b"),  // long names: apart in their last letter, or a prefix
        v(std::string(1000, 'a') + "c"),
        v(std::string(1000, 'a')),
        v(std::string(64, 'a')),
        v(std::string(63, 'a') + '\0'),  // the same words as the next: the length tells them apart
        v(std::string(63, 'a')),
        big("123456789012345678901234567890123456789012345678901234567890123456789012345678901"),
        big("923456789012345678901234567890123456789012345678901234567890123456789012345678901"),
    };
    for (std::size_t i = 0; i < distinct.size(); ++i)
        for (std::size_t j = i + 1; j < distinct.size(); ++j)
            EXPECT_FALSE(termPrint(distinct[i]) == termPrint(distinct[j])) << show(distinct[i]) << " / " << show(distinct[j]);
}

// A leaf enters a fingerprint by the print it keeps: a unit of work, however long it is.
TEST(TermPrint, SpendsAUnitANodeWhateverTheLengthOfItsLeaves) {
    const Term name = v(std::string(100000, 'a'));
    const Term numeral = big(std::string(100000, '7').c_str());
    const Term both = f(U'f', {name, numeral});
    matching::Budget budget(100'000, 1'000'000);
    EXPECT_EQ(termPrint(name), termPrint(v(std::string(100000, 'a'))));
    EXPECT_EQ(termPrint(numeral), termPrint(big(std::string(100000, '7').c_str())));
    const std::uint64_t before = budget.spent();
    (void)termPrint(both);
    EXPECT_EQ(budget.spent() - before, 3u);
}

}  // namespace
}  // namespace provana::checker
