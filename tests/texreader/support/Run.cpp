/*
 * Converts between UTF-8 and code points for the test tables, writes TeX tokens by structure, and
 * supplies two small readers built on the combinators. Groups are shown recursively, through the
 * list form of showValue.
 */
#include "Run.h"

#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::texreader::testing {

std::u32string decode(std::string_view utf8) {
    // Ill-formed UTF-8 becomes the empty text, so a case with bad bytes would run as empty input
    // and not report the decoding error.
    auto text = text::decodeUtf8(utf8);
    return text ? *text : std::u32string();
}

std::string encode(std::u32string_view text) {
    return text::encodeUtf8(text);
}

std::string enclosed(char open, std::string_view text, char close) {
    std::string out(1, open);
    out += text;
    out += close;
    return out;
}

std::string showValue(const model::TeX& token) {
    if (const auto* c = std::get_if<model::TChar>(&token.alt)) {
        std::string out = "C(";
        out += encode(std::u32string_view(&c->ch, 1));
        out += ')';
        return out;
    }
    if (const auto* m = std::get_if<model::TMacro>(&token.alt)) {
        std::string out = "M(";
        out += m->name;
        out += ')';
        return out;
    }
    if (const auto* g = std::get_if<model::TGroup>(&token.alt)) {
        std::string out = "G";
        // The brackets come from the list form, so "{}" shows as G[].
        out += showValue(g->tokens);
        return out;
    }
    return "?";
}

combinator::Parser<char32_t> token() {
    return combinator::before(combinator::letter(), mspace());
}

combinator::Parser<std::u32string> word() {
    return combinator::many1Chars(combinator::letter());
}

}  // namespace provana::texreader::testing
