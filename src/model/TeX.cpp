/*
 * Prints tokens by mutual recursion: the list printer passes on whatever is not an ASCII
 * character, and the token printer calls back for nested lists, so stack depth follows nesting.
 */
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
        // A fifth alternative added to the variant would land here and make std::get throw.
        const auto& math = std::get<TMath>(token.alt);
        out += math.opening;
        showsTeXs(math.tokens, out);
        out += math.closing;
    }
}

void showsTeXs(const TeXs& tokens, std::string& out) {
    // Most tokens are single ASCII characters: their runs are gathered and
    // appended at once.
    char run[64];
    std::size_t n = 0;
    for (const TeX& t : tokens) {
        const auto* c = std::get_if<TChar>(&t.alt);
        if (c != nullptr && c->ch < 0x80) {
            // The 65th ASCII character in a row finds the buffer full and flushes it first.
            if (n == sizeof run) {
                out.append(run, n);
                n = 0;
            }
            run[n++] = static_cast<char>(c->ch);
            continue;
        }
        // Gathered characters must go out before this token to keep the order; n may be 0, which
        // appends nothing.
        out.append(run, n);
        n = 0;
        showsTeX(t, out);
    }
    out.append(run, n);
}

}  // namespace provana::model
