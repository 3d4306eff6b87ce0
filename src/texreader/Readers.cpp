// The character-level readers: text sequencing, braces, theorem numbers,
// control words, overlay ranges, lengths, line ends and TeX tokens.
#include <algorithm>
#include <string>

#include "combinator/QuickRefusal.h"
#include "texreader/TeXParse.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

namespace provana::texreader {

using namespace combinator;

namespace {

bool isLetterChar(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= U'a' && (c | 0x20) <= U'z';
    return text::isLetter(c);
}

Parser<Text> asText(Parser<char32_t> p) {
    return map(std::move(p), [](char32_t c) { return Text(1, c); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Nesting

std::string nestingMessage() {
    return "formulas nested more than " + std::to_string(maxNesting) + " levels deep";
}

std::string groupNestingMessage() {
    return "groups nested more than " + std::to_string(maxGroupNesting) + " levels deep";
}

// ---------------------------------------------------------------------------
// Reader combinators, braces and theorem numbers

Parser<Text> concatText(Parser<Text> p, Parser<Text> q) {
    return combine([](Text a, Text b) { return joinTexts({a, b}); }, std::move(p), std::move(q));
}

Parser<Text> betweenCC(Parser<char32_t> open, Parser<char32_t> close, Parser<Text> p) {
    return combine(
        [](char32_t o, Text body, char32_t c) {
            Text out(1, o);
            out += body;
            out += c;
            return out;
        },
        std::move(open), std::move(p), std::move(close));
}

Parser<char32_t> leftBrace() {
    static const Parser<char32_t> p = charP(U'{');
    return p;
}

Parser<char32_t> rightBrace() {
    static const Parser<char32_t> p = charP(U'}');
    return p;
}

Parser<Text> rawThNum() {
    static const Parser<Text> p = many1Chars(orElse(alphaNum(), charP(U'.')));
    return p;
}

void showsDelimiter(const Text& delimiter, std::string& out) {
    for (char32_t c : delimiter) text::appendUtf8(out, c);
}

// ---------------------------------------------------------------------------
// Control words

namespace {

// The control word `word` (a backslash and a name) not followed by a letter,
// read directly with shortcuts on: what `plain` (the text of the word, then a
// must-not-follow test of a letter, with backtracking, labelled `label`)
// gives, without running its readers. Where the word does not stand, the
// failure of the text at the start, labelled; where a letter follows it, the
// refusal of that letter, labelled, after it; else the word is read and the
// letter test's failure after it is carried.
class ControlWordNode final : public ParserNode<Unit> {
public:
    ControlWordNode(Text word, InternedString label, Parser<Unit> plain)
        : word_(std::move(word)), label_(label), letter_(InternedString("letter")), plain_(std::move(plain)) {}

    Reply<Unit> run(State& s) const override {
        if (!shortcutsTaken()) return plain_.run(s);
        const text::TextView rest = s.rest();
        const std::size_t n = word_.size();
        std::size_t i = 0;
        while (i < n && i < rest.size() && rest[i] == word_[i]) ++i;
        Reply<Unit> r;
        if (i < n) {
            r.error.position = s.position();
            r.error.messages = s.messagesAt(s.position(), {ErrorMessage::expectedItem(label_), foundAt(rest, i)});
            return r;
        }
        if (n < rest.size() && isLetterChar(rest[n])) {
            SourcePosition after = s.position();
            after.column += static_cast<int>(n) + 1;
            r.error.position = after;
            r.error.messages =
                s.messagesAt(after, {ErrorMessage::expectedItem(label_), ErrorMessage::unexpectedItem(rest[n])});
            return r;
        }
        s.advanceOnLine(n);
        r.value = Unit{};
        r.consumed = true;
        r.error.position = s.position();
        r.error.messages = s.messagesAt(s.position(), {ErrorMessage::expectedItem(letter_), foundAt(rest, n)});
        return r;
    }

private:
    static ErrorMessage foundAt(text::TextView rest, std::size_t i) {
        return i < rest.size() ? ErrorMessage::unexpectedInput(rest[i]) : ErrorMessage::unexpectedEndOfInput();
    }

    Text word_;
    InternedString label_;
    InternedString letter_;
    Parser<Unit> plain_;
};

}  // namespace

Parser<Unit> macro(std::u32string_view name) {
    Text word = joinTexts({U"\\", name});
    std::string labelText = text::encodeUtf8(word);
    bool controlSymbol = name.size() == 1 && !isLetterChar(name[0]);
    if (controlSymbol) return label(attempt(detail::dropped(string(word))), labelText);
    Parser<Unit> plain = label(attempt(then(string(word), notFollowedBy(letter()))), labelText);
    // Control words are tried at almost every place of a document.
    if (word.find_first_of(U"\n\t") != Text::npos) return plain;
    return Parser<Unit>(std::make_shared<const ControlWordNode>(word, InternedString(labelText), std::move(plain)));
}

Parser<Text> macro0(std::u32string_view name) {
    Text word = joinTexts({U"\\", name});
    return map(macro(name), [word](Unit) { return word; });
}

Parser<Text> charMacro0(char32_t c) {
    Text word = {U'\\', c};
    return label(attempt(string(word)), text::encodeUtf8(word));
}

Parser<Unit> charMacro(char32_t c) {
    return detail::dropped(charMacro0(c));
}

Parser<Unit> beamerMacro(std::u32string_view name) {
    return before(macro(name), optional(beamerRange()));
}

Parser<Unit> only() {
    static const Parser<Unit> p = beamerMacro(U"only");
    return p;
}

Parser<Text> beamerMacro0(std::u32string_view name) {
    return concatText(macro0(name), optionalOverlayText());
}

// ---------------------------------------------------------------------------
// Overlay ranges

Parser<Text> overlayBodyText() {
    static const Parser<Text> p = [] {
        Parser<Text> prefix = orElse(asText(charP(U'+')), manyChars(digit()));
        return concatText(concatText(prefix, asText(charP(U'-'))), manyChars(digit()));
    }();
    return p;
}

Parser<Unit> overlayBody() {
    static const Parser<Unit> p = detail::dropped(overlayBodyText());
    return p;
}

Parser<Text> beamerRange0() {
    static const Parser<Text> p = betweenCC(charP(U'<'), charP(U'>'), overlayBodyText());
    return p;
}

Parser<Unit> beamerRange() {
    static const Parser<Unit> p = detail::dropped(beamerRange0());
    return p;
}

Parser<Text> optionalOverlayText() {
    static const Parser<Text> p = option(Text(), beamerRange0());
    return p;
}

// ---------------------------------------------------------------------------
// Numbers, units and lengths

Parser<Text> floatOp() {
    static const Parser<Text> p = [] {
        Parser<Text> fraction = concatText(asText(charP(U'.')), manyChars(digit()));
        Parser<Text> whole = concatText(many1Chars(digit()), option(Text(), fraction));
        return orElse(whole, fraction);
    }();
    return p;
}

Parser<Text> texUnit() {
    static const Parser<Text> p = [] {
        std::vector<Parser<Text>> units;
        for (const char32_t* unit : {U"pt", U"em", U"ex", U"mm", U"cm", U"\\textwidth", U"\\textheight"}) {
            units.push_back(attempt(string(unit)));
        }
        return before(choice(std::move(units)), notFollowedBy(letter()));
    }();
    return p;
}

Parser<Text> texLength() {
    static const Parser<Text> p = label(
        attempt(concatText(concatText(option(Text(), string(U"-")), floatOp()), texUnit())), "length");
    return p;
}

Parser<Text> kern() {
    static const Parser<Text> p = label(attempt(concatText(string(U"\\kern"), texLength())), "\\kern");
    return p;
}

// ---------------------------------------------------------------------------
// Line ends and lines

Parser<char32_t> crlf_lf() {
    static const Parser<char32_t> p = charP(U'\n');
    return p;
}

Parser<char32_t> crlf_cr() {
    static const Parser<char32_t> p = charP(U'\r');
    return p;
}

Parser<Unit> crlf() {
    static const Parser<Unit> p =
        orElse(detail::dropped(then(crlf_cr(), optional(crlf_lf()))), detail::dropped(crlf_lf()));
    return p;
}

Parser<Text> crlf0() {
    static const Parser<Text> p = map(crlf(), [](Unit) { return Text(U"\n"); });
    return p;
}

Parser<Text> rawLine() {
    static const Parser<Text> p = manyChars(noneOf(U"\r\n"));
    return p;
}

Parser<Text> line0() {
    // A non-empty rest with an optional line end, else a line end alone; the
    // same outcomes and errors as reading the rest and then deciding.
    static const Parser<Text> p = [] {
        Parser<Text> rest = combine(
            [](Text chars, std::optional<Unit> end) {
                if (end) chars += U'\n';
                return chars;
            },
            many1Chars(noneOf(U"\r\n")), optional(crlf()));
        return label(orElse(rest, crlf0()), "<ignored line>");
    }();
    return p;
}

Parser<Unit> line() {
    static const Parser<Unit> p = detail::dropped(line0());
    return p;
}

// ---------------------------------------------------------------------------
// TeX tokens

Parser<Text> pMacroNoTry() {
    static const Parser<Text> p = then(
        charP(U'\\'), orElse(asText(satisfy([](char32_t c) { return !isLetterChar(c); })), many1Chars(letter())));
    return p;
}

Parser<Text> pMacro() {
    static const Parser<Text> p = attempt(pMacroNoTry());
    return p;
}

Parser<Text> pMacro0() {
    static const Parser<Text> p = map(pMacro(), [](Text name) { return joinTexts({U"\\", name}); });
    return p;
}

namespace {

// A character that is a TeX token by itself.
bool isOrdinaryTeXChar(char32_t c) { return c != U'%' && c != U'\\' && c != U'{' && c != U'}'; }

// Zero or more tokens of `token` (pTeX), a run of ordinary characters read in
// one go (`repeatWithPlainRuns`).
Parser<model::TeXs> tokensOf(Parser<model::TeX> token) {
    return makeParser([token = std::move(token)](State& s) -> Reply<model::TeXs> {
        model::TeXs tokens;
        // A run of ordinary characters is a token each. Where the list is full
        // at one, it grows at once to hold the whole run (or to twice its
        // size, as it would anyway), instead of regrowing, and moving its
        // tokens, every few characters.
        const auto addChar = [&tokens, &s](char32_t c) {
            if (tokens.size() == tokens.capacity()) {
                const text::TextView rest = s.rest();
                std::size_t run = 1;
                while (run < rest.size() && isOrdinaryTeXChar(rest[run])) ++run;
                tokens.reserve(std::max(2 * tokens.capacity(), tokens.size() + run));
            }
            tokens.emplace_back().alt.emplace<model::TChar>(model::TChar{c});
        };
        Reply<Unit> r = repeatWithPlainRuns(
            token, s, isOrdinaryTeXChar, addChar, [&tokens](model::TeX&& t) { tokens.push_back(std::move(t)); }, "many");
        if (!r.ok()) return failureAs<model::TeXs>(std::move(r));
        return {std::move(tokens), r.consumed, std::move(r.error)};
    });
}

struct TeXTokens {
    Parser<model::TeX> token;
    Parser<model::TeXs> tokens;
    TeXTokens() {
        Rule<model::TeX> rule("pTeX");
        token = rule.parser();
        tokens = tokensOf(token);
        Parser<model::TeX> ordinary =
            map(noneOf(U"%\\{}"), [](char32_t c) { return model::TeX{model::TChar{c}}; });
        Parser<model::TeX> comment = then(then(charP(U'%'), line()), token);
        Parser<model::TeX> control =
            map(pMacro(), [](Text name) { return model::TeX{model::TMacro{text::encodeUtf8(name)}}; });
        Parser<model::TeX> group = map(groupNesting(brace(tokens)),
                                       [](model::TeXs inner) { return model::TeX{model::TGroup{std::move(inner)}}; });
        rule.define(choice<model::TeX>({ordinary, comment, control, group}));
    }
};

const TeXTokens& texTokens() {
    static const TeXTokens t;
    return t;
}

}  // namespace

Parser<model::TeX> pTeX() { return texTokens().token; }

Parser<model::TeXs> pTeXs() { return texTokens().tokens; }

}  // namespace provana::texreader
