#include "parser/GrammarAtoms.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "combinator/ControlWordFailures.h"
#include "combinator/LearntRefusals.h"
#include "combinator/QuickRefusal.h"
#include "model/Builders.h"
#include "parser/GrammarExpr.h"
#include "parser/GrammarRules.h"
#include "parser/LexConstants.h"
#include "parser/LexLiterals.h"
#include "parser/LexQuantifiers.h"
#include "parser/LexSeparators.h"
#include "parser/LexVariables.h"
#include "parser/OpBinary.h"
#include "parser/OpChoice.h"
#include "parser/OpQuantifiers.h"
#include "parser/OpRelations.h"
#include "parser/OpUnary.h"
#include "texreader/TeXParse.h"
#include "text/Unicode.h"

namespace provana::parser {

using namespace combinator;
using model::Dummy;
using model::Expr;

namespace {

using Dummies = std::vector<Dummy>;
using OptExpr = std::optional<Expr>;

// One alternative of `checkedChoice`: the parser, and the characters it can begin with.
template <class T>
struct Alternative {
    Parser<T> parser;
    StartChars starts;
};

// The ordered choice over the alternatives, with the same outcomes and
// errors; an alternative that cannot begin at the current character (or at
// the end of the input) is not run, and its failure there, which its
// first-character check knows (combinator/QuickRefusal.h), stands in its
// place. Atoms and quantifiers are tried at many places where they cannot
// begin: an atom after every operand, where a relation statement might
// follow; a quantifier after every opening parenthesis. Where no alternative
// can begin, the choice refuses (`Parser::refuses`) with those failures
// merged in order. The failures of the alternatives passed over are merged
// only when the choice fails or an alternative that runs consumes nothing:
// when it consumes input, its reply is the choice's.
template <class T>
class CheckedChoiceNode final : public ParserNode<T> {
public:
    explicit CheckedChoiceNode(std::vector<Alternative<T>> alternatives) {
        if (alternatives.size() > 32) throw InternalError("checkedChoice: more than 32 alternatives");
        for (std::size_t i = 0; i < alternatives.size(); ++i) {
            refusals_.push_back(std::make_unique<QuickRefusal>(alternatives[i].starts, probeOf(alternatives[i].parser)));
            parsers_.push_back(std::move(alternatives[i].parser));
            for (char32_t c = 0; c < asciiLimit; ++c) {
                if (refusals_[i]->mayBeginWith(c)) mayBeginAscii_[c] |= std::uint32_t{1} << i;
            }
        }
    }

    Reply<T> run(State& s) const override {
        const bool checked = shortcutsTaken();
        SyntaxError error(s.position());
        std::size_t passed = 0;  // the alternatives from here on were passed over and are not merged yet
        for (std::size_t i = 0; i < parsers_.size(); ++i) {
            if (checked && passesOver(s, i)) continue;
            Reply<T> r = parsers_[i].run(s);
            if (r.consumed) return r;
            mergePassed(s, passed, i, error);
            passed = i + 1;
            if (decidesChoice(r, error)) return r;
        }
        mergePassed(s, passed, parsers_.size(), error);
        return emptyError<T>(std::move(error));
    }

    // The refusal is learnt per character (`LearntRefusals`): the atom's is
    // asked after every operand.
    bool refuses(const State& s, SyntaxError& error) const override {
        if (!shortcutsTaken()) return false;
        const auto checkedRefuses = [this](std::size_t, const State& at, SyntaxError& e) { return refusesByChecks(at, e); };
        if (const LearntRefusals::Entry* learnt = refusal_.at(s, checkedRefuses)) {
            SyntaxError merged(s.position());
            if (LearntRefusals::mergeRun(*learnt, 0, s, merged) == 0) return false;
            error = std::move(merged);
            return true;
        }
        return refusesByChecks(s, error);
    }

private:
    bool refusesByChecks(const State& s, SyntaxError& error) const {
        for (std::size_t i = 0; i < parsers_.size(); ++i) {
            if (!passesOver(s, i)) return false;
        }
        SyntaxError merged(s.position());
        mergePassed(s, 0, parsers_.size(), merged);
        error = std::move(merged);
        return true;
    }

    static constexpr char32_t asciiLimit = 128;

    // Whether alternative i cannot begin here and its failure here is known.
    bool passesOver(const State& s, std::size_t i) const {
        if (!s.atEnd()) {
            const char32_t c = s.peek();
            const bool mayBegin = c < asciiLimit ? ((mayBeginAscii_[c] >> i) & 1) != 0 : refusals_[i]->mayBeginWith(c);
            if (mayBegin) return false;
        }
        return refusals_[i]->knowsFailureAtFirst(s);
    }
    // Merges the failures of the alternatives from `from` to `to`, passed over, into `error`.
    void mergePassed(const State& s, std::size_t from, std::size_t to, SyntaxError& error) const {
        for (std::size_t k = from; k < to; ++k) refusals_[k]->mergeFailureAtFirst(s, error);
    }

