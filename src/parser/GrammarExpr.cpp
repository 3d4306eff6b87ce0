#include "parser/GrammarExpr.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "combinator/Expression.h"
#include "combinator/QuickRefusal.h"
#include "parser/GrammarChain.h"
#include "parser/GrammarRules.h"
#include "parser/LexSeparators.h"
#include "parser/LexVariables.h"
#include "parser/OpBinary.h"
#include "parser/OpChoice.h"
#include "parser/OpRelations.h"
#include "parser/OpTokens.h"
#include "parser/OpUnary.h"
#include "texreader/TeXParse.h"
#include "text/DecodedText.h"

namespace provana::parser {

using namespace combinator;
using model::Expr;

namespace {

// Whether the input begins with a control word that opens a nested operand:
// a sized parenthesis ("\left(", "\big("), a pair ("\langle") or a relation
// macro and its braced argument ("\RELconv{", "\RELtc{", "\RELrtc{").
bool beginsWithNestingControlWord(text::TextView rest) {
    static constexpr std::array<std::u32string_view, 4> words = {U"\\left", U"\\big", U"\\langle", U"\\REL"};
    return std::any_of(words.begin(), words.end(), [rest](std::u32string_view w) { return rest.starts_with(w); });
}

// p with its reply kept per place where the input begins with "(" or with
// set braces: there an operand may be read twice, as the relation of an
// abandoned relation statement and then as the argument of an application,
// or as the type of a comprehension's bound variable and then, when no "|"
// follows, as a typed element of an enumeration. Also where a group "{" or
// another nested operand begins: there an operand
// may be read as the right operand of an abandoned relation statement and
// then as the relation of another (after "0" in "0-1{…", the statement
// "-1 {…}", then "0 - 1" and the statement "{…} …"); without the memory, a
// formula of n such groups nested that fails inside is read 2^n times, with
// shortcuts or without them.
Parser<Expr> rememberedAtOpening(Parser<Expr> p) {
    Parser<Expr> remembered = memo(p);
    return makeParser([p = std::move(p), remembered = std::move(remembered)](State& s) -> Reply<Expr> {
        if (s.atEnd()) return p.run(s);
        const char32_t c = s.peek();
        if (c == U'(' || c == U'{' || beginsWithSetOpening(s.rest())) return remembered.run(s);
        if (c == U'\\' && beginsWithNestingControlWord(s.rest())) return remembered.run(s);
        return p.run(s);
    });
}

bool isAmbiguityMessage(const ErrorMessage& m) {
    if (m.kind() != MessageKind::FailureMessage) return false;
    static const std::array<std::string, 3> texts = {"ambiguous use of a left associative operator",
                                                     "ambiguous use of a right associative operator",
                                                     "ambiguous use of a non associative operator"};
    return std::find(texts.begin(), texts.end(), m.text()) != texts.end();
}

// p without the expression builder's refusals of mixed associativity. Each
// row of the operator table holds operators of one associativity, so no such
// refusal belongs in an error of this level; yet where the input ends, the
// application look-ahead passes without reading, and the builder's probe for
// a left-associative operator in the place of a right-associative one then
// leaves its refusal in the error. It is dropped here.
Parser<Expr> withoutAmbiguityMessages(Parser<Expr> p) {
    return makeParser([p = std::move(p)](State& s) -> Reply<Expr> {
        Reply<Expr> r = p.run(s);
        const MessageList& messages = r.error.messages;
        if (std::any_of(messages.begin(), messages.end(), isAmbiguityMessage)) {
            MessageList kept;
            for (const auto& m : messages) {
                if (!isAmbiguityMessage(m)) kept.push_back(m);
            }
            r.error.messages = std::move(kept);
        }
        return r;
    });
}

const model::BinBuilder& application() {
    static const model::BinBuilder b = model::binaryBuilder(U'.');
    return b;
}

Parser<BinaryBuilder<Expr>> asBinary(Parser<model::BinBuilder> p) {
    return map(std::move(p), [](model::BinBuilder b) { return BinaryBuilder<Expr>(std::move(b)); });
}

Parser<UnaryBuilder<Expr>> asUnary(Parser<model::UnBuilder> p) {
    return map(std::move(p), [](model::UnBuilder b) { return UnaryBuilder<Expr>(std::move(b)); });
}

// The current place, consuming nothing and carrying the empty error.
const Parser<SourcePosition>& here() {
    static const Parser<SourcePosition> p =
        makeParser([](State& s) { return emptyOk(s.position(), SyntaxError(s.position())); });
    return p;
}

// One suffix as read: its variables, its replacements and where its "]" stands.
struct SuffixRead {
    std::vector<std::string> vars;
    std::vector<Expr> replacements;
    SourcePosition close;
};

// "1 variable", "2 variables": a count and its noun, singular for one.
std::string counted(std::size_t n, std::string_view noun) {
    std::string text = std::to_string(n) + ' ';
    text += noun;
    if (n != 1) text += 's';
    return text;
}

std::string countMessage(std::size_t vars, std::size_t replacements) {
    return "substitution with " + counted(vars, "variable") + " and " + counted(replacements, "replacement");
}

// The first variable that a list names a second time, if any.
const std::string* repeatedVariable(const std::vector<std::string>& vars) {
    if (vars.size() < 2) return nullptr;
    std::unordered_set<std::string_view> seen;
    for (const std::string& v : vars)
        if (!seen.insert(v).second) return &v;
    return nullptr;
}

Parser<SubstBuilder> makeSubst(const grammar::ExprRules& r) {
    // "[", spacing, variables, ":=", replacements, "]" and spacing; inside
    // groups and all or nothing by `wrapped`.
    auto inside = combine(
        [](Unit, std::vector<std::string> vars, Unit, std::vector<Expr> replacements, SourcePosition close) {
            return SuffixRead{std::move(vars), std::move(replacements), close};
        },
        texreader::mspace(), texreader::commasep1(var()), becomes(), texreader::commasep1(r.expr.parser()), here());
    Parser<SuffixRead> suffix = texreader::wrapped(texreader::bracket(std::move(inside)));
    return makeParser([suffix = std::move(suffix)](State& s) -> Reply<SubstBuilder> {
        Reply<SuffixRead> read = suffix.run(s);
        if (!read.ok()) return failureAs<SubstBuilder>(std::move(read));
        SuffixRead& x = *read.value;
        if (x.vars.size() != x.replacements.size()) {
            return consumedError<SubstBuilder>(SyntaxError(
                x.close,
                {ErrorMessage::failureMessage(InternedString(countMessage(x.vars.size(), x.replacements.size())))}));
        }
        if (const std::string* twice = repeatedVariable(x.vars)) {
            return consumedError<SubstBuilder>(SyntaxError(
                x.close, {ErrorMessage::failureMessage(InternedString("substitution with the variable " + *twice +
                                                                      " twice"))}));
        }
        SubstBuilder builder = [vars = std::move(x.vars), replacements = std::move(x.replacements)](const Expr& e) {
            return model::mkSubst(e, vars, replacements);
        };
        return {std::move(builder), read.consumed, std::move(read.error)};
    });
}

// The attempt at a relation statement x R y after the operand x, whose
// relation R is an operand labelled "<infix relation>". Where the atom
// refuses (`Parser::refuses`), no operand begins (no "(" or set braces
// stand there, whose operands are remembered per place), and the attempt
// fails with the atom's error so labelled, without running its readers.
struct RelationStatement {
    Parser<std::pair<Expr, Expr>> statement;
    Parser<Expr> atom;
    InternedString relationLabel;

