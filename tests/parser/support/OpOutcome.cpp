#include "OpOutcome.h"

#include "text/Utf8.h"

namespace provana::parser::testing {

std::string utf8(std::u32string_view text) { return text::encodeUtf8(text); }

std::string showResult(char32_t c) { return utf8(std::u32string_view(&c, 1)); }
std::string showResult(const model::BinBuilder& b) { return showResult(model::unBin(b)); }
std::string showResult(const model::UnBuilder& b) { return showResult(model::unUn(b)); }

}  // namespace provana::parser::testing
