#include "parser/LexVariables.h"

#include <algorithm>
#include <optional>

#include "model/TeX.h"
#include "parser/LexRefusal.h"
#include "parser/OpGreek.h"
#include "texreader/TeXParse.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;

namespace {

bool isReserved(std::u32string_view name) {
    const auto& reserved = reservedVarNames();
    return std::find(reserved.begin(), reserved.end(), name) != reserved.end();
}

// The text of a styled or boxed form, as UTF-8.
Parser<std::string> styled(std::u32string_view controlWord, Parser<std::u32string> inner) {
    return map(texreader::smacro1(controlWord, std::move(inner)),
               [](std::u32string text) { return text::encodeUtf8(text); });
}

}  // namespace

const Parser<std::u32string>& varName() {
    static const Parser<std::u32string> p =
        combine([](char32_t first, std::u32string rest) { return first + rest; }, letter(),
                manyChars(orElse(alphaNum(), charP(U'\''))));
    return p;
}

const std::vector<std::u32string>& nonVarGreek() {
    static const std::vector<std::u32string> names{U"Sigma", U"Pi"};
    return names;
}

const std::vector<Parser<std::u32string>>& greekVarParsers() {
    static const std::vector<Parser<std::u32string>> parsers = [] {
        std::vector<Parser<std::u32string>> ps;
        const auto& excluded = nonVarGreek();
        for (const auto& name : greek()) {
            if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) continue;
            ps.push_back(attempt(string(U"\\" + name)));
        }
        return ps;
    }();
    return parsers;
}

const std::vector<std::u32string>& reservedVarNames() {
    static const std::vector<std::u32string> names{U"false", U"true", U"\\Sigma", U"\\Pi"};
    return names;
}

Parser<std::string> varSuffix(std::u32string name) {
    static const Parser<std::optional<char32_t>> subscript = optional(then(charP(U'_'), alphaNum()));
    static const Parser<Unit> spacing = texreader::mspace();
    Parser<Unit> check = isReserved(name) ? fail<Unit>("Illegal variable name: " + text::encodeUtf8(name))
                                          : pure(Unit{});
    return combine(
        [name = std::move(name)](Unit, std::optional<char32_t> sub, Unit) {
            std::u32string full = name;
            if (sub) {
                full += U'_';
                full += *sub;
            }
            return text::encodeUtf8(full);
        },
        std::move(check), subscript, spacing);
}

const Parser<std::u32string>& fboxText() {
    static const Parser<std::u32string> p = map(texreader::pTeXs(), [](model::TeXs tokens) {
        std::string out;
        model::showsTeXs(tokens, out);
        return text::decodeUtf8(out).value_or(std::u32string());
    });
    return p;
}

const Parser<std::string>& fboxVar() {
    static const Parser<std::string> p = styled(U"fbox", fboxText());
    return p;
}

const Parser<std::string>& mathsfVar() {
    static const Parser<std::string> p = styled(U"mathsf", varName());
    return p;
}

const Parser<std::string>& mathrmVar() {
    static const Parser<std::string> p = styled(U"mathrm", varName());
    return p;
}

const Parser<std::string>& mathbfVar() {
    static const Parser<std::string> p = styled(U"mathbf", varName());
    return p;
}

const Parser<std::string>& rawVar() {
    // Every form begins with a letter or a backslash.
    static const Parser<std::string> p = withRefusal(choice<std::string>({
                                                         bind(varName(), varSuffix),
                                                         bind(choice(greekVarParsers()), varSuffix),
                                                         fboxVar(),
                                                         mathsfVar(),
                                                         mathrmVar(),
                                                         mathbfVar(),
                                                     }),
                                                     [](char32_t c) { return c == U'\\' || text::isLetter(c); });
    return p;
}

const Parser<std::string>& var() {
    // A group begins with "{" or with a backslash (\only, \mathop).
    static const Parser<std::string> p =
        withRefusal(label(texreader::wrapped(rawVar()), "<variable>"),
                    [](char32_t c) { return c == U'\\' || c == U'{' || text::isLetter(c); });
    return p;
}

}  // namespace provana::parser
