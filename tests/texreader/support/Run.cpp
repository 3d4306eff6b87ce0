#include "Run.h"

#include "text/Utf8.h"

namespace provana::texreader::testing {

std::u32string decode(std::string_view utf8) {
    auto text = text::decodeUtf8(utf8);
    return text ? *text : std::u32string();
}

std::string encode(std::u32string_view text) {
    return text::encodeUtf8(text);
}

std::string showValue(const model::TeX& token) {
    if (const auto* c = std::get_if<model::TChar>(&token.alt)) return "C(" + encode(std::u32string(1, c->ch)) + ")";
    if (const auto* m = std::get_if<model::TMacro>(&token.alt)) return "M(" + m->name + ")";
    if (const auto* g = std::get_if<model::TGroup>(&token.alt)) return "G" + showValue(g->tokens);
    return "?";
}

std::string showValue(const model::TeXs& tokens) {
    std::string out = "[";
    for (std::size_t i = 0; i < tokens.size(); ++i) out += (i ? " " : "") + showValue(tokens[i]);
    return out + "]";
}

}  // namespace provana::texreader::testing
