#include "parser/GrammarGoalName.h"

#include <memory>
#include <utility>
#include <variant>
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

// A name as read: its pieces in order, each a text or a bold name that
// stands between "\textbf{" and "}". Nested bold names are kept as they
// are and written out once, at the end: joining each level's text into the
// one around it would copy the inner text at every level.
struct NameTree {
    std::vector<std::variant<Text, std::shared_ptr<const NameTree>>> pieces;
};

// Drops the white space at the end of the name. A bold piece ends with "}".
void trimEnd(NameTree& name) {
    while (!name.pieces.empty()) {
        auto* last = std::get_if<Text>(&name.pieces.back());
        if (last == nullptr) return;
        while (!last->empty() && text::isSpace(last->back())) last->pop_back();
        if (!last->empty()) return;
        name.pieces.pop_back();
    }
}

// The text of the name, written out without recursion.
Text nameText(const NameTree& name) {
    Text out;
    std::vector<std::pair<const NameTree*, std::size_t>> open{{&name, 0}};
    while (!open.empty()) {
        auto& [tree, next] = open.back();
        if (next == tree->pieces.size()) {
            open.pop_back();
            if (!open.empty()) out += U'}';
            continue;
        }
        const auto& piece = tree->pieces[next++];
        if (const auto* t = std::get_if<Text>(&piece)) {
            out += *t;
        } else {
            out += U"\\textbf{";
            open.emplace_back(std::get<std::shared_ptr<const NameTree>>(piece).get(), 0);
        }
    }
    return out;
}

using NamePiece = std::variant<Text, std::shared_ptr<const NameTree>>;

// The name as read, trimmed of its final white space; `self` is the name
// parser itself, read again inside "\textbf{...}" (one level of
// `texreader::groupNesting`), followed by math spacing.
Parser<NameTree> makeGoalName(const Parser<NameTree>& self) {
    auto plain = map(noneOf(U":($\\]}"), [](char32_t c) { return NamePiece(Text(1, c)); });
    auto symbol = map(attempt(texreader::pTeXMathWrap(pOp())), [](texreader::MathWrapped<char32_t> w) {
        Text piece = std::move(w.first.first);
        piece += w.second;
        piece += w.first.second;
        return NamePiece(std::move(piece));
    });
    auto bold = map(texreader::groupNesting(before(then(texreader::macro(U"textbf"), texreader::brace(self)),
                                                   texreader::mspace())),
                    [](NameTree inner) { return NamePiece(std::make_shared<const NameTree>(std::move(inner))); });
    auto pieces = map(many1(choice<NamePiece>({std::move(plain), std::move(symbol), std::move(bold)})),
                      [](std::vector<NamePiece> parts) {
                          NameTree name{std::move(parts)};
                          trimEnd(name);
                          return name;
                      });
    return before(std::move(pieces), then(optional(charP(U':')), spaces()));
}

const Parser<Text>& goalNameText() {
    static const Parser<Text> p = [] {
        Rule<NameTree> name("pGoalName");
        name.define(makeGoalName(name.parser()));
        return map(name.parser(), [](const NameTree& n) { return nameText(n); });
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
