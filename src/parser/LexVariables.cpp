#include "parser/LexVariables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "combinator/QuickRefusal.h"
#include "model/TeX.h"
#include "parser/OpGreek.h"
#include "texreader/TeXParse.h"
#include "text/Graphemes.h"
#include "text/Normalization.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;

namespace {

bool isReserved(text::TextView name) {
    const auto& reserved = reservedVarNames();
    return std::any_of(reserved.begin(), reserved.end(),
                       [&](const auto& word) { return name == std::u32string_view(word); });
}

// Whether c goes on an identifier of ASCII characters.
bool isPlainIdentifierChar(char32_t c) { return text::isAsciiLetter(c) || (c >= U'0' && c <= U'9') || c == U'\''; }

// Whether c is an ASCII letter or digit.
bool isAsciiAlphaNum(char32_t c) { return text::isAsciiLetter(c) || (c >= U'0' && c <= U'9'); }

// The identifier of ASCII letters, digits and apostrophes that begins at the
// current place with a letter, with its subscript of one ASCII letter or
// digit if one follows, read directly: what `var` reads there, where the
// name is not reserved and, without a subscript, the parse builds no
// messages at the identifier's end. There the identifier's and the absent
// subscript's failed attempts each leave one error; a subscript's readers
// leave none. `mspace` then runs as it is, and its reply is joined with
// those errors by the sequence rules, as the readers of `var` join them.
// Anything else, and an identifier whose spacing fails, is left to `var`, and
// nothing is read.
[[gnu::noinline]] std::optional<Reply<std::string>> plainIdentifier(State& s, const Parser<Unit>& spacing) {
    const text::TextView rest = s.rest();
    std::size_t n = 1;
    while (n < rest.size() && isPlainIdentifierChar(rest[n])) ++n;
    if (isReserved(rest.substr(0, n))) return std::nullopt;
    std::size_t length = n;
    const bool subscript = n < rest.size() && rest[n] == U'_';
    if (subscript) {
        if (n + 1 >= rest.size() || !isAsciiAlphaNum(rest[n + 1])) return std::nullopt;
        length = n + 2;
        // A letter, mark or number after it may belong to the subscript's
        // character (an ASCII one never does).
        if (length < rest.size() && rest[length] >= 0x80 && text::isAlphaNum(rest[length])) return std::nullopt;
    } else if (n < rest.size() && rest[n] >= 0x80) {
        return std::nullopt;
    }
    const State::Mark start = s.mark();
    const SourcePosition end(s.position().sourceName, start.line, start.column + static_cast<int>(length));
    if (!subscript && s.detailsAt(end)) return std::nullopt;
    s.advanceOnLine(length);
    Reply<Unit> after = spacing.run(s);
    // Spacing that fails (a line break's length never closed, as in "b\\[:")
    // is rare: there `var` runs from the start, which backtracks and labels
    // the failure as its readers do.
    if (!after.ok()) {
        s.reset(start);
        return std::nullopt;
    }
    if (subscript) {
        detail::continueSequence(true, SyntaxError(end), after);
    } else {
        SyntaxError nameError(end, {ErrorMessage::placeholder()});
        SyntaxError suffixError(end, {ErrorMessage::placeholder()});
        detail::continueSequence(false, std::move(suffixError), after);
        detail::continueSequence(true, std::move(nameError), after);
    }
    texreader::detail::dropRepeatedMessages(after.error);
    std::string name(length, '\0');  // ASCII characters alone
    for (std::size_t i = 0; i < length; ++i) name[i] = static_cast<char>(rest[i]);
    return Reply<std::string>{std::move(name), true, std::move(after.error)};
}

// The character of a subscript: a letter, mark or number as `alphaNum` reads
// it, with the letters, marks and numbers after it that a reader sees as part
// of it (one grapheme cluster: its combining marks, the jamo of a Hangul
// syllable). Those add nothing to the messages.
const Parser<std::u32string>& subscriptCharacter() {
    static const Parser<char32_t> first = alphaNum();
    static const Parser<std::u32string> p = makeParser([](State& s) -> Reply<std::u32string> {
        Reply<char32_t> r = first.run(s);
        if (!r.ok()) return failureAs<std::u32string>(std::move(r));
        std::u32string read(1, *r.value);
        text::ClusterState cluster = 0;
        while (!s.atEnd() && text::isAlphaNum(s.peek()) && text::continuesCluster(read.back(), s.peek(), cluster)) {
            read += s.peek();
            s.advance();
        }
        if (read.size() == 1) return {std::move(read), r.consumed, std::move(r.error)};
        return {std::move(read), true, SyntaxError(s.position())};
    });
    return p;
}

// What a variable can begin with: a letter, a group's "{", or a backslash
// followed by the first letter of a Greek name, of a styled or boxed form
// (\fbox, \mathsf, \mathrm, \mathbf) or of a group's prefix (\only,
// \mathop). At any other control sequence, such as the set braces "\{" and
// "\}" that stand around the operands of nested sets and after every element
// of a set, the first-character check refuses at once, without trying each
// Greek name and form in turn.
StartChars varStarts() {
    StartChars starts = StartChars::lettersAnd(U"{");
    for (const std::u32string& name : greek()) starts.addAfterBackslash(name[0]);
    for (char32_t c : std::u32string_view(U"fmo")) starts.addAfterBackslash(c);
    return starts;
}

// p, with plain identifiers read directly (`plainIdentifier`).
Parser<std::string> readingPlainIdentifiers(Parser<std::string> p) {
    return makeParser([p = std::move(p), spacing = texreader::mspace()](State& s) -> Reply<std::string> {
        if (shortcutsTaken() && !s.atEnd() && text::isAsciiLetter(s.peek())) {
            if (std::optional<Reply<std::string>> r = plainIdentifier(s, spacing)) return std::move(*r);
        }
        return p.run(s);
    });
}

// The text of a styled or boxed form, in NFC, as UTF-8.
Parser<std::string> styled(std::u32string_view controlWord, Parser<std::u32string> inner) {
    return map(texreader::smacro1(controlWord, std::move(inner)),
               [](std::u32string text) { return text::encodeUtf8(text::toNfc(std::move(text))); });
}

}  // namespace

