/*
 * Turns a hint text into tokens and renders laws and hint items as short strings, so that outcome
 * can describe a parser's reply on one comparable line.
 */
#include "HintRun.h"

#include "texreader/TeXParse.h"

#include <stdexcept>
#include <variant>

namespace provana::checker::testing {

model::TeXs hintTokens(std::string_view utf8) {
    std::u32string text = model::codePoints(utf8);
    // The eof makes text left over after the last token an error, where many alone could stop
    // there and return the tokens read so far.
    auto tokens = combinator::runParser(combinator::before(combinator::many(texreader::pTeX()), combinator::eof()),
                                        "", text);
    if (!tokens.ok()) throw std::invalid_argument("not a token list: " + std::string(utf8.substr(0, 40)));
    return tokens.value();
}

std::string firstNumber(const model::Law& law) { return law.numbers.empty() ? "?" : law.numbers.front(); }

std::string numbers(const std::vector<model::Law>& laws) {
    std::string out;
    for (const model::Law& law : laws) out += (out.empty() ? "" : " ") + firstNumber(law);
    return out;
}

std::string showItems(const HintItems& items) {
    std::string out = "[";
    for (const HintItem& item : items) {
        // A size above 1 means an item already follows the bracket, so no items give [].
        if (out.size() > 1) out += ' ';
        if (const auto* thm = std::get_if<THM>(&item)) {
            out += "THM" + firstNumber(thm->law);
        } else if (std::holds_alternative<SUBST>(item)) {
            out += "SUBST";
        } else {
            out += "PAREN";
        }
    }
    return out + "]";
}

}  // namespace provana::checker::testing
