/*
 * Parses the theorem number that opens a text into its laws, takes the equations from each law's
 * term and renders them as lines, each function here feeding the next.
 */
#include "checker/Equs.h"

#include "checker/HintLaws.h"
#include "combinator/Parser.h"
#include "laws/Rules.h"
#include "model/Terms.h"

#include <cstdio>

namespace provana::checker {

std::vector<model::Law> thms(std::u32string_view text) {
    auto result = combinator::parseValue(pThNum(), text);
    // A failed parse becomes an empty list, so the callers below yield no equations and print
    // nothing.
    if (!result) return {};
    return std::move(*result);
}

std::vector<std::pair<matching::Term, matching::Term>> equs(std::u32string_view text) {
    std::vector<std::pair<matching::Term, matching::Term>> out;
    for (const model::Law& law : thms(text))
        for (auto& e : laws::equationsP(model::toTerm(law.formula))) out.push_back(std::move(e));
    return out;
}

void showsEqus(std::u32string_view text, std::string& out) {
    for (const auto& [left, right] : equs(text)) {
        // Joins the two sides under an = node so that the term printer lays out the whole
        // equation.
        model::showsTermText(0, matching::apply(U'=', {left, right}), out);
        out += '\n';
    }
}

void printEqus(std::u32string_view text) {
    std::string out;
    showsEqus(text, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Flushed so the listing leaves stdio's buffer before the function returns.
    std::fflush(stdout);
}

}  // namespace provana::checker
