// Two spellings of one letter are one name wherever a name is read: a
// calculation that mixes them is checked as the same calculation with one
// spelling throughout, and so the mixed spellings no longer let a law apply
// to what looks like a bound name but is a free one. Compatibility forms
// (ﬁ, full-width letters) stay other names.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

#include <string>

namespace provana::checker {
namespace {

using testing::check;
using testing::expectVerdicts;
using testing::joined;

// é precomposed (U+00E9) and as e with a combining acute (U+0301); ạ̇ with
// its two marks in either order; 한 as one syllable and as its three jamo.
const std::string eAcute = "\u00E9";
const std::string eAndAcute = "e\u0301";
const std::string dotsBelowFirst = "a\u0323\u0307";
const std::string dotsAboveFirst = "a\u0307\u0323";
const std::string hangulSyllable = "\uD55C";
const std::string hangulJamo = "\u1112\u1161\u11AB";

// The calculation with @1@ and @2@ replaced by the two spellings.
std::string spelled(std::string calc, const std::string& first, const std::string& second) {
    for (const auto& [mark, name] : {std::pair<std::string, std::string>{"@1@", first}, {"@2@", second}}) {
        for (std::size_t at = calc.find(mark); at != std::string::npos; at = calc.find(mark, at + name.size())) {
            calc.replace(at, mark.size(), name);
        }
    }
    return calc;
}

// Calculations where @1@ and @2@ stand for one name.
const struct {
    const char* name;
    std::string calc;
} mixedCalcs[] = {
    {"a law whose instance turns into true under a range",
     R"tex((\forall @1@ \mid @1@ = 1/2 \bullet @2@ \in 0 \upto 1 \equiv 0 \leq @2@ \wedge @2@ \leq 1))tex"
     R"tex( \CalcStep{=}{(15.201.2)} (\forall @1@ \mid @1@ = 1/2 \bullet \true))tex"},
    {"an integer law rewriting the body of a range",
     R"tex((\forall @1@ \mid @1@ = 1/2 \bullet @2@ \in 0 \upto 1))tex"
     R"tex( \CalcStep{=}{(15.201.2)} (\forall @1@ \mid @1@ = 1/2 \bullet 0 \leq @2@ \wedge @2@ \leq 1))tex"},
    {"a typed dummy", R"tex((\forall @1@ : \QQ \mid \bullet @2@ \in 0 \upto 1))tex"
                      R"tex( \CalcStep{=}{(15.201.2)} (\forall @1@ : \QQ \mid \bullet 0 \leq @1@ \wedge @2@ \leq 1))tex"},
    {"symmetry across the two sides", R"tex(@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge @2@)tex"},
    {"a subscript", R"tex(x_@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge x_@2@)tex"},
    {"a styled name", R"tex(\mathsf{@1@} \wedge q \CalcStep{=}{(3.36)} q \wedge \mathsf{@2@})tex"},
    {"a substitution", R"tex((@1@ \wedge q)[@2@ := p] \CalcStep{=}{Substitution} p \wedge q)tex"},
    {"a goal", R"tex([$@2@ \wedge q \equiv q \wedge @2@$] @1@ \wedge q \CalcStep{=}{(3.36)} q \wedge @1@)tex"},
    {"a \\ThisIs", R"tex(@1@ \wedge q \equiv q \wedge @2@ \ThisIs{(3.36)})tex"},
    {"a formula of the hint", R"tex(@1@ \wedge q \CalcStep{=}{$@2@ \wedge q \equiv q \wedge @2@$} q \wedge @1@)tex"},
};

TEST(NameSpellings, AMixedCalculationIsCheckedAsItsOneSpelling) {
    const std::pair<std::string, std::string> spellings[] = {
        {eAcute, eAndAcute}, {eAndAcute, eAcute}, {dotsBelowFirst, dotsAboveFirst}, {hangulSyllable, hangulJamo}};
    for (const auto& tc : mixedCalcs) {
        for (const auto& [first, second] : spellings) {
            const testing::Checked mixed = check(spelled(tc.calc, first, second));
            const testing::Checked one = check(spelled(tc.calc, first, first));
            EXPECT_EQ(joined(mixed.lines), joined(one.lines)) << tc.name << ": " << first << " and " << second;
            EXPECT_EQ(mixed.fullyChecked, one.fullyChecked) << tc.name << ": " << first << " and " << second;
        }
    }
}

TEST(NameSpellings, MixedSpellingsNoLongerMakeAFalseStepOrRefuseARightOne) {
    expectVerdicts({
        // The body's é is the dummy, rational here: the integer law does not apply.
        {"(15.201.2) under a rational range, mixed",
         spelled(R"tex((\forall @1@ \mid @1@ = 1/2 \bullet @2@ \in 0 \upto 1))tex"
                 R"tex( \CalcStep{=}{(15.201.2)} (\forall @1@ \mid @1@ = 1/2 \bullet 0 \leq @2@ \wedge @2@ \leq 1))tex",
                 eAcute, eAndAcute),
         false},
        {"(15.201.2) over a rational dummy, mixed",
         spelled(R"tex((\forall @1@ : \QQ \mid \bullet @2@ \in 0 \upto 1))tex"
                 R"tex( \CalcStep{=}{(15.201.2)} (\forall @1@ : \QQ \mid \bullet 0 \leq @2@ \wedge @2@ \leq 1))tex",
                 eAndAcute, eAcute),
         false},
        // One name on both sides.
        {"symmetry, é", spelled(R"tex(@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge @2@)tex", eAcute, eAndAcute), true},
        {"symmetry, marks in two orders",
         spelled(R"tex(@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge @2@)tex", dotsBelowFirst, dotsAboveFirst), true},
        {"symmetry, Hangul", spelled(R"tex(@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge @2@)tex", hangulJamo, hangulSyllable),
         true},
        {"symmetry, Angstrom sign and A with ring",
         spelled(R"tex(@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge @2@)tex", "\u212B", "A\u030A"), true},
        {"a subscript with its accent", spelled(R"tex(x_@1@ \wedge q \CalcStep{=}{(3.36)} q \wedge x_@2@)tex", eAcute, eAndAcute),
         true},
        // Compatibility forms are other letters.
        {"the ligature fi", R"tex(ﬁ \wedge q \CalcStep{=}{(3.36)} q \wedge fi)tex", false},
        {"full-width E", R"tex(Ｅ \wedge q \CalcStep{=}{(3.36)} q \wedge E)tex", false},
        {"superscript two", R"tex(x² \wedge q \CalcStep{=}{(3.36)} q \wedge x2)tex", false},
        // Marks of one class in two orders are two letters.
        {"acute and grave in two orders",
         R"tex(a)tex" "\u0301\u0300" R"tex( \wedge q \CalcStep{=}{(3.36)} q \wedge a)tex" "\u0300\u0301",
         false},
    });
}

}  // namespace
}  // namespace provana::checker
