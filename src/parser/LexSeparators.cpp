#include "parser/LexSeparators.h"

#include "parser/OpTokens.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using namespace combinator;
using texreader::macroP;
using texreader::mspace;

namespace {

// The exact text with backtracking, then math spacing.
Parser<Unit> braceToken(std::u32string text) {
    return then(attempt(string(std::move(text))), mspace());
}

}  // namespace

const Parser<Unit>& becomes() {
    static const Parser<Unit> p = orElse(then(string(U":="), mspace()), macroP(U"becomes"));
    return p;
}

const Parser<Unit>& pWith() {
    static const Parser<Unit> p = choice<Unit>({charOp(U'|'), macroP(U"with"), macroP(U"mid")});
    return p;
}

const Parser<Unit>& pSpot() {
    static const Parser<Unit> p = choice<Unit>({charOp(U'•'), macroP(U"spot"), macroP(U"bullet")});
    return p;
}

const Parser<Unit>& pWithspot() {
    static const Parser<Unit> p = orElse(attempt(then(string(U"|•"), mspace())), macroP(U"withspot"));
    return p;
}

const std::vector<SetBraces>& setBraces() {
    static const std::vector<SetBraces> pairs{
        {braceToken(U"\\{"), braceToken(U"\\}")},
        {braceToken(U"\\left\\{"), braceToken(U"\\right\\}")},
        {braceToken(U"\\big\\{"), braceToken(U"\\big\\}")},
    };
    return pairs;
}

}  // namespace provana::parser
