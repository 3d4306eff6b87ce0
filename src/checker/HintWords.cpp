/*
 * Reads one piece of a hint at a time: the two hint words are tried first, and a piece that is
 * neither is passed over as ordinary text and yields an empty list.
 */
#include "checker/HintWords.h"

#include "texreader/TeXParse.h"
#include "text/Unicode.h"

namespace provana::checker {

using combinator::Parser;
using combinator::Unit;

namespace {

// A separator, or punctuation other than the four characters that TeX gives a
// meaning of their own here.
bool isSkippedCharacter(char32_t c) {
    if (text::isSeparator(c)) return true;
    if (!text::isPunctuation(c)) return false;
    return c != U'\\' && c != U'{' && c != U'}' && c != U'$';
}

// first (one of two cases), the lower-case middle, `wordRest`; with backtracking.
Parser<HintItems> hintWord(std::u32string_view first, std::u32string middle, HintItem item) {
    Parser<Unit> word = combinator::then(
        combinator::then(combinator::oneOf(first), combinator::string(std::move(middle))), wordRest());
    // Without the backtracking, "subst2" would fail with its letters already read, and `otherHint`
    // could not go on to take it whole as ordinary text.
    return combinator::attempt(combinator::map(word, [item](Unit) { return HintItems{item}; }));
}

}  // namespace

Parser<Unit> wordRest() {
    static const Parser<Unit> p =
        combinator::then(combinator::skipMany(combinator::letter()), combinator::notFollowedBy(combinator::digit()));
    return p;
}

Parser<std::u32string> hintSkip() {
    // The first alternative takes a whole run, so the "subst" inside "xsubst" is never tried as a
    // hint word.
    static const Parser<std::u32string> p = combinator::choice<std::u32string>({
        combinator::many1Chars(combinator::alphaNum()),
        texreader::texspace(),
        texreader::pMacro0(),
        combinator::map(combinator::satisfy(isSkippedCharacter), [](char32_t c) { return std::u32string(1, c); }),
    });
    return p;
}

Parser<HintItems> otherHint() {
    // The hint words stand before `hintSkip`, whose run of letters would otherwise swallow them.
    static const Parser<HintItems> p = combinator::choice<HintItems>({
        hintWord(U"sS", U"ubst", SUBST{}),
        hintWord(U"pP", U"aren", PAREN{}),
        combinator::map(hintSkip(), [](std::u32string) { return HintItems{}; }),
    });
    return p;
}

}  // namespace provana::checker