    std::vector<Parser<T>> parsers_;
    std::vector<std::unique_ptr<QuickRefusal>> refusals_;
    std::array<std::uint32_t, asciiLimit> mayBeginAscii_{};
    LearntRefusals refusal_{1};
};

template <class T>
Parser<T> checkedChoice(std::vector<Alternative<T>> alternatives) {
    return Parser<T>(std::make_shared<const CheckedChoiceNode<T>>(std::move(alternatives)));
}

Expr tupleOf(std::vector<Expr> elements) {
    if (elements.size() == 1) return std::move(elements.front());
    return model::tuple(elements);
}

// The spellings of the operator `op` in the rows.
void addSpellings(const std::vector<OpRow>& rows, char32_t op, StartChars& starts) {
    for (const auto& row : rows) {
        if (row.op != op) continue;
        for (const auto& spelling : parseSpellings(row.spellings)) addStarts(starts, spelling);
    }
}

// The entries of `pQuantOp`, one per entry of the quantifier table: the
// quantifier symbol, else the binary operator (as its character), all or
// nothing, possibly inside groups; each tried only where one of its
// spellings or a group can begin.
Parser<char32_t> makeQuantOp() {
    std::vector<Alternative<char32_t>> entries;
    for (const auto& entry : quantOpParsers()) {
        Parser<char32_t> binary = map(entry.binaryOp, [](const model::BinBuilder& b) { return model::unBin(b); });
        StartChars starts;
        addSpellings(quantifierTable(), entry.key.second, starts);
        addSpellings(calcOpTable(), entry.key.first, starts);
        addSpellings(otherBinOpTable(), entry.key.first, starts);
        addGroupOpeners(starts);
        // The choice passes over an entry by its first character alone: at a
        // backslash the entry runs whatever follows, and no failure after a
        // backslash is learnt.
        if (starts.backslash) starts.addFirst(U'\\');
        entries.push_back({texreader::wrapped(attempt(orElse(entry.quantSymbol, std::move(binary)))), std::move(starts)});
    }
    return checkedChoice(std::move(entries));
}

// After the bound variables of a comprehension: the range and the term.
Parser<std::pair<OptExpr, OptExpr>> makeSetComprTail(const Parser<Expr>& e) {
    auto emptyRange = map(then(pWithspot(), e), [](Expr term) { return std::pair<OptExpr, OptExpr>(std::nullopt, term); });
    auto withRange = combine([](OptExpr range, OptExpr term) { return std::pair<OptExpr, OptExpr>(range, term); },
                             then(pWith(), optional(e)), optional(then(pSpot(), e)));
    return orElse(std::move(emptyRange), std::move(withRange));
}

const Parser<std::pair<OptExpr, OptExpr>>& setComprTail() {
    static const Parser<std::pair<OptExpr, OptExpr>> p = makeSetComprTail(grammar::exprRules().expr.parser());
    return p;
}

// Whether the text begins with a constant's spelling (a character or a
// control word of the table), then blanks and a comma.
bool loneConstantBeforeComma(text::TextView rest) {
    for (const ConstRow& row : constTable()) {
        std::size_t n = 0;
        if (row.character != 0 && !rest.empty() && rest.front() == row.character) {
            n = 1;
        } else if (rest.size() > row.controlWord.size() + 1 && rest.front() == U'\\' &&
                   rest.substr(1, row.controlWord.size()) == row.controlWord) {
            n = 1 + row.controlWord.size();
        }
        if (n == 0) continue;
        while (n < rest.size() && rest[n] == U' ') ++n;
        return n < rest.size() && rest[n] == U',';
    }
    return false;
}

// The type of a bound variable: `full`, an expression, except that, where
// shortcuts are taken, a lone constant before a comma (as in "x_0 : \ZZ,
// x_1 : \ZZ, …") is read by `pConst` alone. The expression would read the same constant and the same
// spacing, and stop at the comma, which the list of bound variables reads
// next; so the value, the place reached and, since the comma is read, every
// later error stay as they were. Reading the constant through every level of
// the expression grammar made a long list of typed variables cost many times
// what the same list untyped costs.
Parser<Expr> dummyTypeOf(Parser<Expr> full) {
    return makeParser([full = std::move(full)](State& s) -> Reply<Expr> {
        if (shortcutsTaken() && loneConstantBeforeComma(s.rest())) return pConst().run(s);
        return full.run(s);
    });
}

// Whether the "|", \\mid, \\with or \\withspot that ends a comprehension's
// bound variables may stand in the body of a set that begins at `rest`.
// Answers false only where none of them stands before the set's closing
// "\\}", the first one outside groups and nested sets (the closings of
// "\\left\\{" and "\\big\\{" end in it too), which no bound variable and
// no type reads past: an expression reads a "\\}" only as the closing of a
// set it opened, or inside a group. Answers true at anything it does not
// follow: a "%" comment, a "}" that closes a group begun before the body,
// the end of the input, and groups and sets nested more than a few levels
// inside the body (so that the look-ahead of each of many nested sets stays
// short).
bool comprehensionMayStand(text::TextView rest) {
    constexpr int deepest = 4;
    int groups = 0, sets = 0;
    const std::size_t n = rest.size();
    std::size_t i = 0;
    while (i < n) {
        const char32_t c = rest[i];
        if (c == U'|' || c == U'%') return true;
        if (c == U'{') {
            if (groups + sets >= deepest) return true;
            ++groups;
            ++i;
        } else if (c == U'}') {
            if (groups == 0) return true;
            --groups;
            ++i;
        } else if (c != U'\\') {
            ++i;
        } else if (i + 1 == n) {
            return true;
        } else if (text::isAsciiLetter(rest[i + 1])) {
            // A control word, read as far as its ASCII letters go: \midé is
            // taken for \mid.
            std::size_t end = i + 1;
            while (end < n && text::isAsciiLetter(rest[end])) ++end;
            const text::TextView word = rest.substr(i + 1, end - i - 1);
            using namespace std::string_view_literals;
            if (word == U"mid"sv || word == U"with"sv || word == U"withspot"sv) return true;
            i = end;
        } else {
            // A control symbol.
            if (groups == 0 && rest[i + 1] == U'{') {
                if (groups + sets >= deepest) return true;
                ++sets;
            } else if (groups == 0 && rest[i + 1] == U'}') {
                if (sets == 0) return false;
                --sets;
            }
            i += 2;
        }
    }
    return true;
}

// The body of a set: the comprehension, else the enumeration, as
// `orElse(comprehension, enumeration)` reads it (the comprehension
// backtracks: it fails without consuming input). Where shortcuts are taken
// and no comprehension can end its bound variables in the body
// (`comprehensionMayStand`), the comprehension can only fail, and the
// enumeration is read alone: when it consumes input, its reply is the one
// the choice gives after that failure. Otherwise the choice runs as it is.
// A set of many elements that are variables was read twice: as bound
// variables until the closing brace, and again as elements.
Parser<Expr> setBodyOf(Parser<Expr> comprehension, Parser<Expr> enumeration) {
    Parser<Expr> plain = orElse(std::move(comprehension), enumeration);
    return makeParser([plain = std::move(plain), enumeration = std::move(enumeration)](State& s) -> Reply<Expr> {
        if (shortcutsTaken() && !comprehensionMayStand(s.rest())) {
            Reply<Expr> r = enumeration.run(s);
            // Having consumed nothing, it left the input where it began.
            if (r.consumed) return r;
        }
        return plain.run(s);
    });
}

}  // namespace

std::vector<Dummy> propagateGroupTypes(std::vector<Dummy> group) {
    OptExpr carried;
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
        if (it->second) {
            carried = it->second;
        } else {
            it->second = carried;
        }
    }
    return group;
}

