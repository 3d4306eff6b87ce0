// Recognisers built from rows of data, and the first-character check that
// keeps them cheap.
//
// A recogniser reads one spelling of its operator (see OpTokens.h) and
// yields a fixed result, the operator's builder or character. `recogniser`
// makes the plain parser of a row: the ordered choice of its spellings
// followed by the result, for some operators also read inside groups
// (`texreader::wrapped`). `choiceOf` makes the ordered choice over several
// recognisers, adding no label and no backtracking.
//
// The operator choices run after every operand of every formula, and almost
// always no operator stands there. `checked` puts a first-character check in
// front of a plain recogniser or choice: it knows which characters can begin
// a spelling and which can follow a backslash in one; where the input begins
// with neither, it answers at once with the failure that the plain parser
// gives there (the same outcome, position and messages, in the same order),
// which it learnt once by running the plain parser on a probe input.
// Everywhere else the plain parser runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "parser/OpTokens.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

// The characters with which a recogniser's spellings can begin.
struct StartChars {
    std::u32string first;           // first characters other than the backslash
    bool backslash = false;         // whether some spelling begins with a backslash
    std::u32string afterBackslash;  // the characters that follow that backslash
    bool anyAfterBackslash = false; // some spelling is a backslash alone

    void add(const Spelling& spelling);
    // The group openers that `texreader::wrapped` accepts: "{", "\only", "\mathop".
    void addGroupOpeners();
    void add(const StartChars& other);
};

// How a plain parser ended on a probe input.
struct ProbeReply {
    bool ok;
    bool consumed;
    combinator::SyntaxError error;
};

// The failures of a plain parser at places where none of its spellings can
// begin, learnt from probe inputs.
class QuickRefusal {
public:
    using Probe = std::function<ProbeReply(std::u32string_view)>;
    QuickRefusal(const StartChars& starts, const Probe& probe);

    // When no spelling can begin at the current place, puts the plain
    // parser's error there into `error` and answers true.
    bool refuses(const combinator::State& s, combinator::SyntaxError& error) const;

private:
    // A probe's messages; the placeholders stand for the character found.
    struct Shape {
        bool usable = false;
        combinator::MessageList messages;
        std::vector<bool> placeholder;
        combinator::MessageList summary;  // where messages are not built
    };
    struct CharSet {
        std::array<std::uint64_t, 2> ascii{};
        std::u32string other;  // sorted
        explicit CharSet(std::u32string_view chars);
        bool contains(char32_t c) const;
    };
    // The shape of the probe's failure on `input`, whose first character, if
    // given, is the only one besides the placeholder named as found.
    Shape learn(const Probe& probe, std::u32string_view input, std::optional<char32_t> firstFound) const;
    combinator::MessageList instantiate(const Shape& shape, const combinator::ErrorMessage& found) const;

    CharSet first_;
    bool backslash_;
    CharSet afterBackslash_;
    bool anyAfterBackslash_;
    Shape other_, otherAtEnd_, backslashOther_, backslashAtEnd_;
};

// A recogniser: its plain parser and the characters its spellings begin with.
template <class T>
struct Recogniser {
    Parser<T> plain;
    StartChars starts;
};

// The recogniser of the spellings, yielding `result`; read also inside groups
// when `inGroups`.
template <class T>
Recogniser<T> recogniser(const std::vector<Spelling>& spellings, T result, bool inGroups = false) {
    Recogniser<T> r;
    Parser<T> p = combinator::map(spellingChoice(spellings), [result = std::move(result)](Unit) { return result; });
    for (const auto& s : spellings) r.starts.add(s);
    if (inGroups) {
        r.starts.addGroupOpeners();
        p = texreader::wrapped(std::move(p));
    }
    r.plain = std::move(p);
    return r;
}

// The ordered choice over the recognisers.
template <class T>
Recogniser<T> choiceOf(const std::vector<Recogniser<T>>& members) {
    Recogniser<T> r;
    std::vector<Parser<T>> parsers;
    for (const auto& m : members) {
        parsers.push_back(m.plain);
        r.starts.add(m.starts);
    }
    r.plain = combinator::choice(std::move(parsers));
    return r;
}

// The plain parser with the first-character check in front.
template <class T>
Parser<T> checked(const Recogniser<T>& r) {
    Parser<T> plain = r.plain;
    auto refusal = std::make_shared<const QuickRefusal>(r.starts, [plain](std::u32string_view input) {
        combinator::State s(input, combinator::SourcePosition());
        combinator::Reply<T> reply = plain.run(s);
        return ProbeReply{reply.ok(), reply.consumed, std::move(reply.error)};
    });
    return combinator::makeParser([plain, refusal](combinator::State& s) -> combinator::Reply<T> {
        combinator::SyntaxError error;
        if (refusal->refuses(s, error)) return combinator::emptyError<T>(std::move(error));
        return plain.run(s);
    });
}

// One operator as data: its name, the character of its node (or, for a
// quantifier symbol, the quantifier's character), its spellings as written
// (OpTokens.h), and whether it is also read inside groups.
struct OpRow {
    std::string_view name;
    char32_t op;
    std::u32string_view spellings;
    bool inGroups = false;
};

// A prefix or postfix operator as data: its name, its builder, its spellings.
struct UnaryOpRow {
    std::string_view name;
    model::Expr (*builder)(const model::Expr&);
    std::u32string_view spellings;
};

// The recogniser of a binary operator's row, yielding `model::binaryBuilder` of its character.
Recogniser<model::BinBuilder> binaryRecogniser(const OpRow& row);
// The recogniser of a unary operator's row, yielding its builder.
Recogniser<model::UnBuilder> unaryRecogniser(const UnaryOpRow& row);

// The checked recognisers of the rows, and the checked choice over them.
std::vector<Parser<model::BinBuilder>> checkedAll(const std::vector<Recogniser<model::BinBuilder>>& rs);

}  // namespace provana::parser
