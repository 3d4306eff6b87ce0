/*
 * Reads operator spellings written as data and turns them into parsers. `parseSpellings` cuts the
 * written text at blanks and `classify` decides each piece's kind; `spellingParser` then maps the
 * kind to a token reader, and `spellingChoice` tries the readers in written order. The kind also
 * fixes what the stored text means, so `classify` and `spellingParser` must agree on what was
 * stripped from it. Malformed table entries throw while the parsers are being built, not while a
 * document is read.
 */
#include "parser/OpTokens.h"

#include "InternalError.h"
#include "texreader/TeXParse.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;

namespace {

const Parser<Unit>& notMacro() {
    static const Parser<Unit> p = texreader::macro(U"not");
    return p;
}

Parser<Unit> dropValue(Parser<std::u32string> p) {
    return map(std::move(p), [](std::u32string&&) { return Unit{}; });
}

[[noreturn]] void badSpelling(std::u32string_view written) {
    throw InternalError("parseSpellings: malformed spelling " + text::encodeUtf8(written));
}

// The empty text is refused so that a lone backslash, or "\not\" with no name after it, does not
// pass as a control word.
bool allLetters(std::u32string_view s) {
    if (s.empty()) return false;
    for (char32_t c : s) {
        if (!text::isLetter(c)) return false;
    }
    return true;
}

// One spelling as written: "\not" followed by a non-letter negates what follows.
Spelling classify(std::u32string_view t) {
    constexpr std::u32string_view notWord = U"\\not";
    // The character after "\not" decides: "\not=" is a negation, while in "\notin" a letter
    // follows, so the whole is the ordinary control word "notin". The size test comes first and
    // keeps the index in range.
    if (t.size() > notWord.size() && t.substr(0, notWord.size()) == notWord &&
        !text::isLetter(t[notWord.size()])) {
        std::u32string_view negated = t.substr(notWord.size());
        if (negated.size() == 1 && negated[0] != U'\\') return {SpellingKind::NegChar, std::u32string(negated)};
        if (negated[0] == U'\\' && allLetters(negated.substr(1))) {
            return {SpellingKind::NegControlWord, std::u32string(negated.substr(1))};
        }
        // Reached for a negation of more than one plain character, or of a backslash without a
        // purely alphabetic name, as in "\not<=" or "\not\#".
        badSpelling(t);
    }
    // `t` is not empty here, since `parseSpellings` passes on only pieces of at least one
    // character.
    if (t[0] == U'\\') {
        std::u32string_view name = t.substr(1);
        if (name.size() == 1 && !text::isLetter(name[0])) return {SpellingKind::ControlSymbol, std::u32string(name)};
        if (allLetters(name)) return {SpellingKind::ControlWord, std::u32string(name)};
        badSpelling(t);
    }
    if (t.size() == 1) return {SpellingKind::Char, std::u32string(t)};
    return {SpellingKind::Text, std::u32string(t)};
}

}  // namespace

Parser<Unit> charOp(char32_t c) {
    return label(then(charP(c), texreader::mspace()), text::encodeUtf8(std::u32string_view(&c, 1)));
}

Parser<Unit> charOpNot(char32_t c) {
    // Without `attempt`, a "\not" followed by some other character would count as consumed input,
    // and the alternatives after this one would not be tried.
    return attempt(then(notMacro(), charOp(c)));
}

Parser<Unit> macroNot(std::u32string_view name) {
    return attempt(then(notMacro(), texreader::macroP(name)));
}

std::vector<Spelling> parseSpellings(std::u32string_view written) {
    std::vector<Spelling> spellings;
    std::size_t i = 0;
    while (i < written.size()) {
        if (written[i] == U' ') {
            ++i;
            continue;
        }
        // For "≠ \not= \neq" the pieces become a character, the negated character "=" and the
        // control word "neq", in that order.
        std::size_t end = written.find(U' ', i);
        if (end == std::u32string_view::npos) end = written.size();
        spellings.push_back(classify(written.substr(i, end - i)));
        i = end;
    }
    if (spellings.empty()) badSpelling(written);
    return spellings;
}

Parser<Unit> spellingParser(const Spelling& spelling) {
    const std::u32string& t = spelling.text;
    switch (spelling.kind) {
        case SpellingKind::Char:
            return charOp(t[0]);
        case SpellingKind::NegChar:
            return charOpNot(t[0]);
        case SpellingKind::ControlWord:
            return texreader::macroP(t);
        case SpellingKind::NegControlWord:
            return macroNot(t);
        case SpellingKind::ControlSymbol:
            return then(texreader::charMacro(t[0]), texreader::mspace());
        case SpellingKind::Text:
            // Only the text itself backtracks. On "^{*}" the reader of "^{+}" matches "^{" and
            // then fails, and giving that back lets a later spelling start again at "^". A failure
            // in the spacing is outside `attempt` and keeps its consumed input.
            return then(dropValue(attempt(string(t))), texreader::mspace());
        case SpellingKind::BareControlWord:
            // `classify` does not produce this kind; a caller that wants it builds the `Spelling`
            // directly.
            return texreader::macro(t);
    }
    throw InternalError("spellingParser: unknown spelling kind");
}

Parser<Unit> spellingChoice(const std::vector<Spelling>& spellings) {
    if (spellings.size() == 1) return spellingParser(spellings[0]);
    std::vector<Parser<Unit>> alternatives;
    alternatives.reserve(spellings.size());
    for (const auto& s : spellings) alternatives.push_back(spellingParser(s));
    return choice(std::move(alternatives));
}

}  // namespace provana::parser
