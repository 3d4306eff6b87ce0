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

// Runs of ASCII characters are gathered before they are written: runs of
// every length around the gathering's size, broken by other tokens, print as
// the tokens one by one.
TEST(TeX, LongRunsOfCharactersAsTokenByToken) {
    for (std::size_t length : {63u, 64u, 65u, 128u, 129u, 200u}) {
        TeXs tokens;
        for (std::size_t i = 0; i < length; ++i) tokens.push_back(ch(U'a' + static_cast<char32_t>(i % 26)));
        tokens.push_back(ch(U'≡'));
        for (std::size_t i = 0; i < length; ++i) tokens.push_back(ch(U' '));
        tokens.push_back(macro("wedge"));
        tokens.push_back(group(TeXs(length, ch(U'z'))));
        tokens.push_back(ch(U'x'));
        std::string one = "<";
        for (const TeX& t : tokens) showsTeX(t, one);
        std::string all = "<";
        showsTeXs(tokens, all);
        EXPECT_EQ(all, one) << length;
    }
}

}  // namespace
}  // namespace provana::model