const Parser<std::u32string>& varName() {
    static const Parser<std::u32string> p =
        combine([](char32_t first, std::u32string rest) { return first + rest; }, letter(),
                manyChars(orElse(alphaNum(), charP(U'\''))));
    return p;
}

const std::vector<std::u32string>& nonVarGreek() {
    static const std::vector<std::u32string> names{U"Sigma", U"Pi"};
    return names;
}

// The texts that `greekVarParsers` read, in their order.
const std::vector<std::u32string>& greekVarTexts() {
    static const std::vector<std::u32string> texts = [] {
        std::vector<std::u32string> out;
        const auto& excluded = nonVarGreek();
        for (const auto& name : greek()) {
            if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) continue;
            out.push_back(U"\\" + name);
        }
        return out;
    }();
    return texts;
}

const std::vector<Parser<std::u32string>>& greekVarParsers() {
    static const std::vector<Parser<std::u32string>> parsers = [] {
        std::vector<Parser<std::u32string>> ps;
        for (const auto& text : greekVarTexts()) ps.push_back(attempt(string(text)));
        return ps;
    }();
    return parsers;
}

const std::vector<std::u32string>& reservedVarNames() {
    static const std::vector<std::u32string> names{U"false", U"true", U"\\Sigma", U"\\Pi"};
    return names;
}

Parser<std::string> varSuffix(std::u32string name) {
    static const Parser<std::optional<std::u32string>> subscript = optional(then(charP(U'_'), subscriptCharacter()));
    static const Parser<Unit> spacing = texreader::mspace();
    name = text::toNfc(std::move(name));
    Parser<Unit> check = isReserved(name) ? fail<Unit>("Illegal variable name: " + text::encodeUtf8(name))
                                          : pure(Unit{});
    return combine(
        [name = std::move(name)](Unit, std::optional<std::u32string> sub, Unit) {
            std::u32string full = name;
            if (sub) {
                full += U'_';
                // "_" composes with nothing: the NFC of the whole is that of its parts.
                full += text::toNfc(std::move(*sub));
            }
            return text::encodeUtf8(full);
        },
        std::move(check), subscript, spacing);
}

const Parser<std::u32string>& fboxText() {
    static const Parser<std::u32string> p = map(texreader::pTeXs(), [](model::TeXs tokens) {
        std::string out;
        model::showsTeXs(tokens, out);
        return text::decodeUtf8(out).value_or(std::u32string());
    });
    return p;
}

const Parser<std::string>& fboxVar() {
    static const Parser<std::string> p = styled(U"fbox", fboxText());
    return p;
}

const Parser<std::string>& mathsfVar() {
    static const Parser<std::string> p = styled(U"mathsf", varName());
    return p;
}

const Parser<std::string>& mathrmVar() {
    static const Parser<std::string> p = styled(U"mathrm", varName());
    return p;
}

const Parser<std::string>& mathbfVar() {
    static const Parser<std::string> p = styled(U"mathbf", varName());
    return p;
}

namespace {

// The choice of `greekVarParsers`, in their order, with the same outcomes
// and errors. Where shortcuts are taken and a Greek name stands here, the
// parser of the first such name alone runs: each one before it fails without
// consuming input, and the choice gives the reply of the first that consumes
// as that parser gave it. Elsewhere the choice runs as it is. Trying the
// names in turn made a Greek variable late in the list cost dozens of failed
// names, each with its error, at every place it was read.
Parser<std::u32string> greekVarChoice() {
    // The indexes of the texts by the letter after their backslash, in order.
    std::array<std::vector<std::size_t>, 128> byLetter;
    const auto& texts = greekVarTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) byLetter.at(texts[i][1]).push_back(i);
    return makeParser([plain = choice(greekVarParsers()), byLetter = std::move(byLetter)](State& s) -> Reply<std::u32string> {
        const text::TextView rest = s.rest();
        if (shortcutsTaken() && rest.size() > 1 && rest[0] == U'\\' && rest[1] < byLetter.size()) {
            for (std::size_t i : byLetter[rest[1]]) {
                if (rest.starts_with(std::u32string_view(greekVarTexts()[i]))) return greekVarParsers()[i].run(s);
            }
        }
        return plain.run(s);
    });
}

}  // namespace

const Parser<std::string>& rawVar() {
    // Every form begins with a letter or a backslash.
    static const Parser<std::string> p = refusingQuickly(StartChars::lettersAnd(U"\\"), choice<std::string>({
        bind(varName(), varSuffix),
        bind(greekVarChoice(), varSuffix),
        fboxVar(),
        mathsfVar(),
        mathrmVar(),
        mathbfVar(),
    }));
    return p;
}

const Parser<std::string>& var() {
    static const Parser<std::string> p = readingPlainIdentifiers(
        refusingQuickly(varStarts(), label(texreader::wrapped(rawVar()), "<variable>")));
    return p;
}

}  // namespace provana::parser