    Reply<std::pair<Expr, Expr>> run(State& s) const {
        Reply<std::pair<Expr, Expr>> refused;
        if (atom.refuses(s, refused.error)) {
            applyLabel(refused, relationLabel, s);
            return refused;
        }
        return statement.run(s);
    }
};

// After the operand x of expr0: the attempt at a relation statement.
[[gnu::noinline]] Reply<Expr> afterOperand0(Reply<Expr>&& x, const RelationStatement& statement, State& s) {
    Reply<std::pair<Expr, Expr>> rest = statement.run(s);
    Reply<Expr> out;
    if (rest.ok()) {
        auto& [relation, right] = *rest.value;
        out = {model::binary(U'∈', model::pair(*x.value, right), relation), rest.consumed, std::move(rest.error)};
    } else {
        SyntaxError none(s.position());
        mergeIntoLater(std::move(rest.error), none);
        out = emptyOk(std::move(*x.value), std::move(none));
    }
    detail::continueSequence(x.consumed, std::move(x.error), out);
    return out;
}

// After the atom x of an operand: its substitution suffixes, applied in order.
[[gnu::noinline]] Reply<Expr> withSuffixes(Reply<Expr>&& x, const Parser<std::vector<SubstBuilder>>& suffixes,
                                           State& s) {
    Reply<std::vector<SubstBuilder>> r = suffixes.run(s);
    detail::continueSequence(x.consumed, std::move(x.error), r);
    if (!r.ok()) return failureAs<Expr>(std::move(r));
    Expr e = std::move(*x.value);
    for (const auto& apply : *r.value) e = apply(e);
    return {std::move(e), r.consumed, std::move(r.error)};
}

// An atom and its substitution suffixes, in sequence. The suffixes are read
// in a function of their own, so that the frame that stays on the stack
// while a nested formula is read is small.
Parser<Expr> makeSubstFactor(const grammar::ExprRules& r) {
    return makeParser([atom = r.factor.parser(), suffixes = many(r.subst.parser())](State& s) -> Reply<Expr> {
        Reply<Expr> x = atom.run(s);
        if (!x.ok()) return x;
        return withSuffixes(std::move(x), suffixes, s);
    });
}

// expr0: an operand x, then one attempt, with backtracking, at a relation R
// (labelled "<infix relation>") and a right operand y: (x, y) ∈ R, else x.
Parser<Expr> makeExpr0(const grammar::ExprRules& r) {
    const char* relationLabel = "<infix relation>";
    RelationStatement statement{
        attempt(combine(
            [](Expr relation, Expr right) { return std::pair<Expr, Expr>(std::move(relation), std::move(right)); },
            label(r.substFactor.parser(), relationLabel), r.substFactor.parser())),
        r.factor.parser(), InternedString(relationLabel)};
    Parser<Expr> operand = r.substFactor.parser();
    // What follows the operand is in a function of its own, so that the frame
    // that stays on the stack while a nested formula is read is small.
    return makeParser([operand = std::move(operand), statement = std::move(statement)](State& s) -> Reply<Expr> {
        Reply<Expr> x = operand.run(s);
        if (!x.ok()) return x;
        return afterOperand0(std::move(x), statement, s);
    });
}

}  // namespace

namespace grammar {

const ExprRules& exprRules() {
    static const ExprRules rules = [] {
        ExprRules r;
        defineLevels(r);
        defineAtoms(r);
        return r;
    }();
    return rules;
}

void defineLevels(const ExprRules& r) {
    r.expr.define(label(r.unlabelledExpr.parser(), "<expression>"));

    // The chain levels over expr1: the term levels (expr1a), the relation
    // chain (expr1b), the logic levels.
    ChainLevels levels(r.expr1.parser());
    for (const auto& level : assocOps1Choices()) levels.addAssoc(level);
    r.expr1a.define(levels.parser());
    levels.addRelation(pConjOp());
    r.expr1b.define(levels.parser());
    for (const auto& level : assocOps2Choices()) levels.addAssoc(level);
    r.unlabelledExpr.define(texreader::formulaNesting(levels.parser()));

    const OperatorTable<Expr> ops1 = {
        {infix(asBinary(colon()), Assoc::Right)},
        {infix(asBinary(dotApplication()), Assoc::Left), infix(asBinary(parenApplication()), Assoc::Left)},
        {postfix(asUnary(pPostOps()))},
        {prefix(asUnary(pUnOps()))},
        {infix(asBinary(exponentiate()), Assoc::Right)},
    };
    r.expr1.define(label(withoutAmbiguityMessages(buildExpressionParser(ops1, r.expr0.parser())), "<expression1>"));

    r.expr0.define(makeExpr0(r));

    // A suffix is tried after every operand and almost never stands there.
    StartChars suffixStarts;
    suffixStarts.addFirst(U'[');
    addGroupOpeners(suffixStarts);
    r.subst.define(refusingQuickly(suffixStarts, makeSubst(r)));
    r.substFactor.define(rememberedAtOpening(makeSubstFactor(r)));
}

}  // namespace grammar

// The readers of whole formulas build the expression grammar on their first
// run: a document without formulas does not build it.
const Parser<Expr>& expr() {
    static const Parser<Expr> p = lazy([] { return grammar::exprRules().expr.parser(); });
    return p;
}
const Parser<Expr>& unlabelledExpr() {
    static const Parser<Expr> p = lazy([] { return grammar::exprRules().unlabelledExpr.parser(); });
    return p;
}
const Parser<Expr>& expr1b() {
    static const Parser<Expr> p = grammar::exprRules().expr1b.parser();
    return p;
}
const Parser<Expr>& expr1a() {
    static const Parser<Expr> p = grammar::exprRules().expr1a.parser();
    return p;
}
const Parser<Expr>& expr1() {
    static const Parser<Expr> p = grammar::exprRules().expr1.parser();
    return p;
}
const Parser<Expr>& expr0() {
    static const Parser<Expr> p = grammar::exprRules().expr0.parser();
    return p;
}
const Parser<Expr>& substFactor() {
    static const Parser<Expr> p = grammar::exprRules().substFactor.parser();
    return p;
}
const Parser<SubstBuilder>& subst() {
    static const Parser<SubstBuilder> p = grammar::exprRules().subst.parser();
    return p;
}

const Parser<model::BinBuilder>& dotApplication() {
    static const Parser<model::BinBuilder> p = [] {
        StartChars starts;
        starts.addFirst(U'.');
        return refusingQuickly(starts, map(charOp(U'.'), [](Unit) { return application(); }));
    }();
    return p;
}

const Parser<model::BinBuilder>& parenApplication() {
    // Math spacing, then a must-not-follow test of any character but "(".
    // It is tried after every operand: where neither spacing nor "(" begins,
    // the test reads the character there and fails right after it, which the
    // first-character check says at once.
    static const Parser<model::BinBuilder> p = [] {
        StartChars starts;
        if (!texreader::mspaceItem().addStarts(starts)) {
            throw InternalError("parenApplication: math spacing has no first-character check");
        }
        starts.addFirst(U'(');
        return refusingQuickly(
            starts, map(then(texreader::mspace(), notFollowedBy(noneOf(U"("))), [](Unit) { return application(); }));
    }();
    return p;
}

}  // namespace provana::parser
