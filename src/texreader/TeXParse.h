// TeX-level reading for all parsers of the system: control words and control
// symbols, overlay ranges, lengths, line ends and lines, TeX tokens,
// text and math spacing, spacing groups and colours, macro arguments and
// boxes, parentheses and theorem numbers, math delimiters, separated lists
// and environments.
//
// Every reader is a parser of the combinator layer over the decoded document
// text. The character-level readers (braces, control words, overlays,
// lengths, lines, tokens) skip no spacing at all; the readers whose names end
// in `P` (a trailing prime in the design: `macroP`, `braceP`, `parenP`) skip
// math spacing after themselves; the text-level readers (boxes, macros with a
// braced argument, environments) end with text spacing. A trailing 0 names a
// reader that returns the text it matched where its partner returns nothing
// (except `texspace0`: zero or more items against one or more).
//
// Texts are code-point texts (`std::u32string`), exactly as read; callers
// turn them into UTF-8 where they store them. Labels and the places where a
// reader backtracks decide the text of every syntax error, so each reader
// below states them.
//
// The readers without arguments are built once and shared; the functions
// that take a name or a parser build a new parser on every call, so a grammar
// builds them once and keeps them. The layer's `before` is the sequencing
// that keeps the left result (`<*` in the design) and its `map` maps a
// parser's result (`<$>`).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"
#include "model/TeX.h"

