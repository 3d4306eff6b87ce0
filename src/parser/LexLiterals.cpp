#include "parser/LexLiterals.h"

#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;

const Parser<std::u32string>& pInt() {
    static const Parser<std::u32string> p = [] {
        Parser<std::u32string> digits = many1Chars(digit());
        Parser<std::u32string> signedDigits =
            combine([](char32_t sign, std::u32string ds) { return sign + ds; }, charP(U'-'), digits);
        Parser<std::u32string> literal = label(orElse(signedDigits, digits), "<integer>");
        return attempt(before(literal, texreader::mspace()));
    }();
    return p;
}

const Parser<mpz_class>& pInteger() {
    static const Parser<mpz_class> p = makeParser([](State& s) -> Reply<mpz_class> {
        Reply<std::u32string> r = pInt().run(s);
        if (!r.ok()) return failureAs<mpz_class>(std::move(r));
        std::string literal = text::encodeUtf8(*r.value);
        mpz_class value;
        if (value.set_str(literal, 10) != 0) {
            SyntaxError error = failureAt(s, "Internal error: Integer parsing inconsistency: " + literal);
            mergeIntoLater(std::move(r.error), error);
            return consumedError<mpz_class>(std::move(error));
        }
        return {std::optional<mpz_class>(std::move(value)), r.consumed, std::move(r.error)};
    });
    return p;
}

}  // namespace provana::parser
