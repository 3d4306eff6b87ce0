#include "parser/LexLiterals.h"

#include <optional>

#include "combinator/QuickRefusal.h"
#include "model/DecimalTexts.h"
#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;

namespace {

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

const Parser<std::u32string>& pInt() {
    static const Parser<std::u32string> p = [] {
        Parser<char32_t> oneDigit = digit();
        Parser<std::u32string> digits = many1Chars(oneDigit);
        Parser<std::u32string> signedDigits =
            combine([](char32_t sign, std::u32string ds) { return sign + ds; }, charP(U'-'), digits);
        Parser<std::u32string> literal = label(orElse(signedDigits, digits), "<integer>");
        // Where a digit stands, the sign's test fails without consuming and
        // the digits consume, so the literal is what the digits give: with
        // shortcuts taken they are read without the other tests, the ASCII
        // digits without their own tests (`repeatWithPlainRuns`), and the run
        // carries the error of the test that fails where it ends, as the
        // repetition of the digits' tests does.
        Parser<std::u32string> direct = makeParser([literal, oneDigit](State& s) -> Reply<std::u32string> {
            if (!shortcutsTaken() || s.atEnd() || !isAsciiDigit(s.peek())) return literal.run(s);
            std::u32string text;
            const auto add = [&text](char32_t c) { text.push_back(c); };
            Reply<Unit> r = repeatWithPlainRuns(oneDigit, s, isAsciiDigit, add, add, "many1Chars");
            if (!r.ok()) return failureAs<std::u32string>(std::move(r));
            return {std::move(text), r.consumed, std::move(r.error)};
        });
        return attempt(before(direct, texreader::mspace()));
    }();
    return p;
}

namespace {

// The value of a literal of a few digits (with its sign), computed in a
// machine word; none for a longer one.
std::optional<mpz_class> smallValue(const std::u32string& literal) {
    const std::size_t first = !literal.empty() && literal[0] == U'-' ? 1 : 0;
    if (literal.size() == first || literal.size() - first > 9) return std::nullopt;
    unsigned long value = 0;
    for (std::size_t i = first; i < literal.size(); ++i) {
        if (!isAsciiDigit(literal[i])) return std::nullopt;
        value = value * 10 + (literal[i] - U'0');
    }
    mpz_class out(value);
    if (first == 1) out = -out;
    return out;
}

}  // namespace

const Parser<mpz_class>& pInteger() {
    static const Parser<mpz_class> p = makeParser([](State& s) -> Reply<mpz_class> {
        Reply<std::u32string> r = pInt().run(s);
        if (!r.ok()) return failureAs<mpz_class>(std::move(r));
        if (std::optional<mpz_class> small = smallValue(*r.value)) {
            return {std::move(small), r.consumed, std::move(r.error)};
        }
        std::string literal = text::encodeUtf8(*r.value);
        mpz_class value;
        if (value.set_str(literal, 10) != 0) {
            SyntaxError error = failureAt(s, "Internal error: Integer parsing inconsistency: " + literal);
            mergeIntoLater(std::move(r.error), error);
            return consumedError<mpz_class>(std::move(error));
        }
        // The printers take a long literal's text from here, not converting its value back.
        model::rememberDecimalText(value, literal);
        return {std::optional<mpz_class>(std::move(value)), r.consumed, std::move(r.error)};
    });
    return p;
}

}  // namespace provana::parser
