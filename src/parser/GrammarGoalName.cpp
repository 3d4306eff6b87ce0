#include "parser/GrammarGoalName.h"

#include <utility>
#include <vector>

#include "model/Builders.h"
#include "parser/LexConstants.h"
#include "parser/LexQuantifiers.h"
#include "parser/OpBinary.h"
#include "parser/OpUnary.h"
#include "texreader/TeXParse.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;
using texreader::Text;

namespace {

Parser<char32_t> makeOp() {
    std::vector<Parser<char32_t>> quantSymbols;
    for (const auto& entry : quantOpParsers()) quantSymbols.push_back(entry.quantSymbol);
    auto constant = label(orElse(map(falseKeyword(), [](Unit) { return model::unConst(model::falseOp()); }),
                                 map(pConstRest(), [](const model::Expr& e) { return model::unConst(e); })),
                          "<constant entity>");
    return choice<char32_t>({
        map(pBinOp(), [](const model::BinBuilder& b) { return model::unBin(b); }),
        map(pUnOp(), [](const model::UnBuilder& b) { return model::unUn(b); }),
        std::move(constant),
        choice(std::move(quantSymbols)),
    });
}

// The name as read, trimmed of its final white space; `self` is the name
// parser itself, read again inside "\textbf{...}".
Parser<Text> makeGoalName(const Parser<Text>& self) {
    auto plain = map(noneOf(U":($\\]}"), [](char32_t c) { return Text(1, c); });
    auto symbol = map(attempt(texreader::pTeXMathWrap(pOp())), [](texreader::MathWrapped<char32_t> w) {
        Text piece = std::move(w.first.first);
        piece += w.second;
        piece += w.first.second;
        return piece;
    });
    auto bold = texreader::smacro1(U"textbf", self);
    auto pieces = map(many1(choice<Text>({std::move(plain), std::move(symbol), std::move(bold)})),
                      [](std::vector<Text> parts) {
                          Text name;
                          for (const auto& part : parts) name += part;
                          while (!name.empty() && text::isSpace(name.back())) name.pop_back();
                          return name;
                      });
    return before(std::move(pieces), then(optional(charP(U':')), spaces()));
}

const Parser<Text>& goalNameText() {
    static const Parser<Text> p = [] {
        Rule<Text> name("pGoalName");
        name.define(makeGoalName(name.parser()));
        return name.parser();
    }();
    return p;
}

}  // namespace

const Parser<char32_t>& pOp() {
    static const Parser<char32_t> p = lazy(makeOp);
    return p;
}

const Parser<std::string>& pGoalName() {
    static const Parser<std::string> p = map(goalNameText(), [](const Text& t) { return text::encodeUtf8(t); });
    return p;
}

}  // namespace provana::parser
