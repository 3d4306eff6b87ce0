/*
 * Builds the parsers for prefix and postfix operators and for the control words that stand before
 * a braced argument. Rows become recognisers, which are checked singly for the named accessors and
 * joined into one checked choice per group. Runs of operators are read by repeating that choice,
 * and the builders read are folded into a single one, in opposite directions for prefix and
 * postfix. Everything lives in one object built on first use, and the accessors index its lists by
 * row place, so rows and numbers must change together.
 */
#include "parser/OpUnary.h"

#include <utility>

namespace provana::parser {

using namespace combinator;
using model::Expr;

namespace {

// `pUnOp`'s list: each prefix operator with its builder and spellings in the order tried.
const std::vector<UnaryOpRow> prefixRows = {
    {"pLnot", model::lnot, U"¬ \\lnot \\neg"},
    {"pSetSize", model::setSize, U"\\#"},
    {"pSetCompl", model::setCompl, U"∼ \\compl"},
    {"pPower", model::power, U"ℙ \\power \\pset"},
    {"pSET", model::setType, U"\\SET"},
    {"pPrePlus", model::prePlus, U"+"},
    {"pPreMinus", model::preMinus, U"-"},
};

// The postfix list.
const std::vector<UnaryOpRow> postfixRows = {
    {"pRelConvOp", model::relConv, U"˘ \\RELconvSymbol \\converse"},
    {"pRelTCOp", model::relTC, U"⁺ ^+ ^{+}"},
    {"pRelRTCOp", model::relRTC, U"^* ^{*}"},
};

// The control words read before a braced argument, nothing skipped after them.
const std::vector<std::pair<std::u32string_view, Expr (*)(const Expr&)>> macroRows = {
    {U"RELconv", model::relConv},
    {U"RELtc", model::relTC},
    {U"RELrtc", model::relRTC},
};

// b1 (b2 (... bn (e))): the first builder read outermost.
model::UnBuilder outermostFirst(std::vector<model::UnBuilder>&& builders) {
    // A single operator needs no wrapper, so its builder is returned as it is. The list is not
    // empty, because `many1` reads at least one.
    if (builders.size() == 1) return std::move(builders.front());
    return [bs = std::move(builders)](const Expr& e) {
        Expr r = e;
        // The builders are applied from the last to the first. For "¬-x" the list is `lnot`,
        // `preMinus`, so the minus is built around x first and ¬ around the result.
        for (auto it = bs.rbegin(); it != bs.rend(); ++it) r = (*it)(r);
        return r;
    };
}

// fn (... f2 (f1 (e))): the first builder read innermost.
model::UnBuilder innermostFirst(std::vector<model::UnBuilder>&& builders) {
    if (builders.size() == 1) return std::move(builders.front());
    return [bs = std::move(builders)](const Expr& e) {
        Expr r = e;
        // The operator nearest the operand comes first in the list and is applied first: x
        // followed by "˘" and "⁺" gives `relTC` of `relConv` of x.
        for (const auto& b : bs) r = b(r);
        return r;
    };
}

struct UnaryOps {
    std::vector<UnParser> prefix, postfix;
    UnParser unOp, unOps, postOp, postOps, unOpMacro;

    UnaryOps() {
        std::vector<Recogniser<model::UnBuilder>> pre, post, macros;
        for (const auto& row : prefixRows) pre.push_back(unaryRecogniser(row));
        for (const auto& row : postfixRows) post.push_back(unaryRecogniser(row));
        for (const auto& r : pre) prefix.push_back(checked(r));
        for (const auto& r : post) postfix.push_back(checked(r));
        unOp = checked(choiceOf(pre));
        postOp = checked(choiceOf(post));
        // The repetition runs over the checked choice, so the attempt that ends a run can also be
        // refused by its first character. `unOp` and `postOp` must be set before these two lines
        // use them.
        unOps = map(many1(unOp), outermostFirst);
        postOps = map(many1(postOp), innermostFirst);
        for (const auto& [name, builder] : macroRows) {
            // The spelling is built by hand because `parseSpellings` would make "\RELconv" an
            // ordinary control word, whose reader also skips the math spacing after it.
            macros.push_back(recogniser({Spelling{SpellingKind::BareControlWord, std::u32string(name)}},
                                        model::UnBuilder(builder)));
        }
        unOpMacro = checked(choiceOf(macros));
    }
};

const UnaryOps& unaryOps() {
    static const UnaryOps ops;
    return ops;
}

}  // namespace

const std::vector<UnaryOpRow>& prefixOpTable() { return prefixRows; }
const std::vector<UnaryOpRow>& postfixOpTable() { return postfixRows; }

const UnParser& pLnot() { return unaryOps().prefix[0]; }
const UnParser& pSetSize() { return unaryOps().prefix[1]; }
const UnParser& pSetCompl() { return unaryOps().prefix[2]; }
const UnParser& pPower() { return unaryOps().prefix[3]; }
const UnParser& pSET() { return unaryOps().prefix[4]; }
// "+" and "-" are also spellings of the binary `add` and `subtr`, so the place where a caller
// tries this parser is what makes the sign a prefix.
const UnParser& pPrePlus() { return unaryOps().prefix[5]; }
const UnParser& pPreMinus() { return unaryOps().prefix[6]; }
const UnParser& pUnOp() { return unaryOps().unOp; }
const UnParser& pUnOps() { return unaryOps().unOps; }

const UnParser& pRelConvOp() { return unaryOps().postfix[0]; }
const UnParser& pRelTCOp() { return unaryOps().postfix[1]; }
const UnParser& pRelRTCOp() { return unaryOps().postfix[2]; }
const UnParser& pPostOp() { return unaryOps().postOp; }
const UnParser& pPostOps() { return unaryOps().postOps; }

const UnParser& pUnOpMacro() { return unaryOps().unOpMacro; }

}  // namespace provana::parser
