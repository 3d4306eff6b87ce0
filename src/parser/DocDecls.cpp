/*
 * Turns a decls environment into a list of model::Decl. In pDecl, names and a separator lead to a
 * DeclType; otherwise the declaration is read as an expression with an equationTail and becomes a
 * DeclEqu. pDeclType and pDeclEqu build the same values for a caller that has already read the
 * left side. Both forms end in pRemark.
 */
#include "parser/DocDecls.h"

#include <tuple>
#include <utility>
#include <variant>

#include "model/Builders.h"
#include "parser/GrammarExpr.h"
#include "parser/LexVariables.h"
#include "parser/OpRelations.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using namespace combinator;
using model::Decl;
using model::Expr;

namespace {

using Remark = std::optional<std::string>;
using RightSide = std::variant<std::string, Expr>;

std::string tokenText(const model::TeXs& tokens) {
    std::string out;
    model::showsTeXs(tokens, out);
    return out;
}

// The type and the remark after a type separator.
const Parser<std::pair<Expr, Remark>>& typeAndRemark() {
    // The colon form of pDeclTypeSep stops right behind the colon, so spacing before the type is
    // skipped here.
    static const Parser<std::pair<Expr, Remark>> p =
        then(texreader::mspace(),
             combine([](Expr type, Remark remark) { return std::pair<Expr, Remark>(std::move(type), std::move(remark)); },
                     expr(), pRemark()));
    return p;
}

// What follows the left side of an equation declaration.
struct EquationTail {
    char32_t op;
    RightSide right;
    Remark remark;
};

const Parser<EquationTail>& equationTail() {
    static const Parser<EquationTail> p = [] {
        // The relations are built on the first equation read.
        auto relation = lazy([] { return orElse(eq(), equiv()); });
        auto colonForm = then(charP(U':'), map(relation, [](const model::BinBuilder& b) {
                                  return model::unBin(b);
                              }));
        auto word = [](std::u32string_view name, char32_t op) {
            return map(texreader::macroP(name), [op](Unit) { return op; });
        };
        // The spellings are reduced to one character: \declEqu, \declequ and := all give '=', so
        // the Decl does not keep which was written.
        auto op = choice<char32_t>(
            {std::move(colonForm), word(U"declEqu", U'='), word(U"declequ", U'='), word(U"declEquiv", U'≡')});
        auto asText = [](const model::TeXs& tokens) { return RightSide(tokenText(tokens)); };
        // The expression comes first and without attempt: if it fails after taking input, the
        // boxes are not tried.
        auto right = choice<RightSide>({map(expr(), [](Expr e) { return RightSide(std::move(e)); }),
                                        map(texreader::mbox(), asText), map(texreader::fbox(), asText)});
        return combine(
            [](char32_t o, RightSide r, Remark remark) { return EquationTail{o, std::move(r), std::move(remark)}; },
            std::move(op), std::move(right), pRemark());
    }();
    return p;
}

Decl declEqu(Expr left, EquationTail tail) {
    return model::DeclEqu{std::move(left), tail.op, std::move(tail.right), std::move(tail.remark)};
}

}  // namespace

const Parser<std::vector<std::string>>& pDeclVars() {
    static const Parser<std::vector<std::string>> p = sepBy1(var(), texreader::commaSpaced());
    return p;
}

const Parser<Unit>& pDeclTypeSep() {
    // A refusal after the colon has already consumed it, so a caller with another reading to try
    // needs attempt, as pDecl does.
    static const Parser<Unit> p =
        orElse(texreader::macroP(U"declType"), then(charP(U':'), notFollowedBy(oneOf(U"=≡:"))));
    return p;
}

const Parser<std::optional<std::string>>& pRemark() {
    static const Parser<std::optional<std::string>> p =
        map(optional(label(texreader::macro1(U"remark", texreader::pTeXs()), "\\remark{...}")),
            [](const std::optional<std::vector<model::TeX>>& tokens) -> Remark {
                // Without a \remark the value is nullopt, not an empty text.
                if (!tokens) return std::nullopt;
                return tokenText(*tokens);
            });
    return p;
}

Parser<Decl> pDeclType(std::vector<std::string> names) {
    return map(typeAndRemark(), [names = std::move(names)](std::pair<Expr, Remark> rest) {
        // names is copied because the parser may run again.
        return Decl(model::DeclType{names, std::move(rest.first), std::move(rest.second)});
    });
}

Parser<Decl> pDeclEqu(Expr left) {
    return map(equationTail(), [left = std::move(left)](EquationTail tail) { return declEqu(left, std::move(tail)); });
}

const Parser<Decl>& pDecl() {
    static const Parser<Decl> p = [] {
        // attempt covers only the names and the separator. For f \declEqu 2 the name f is read, no
        // separator follows, and the equation form starts again at f. Once a separator is read the
        // choice is made: an error in the type fails the declaration and is not hidden by a second
        // reading as an equation.
        auto typeForm = label(
            combine(
                [](std::vector<std::string> names, std::pair<Expr, Remark> rest) {
                    return Decl(model::DeclType{std::move(names), std::move(rest.first), std::move(rest.second)});
                },
                attempt(before(pDeclVars(), pDeclTypeSep())), typeAndRemark()),
            "<var \\declType type>");
        auto equationForm = label(combine(declEqu, expr(), equationTail()), "<lhs \\declEqu rhs>");
        return orElse(std::move(typeForm), std::move(equationForm));
    }();
    return p;
}

const Parser<std::vector<Decl>>& pDecls() {
    // sepBy1 needs one declaration, so an empty environment is a syntax error.
    static const Parser<std::vector<Decl>> p =
        texreader::env(U"decls", sepBy1(pDecl(), texreader::macroP(U"also")));
    return p;
}

}  // namespace provana::parser
