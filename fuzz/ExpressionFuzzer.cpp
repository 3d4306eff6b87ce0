// Fuzz target: the input bytes are one formula, read by the expression
// grammar up to the end of the input, then printed as text and HTML and
// turned into a term (or, when it does not parse, its syntax error rendered).
// It reaches the expression grammar without the document around it, so the
// fuzzer spends its mutations on formulas. Any sanitizer report or escaping
// exception is a finding.
#include "StackWorker.h"
#include "combinator/Parser.h"
#include "combinator/SyntaxError.h"
#include "model/ExprPrint.h"
#include "model/Terms.h"
#include "parser/GrammarExpr.h"
#include "text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace provana;
    const auto text = text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!text) return 0;
    fuzz::runOnStackWorker([&] {
        static const auto formula = combinator::before(parser::expr(), combinator::eof());
        const auto result = combinator::runParser(formula, "formula", *text);
        std::string out;
        if (!result.ok()) {
            out = combinator::showSyntaxError(result.error());
            return;
        }
        out = model::showExpr(result.value());
        model::showsExprHTML(result.value(), out);
        const model::Term term = model::toTerm(result.value());
        model::showsTermText(0, term, out);
        model::showsTermHTML(term, out);
    });
    return 0;
}