namespace provana::texreader {

using combinator::Parser;
using combinator::Unit;
using Text = std::u32string;

// The texts one after another, as one text.
inline Text joinTexts(std::initializer_list<std::u32string_view> parts) {
    Text out;
    for (std::u32string_view part : parts) out.append(part);
    return out;
}

// ---------------------------------------------------------------------------
// Nesting

// The deepest nesting that is read: formulas inside formulas, counted
// together with the groups of braces in them; and groups outside formulas
// (TeX tokens in groups, bold goal names). Deeper input is a syntax error
// instead of a crash, and what reads it later is bounded as well.
inline constexpr int maxNesting = 12000;
inline constexpr int maxGroupNesting = 100000;
// The failures of input nested deeper: "formulas nested more than 12000
// levels deep", and "groups nested more than 100000 levels deep".
std::string nestingMessage();
std::string groupNestingMessage();

// p one level deeper in a formula (`combinator::nestingLimit`).
template <class T>
Parser<T> formulaNesting(Parser<T> p) {
    return combinator::nestingLimit(std::move(p), maxNesting, nestingMessage());
}
// p one level deeper in groups outside formulas.
template <class T>
Parser<T> groupNesting(Parser<T> p) {
    return combinator::nestingLimit(std::move(p), maxGroupNesting, groupNestingMessage());
}

// ---------------------------------------------------------------------------
// Reader combinators, braces and theorem numbers

// p, then q; their texts joined (`>>++`, also written `>*>`). Plain sequence:
// no backtracking, no label.
Parser<Text> concatText(Parser<Text> p, Parser<Text> q);
// open, p, close in sequence; the opening character, p's text and the
// closing character as one text.
Parser<Text> betweenCC(Parser<char32_t> open, Parser<char32_t> close, Parser<Text> p);
// Exactly one "{" / "}"; expected item the quoted brace.
Parser<char32_t> leftBrace();
Parser<char32_t> rightBrace();
// "{", p, "}" with nothing skipped; p's result.
template <class T>
Parser<T> brace(Parser<T> p) {
    return combinator::before(combinator::then(leftBrace(), std::move(p)), rightBrace());
}
// One or more theorem-number characters (letters, marks, numbers, "."),
// greedy; fails without consuming input, expecting "letter or digit" and ".".
Parser<Text> rawThNum();

// The pair that `pTeXMathWrap` returns: the delimiter texts, then the value.
using MathDelims = std::pair<Text, Text>;
template <class T>
using MathWrapped = std::pair<MathDelims, T>;

// Appends the opening delimiter, the value as `shows(value, out)` writes it,
// and the closing delimiter (UTF-8), nothing else.
void showsDelimiter(const Text& delimiter, std::string& out);
template <class T, class F>
void showsMathWrap(const F& shows, const MathWrapped<T>& wrapped, std::string& out) {
    showsDelimiter(wrapped.first.first, out);
    shows(wrapped.second, out);
    showsDelimiter(wrapped.first.second, out);
}

// ---------------------------------------------------------------------------
// Control words

// A backslash and `name`, then (unless the name is one non-letter character)
// the test that no letter follows. Backtracks as a unit, labelled with the
// backslash and the name; a letter after the word is refused one position
// on. On success it leaves "letter" expected after the word.
Parser<Unit> macro(std::u32string_view name);
// As `macro`, returning the backslash and the name.
Parser<Text> macro0(std::u32string_view name);
// A backslash and c, with backtracking, labelled with those two characters;
// nothing after c is examined.
Parser<Unit> charMacro(char32_t c);
Parser<Text> charMacro0(char32_t c);
// `macro` name, then an optional overlay range (`beamerRange`); a
// "<" that begins no well-formed range fails after consuming input.
Parser<Unit> beamerMacro(std::u32string_view name);
// `beamerMacro` with the name "only".
Parser<Unit> only();
// `macro0` name followed by the text of an optional overlay range.
Parser<Text> beamerMacro0(std::u32string_view name);

// ---------------------------------------------------------------------------
// Overlay ranges: "<", then "+" or digits, "-", digits, then ">".
// No spacing anywhere, no backtracking after the "<".

Parser<Unit> overlayBody();
Parser<Text> overlayBodyText();
Parser<Unit> beamerRange();
Parser<Text> beamerRange0();
// `beamerRange0`, or the empty text when no "<" begins here.
Parser<Text> optionalOverlayText();

// ---------------------------------------------------------------------------
// Numbers, units and lengths, returned as the text read

// Digits with an optional fraction ("." and digits), or a fraction alone.
Parser<Text> floatOp();
// One of pt, em, ex, mm, cm, \textwidth, \textheight, not followed by a
// letter (a following letter fails after consuming the unit).
Parser<Text> texUnit();
// An optional "-", a number and a unit; backtracks, labelled "length".
Parser<Text> texLength();
// "\kern" directly followed by a length; backtracks, labelled "\kern".
Parser<Text> kern();

// ---------------------------------------------------------------------------
// Line ends and lines (CR LF, CR, LF)

Parser<char32_t> crlf_lf();
Parser<char32_t> crlf_cr();
Parser<Unit> crlf();
// A line end of any form as the text "\n".
Parser<Text> crlf0();
// The rest of the line, without its line end; never fails.
Parser<Text> rawLine();
// The rest of the line and its line end, as the rest followed by "\n" (or the
// rest alone on a last line without line end); fails, without consuming
// input, only at the end of the input; labelled "<ignored line>".
Parser<Text> line0();
Parser<Unit> line();

// ---------------------------------------------------------------------------
// TeX tokens

// One token, after any number of "%" comments: an ordinary character, a
// control sequence or a brace group (one level of `groupNesting`). Fails
// without consuming input at "}", at the end of the input and at a
// backslash that ends the input.
Parser<model::TeX> pTeX();
// Zero or more `pTeX` tokens, as `many(pTeX())` reads them.
Parser<model::TeXs> pTeXs();
// A backslash and a control-sequence name (one non-letter, or a run of
// letters); the name. `pMacro` backtracks, `pMacroNoTry` does not.
Parser<Text> pMacroNoTry();
Parser<Text> pMacro();
// As `pMacro`, with the backslash in front of the name.
Parser<Text> pMacro0();

// ---------------------------------------------------------------------------
// Text spacing and line breaks

// The character c as a one-character text.
Parser<Text> char0(char32_t c);
// One text-spacing item: a blank, "~", tab, LF, CR or form feed; a forced
// line break; a "%" comment with its line; "\ "; \kern with a length;
// \strut; \hfill; \onslide with an optional overlay; \phantom with a braced
// argument and the text spacing after it. Returns its text.
Parser<Text> rawspace();
// `rawspace` labelled "<spacing>".
Parser<Text> texspaceItem();
// Zero / one or more items, their texts joined.
Parser<Text> texspace0();
Parser<Text> texspace();
// "\\", optionally followed by "[" length "]" and math spacing.
Parser<Text> linebreak0();
Parser<Unit> linebreak();

// ---------------------------------------------------------------------------
// Math spacing, spacing groups and colour

// Zero or more math-spacing items; never fails without consuming input.
Parser<Unit> mspace();
// One item: text spacing, \, \; \!, a colour command, a spacing group,
// \BREAK, \quad or \qquad; labelled "<spacing>".
Parser<Unit> mspaceItem();
// "\color" with an optional overlay, a colour name in braces and text
// spacing; backtracks as a whole.
Parser<Unit> color();
// "{" then math spacing / "}" then math spacing.
Parser<Unit> leftBraceSpaced();
Parser<Unit> rightBraceSpaced();

// "{", math spacing, p, "}", math spacing; no backtracking, no label.
template <class T>
Parser<T> braceP(Parser<T> p) {
    return combinator::before(combinator::then(leftBraceSpaced(), std::move(p)), rightBraceSpaced());
}

namespace detail {
// `mspaceItem` and `texspaceItem` without their first-character check, which
// answers as they do (for tests).
Parser<Unit> mspaceItemPlain();
Parser<Text> texspaceItemPlain();

// The optional group prefix: \only with its overlay, else \mathop, else nothing.
Parser<Unit> groupPrefix();

// p with its value dropped.
template <class T>
Parser<Unit> dropped(Parser<T> p) {
    return combinator::map(std::move(p), [](T&&) { return Unit{}; });
}

// Removes from a long message list every message that repeats an earlier one
// (same kind and text). The rendered error is the same; but errors that are
// merged again and again at one place, as nested groups do, stay small
// instead of doubling at every level.
void dropRepeatedMessages(combinator::SyntaxError& error);

// p, with repeated messages dropped from its error.
template <class T>
Parser<T> withDistinctMessages(Parser<T> p) {
    return combinator::makeParser([p = std::move(p)](combinator::State& s) {
        combinator::Reply<T> r = p.run(s);
        dropRepeatedMessages(r.error);
        return r;
    });
}

// Whether "\only" or "\mathop" stands at the start of `rest`.
bool beginsWithGroupPrefix(text::TextView rest);

// Whether a group as `onlyWrap` reads it may begin at the current place:
// "{", "\only" or "\mathop".
inline bool mayOpenGroup(const combinator::State& s) {
    if (s.atEnd()) return false;
    const char32_t c = s.peek();
    return c == U'{' || (c == U'\\' && beginsWithGroupPrefix(s.rest()));
}

// p, with its reply remembered for the rest of the parse at each place where
// a group may begin (elsewhere p runs as it is). A reader that looks into
// nested groups is tried again at the same places by every enclosing level;
// remembering keeps nested groups linear in their depth.
template <class T>
Parser<T> rememberedAtGroup(Parser<T> p) {
    Parser<T> remembered = combinator::memo(p);
    return combinator::makeParser([p = std::move(p), remembered = std::move(remembered)](combinator::State& s) {
        return mayOpenGroup(s) ? remembered.run(s) : p.run(s);
    });
}
}  // namespace detail

// An optional \only (with overlay) or \mathop, then `braceP` p.
template <class T>
Parser<T> onlyWrap(Parser<T> p) {
    return combinator::then(detail::groupPrefix(), braceP(std::move(p)));
}
// `onlyWrap` with math spacing before and after p inside the group.
template <class T>
Parser<T> wrap(Parser<T> p) {
    return onlyWrap(combinator::before(combinator::then(mspace(), std::move(p)), mspace()));
}
// p by itself, or inside groups as `onlyWrap` reads them (each group one
// level of `formulaNesting`), with math spacing around the inner part;
// backtracks as a whole. Its reply is
// remembered per place where a group begins: a grammar that tries it at
// every level of nested braces, and finds it failing deep inside, would
// otherwise read the rest of the nesting again at every level.
template <class T>
Parser<T> wrapped(Parser<T> p) {
    combinator::Rule<T> inner("wrapped");
    Parser<T> remembered = detail::rememberedAtGroup(inner.parser());
    inner.define(detail::withDistinctMessages(combinator::orElse(
        std::move(p), formulaNesting(onlyWrap(combinator::before(combinator::then(mspace(), remembered), mspace()))))));
    return combinator::attempt(remembered);
}
// "[", p, "]", math spacing; no backtracking.
template <class T>
Parser<T> bracket(Parser<T> p) {
    return combinator::before(
        combinator::before(combinator::then(combinator::charP(U'['), std::move(p)), combinator::charP(U']')),
        mspace());
}

// ---------------------------------------------------------------------------
// Macro arguments and boxes

// `macro` name, then math spacing.
Parser<Unit> macroP(std::u32string_view name);
Parser<Text> macro0P(std::u32string_view name);

// The control word, "{" p "}", text spacing; p's result.
template <class T>
Parser<T> macro1(std::u32string_view name, Parser<T> p) {
    return combinator::before(combinator::then(macro(name), brace(std::move(p))), texspace0());
}
// As `macro1`, with an optional overlay after the control word.
template <class T>
Parser<T> beamerMacro1(std::u32string_view name, Parser<T> p) {
    return combinator::before(combinator::then(beamerMacro(name), brace(std::move(p))), texspace0());
}
// The control word, "{" p "}", math spacing; the text "\name{" p's text "}".
Parser<Text> smacro1(std::u32string_view name, Parser<Text> p);
// With backtracking the control word and "{" p "}"; then "[" q "]" and math
// spacing, or math spacing alone.
template <class T, class Q>
Parser<std::pair<T, std::optional<Q>>> macro1O1(std::u32string_view name, Parser<T> p, Parser<Q> q) {
    auto argument = combinator::attempt(combinator::then(macro(name), brace(std::move(p))));
    auto optionalArgument = combinator::orElse(
        combinator::map(bracket(std::move(q)), [](Q v) { return std::optional<Q>(std::move(v)); }),
        combinator::map(mspace(), [](Unit) { return std::optional<Q>(); }));
    return combinator::combine(
        [](T x, std::optional<Q> y) { return std::pair<T, std::optional<Q>>(std::move(x), std::move(y)); },
        std::move(argument), std::move(optionalArgument));
}
// \mbox / \fbox with a braced token list and text spacing after it; labelled
// "\mbox{...}" / "\fbox{...}".
Parser<model::TeXs> mbox();
Parser<model::TeXs> fbox();
Parser<Unit> mboxKeyword();
Parser<model::TeXs> mboxArgument();
Parser<Unit> fboxKeyword();
Parser<model::TeXs> fboxArgument();

// ---------------------------------------------------------------------------
// Parentheses and theorem numbers

// "(" / ")" by itself or inside groups, as `wrapped` reads it.
Parser<char32_t> wrappedLeftParen();
Parser<char32_t> wrappedRightParen();

// "(" p ")" with nothing skipped.
template <class T>
Parser<T> paren(Parser<T> p) {
    return combinator::before(combinator::then(wrappedLeftParen(), std::move(p)), wrappedRightParen());
}
// "(" math spacing, p, ")" math spacing.
template <class T>
Parser<T> parenP(Parser<T> p) {
    return combinator::before(
        combinator::before(combinator::then(combinator::then(wrappedLeftParen(), mspace()), std::move(p)),
                           wrappedRightParen()),
        mspace());
}
// A theorem number in parentheses, such as "(3.2)"; the text between them.
// Labelled "(<theorem number>)".
Parser<Text> parenThNum();

namespace detail {
// The closing delimiter "\" word ")" inside optional groups, labelled with its text.
Parser<Unit> macroParenClose(std::u32string_view closingWord);
// The opening delimiter: the control word and "(" inside optional groups.
Parser<Unit> macroParenOpen(std::u32string_view openingWord);
}  // namespace detail

// A sized pair such as "\left(" ... "\right)" around p, math spacing after
// each delimiter.
template <class T>
Parser<T> macroParen(std::u32string_view openingWord, std::u32string_view closingWord, Parser<T> p) {
    auto open = combinator::then(detail::macroParenOpen(openingWord), mspace());
    auto close = combinator::before(detail::macroParenClose(closingWord), mspace());
    return combinator::before(combinator::then(std::move(open), std::move(p)), std::move(close));
}
namespace detail {
// What `mparen` can begin with: "(", a group's "{", and a backslash followed
// by the first letter of \left, \big, \only or \mathop.
combinator::StartChars mparenStarts();
}  // namespace detail

// p between "\left(" "\right)", "\big(" "\big)" or "(" ")"; labelled "(".
// It is tried at every atom that begins with a backslash, set braces among
// them: at any other control sequence its first-character check refuses at
// once, without trying each of the three forms inside groups.
template <class T>
Parser<T> mparen(Parser<T> p) {
    return combinator::refusingQuickly(
        detail::mparenStarts(),
        combinator::label(combinator::choice<T>({macroParen(U"left", U"right", p), macroParen(U"big", U"big", p),
                                                 parenP(p)}),
                          "("));
}

// ---------------------------------------------------------------------------
// Math delimiters

namespace detail {
Parser<Unit> dollar();
}  // namespace detail

// `inDollars` between "$" and "$", or `inParens` between "\(" and "\)", with
// math spacing inside the delimiters; the delimiter pair read and the result.
template <class T>
Parser<MathWrapped<T>> pTeXMathWrap(Parser<T> inDollars, Parser<T> inParens) {
    auto inside = [](Parser<T> p) { return combinator::before(combinator::then(mspace(), std::move(p)), mspace()); };
    auto dollarForm = combinator::map(
        combinator::before(combinator::then(detail::dollar(), inside(std::move(inDollars))), detail::dollar()),
        [](T x) { return MathWrapped<T>(MathDelims(U"$", U"$"), std::move(x)); });
    auto parenForm = combinator::map(
        combinator::before(combinator::then(macroP(U"("), inside(std::move(inParens))), macro(U")")),
        [](T x) { return MathWrapped<T>(MathDelims(U"\\(", U"\\)"), std::move(x)); });
    return combinator::orElse(std::move(dollarForm), std::move(parenForm));
}
// p between "$" and "$", or between "\(" and "\)".
template <class T>
Parser<MathWrapped<T>> pTeXMathWrap(Parser<T> p) {
    return pTeXMathWrap(p, p);
}

// ---------------------------------------------------------------------------
// Separated lists

// "," / ";" then math spacing.
Parser<Unit> commaSpaced();
Parser<Unit> semicolonSpaced();

template <class T>
Parser<std::vector<T>> commasep1(Parser<T> p) {
    return combinator::sepBy1(std::move(p), commaSpaced());
}
template <class T>
Parser<std::vector<T>> semisep1(Parser<T> p) {
    return combinator::sepBy1(std::move(p), semicolonSpaced());
}
// Zero or more items separated by commas.
template <class T>
Parser<std::vector<T>> commasep(Parser<T> p) {
    return combinator::option(std::vector<T>(), commasep1(std::move(p)));
}

// ---------------------------------------------------------------------------
// Environments

namespace detail {
// "\begin{name}" and text spacing, with backtracking, labelled "\begin{name}".
Parser<Unit> envBegin(std::u32string_view name);
// "\end{name}" and text spacing, labelled "\end{name}".
Parser<Unit> envEnd(std::u32string_view name);
// The label "\begin{name}".
std::string envBeginLabel(std::u32string_view name);
}  // namespace detail

// "\begin{name}", p, "\end{name}", text spacing; p's result.
template <class T>
Parser<T> env(std::u32string_view name, Parser<T> p) {
    return combinator::before(combinator::then(detail::envBegin(name), std::move(p)), detail::envEnd(name));
}
// "\begin{name}" with an optional "[" q "]" and math spacing, p, "\end{name}"
// and text spacing; q's optional result and p's result.
template <class Q, class T>
Parser<std::pair<std::optional<Q>, T>> envO1(std::u32string_view name, Parser<Q> q, Parser<T> p) {
    auto begin = combinator::label(
        combinator::map(macro1O1(U"begin", combinator::string(Text(name)), std::move(q)),
                        [](std::pair<Text, std::optional<Q>> r) { return std::move(r.second); }),
        detail::envBeginLabel(name));
    return combinator::combine(
        [](std::optional<Q> argument, T body) {
            return std::pair<std::optional<Q>, T>(std::move(argument), std::move(body));
        },
        std::move(begin), combinator::before(std::move(p), detail::envEnd(name)));
}

}  // namespace provana::texreader
