#include "model/TeX.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

TeX ch(char32_t c) { return TeX{TChar{c}}; }
TeX macro(std::string n) { return TeX{TMacro{std::move(n)}}; }
TeX group(TeXs ts) { return TeX{TGroup{std::move(ts)}}; }

TEST(TeX, TokensPrintBackAsPlainConcatenation) {
    const std::vector<std::pair<TeXs, std::string>> table = {
        {{}, ""},
        {{group({})}, "{}"},
        {{macro("alpha"), ch(U'x')}, "\\alphax"},
        {{group({ch(U'a'), group({ch(U'b')})})}, "{a{b}}"},
        {{TeX{TMath{"$", "$", {ch(U'x')}}}}, "$x$"},
        {{ch(U'\\'), ch(U'{'), ch(U'%'), ch(U'≡')}, "\\{%≡"},
    };
    for (const auto& [tokens, expected] : table) {
        std::string out = "<";
        showsTeXs(tokens, out);
        EXPECT_EQ(out, "<" + expected);
    }
}

}  // namespace
}  // namespace provana::model
