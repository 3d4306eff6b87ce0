#include "parser/LexDocSkip.h"

#include "texreader/TeXParse.h"
#include "text/Unicode.h"

namespace provana::parser {

using namespace combinator;

namespace {

bool isTextMark(char32_t c) {
    if (c == U'\\' || c == U'{' || c == U'}' || c == U'$') return false;
    return text::isSeparator(c) || text::isPunctuation(c);
}

}  // namespace

const Parser<std::u32string>& docSkip() {
    static const Parser<std::u32string> p = choice<std::u32string>({
        many1Chars(alphaNum()),
        texreader::texspace(),
        texreader::pMacro0(),
        map(satisfy(isTextMark), [](char32_t c) { return std::u32string(1, c); }),
    });
    return p;
}

}  // namespace provana::parser
