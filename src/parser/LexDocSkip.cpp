#include "parser/LexDocSkip.h"

#include "texreader/TeXParse.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace provana::parser {

using namespace combinator;

namespace {

// Alternative 4: a separator or punctuation character other than these four.
bool isTextMark(char32_t c) {
    if (c == U'\\' || c == U'{' || c == U'}' || c == U'$') return false;
    return text::isSeparator(c) || text::isPunctuation(c);
}

// The characters other than the backslash with which a text-spacing item begins.
bool beginsSpacing(char32_t c) {
    switch (c) {
        case U' ':
        case U'~':
        case U'\t':
        case U'\n':
        case U'\r':
        case U'\f':
        case U'%':
            return true;
        default:
            return false;
    }
}

// Whether the spacing item reads the character c by itself, whatever follows
// it: its text is c and it carries no error.
bool isItemOfItsOwn(const Parser<std::u32string>& item, char32_t c) {
    for (char32_t next : std::u32string_view(U" ~\t\n\r\f%\\a\x01")) {
        const char32_t input[] = {c, next};
        State s(std::u32string_view(input, 2), SourcePosition());
        Reply<std::u32string> r = item.run(s);
        if (!r.ok() || !r.consumed || *r.value != std::u32string(1, c) || s.offset() != 1 || !r.error.empty()) {
            return false;
        }
    }
    return true;
}

struct Alternatives {
    Parser<std::u32string> word = many1Chars(alphaNum());
    Parser<std::u32string> spacing = texreader::texspace();
    Parser<std::u32string> controlSequence = texreader::pMacro0();
    Parser<std::u32string> mark = map(satisfy(isTextMark), [](char32_t c) { return std::u32string(1, c); });
    Parser<std::u32string> all = choice<std::u32string>({word, spacing, controlSequence, mark});
    InternedString letterOrDigit{"letter or digit"};

    // For runs of plain spacing characters: the rest of a run of items, the
    // characters that are items of their own, and the item, whose
    // first-character check gives its failure where no spacing begins.
    Parser<std::u32string> spacingRest = texreader::texspace0();
    std::u32string plainSpacing;
    Parser<std::u32string> spacingItem = texreader::texspaceItem();

    Alternatives() {
        for (char32_t c : std::u32string_view(U" ~\t\n\r\f")) {
            if (isItemOfItsOwn(texreader::texspaceItem(), c)) plainSpacing += c;
        }
    }
    bool isPlainSpacing(char32_t c) const { return plainSpacing.find(c) != std::u32string::npos; }
};

const Alternatives& alternatives() {
    static const Alternatives a;
    return a;
}

// The ordered choice of the four alternatives, with its outcome known from
// the first character: where an alternative must consume input, the ones
// before it fail there without consuming, so the choice's outcome is that
// alternative's own. Failures without consuming input, and the backslash,
// go through the whole choice. Words, runs of plain spacing and single marks
// are read here directly, with the outcome their alternative would give.
Reply<std::u32string> skipPiece(State& s) {
    const Alternatives& a = alternatives();
    if (s.atEnd()) return a.all.run(s);
    char32_t c = s.peek();
    if (text::isAlphaNum(c)) {
        // The word, as its repetition reads it: the run, then the failed
        // attempt at the character after it.
        std::u32string word;
        do {
            word += c;
            s.advance();
        } while (!s.atEnd() && text::isAlphaNum(c = s.peek()));
        ErrorMessage found = s.atEnd() ? ErrorMessage::unexpectedEndOfInput() : ErrorMessage::unexpectedInput(c);
        return consumedOk(std::move(word), s.error({ErrorMessage::expectedItem(a.letterOrDigit), found}));
    }
    if (a.isPlainSpacing(c)) {
        // The run of items as their repetition reads it: where no spacing
        // begins, the next item fails as its first-character check says;
        // elsewhere the repetition goes on, and its failed attempt is the
        // run's error.
        std::u32string run;
        do {
            run += c;
            s.advance();
        } while (!s.atEnd() && a.isPlainSpacing(c = s.peek()));
        SyntaxError noSpacing;
        if (!s.atEnd() && !beginsSpacing(c) && c != U'\\' && a.spacingItem.refuses(s, noSpacing)) {
            return consumedOk(std::move(run), std::move(noSpacing));
        }
        Reply<std::u32string> rest = a.spacingRest.run(s);
        if (!rest.ok()) return consumedError<std::u32string>(std::move(rest.error));
        return consumedOk(run + *rest.value, std::move(rest.error));
    }
    if (beginsSpacing(c)) {
        Reply<std::u32string> r = a.spacing.run(s);
        if (r.ok() || r.consumed) return r;
        return a.all.run(s);
    }
    if (c != U'\\' && isTextMark(c)) {
        s.advance();
        return consumedOk(std::u32string(1, c), SyntaxError(s.position()));
    }
    return a.all.run(s);
}

}  // namespace