namespace grammar {

void defineAtoms(const ExprRules& r) {
    const Parser<Expr> e = r.expr.parser();

    r.pRawTuple.define(map(texreader::commasep1(e), tupleOf));

    r.pQuantOp.define(lazy(makeQuantOp));

    auto type = optional(
        then(then(charP(U':'), texreader::mspace()), dummyTypeOf(label(r.unlabelledExpr.parser(), "<expression>"))));
    r.pQuantVar.define(label(combine([](std::string name, OptExpr t) { return Dummy(std::move(name), std::move(t)); },
                                     var(), std::move(type)),
                             "<var {: type}>"));
    r.pQuantVarGroup.define(map(texreader::commasep1(r.pQuantVar.parser()), propagateGroupTypes));
    r.pQuantVars.define(map(texreader::semisep1(r.pQuantVarGroup.parser()), [](std::vector<Dummies> groups) {
        Dummies all;
        for (auto& g : groups) all.insert(all.end(), std::make_move_iterator(g.begin()), std::make_move_iterator(g.end()));
        return all;
    }));

    auto quantTail = orElse(
        map(then(pWithspot(), e), [](Expr body) { return std::pair<OptExpr, Expr>(std::nullopt, std::move(body)); }),
        combine([](OptExpr range, Expr body) { return std::pair<OptExpr, Expr>(std::move(range), std::move(body)); },
                then(pWith(), optional(e)), then(pSpot(), e)));
    r.pRawQuant.define(attempt(combine(
        [](char32_t q, Dummies vars, std::pair<OptExpr, Expr> tail) {
            return model::mkQuant(q, std::move(vars), std::move(tail.first), std::move(tail.second));
        },
        r.pQuantOp.parser(), r.pQuantVars.parser(), std::move(quantTail))));

    r.pRawSetCompr.define(combine(
        [](Dummies vars, std::pair<OptExpr, OptExpr> tail) {
            return model::mkSetCompr(std::move(vars), std::move(tail.first), std::move(tail.second));
        },
        attempt(r.pQuantVars.parser()), makeSetComprTail(e)));
    r.pSetBody.define(setBodyOf(attempt(r.pRawSetCompr.parser()), map(texreader::commasep(e), [](std::vector<Expr> xs) {
                                    return model::mkSetEnum(std::move(xs));
                                })));
    // A set is tried at every atom that begins with a backslash and refused
    // at once where no opening brace can begin: at the closing "\\}" after
    // every operand of nested sets, and at the other control sequences.
    r.pSet.define(refusingQuickly(setOpeningStarts(), label(pSetParen(r.pSetBody.parser()), "<set expression>")));

    auto unaryMacro = combine([](model::UnBuilder b, Expr x) { return b(x); }, pUnOpMacro(), texreader::braceP(e));
    auto angleTuple = label(then(langleToken(), before(r.pRawTuple.parser(), rangleToken())), "<pair>");
    r.factor.define(rememberingControlWordFailures(checkedChoice<Expr>({
        {texreader::mparen(orElse(r.pRawQuant.parser(), r.pRawTuple.parser())), StartChars::of(U"(\\{")},
        {texreader::braceP(e), StartChars::of(U"{")},
        {std::move(unaryMacro), StartChars::of(U"\\")},
        {r.pSet.parser(), StartChars::of(U"\\")},
        {std::move(angleTuple), StartChars::of(U"\\")},
        {pConst(), StartChars::of(U"\\𝔹ℕℤℚℝℂ∅𝐔")},
        {map(var(), [](std::string name) { return model::mkVar(std::move(name)); }), StartChars::lettersAnd(U"\\{")},
        {map(pInteger(), [](mpz_class n) { return model::mkIntLit(std::move(n)); }), StartChars::of(U"-0123456789")},
    })));
}

}  // namespace grammar

