/*
 * Shows operators as bare characters, taking them out of their builders first, and writes expected
 * success lines in the layout that `outcome` gives after input was consumed.
 */
#include "OpOutcome.h"

namespace provana::parser::testing {

std::string showResult(char32_t c) { return utf8(std::u32string_view(&c, 1)); }
std::string showResult(const model::BinBuilder& b) { return showResult(model::unBin(b)); }
std::string showResult(const model::UnBuilder& b) { return showResult(model::unUn(b)); }

std::string ok(char32_t op, std::string_view rest) {
    std::string out = "ok ";
    out += showResult(op);
    out += " rest=\"";
    out += rest;
    out += '"';
    return out;
}

}  // namespace provana::parser::testing