const Parser<std::u32string>& docSkip() {
    static const Parser<std::u32string> p = makeParser(skipPiece);
    return p;
}

namespace {

bool isControlWordLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// The first place at or after `from` and before `to` (the end of the text
// by default) that holds c, or npos. Characters of one byte are searched by
// memchr.
std::size_t findChar(text::TextView text, char32_t c, std::size_t from, std::size_t to = text::TextView::npos) {
    to = std::min(to, text.size());
    if (from >= to) return text::TextView::npos;
    if (text.width() == 1) {
        const void* at = std::memchr(text.bytes() + from, static_cast<int>(c), to - from);
        return at == nullptr ? text::TextView::npos
                             : static_cast<std::size_t>(static_cast<const unsigned char*>(at) - text.bytes());
    }
    for (std::size_t i = from; i < to; ++i)
        if (text[i] == c) return i;
    return text::TextView::npos;
}

// The end of the control word that begins with the backslash at `at`.
std::size_t controlWordEnd(text::TextView text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && isControlWordLetter(text[end])) ++end;
    return end;
}

// Whether a backslash begins a control word that TeX reads: it is not in a
// comment and is not the second character of a control symbol such as "\\".
// A line is read from its start, once: the backslashes asked about on one
// line come in order, and the reading goes on from where it stopped for the
// one before.
class ControlWordReading {
public:
    explicit ControlWordReading(text::TextView text) : text_(text) {}

    // Whether the backslash at `at`, on the line that begins at `lineStart`,
    // begins a control word.
    bool begins(std::size_t lineStart, std::size_t at) {
        if (read_ < lineStart) {
            read_ = lineStart;
            inComment_ = false;
        }
        while (!inComment_ && read_ < at) {
            const char32_t c = text_[read_];
            if (c == U'%') {
                inComment_ = true;
            } else if (c != U'\\') {
                ++read_;
            } else if (isControlWordLetter(text_[read_ + 1])) {
                read_ = controlWordEnd(text_, read_);
            } else {
                read_ += 2;  // a control symbol, such as "\%" or "\\", with its character
            }
        }
        return !inComment_ && read_ == at;  // past it where it is the character of a control symbol
    }

private:
    text::TextView text_;
    std::size_t read_ = 0;    // how far the current line is read
    bool inComment_ = false;  // whether a "%" stands on it before `read_`
};

// The end of "{", "calc", "}" with blanks around each, from `at` (just after
// "\begin"); npos where they do not stand there.
std::size_t endOfCalcName(text::TextView text, std::size_t at) {
    const std::size_t n = text.size();
    auto blanks = [&](std::size_t i) {
        while (i < n && isBlank(text[i])) ++i;
        return i;
    };
    std::size_t i = blanks(at);
    if (i >= n || text[i] != U'{') return text::TextView::npos;
    i = blanks(i + 1);
    for (char32_t c : std::u32string_view(U"calc")) {
        if (i >= n || text[i] != c) return text::TextView::npos;
        ++i;
    }
    i = blanks(i);
    if (i >= n || text[i] != U'}') return text::TextView::npos;
    return i + 1;
}

}  // namespace

std::vector<model::CalcAsText> calcBeginsIn(text::TextView text, int line) {
    // Backslashes are looked for directly; only a "\begin{calc}" found so
    // costs a look at its line: the line ends from the last one found on are
    // counted, and its line is read from where the reading of the last one
    // stopped (from its start on a new line). Each character is looked at
    // once, however many stand on one line.
    std::vector<model::CalcAsText> found;
    std::size_t counted = 0;    // `line` is the line of text[counted]
    std::size_t lineStart = 0;  // where that line begins (the text's start counts as one)
    ControlWordReading reading(text);
    constexpr std::u32string_view begin = U"begin";
    for (std::size_t at = findChar(text, U'\\', 0); at != text::TextView::npos;
         at = findChar(text, U'\\', at + 1)) {
        const std::size_t wordEnd = controlWordEnd(text, at);
        if (wordEnd - at - 1 != begin.size() || !(text.substr(at + 1, begin.size()) == begin)) continue;
        const std::size_t close = endOfCalcName(text, wordEnd);
        if (close == text::TextView::npos) continue;
        for (std::size_t end = findChar(text, U'\n', counted, at); end != text::TextView::npos;
             end = findChar(text, U'\n', end + 1, at)) {
            ++line;
            lineStart = end + 1;
        }
        counted = at;
        if (!reading.begins(lineStart, at)) continue;
        found.push_back({line, text::encodeUtf8(text.substr(at, close - at).str())});
    }
    return found;
}

}  // namespace provana::parser
