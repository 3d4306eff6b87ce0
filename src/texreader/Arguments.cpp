// Control words as formula tokens, macros with arguments, boxes, parentheses,
// math delimiters, list separators and environment commands.
#include <string>

#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::texreader {

using namespace combinator;

namespace {

// "{" name "}" read right after a control word, nothing skipped.
Parser<Unit> bracedName(std::u32string_view name) {
    return detail::dropped(before(then(leftBrace(), string(Text(name))), rightBrace()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Macro arguments and boxes

Parser<Unit> macroP(std::u32string_view name) {
    // The word is refused where a letter follows it, so "in" does not match the start of \infty;
    // the math spacing after it is read and dropped.
    return before(macro(name), mspace());
}

Parser<Text> macro0P(std::u32string_view name) {
    // Unlike macroP, this yields the word with its backslash; the spacing read after it is not
    // part of the result.
    return before(macro0(name), mspace());
}

Parser<Text> smacro1(std::u32string_view name, Parser<Text> p) {
    // The opening text is built here as an owned Text, since name is only a view and the mapping
    // below runs later, at each parse.
    Text head = joinTexts({U"\\", name, U"{"});
    // With name "foo" and p yielding "x" the result is "\foo{x}": the text is rebuilt from p's
    // value, so the spacing read after the brace is lost.
    return map(before(then(macro(name), brace(std::move(p))), mspace()),
               [head](Text x) { return joinTexts({head, x, U"}"}); });
}

Parser<Unit> mboxKeyword() {
    static const Parser<Unit> p = macro(U"mbox");
    return p;
}

Parser<model::TeXs> mboxArgument() {
    static const Parser<model::TeXs> p = brace(pTeXs());
    return p;
}

Parser<Unit> fboxKeyword() {
    static const Parser<Unit> p = macro(U"fbox");
    return p;
}

Parser<model::TeXs> fboxArgument() {
    static const Parser<model::TeXs> p = brace(pTeXs());
    return p;
}

Parser<model::TeXs> mbox() {
    // Only text spacing is read after the box, so a \quad or a "{" that follows is left for the
    // next reader.
    static const Parser<model::TeXs> p =
        label(before(then(mboxKeyword(), mboxArgument()), texspace0()), "\\mbox{...}");
    return p;
}

Parser<model::TeXs> fbox() {
    static const Parser<model::TeXs> p =
        label(before(then(fboxKeyword(), fboxArgument()), texspace0()), "\\fbox{...}");
    return p;
}

// ---------------------------------------------------------------------------
// Parentheses and theorem numbers

Parser<char32_t> wrappedLeftParen() {
    static const Parser<char32_t> p = wrapped(charP(U'('));
    return p;
}

Parser<char32_t> wrappedRightParen() {
    static const Parser<char32_t> p = wrapped(charP(U')'));
    return p;
}

Parser<Text> parenThNum() {
    // At least one letter, digit or dot is needed, so "()" fails while "(2.1a)" is read.
    static const Parser<Text> p = label(paren(rawThNum()), "(<theorem number>)");
    return p;
}

Parser<Unit> detail::macroParenOpen(std::u32string_view openingWord) {
    // Nothing is skipped between the word and "(", so a blank there makes the reader fail.
    return detail::dropped(wrapped(then(macro(openingWord), charP(U'('))));
}

StartChars detail::mparenStarts() {
    // These sets must cover every way an opening can begin, the group prefixes \only and \mathop
    // included: a start left out would be refused without being tried.
    StartChars starts = StartChars::of(U"({");
    for (char32_t c : std::u32string_view(U"lbom")) starts.addAfterBackslash(c);
    return starts;
}

Parser<Unit> detail::macroParenClose(std::u32string_view closingWord) {
    // The closing is matched as one string, such as "\right)", so no letter test is needed after
    // the word.
    Text closing = joinTexts({U"\\", closingWord, U")"});
    return label(detail::dropped(wrapped(string(closing))), text::encodeUtf8(closing));
}

// ---------------------------------------------------------------------------
// Math delimiters and separators

Parser<Unit> detail::dollar() {
    static const Parser<Unit> p = detail::dropped(charP(U'$'));
    return p;
}

Parser<Unit> commaSpaced() {
    // Spacing is read after the comma but not before it; a preceding reader must have taken that.
    static const Parser<Unit> p = then(charP(U','), mspace());
    return p;
}

Parser<Unit> semicolonSpaced() {
    static const Parser<Unit> p = then(charP(U';'), mspace());
    return p;
}

// ---------------------------------------------------------------------------
// Environments

std::string detail::envBeginLabel(std::u32string_view name) {
    return "\\begin{" + text::encodeUtf8(name) + "}";
}

Parser<Unit> detail::envBegin(std::u32string_view name) {
    // The attempt gives back \begin when the name differs, so another environment can be tried at
    // the same place. As "}" must follow directly, "align" does not match "align*".
    return label(attempt(then(then(macro(U"begin"), bracedName(name)), detail::dropped(texspace0()))), envBeginLabel(name));
}

Parser<Unit> detail::envEnd(std::u32string_view name) {
    // With no attempt around the whole, a wrong name after \end fails with input consumed, so
    // alternatives are not tried; where \end itself is absent, macro consumes nothing.
    return label(then(then(macro(U"end"), bracedName(name)), detail::dropped(texspace0())),
                 "\\end{" + text::encodeUtf8(name) + "}");
}

}  // namespace provana::texreader
