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
// always no operator stands there. `checked` puts the first-character check
// of combinator/QuickRefusal.h in front of a plain recogniser or choice,
// knowing which characters can begin a spelling and which can follow a
// backslash in one. Everywhere else the plain parser runs.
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
#include "combinator/QuickRefusal.h"
#include "model/Builders.h"
#include "parser/OpTokens.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using combinator::StartChars;

// The characters with which `spelling` can begin, added to `starts`.
void addStarts(StartChars& starts, const Spelling& spelling);
// The group openers that `texreader::wrapped` accepts: "{", "\only", "\mathop".
void addGroupOpeners(StartChars& starts);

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
    for (const auto& s : spellings) addStarts(r.starts, s);
    if (inGroups) {
        addGroupOpeners(r.starts);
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
    return combinator::refusingQuickly(r.starts, r.plain);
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
