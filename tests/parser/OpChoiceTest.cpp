// The first-character check: a checked recogniser or choice answers exactly
// as its plain parser does, everywhere.
#include <gtest/gtest.h>

#include <set>

#include "parser/OpBinary.h"
#include "parser/OpQuantifiers.h"
#include "parser/OpRelations.h"
#include "parser/OpUnary.h"
#include "support/OpOutcome.h"

namespace provana::parser {
namespace {

using namespace combinator;

// Checks that parsers with a first-character check behave exactly like the plain parsers they
// wrap. A generated corpus is run through both, and the replies are compared as text, so a
// difference in value, consumption, remaining input, position or order of messages counts. The
// showValue overloads let one template serve binary builders, unary builders, quantifier
// characters and chain operators. A separate test looks at failures that consumed nothing and
// requires that the input was not moved.
std::string showValue(const model::BinBuilder& b) { return testing::showResult(b); }
std::string showValue(const model::UnBuilder& b) { return testing::showResult(b); }
std::string showValue(char32_t c) { return testing::showResult(c); }
// The associativity is part of the text because two entries could build the same node and still
// chain differently.
std::string showValue(const AssocOp& op) {
    return testing::showResult(op.builder) + (op.assoc == Assoc::Left ? "L" : op.assoc == Assoc::Right ? "R" : "N");
}

// Everything a reply tells: outcome, value, where the input was left, and
// the error's position and messages in their order.
template <class T>
std::string fullReply(const Parser<T>& p, std::u32string_view input) {
    return testing::fullReply(p, input, [](const T& v) { return showValue(v); }, SourcePosition("doc.tex", 3, 7));
}

// Inputs around every place where a spelling can begin or break off: every
// ASCII character, every character of a spelling, each alone, followed by a
// letter, and after a backslash; every spelling, its beginnings, and the
// spelling followed by a letter, a blank, a broken spacing; groups.
std::vector<std::u32string> corpus() {
    // A set, since many inputs arise more than once: the lone backslash, for instance, begins
    // every control word.
    std::set<std::u32string> inputs = {U"", U"\\", U"\\\\", U"{", U"{+}", U"{ \\land } x", U"\\only{∧}",
                                       U"\\mathop{·}", U"\\only<2->{+}", U"{x}", U"{\\cdot x}", U"\\mathop x",
                                       U"\\not", U"\\not ", U"\\notin", U"^", U"^{", U"^{2}", U"^ *"};
    // Letters and look-alikes outside ASCII, put in by hand; the loops below add the ASCII range
    // and the characters of the spellings.
    std::set<char32_t> chars = {U'α', U'Σ', U'Π', U'−', U'…', U'ß'};
    for (char32_t c = 0; c < 128; ++c) chars.insert(c);
    // These are views, so the text of the table rows has to stay alive until the loop over them is
    // done.
    std::vector<std::u32string_view> written;
    for (const auto& row : calcOpTable()) written.push_back(row.spellings);
    for (const auto& row : otherBinOpTable()) written.push_back(row.spellings);
    for (const auto& row : prefixOpTable()) written.push_back(row.spellings);
    for (const auto& row : postfixOpTable()) written.push_back(row.spellings);
    for (const auto& row : quantifierTable()) written.push_back(row.spellings);
    // rel and pUnOpMacro are tested without a table, so their spellings are written out here in
    // the same blank-separated form as a row.
    written.push_back(U"↔ \\rel \\leftrightarrow \\RELconv \\RELtc \\RELrtc");
    for (auto w : written) {
        std::size_t i = 0;
        while (i < w.size()) {
            // After the last word find returns npos, which min cuts down to the length. For "↔
            // \rel" the words end at 1 and 6; i then becomes 7 and the loop stops.
            std::size_t end = std::min(w.find(U' ', i), w.size());
            std::u32string spelling(w.substr(i, end - i));
            i = end + 1;
            for (char32_t c : spelling) chars.insert(c);
            // Takes each beginning up to the full spelling: "\in" adds "\", "\i" and "\in" itself.
            for (std::size_t n = 1; n <= spelling.size(); ++n) inputs.insert(spelling.substr(0, n));
            // The tails try a letter that continues a word, a blank, a digit and a group that end
            // it, and two kinds of spacing that break off.
            for (const char32_t* tail : {U"x", U" x", U"%", U"2", U"{R}", U"\\\\[x]"}) inputs.insert(spelling + tail);
            inputs.insert(U"{" + spelling + U"}");
        }
    }
    // Four inputs per character. With a backslash in front, a symbol or digit also gets tested
    // where a control word would begin.
    for (char32_t c : chars) {
        std::u32string one(1, c);
        inputs.insert(one);
        inputs.insert(one + U"x");
        inputs.insert(U"\\" + one);
        inputs.insert(U"\\" + one + U"x");
    }
    // The set hands its content over in sorted order, so the differences reported first are the
    // same ones on each run.
    return {inputs.begin(), inputs.end()};
}

template <class T>
void expectSameEverywhere(const std::string& name, const Parser<T>& checkedParser, const Parser<T>& plain) {
    // Built once for each result type T, because every instantiation of the template has its own
    // static.
    static const std::vector<std::u32string> inputs = corpus();
    int differences = 0;
    for (const auto& input : inputs) {
        std::string a = fullReply(checkedParser, input), b = fullReply(plain, input);
        // The counter grows on each difference, but just the first three are printed. With five
        // differences there are three detailed messages and then the final check fails with 5
        // against 0.
        if (a != b && ++differences <= 3) {
            ADD_FAILURE() << name << " on \"" << testing::utf8(input) << "\"\n checked: " << a << "\n plain:   " << b;
        }
    }
    EXPECT_EQ(differences, 0) << name;
}

template <class T>
void expectInputGivenBack(const std::string& name, const Parser<T>& p) {
    static const std::vector<std::u32string> inputs = corpus();
    for (const auto& input : inputs) {
        testing::ParseRun<T> r = testing::runParse(p, input);
        // A success or a failure after consuming may leave the input anywhere. A failure reported
        // as empty lets a choice try its next member, which relies on starting at offset 0.
        if (!r.ok() && !r.consumed) {
            EXPECT_EQ(r.offset, 0u) << name << " on \"" << testing::utf8(input) << "\"";
        }
    }
}

TEST(OpChoiceTest, AFailureWithoutConsumingLeavesTheInputWhereItWas) {
    // Names come from the table and parsers from the list, so both must keep the same order for
    // the messages to be right.
    for (std::size_t i = 0; i < calcOpParsers().size(); ++i) expectInputGivenBack(std::string(calcOpTable()[i].name), calcOpParsers()[i]);
    for (std::size_t i = 0; i < otherBinOps().size(); ++i) expectInputGivenBack(std::string(otherBinOpTable()[i].name), otherBinOps()[i]);
    expectInputGivenBack("rel", rel());
    expectInputGivenBack("pBinOp", pBinOp());
    expectInputGivenBack("pUnOps", pUnOps());
    expectInputGivenBack("pPostOps", pPostOps());
    expectInputGivenBack("pUnOpMacro", pUnOpMacro());
    for (const QuantParser* q : {&pForall(), &pSum(), &pProduct(), &pEquiv()}) expectInputGivenBack("quantifier", *q);
}

TEST(OpChoiceTest, EveryCheckedRecogniserAnswersAsItsPlainParser) {
    for (std::size_t i = 0; i < calcOpTable().size(); ++i) {
        // The plain side is built anew from the table row, so this also catches a parser standing
        // at the wrong place in its list.
        expectSameEverywhere(std::string(calcOpTable()[i].name), calcOpParsers()[i],
                             binaryRecogniser(calcOpTable()[i]).plain);
    }
    for (std::size_t i = 0; i < otherBinOpTable().size(); ++i) {
        expectSameEverywhere(std::string(otherBinOpTable()[i].name), otherBinOps()[i],
                             binaryRecogniser(otherBinOpTable()[i]).plain);
    }
    // The numbers are row indices in prefixOpTable; reordering that table means changing them
    // here.
    const std::vector<std::pair<const UnParser*, std::size_t>> prefixes = {
        {&pLnot(), 0}, {&pSetSize(), 1}, {&pSetCompl(), 2}, {&pPower(), 3}, {&pSET(), 4}, {&pPrePlus(), 5}, {&pPreMinus(), 6}};
    for (const auto& [p, i] : prefixes) {
        expectSameEverywhere(std::string(prefixOpTable()[i].name), *p, unaryRecogniser(prefixOpTable()[i]).plain);
    }
    const std::vector<std::pair<const UnParser*, std::size_t>> postfixes = {{&pRelConvOp(), 0}, {&pRelTCOp(), 1}, {&pRelRTCOp(), 2}};
    for (const auto& [p, i] : postfixes) {
        expectSameEverywhere(std::string(postfixOpTable()[i].name), *p, unaryRecogniser(postfixOpTable()[i]).plain);
    }
    const std::vector<const QuantParser*> quantifiers = {&pForall(), &pExists(), &pSum(),  &pProduct(), &pIntersect(),
                                                         &pUnion(),  &pMIN(),    &pMAX(), &pStar(),    &pEquiv()};
    // The loop runs over the list above, so a new row in quantifierTable is compared only once its
    // parser is added there.
    for (std::size_t i = 0; i < quantifiers.size(); ++i) {
        const OpRow& row = quantifierTable()[i];
        // A quantifier parser yields the character itself, so row.op is passed as the value
        // without a builder around it.
        expectSameEverywhere(std::string(row.name), *quantifiers[i], recogniser(parseSpellings(row.spellings), row.op).plain);
    }
}

// T appears only in the return type and must be named by the caller; Row and Make are deduced. Row
// order is kept, since it decides the order of the messages.
template <class T, class Row, class Make>
Parser<T> plainChoice(const std::vector<Row>& rows, Make make) {
    std::vector<Recogniser<T>> rs;
    for (const auto& row : rows) rs.push_back(make(row));
    return choiceOf(rs).plain;
}

TEST(OpChoiceTest, EveryCheckedChoiceAnswersAsThePlainChoiceOverItsMembers) {
    expectSameEverywhere("pCalcOp", pCalcOp(), plainChoice<model::BinBuilder>(calcOpTable(), binaryRecogniser));
    expectSameEverywhere("pConjOp", pConjOp(), plainChoice<model::BinBuilder>(conjOpTable(), binaryRecogniser));
    expectSameEverywhere("pOtherBinOp", pOtherBinOp(), plainChoice<model::BinBuilder>(otherBinOpTable(), binaryRecogniser));
    expectSameEverywhere("pUnOp", pUnOp(), plainChoice<model::UnBuilder>(prefixOpTable(), unaryRecogniser));
    expectSameEverywhere("pPostOp", pPostOp(), plainChoice<model::UnBuilder>(postfixOpTable(), unaryRecogniser));
    // The spelling texts carry no backslash, as the kind stands for it; in the input the words
    // appear as \RELconv and so on.
    std::vector<Recogniser<model::UnBuilder>> macros = {
        recogniser({Spelling{SpellingKind::BareControlWord, U"RELconv"}}, model::UnBuilder(model::relConv)),
        recogniser({Spelling{SpellingKind::BareControlWord, U"RELtc"}}, model::UnBuilder(model::relTC)),
        recogniser({Spelling{SpellingKind::BareControlWord, U"RELrtc"}}, model::UnBuilder(model::relRTC))};
    expectSameEverywhere("pUnOpMacro", pUnOpMacro(), choiceOf(macros).plain);
}

TEST(OpChoiceTest, EveryLevelChoiceAnswersAsTryingTheLevelsEntriesInOrder) {
    auto compare = [](const std::string& table, const std::vector<AssocLevel>& levels,
                      const std::vector<Parser<AssocOp>>& choices) {
        // The sizes must agree before choices[i] is used below. A failed assertion leaves this
        // lambda, not the whole test.
        ASSERT_EQ(levels.size(), choices.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::vector<Parser<AssocOp>> entries;
            for (const AssocEntry& e : levels[i]) {
                // The associativity is captured by value because the mapped parser is used after
                // the loop variable e has gone.
                entries.push_back(map(e.parser, [a = e.assoc](model::BinBuilder b) { return AssocOp{std::move(b), a}; }));
            }
            expectSameEverywhere(table + " level " + std::to_string(i + 1), choices[i], choice(entries));
        }
    };
    compare("assocOps1", assocOps1(), assocOps1Choices());
    compare("assocOps2", assocOps2(), assocOps2Choices());
}

}  // namespace
}  // namespace provana::parser
