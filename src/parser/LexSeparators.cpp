/*
 * Builds the separator tokens and the set braces. One table of brace texts feeds the parsers, the
 * first-character check and the plain prefix test, so a pair added there reaches all three.
 */
#include "parser/LexSeparators.h"

#include "parser/OpTokens.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using namespace combinator;
using texreader::macroP;
using texreader::mspace;

namespace {

// The texts of the set braces, opening and closing, in the order they are tried.
constexpr std::u32string_view setBraceTexts[][2] = {
    {U"\\{", U"\\}"},
    {U"\\left\\{", U"\\right\\}"},
    {U"\\big\\{", U"\\big\\}"},
};

// The exact text with backtracking, then math spacing.
Parser<Unit> braceToken(std::u32string_view text) {
    // All the texts share a leading backslash. Without `attempt`, a mismatch after it would count
    // as consumed input, and the later pairs would not be tried: "\left\{" would already fail at
    // "\{".
    return then(attempt(string(std::u32string(text))), mspace());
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
    // `attempt` gives back a "|" that no "•" follows, so `pWith` can still read it as an ordinary
    // separator.
    static const Parser<Unit> p = orElse(attempt(then(string(U"|•"), mspace())), macroP(U"withspot"));
    return p;
}

const std::vector<SetBraces>& setBraces() {
    static const std::vector<SetBraces> pairs = [] {
        std::vector<SetBraces> out;
        for (const auto& texts : setBraceTexts) out.push_back({braceToken(texts[0]), braceToken(texts[1])});
        return out;
    }();
    return pairs;
}

StartChars setOpeningStarts() {
    StartChars starts;
    // Index 0 is the opening text and index 1 the character after its backslash, such as "l" in
    // "\left\{".
    for (const auto& texts : setBraceTexts) starts.addAfterBackslash(texts[0][1]);
    return starts;
}

bool beginsWithSetOpening(text::TextView rest) {
    if (rest.empty() || rest[0] != U'\\') return false;
    for (const auto& texts : setBraceTexts) {
        if (rest.starts_with(texts[0])) return true;
    }
    return false;
}

}  // namespace provana::parser