const Parser<Expr>& factor() {
    static const Parser<Expr> p = grammar::exprRules().factor.parser();
    return p;
}
const Parser<Expr>& pRawTuple() {
    static const Parser<Expr> p = grammar::exprRules().pRawTuple.parser();
    return p;
}
const Parser<char32_t>& pQuantOp() {
    static const Parser<char32_t> p = grammar::exprRules().pQuantOp.parser();
    return p;
}
const Parser<Expr>& pDummyType() {
    static const Parser<Expr> p = dummyTypeOf(label(unlabelledExpr(), "<expression>"));
    return p;
}
const Parser<Dummy>& pQuantVar() {
    static const Parser<Dummy> p = grammar::exprRules().pQuantVar.parser();
    return p;
}
const Parser<std::vector<Dummy>>& pQuantVarGroup() {
    static const Parser<std::vector<Dummy>> p = grammar::exprRules().pQuantVarGroup.parser();
    return p;
}
const Parser<std::vector<Dummy>>& pQuantVars() {
    static const Parser<std::vector<Dummy>> p = grammar::exprRules().pQuantVars.parser();
    return p;
}
const Parser<Expr>& pRawQuant() {
    static const Parser<Expr> p = grammar::exprRules().pRawQuant.parser();
    return p;
}
const Parser<Expr>& pSet() {
    static const Parser<Expr> p = grammar::exprRules().pSet.parser();
    return p;
}
const Parser<Expr>& pSetBody() {
    static const Parser<Expr> p = grammar::exprRules().pSetBody.parser();
    return p;
}
const Parser<Expr>& pRawSetCompr() {
    static const Parser<Expr> p = grammar::exprRules().pRawSetCompr.parser();
    return p;
}

Parser<Expr> pSetComprTail(std::vector<Dummy> vars) {
    return map(setComprTail(), [vars = std::move(vars)](std::pair<OptExpr, OptExpr> tail) {
        return model::mkSetCompr(vars, std::move(tail.first), std::move(tail.second));
    });
}

const Parser<Unit>& langleToken() {
    static const Parser<Unit> p = texreader::macroP(U"langle");
    return p;
}
const Parser<Unit>& rangleToken() {
    static const Parser<Unit> p = texreader::macroP(U"rangle");
    return p;
}

}  // namespace provana::parser
