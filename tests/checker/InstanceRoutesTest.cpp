// A law's instance is accepted only at the law's sorts, whichever way the
// step uses it: a rewrite either way, the whole instance turned into true or
// true into it, two rewrites and the formula between them, a \ThisIs. Each
// value is read at the sort the calculation gives it, as a reader reads it:
// a sum over a rational range is rational, a power with an integer exponent
// is rational. Whole calculations, read and checked.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using testing::expectVerdicts;

// (15.201.2) holds of the integers alone: each of these is false at 1/2.
TEST(InstanceRoutes, AnIntegerLawTakesNoRationalOnAnyRoute) {
    const std::string law = R"(x \in 0 \upto 1 \equiv 0 \leq x \wedge x \leq 1)";
    const std::string half = R"(1/2 \in 0 \upto 1 \equiv 0 \leq 1/2 \wedge 1/2 \leq 1)";
    expectVerdicts({
        {"the whole instance to true", R"((\forall x : \QQ \mid \bullet )" + law +
                                           R"() \CalcStep{=}{(15.201.2)} (\forall x : \QQ \mid \bullet \true))",
         false},
        {"true to the whole instance",
         R"((\forall x : \QQ \mid \bullet \true) \CalcStep{=}{(15.201.2)} (\forall x : \QQ \mid \bullet )" + law + ")",
         false},
        {"a numeral's instance to true", half + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"the instance to true, then its quantification",
         R"((\forall x : \RR \mid \bullet )" + law + R"() \CalcStep{=}{(15.201.2), (9.8)} \true)", false},
        {"a plain rewrite", R"((\forall x : \QQ \mid \bullet x \in 0 \upto 1) \CalcStep{=}{(15.201.2)} )"
                            R"((\forall x : \QQ \mid \bullet 0 \leq x \wedge x \leq 1))",
         false},
        {"a \\ThisIs", half + R"( \ThisIs{(15.201.2)})", false},
        // The same at the integers.
        {"the whole instance to true over ℤ", R"((\forall x : \ZZ \mid \bullet )" + law +
                                                  R"() \CalcStep{=}{(15.201.2)} (\forall x : \ZZ \mid \bullet \true))",
         true},
        {"true to the whole instance over ℤ",
         R"((\forall x : \ZZ \mid \bullet \true) \CalcStep{=}{(15.201.2)} (\forall x : \ZZ \mid \bullet )" + law + ")",
         true},
        {"an integer's instance to true",
         R"(2 \in 0 \upto 1 \equiv 0 \leq 2 \wedge 2 \leq 1 \CalcStep{=}{(15.201.2)} \true)", true},
    });
}

// The value of a law variable is read as the calculation reads it, never by
// a shortcut that sees less: a quantification whose dummy only its range
// makes rational, and a power.
TEST(InstanceRoutes, ValuesAreReadAtTheirWholeSort) {
    auto upto = [](const std::string& v) {
        return v + R"( \in 0 \upto 1 \equiv 0 \leq )" + v + R"( \wedge )" + v + R"( \leq 1)";
    };
    const std::string sum = R"((\sum i \mid i = 1/2 \vee i = 1/4 \bullet i))";
    expectVerdicts({
        {"a sum over a rational range", upto(sum) + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"a sum over a rational range, then (3.5)",
         upto(sum) + R"( \CalcStep{=}{(15.201.2)} )" + sum + R"( \in 0 \upto 1 \equiv )" + sum +
             R"( \in 0 \upto 1 \CalcStep{=}{(3.5)} \true)",
         false},
        {"a sum of an enumeration's elements, stated",
         upto(R"((\sum i \mid i \in \{1/2\} \bullet i))") + R"( \ThisIs{(15.201.2)})", false},
        {"a maximum over a rational enumeration",
         upto(R"((\bigMax q \mid q \in \{1/2\} \bullet q))") + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"a product over a rational enumeration",
         upto(R"((\prod q \mid q \in \{1/2\} \bullet q))") + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"a sum over a set equated with rationals",
         "(" + upto(R"((\sum q \mid q \in S \bullet q))") +
             R"()) \wedge S = \{1/3, 1/6\} \CalcStep{=}{(15.201.2)} \true \wedge S = \{1/3, 1/6\})",
         false},
        {"a sum of rationals written out", upto("(1/2 + 1/4)") + R"( \ThisIs{(15.201.2)})", false},
        {"a sum over an integer range",
         upto(R"((\sum i \mid i \in \{1, 2\} \bullet i))") + R"( \CalcStep{=}{(15.201.2)} \true)", true},
        // An integer to an integer exponent is a rational; to a natural one, an integer.
        {"an integer to a negative exponent", upto("2^{0-1}") + R"( \CalcStep{=}{(15.201.2)} \true)", false},
        {"an integer to an integer exponent",
         R"((\forall n : \ZZ \mid \bullet )" + upto("2^n") +
             R"() \CalcStep{=}{(15.201.2)} (\forall n : \ZZ \mid \bullet \true))",
         false},
        {"an integer to a natural exponent",
         R"((\forall n : \NN \mid \bullet )" + upto("2^n") +
             R"() \CalcStep{=}{(15.201.2)} (\forall n : \NN \mid \bullet \true))",
         true},
        {"a natural numeral exponent", upto("2^3") + R"( \CalcStep{=}{(15.201.2)} \true)", true},
    });
}

}  // namespace
}  // namespace provana::checker
