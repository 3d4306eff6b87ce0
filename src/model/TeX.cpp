#include "model/TeX.h"

#include "model/Chars.h"

namespace provana::model {

void showsTeX(const TeX& token, std::string& out) {
    if (const auto* c = std::get_if<TChar>(&token.alt)) {
        appendUtf8(c->ch, out);
    } else if (const auto* m = std::get_if<TMacro>(&token.alt)) {
        out += '\\';
        out += m->name;
    } else if (const auto* g = std::get_if<TGroup>(&token.alt)) {
        out += '{';
        showsTeXs(g->tokens, out);
        out += '}';
    } else {
        const auto& math = std::get<TMath>(token.alt);
        out += math.opening;
        showsTeXs(math.tokens, out);
        out += math.closing;
    }
}

void showsTeXs(const TeXs& tokens, std::string& out) {
    for (const TeX& t : tokens) showsTeX(t, out);
}

}  // namespace provana::model
