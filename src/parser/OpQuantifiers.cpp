/*
 * Builds one checked parser per row of the symbol table when an accessor is first called, and
 * hands out references into that shared list. An accessor finds its parser by the row's place
 * alone, so a row inserted or moved without renumbering the accessors would make them return
 * another symbol's parser.
 */
#include "parser/OpQuantifiers.h"

namespace provana::parser {

namespace {

const std::vector<OpRow> quantRows = {
    {"pForall", U'∀', U"∀ \\forall"},
    {"pExists", U'∃', U"∃ \\exists"},
    {"pSum", U'∑', U"∑ \\Sigma \\sum"},
    {"pProduct", U'∏', U"∏ \\Pi \\prod"},
    {"pIntersect", U'⋂', U"⋂ \\bigcap"},
    {"pUnion", U'⋃', U"⋃ \\bigcup"},
    {"pMIN", U'⇊', U"⇊ \\bigMin"},
    {"pMAX", U'⇈', U"⇈ \\bigMax"},
    {"pStar", U'★', U"★ \\bigstar"},
    {"pEquiv", U'≣', U"≣ \\bigequiv"},
};

const std::vector<QuantParser>& quantParsers() {
    static const std::vector<QuantParser> parsers = [] {
        std::vector<QuantParser> ps;
        // The result is the row's character itself and not a builder, so "∑", "\Sigma" and "\sum"
        // all yield ∑.
        for (const OpRow& row : quantRows) ps.push_back(checked(recogniser(parseSpellings(row.spellings), row.op)));
        return ps;
    }();
    return parsers;
}

}  // namespace

const std::vector<OpRow>& quantifierTable() { return quantRows; }

const QuantParser& pForall() { return quantParsers()[0]; }
const QuantParser& pExists() { return quantParsers()[1]; }
const QuantParser& pSum() { return quantParsers()[2]; }
const QuantParser& pProduct() { return quantParsers()[3]; }
const QuantParser& pIntersect() { return quantParsers()[4]; }
const QuantParser& pUnion() { return quantParsers()[5]; }
const QuantParser& pMIN() { return quantParsers()[6]; }
const QuantParser& pMAX() { return quantParsers()[7]; }
const QuantParser& pStar() { return quantParsers()[8]; }
const QuantParser& pEquiv() { return quantParsers()[9]; }

}  // namespace provana::parser
