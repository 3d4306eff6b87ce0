/*
 * Builds the parser for one calculation step as three parts run in order: the relation group, the
 * hint group and the resulting expression. Their values go into a CalcStep.
 */
#include "parser/GrammarStep.h"

#include "model/Builders.h"
#include "parser/GrammarExpr.h"
#include "parser/OpRelations.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using namespace combinator;

const Parser<model::CalcStep>& pCalcStep() {
    static const Parser<model::CalcStep> p = [] {
        using texreader::mspace;
        // The relations are built on the first step read.
        auto relations = lazy([] { return texreader::wrapped(pCalcOp()); });
        // Spacing is skipped on both sides of the relation inside the braces, so the closing brace
        // may stand apart from it.
        auto relation = then(texreader::macro(U"CalcStep"), texreader::brace(then(mspace(), before(relations, mspace()))));
        auto hint = texreader::braceP(texreader::pTeXs());
        return label(combine(
                         [](model::BinBuilder op, model::TeXs tokens, model::Expr result) {
                             // The relation arrives as a builder of binary expressions; unBin
                             // takes its operator back out, which is all the step keeps.
                             return model::CalcStep{model::unBin(op), std::move(tokens), model::Report{},
                                                    std::move(result)};
                         },
                         std::move(relation), std::move(hint), label(unlabelledExpr(), "<expression>")),
                     "\\CalcStep{_}{...} <expression>");
    }();
    return p;
}

}  // namespace provana::parser
