// Text spacing, forced line breaks, math spacing, spacing groups, colours,
// and the group readers built on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combinator/QuickRefusal.h"
#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::then;

// Pins the readers for spacing and the groups built on them, first against printed outcomes, then
// by comparing two ways to the same reply. texspace0 returns the spacing as text, mspace discards
// it, and the group readers put an operand reader inside delimiters. Later tests run a reader with
// its shortcuts beside the plain one over a shared corpus, and replyLine turns each reply into a
// string so that a difference in outcome, place or messages shows. The last test compares the
// removal of repeated messages with a simple filter.
TEST(TextSpacingTest, Items) {
    // The text is not always the input read. \phantom{abc} with blanks after it gives \phantom{},
    // and two phantoms in a row give one, whereas the blank after \kern-2pt is an item of its own
    // and stays in the text.
    expectOutcomes(texspace0(), {
        {" ~\tx", "ok consumed \" ~\t\" rest=\"x\""},
        {"\r\n\fx", "ok consumed \"\r\n\f\" rest=\"x\""},
        {"  \\\\ %c\ny", "ok consumed \"  \\\\ %c\n\" rest=\"y\""},
        // A comment ends with one line feed, whichever line end it had.
        {"%abc\r\nx", "ok consumed \"%abc\n\" rest=\"x\""},
        {"%abc\rx", "ok consumed \"%abc\n\" rest=\"x\""},
        {"%abc", R"-(ok consumed "%abc" rest="")-"},
        {"%\nx", "ok consumed \"%\n\" rest=\"x\""},
        {R"-(\\x)-", R"-(ok consumed "\\" rest="x")-"},
        {R"-(\\[2pt] x)-", R"-(ok consumed "\\[2pt]" rest="x")-"},
        {R"-(\\[-1.5mm])-", R"-(ok consumed "\\[-1.5mm]" rest="")-"},
        // Math spacing after "]" is consumed but not part of the text.
        {R"-(\\[2pt]\quad x)-", R"-(ok consumed "\\[2pt]" rest="x")-"},
        {R"-(\ x)-", R"-(ok consumed "\ " rest="x")-"},
        {R"-(\kern-2pt x)-", R"-(ok consumed "\kern-2pt " rest="x")-"},
        {R"-(\strut1)-", R"-(ok consumed "\strut" rest="1")-"},
        {R"-(\hfill)-", R"-(ok consumed "\hfill" rest="")-"},
        {R"-(\onslide x)-", R"-(ok consumed "\onslide " rest="x")-"},
        {R"-(\onslide<2-3>x)-", R"-(ok consumed "\onslide<2-3>" rest="x")-"},
        {R"-(\phantom{abc}  x)-", R"-(ok consumed "\phantom{}" rest="x")-"},
        {R"-(\phantom{a}\phantom{b}x)-", R"-(ok consumed "\phantom{}" rest="x")-"},
    });
}

TEST(TextSpacingTest, WhatIsNoTextSpacing) {
    // Some of these begin like spacing and break off late, as \kern 2pt does at the blank. The
    // reader must then return to the start, because a success without spacing leaves the whole
    // input as the rest.
    for (std::string input : {"x", "\\\n", R"-(\alpha)-", R"-(\quad)-", R"-(\kern 2pt)-", R"-(\struts)-",
                              R"-(\hfil)-", R"-(\onslide<x>)-", R"-(\phantom{})-", R"-(\phantom{a{b}})-",
                              R"-(\phantom {a})-", R"-(\phantom{a}%)-", R"-(\,)-"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(outcome(texspace0(), input), "ok empty \"\" rest=\"" + input + "\"");
    }
}

TEST(TextSpacingTest, Failures) {
    // Finding no item is a success, but an item that has begun and cannot end is an error: after
    // "%" or "\\[" the failure is consumed, and the reader does not settle for the blanks it has
    // already read.
    expectOutcomes(texspace0(), {
        {"  %", R"-(fail consumed (line 1, column 4):
unexpected end of input
expecting <ignored line>)-"},
        {R"-(\\[x])-", R"-(fail consumed (line 1, column 4):
unexpected "x"
expecting length)-"},
        {R"-(\\[ 2pt])-", R"-(fail consumed (line 1, column 4):
unexpected " "
expecting length)-"},
        {R"-(\\[2pt)-", R"-(fail consumed (line 1, column 7):
unexpected end of input
expecting letter or "]")-"},
    });
    // texspace asks for at least one item, so it fails where texspace0 succeeds with empty text.
    expectOutcomes(texspace(), {
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting <spacing>)-"},
        {" %", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting <ignored line>)-"},
        {" x", R"-(ok consumed " " rest="x")-"},
    });
    expectOutcomes(texspaceItem(), {
        {"%", R"-(fail consumed (line 1, column 2):
unexpected end of input
expecting <ignored line>)-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting <spacing>)-"},
    });
    expectOutcomes(linebreak0(), {{R"-(\\[1em]x)-", R"-(ok consumed "\\[1em]" rest="x")-"}});
}

TEST(MathSpacingTest, Items) {
    // A control word counts as spacing only when it ends there: \quad1 is read up to the digit,
    // \quadx is left whole. Case matters too, since \BREAK is spacing and \break is not.
    expectOutcomes(mspace(), {
        {"x", R"-(ok empty rest="x")-"},
        {"", R"-(ok empty rest="")-"},
        {" \\,\\;\\!\nx", R"-(ok consumed rest="x")-"},
        {R"-(\quad\qquad x)-", R"-(ok consumed rest="x")-"},
        {R"-(\quadx)-", R"-(ok empty rest="\quadx")-"},
        {R"-(\quadrant)-", R"-(ok empty rest="\quadrant")-"},
        {R"-(\quad1)-", R"-(ok consumed rest="1")-"},
        {R"-(\Quad)-", R"-(ok empty rest="\Quad")-"},
        {R"-(\break)-", R"-(ok empty rest="\break")-"},
        {R"-(\BREAK y)-", R"-(ok consumed rest="y")-"},
        {R"-(\,a)-", R"-(ok consumed rest="a")-"},
        // Control words after spacing are left whole for the next reader.
        {R"-( \equiv)-", R"-(ok consumed rest="\equiv")-"},
        {R"-(\,\alpha)-", R"-(ok consumed rest="\alpha")-"},
        {R"-(\\[2pt]\quad x)-", R"-(ok consumed rest="x")-"},
    });
}

TEST(MathSpacingTest, SpacingGroups) {
    for (std::string group : {"{}", "{ }", "{\\,}", "{{}\\quad}", "\\mathop{}", "\\only{}", "\\only<2->{ }"}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(outcome(mspace(), group + " \\quad x"), R"-(ok consumed rest="x")-");
    }
    // A group that is not pure spacing is given back in full. {\\[x]} shows the effect: the bad
    // line break fails as consumed when it stands alone, yet inside braces it just ends the
    // spacing.
    for (std::string input : {"\\only<2>{}", "\\mathop {}", "\\only {}", "{\\\\[x]}", "{", "{ "}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(outcome(mspace(), input), "ok empty rest=\"" + input + "\"");
    }
    // The error carried past a group that holds more than spacing stands
    // inside it, where the group went wrong.
    EXPECT_EQ(carriedError(mspace(), "{x}"), R"-((line 1, column 2):
unexpected "x"
expecting <spacing>)-");
    // Unclosed nested groups: the error of the innermost place stands.
    EXPECT_EQ(carriedError(mspace(), "{{{{{{{{{{"), R"-((line 1, column 11):
unexpected end of input
expecting <spacing>)-");
    // The column follows from the prefixes: \only takes 1 to 5, two braces 6 and 7, \mathop 8 to
    // 14 and seven braces 15 to 21, which puts x at 22.
    EXPECT_EQ(carriedError(mspace(), "\\only{{\\mathop{{{{{{{x}}}}}}}}}"), R"-((line 1, column 22):
unexpected "x"
expecting <spacing>)-");
    // mspace succeeds here, yet the error of its last attempt stays in the reply, so that a parser
    // failing next at this place can still name <spacing> as expected.
    EXPECT_EQ(carriedError(mspace(), " x"), R"-((line 1, column 2):
unexpected "x"
expecting <spacing>)-");
}

TEST(MathSpacingTest, Colours) {
    expectOutcomes(mspace(), {
        {R"-(\color{red}x)-", R"-(ok consumed rest="x")-"},
        {R"-(\color{red} \, x)-", R"-(ok consumed rest="x")-"},
        {R"-(\color<2->{blue2}x)-", R"-(ok consumed rest="x")-"},
    });
    // The name must follow the brace directly and may not be empty or hold a "!". These forms,
    // like an overlay without a dash, leave the whole input unread instead of failing.
    for (std::string input : {"\\color{red!50}", "\\color{}", "\\color{ red}", "\\color {red}", "\\color[rgb]{1,0,0}",
                              "\\colorbox{red}{x}", "\\color<2>{red}"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(outcome(mspace(), input), "ok empty rest=\"" + input + "\"");
    }
}

TEST(MathSpacingTest, Failures) {
    // "x %" succeeds because reading stops at x and does not reach the open comment. In " %" the
    // blank leads straight to it, and the failure is consumed.
    expectOutcomes(mspace(), {
        {R"-(\\[x])-", R"-(fail consumed (line 1, column 4):
unexpected "x"
expecting length)-"},
        {"x %", "ok empty rest=\"x %\""},
        {" %", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting <ignored line>)-"},
    });
}

TEST(GroupReaderTest, Wrapped) {
    auto wrappedToken = wrapped(token());
    for (std::string input : {"x", "{x}", "{ x }", "{{x}}", "\\mathop{x}", "\\only{x}", "\\only<1->{ {x} }",
                              "{\\mathop{x}}", "{\\,x\\quad}"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(outcome(wrappedToken, input), R"-(ok consumed 'x' rest="")-");
    }
    // wrapped gives back the input when a group goes wrong, so each failure here is empty, even
    // that of {x y}, whose error stands at column 4 inside the group. An alternative can therefore
    // start again at the brace.
    expectOutcomes(wrappedToken, {
        {"{x} y", R"-(ok consumed 'x' rest="y")-"},
        {"x} y", R"-(ok consumed 'x' rest="} y")-"},
        {"1", R"-(fail empty (line 1, column 1):
unexpected "1"
expecting letter, \only, \mathop or "{")-"},
        {"{1}", R"-(fail empty (line 1, column 2):
unexpected "1"
expecting <spacing>, letter, \only, \mathop or "{")-"},
        {"{x", R"-(fail empty (line 1, column 3):
unexpected end of input
expecting <spacing> or "}")-"},
        {"{x y}", R"-(fail empty (line 1, column 4):
unexpected "y"
expecting <spacing> or "}")-"},
        {"{}", R"-(fail empty (line 1, column 2):
unexpected "}"
expecting <spacing>, letter, \only, \mathop or "{")-"},
        {R"-(\only<2>{x})-", R"-(fail empty (line 1, column 8):
unexpected ">"
expecting digit or "-")-"},
    });
}

TEST(GroupReaderTest, OnlyWrapBracePAndBracket) {
    // onlyWrap demands a group, and once the opening is read it does not go back: {1} fails as
    // consumed, where wrapped fails empty. An alternative that also starts with a brace is not
    // tried after it unless the caller backtracks.
    expectOutcomes(onlyWrap(token()), {
        {"{x} y", R"-(ok consumed 'x' rest="y")-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting \only, \mathop or "{")-"},
        {"{1}", R"-(fail consumed (line 1, column 2):
unexpected "1"
expecting <spacing> or letter)-"},
        {"{x", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting <spacing> or "}")-"},
        {R"-(\only x)-", R"-(fail consumed (line 1, column 6):
unexpected " "
expecting letter, "<" or "{")-"},
        {R"-(\mathop {x})-", R"-(fail consumed (line 1, column 8):
unexpected " "
expecting letter or "{")-"},
    });
    expectOutcomes(braceP(token()), {
        {"{ x } y", R"-(ok consumed 'x' rest="y")-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "{")-"},
        {"{x", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting <spacing> or "}")-"},
        {"{1}", R"-(fail consumed (line 1, column 2):
unexpected "1"
expecting <spacing> or letter)-"},
    });
    // Unlike braceP, bracket takes no spacing after its opening sign: "[ x]" fails at column 2,
    // while "{ x }" is read.
    expectOutcomes(bracket(token()), {
        {"[x] y", R"-(ok consumed 'x' rest="y")-"},
        {"[ x]", R"-(fail consumed (line 1, column 2):
unexpected " "
expecting letter)-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "[")-"},
        {"[x", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting <spacing> or "]")-"},
    });
    expectOutcomes(then(leftBraceSpaced(), rightBraceSpaced()), {{"{ } x", R"-(ok consumed rest="x")-"}});
}


// Everything a reply tells, with its messages built in full or not at all:
// outcome, whether input was consumed, where the input was left, the error's
// position and its messages (kind and text) in their order.
template <class T>
std::string replyLine(const combinator::Parser<T>& p, std::u32string_view input, combinator::ErrorDetail detail) {
    combinator::State s(input, combinator::SourcePosition("doc.tex", 2, 5), detail);
    combinator::Reply<T> r = p.run(s);
    std::string out = r.ok() ? "ok" : "fail";
    out += r.consumed ? " consumed" : " empty";
    out += " at " + std::to_string(s.offset()) + " @" + std::to_string(r.error.position.line) + ":" +
           std::to_string(r.error.position.column);
    for (const auto& m : r.error.messages) {
        // The kind is printed as a number beside the text, so messages with equal text but
        // different kinds do not look alike. A placeholder is marked as such and not asked for its
        // text.
        out += " {" + std::to_string(static_cast<int>(m.kind())) + (m.isPlaceholder() ? " placeholder" : " " + m.text()) + "}";
    }
    return out;
}

// Inputs around every place where a spacing item can begin or break off: every
// ASCII character alone, followed by a letter and after a backslash; the
// control words of the spacing items, their beginnings and each followed by
// a letter or a blank; control words that are no spacing; groups.
std::vector<std::u32string> spacingCorpus() {
    std::vector<std::u32string> inputs = {U"", U"\\", U"{", U"{}", U"{ }x", U"{x}", U"\\only{}", U"\\only<2->{ }",
                                          U"\\mathop{}", U"\\mathop x", U"\\color{red}x", U"\\color<2>{red}",
                                          U"\\phantom{ab} x", U"\\kern2pt x", U"\\\\[2pt]x", U"%c\nx", U"α", U"\\α",
                                          U"\\vee x", U"\\CalcStep{=}", U"\\end{calc}", U"\\Rightarrow p", U"\\neg p",
                                          U"\\cdot x", U"\\circ", U"\\spot x", U"\\mid y", U"\\quadx", U"\\colorx",
                                          U"\\onlyx", U"\\Bigl(", U"\\hfil}", U"\\kernel", U"\\strutx"};
    // Four inputs for each of the 128 codes, 512 in all; for q they are q, qx, \q and \qx. The
    // string is built with an explicit length, so code 0 is a real character in it.
    for (char32_t c = 0; c < 128; ++c) {
        std::u32string one(1, c);
        for (const std::u32string& input : {one, one + U"x", U"\\" + one, U"\\" + one + U"x"}) inputs.push_back(input);
    }
    for (std::u32string_view word : {U"\\\\", U"\\ ", U"\\kern", U"\\strut", U"\\hfill", U"\\onslide", U"\\phantom",
                                     U"\\,", U"\\;", U"\\!", U"\\color", U"\\only", U"\\mathop", U"\\BREAK",
                                     U"\\quad", U"\\qquad"}) {
        // Adds every beginning of the word from the backslash alone to the full word: \kern gives
        // \, \k, \ke, \ker and \kern. The empty input is already in the list above.
        for (std::size_t n = 1; n <= word.size(); ++n) inputs.emplace_back(word.substr(0, n));
        for (std::u32string_view tail : {U"x", U" x", U"{", U"2pt"}) inputs.push_back(std::u32string(word) + std::u32string(tail));
    }
    return inputs;
}

// Compares a checked reader with its plain reader on every input of the
// corpus, twice: the second time the checked reader gives the failures it
// remembers per control word.
template <class T>
void expectSameEverywhere(const std::string& name, const combinator::Parser<T>& checked, const combinator::Parser<T>& plain) {
    int differences = 0;
    std::vector<std::u32string> inputs = spacingCorpus();
    const std::size_t once = inputs.size();
    // The bound is the size from before the loop; testing against inputs.size() would never end,
    // as each pass adds an input.
    for (std::size_t i = 0; i < once; ++i) inputs.push_back(inputs[i]);
    for (const auto& input : inputs) {
        for (combinator::ErrorDetail detail : {combinator::ErrorDetail::all(), combinator::ErrorDetail::none()}) {
            std::string a = replyLine(checked, input, detail), b = replyLine(plain, input, detail);
            // Every difference is counted, but just the first three are printed; the check after
            // the loops reports the total.
            if (a != b && ++differences <= 3) {
                ADD_FAILURE() << name << " on \"" << encode(input) << "\"\n checked: " << a << "\n plain:   " << b;
            }
        }
    }
    EXPECT_EQ(differences, 0) << name;
}

TEST(SpacingItemTest, TheFirstCharacterCheckAnswersAsTheItemsThemselves) {
    expectSameEverywhere("mspaceItem", mspaceItem(), detail::mspaceItemPlain());
    expectSameEverywhere("texspaceItem", texspaceItem(), detail::texspaceItemPlain());
}

TEST(SpacingItemTest, RunsOfBlanksAreReadAsItemByItem) {
    // mspace and texspace0 read a run of blanks without running the item for
    // each; with shortcuts off every blank goes through the item. Every reply
    // (and the text texspace0 yields) must be the same.
    std::vector<std::u32string> inputs = spacingCorpus();
    // Four runs with seven tails in both orders add 56 inputs. With the tail first, the run meets
    // a reader that has already read an item or has already stopped.
    for (std::u32string_view run : {U" ", U"  \t~\n", U"\r\n  ", U"\f~ "}) {
        for (std::u32string_view tail : {U"", U"x", U"\\, x", U"% c\n  y", U"\\quad ~\\vee", U"{ } z", U"\\kern2pt  \\\\"}) {
            inputs.push_back(std::u32string(run) + std::u32string(tail));
            inputs.push_back(std::u32string(tail) + std::u32string(run) + U"x");
        }
    }
    // replyLine leaves out the value, so the reader runs a second time on a fresh state to get the
    // text. The value is taken only from a successful reply; "-" stands for a failure.
    auto texspaceLine = [](std::u32string_view input, combinator::ErrorDetail detail) {
        combinator::State s(input, combinator::SourcePosition("doc.tex", 2, 5), detail);
        combinator::Reply<Text> r = texspace0().run(s);
        return (r.ok() ? encode(*r.value) : std::string("-")) + " " + replyLine(texspace0(), input, detail);
    };
    for (const auto& input : inputs) {
        for (combinator::ErrorDetail detail : {combinator::ErrorDetail::all(), combinator::ErrorDetail::none()}) {
            std::string mspacePlain, texspacePlain;
            {
                // This object lives to the end of the block, while the two strings are declared
                // outside it: the plain replies are made with shortcuts off, the comparisons below
                // with shortcuts on again.
                combinator::ShortcutsOff off;
                mspacePlain = replyLine(mspace(), input, detail);
                texspacePlain = texspaceLine(input, detail);
            }
            EXPECT_EQ(replyLine(mspace(), input, detail), mspacePlain) << encode(input);
            EXPECT_EQ(texspaceLine(input, detail), texspacePlain) << encode(input);
        }
    }
}

TEST(SpacingItemTest, RememberedFailuresAreNotGivenAtTheNestingLimit) {
    // At the nesting limit a spacing item fails otherwise than at depth 0:
    // a failure remembered at depth 0 must not stand for it.
    for (std::u32string_view input : {U"\\cdot x", U"\\spot y", U"\\mid("}) {
        auto reply = [&](int depth) {
            combinator::State s(input, combinator::SourcePosition("doc.tex", 1, 1), combinator::ErrorDetail::all(), depth);
            combinator::Reply<combinator::Unit> r = mspaceItem().run(s);
            return std::string(r.ok() ? "ok " : "fail ") + combinator::showSyntaxError(r.error);
        };
        // Depth 0 has to come first: this run gives the reader a failure to remember before the
        // same input is read at maxNesting.
        const std::string atDepth0 = reply(0);
        std::string plain;
        {
            combinator::ShortcutsOff off;
            plain = reply(maxNesting);
        }
        // If both depths gave the same message, the next check would pass even when the wrong
        // failure was handed out, so the difference is established first.
        EXPECT_NE(plain, atDepth0) << encode(input);
        EXPECT_EQ(reply(maxNesting), plain) << encode(input);
    }
}
// Long message lists lose their repeated messages, the first of each kept in
// order, as a plain filter that compares every message with those kept
// finds them: equal texts held in different forms (a quoted character and
// the same text) count as repeats.
TEST(DropRepeatedMessages, KeepsTheFirstOfEqualMessagesAsAPlainFilterDoes) {
    using combinator::ErrorMessage;
    using combinator::InternedString;
    using combinator::MessageKind;
    const auto expected = [](const char* t) { return ErrorMessage::expectedItem(InternedString(t)); };
    const ErrorMessage quotedA = ErrorMessage::unexpectedInput(U'a');
    // The quotes belong to the text. The message made from the character a reads "a" in double
    // quotes and the one made from b reads 'b' in single quotes, so each pair differs in form and
    // not in what it says.
    const ErrorMessage textA(MessageKind::UnexpectedInput, InternedString("\"a\""));
    const ErrorMessage literalB = ErrorMessage::unexpectedItem(U'b');
    const ErrorMessage textB(MessageKind::UnexpectedItem, InternedString("'b'"));
    const ErrorMessage end = ErrorMessage::unexpectedEndOfInput();
    const ErrorMessage failure = ErrorMessage::failureMessage(InternedString("no"));
    const ErrorMessage placeholder = ErrorMessage::placeholder();
    std::vector<ErrorMessage> many;
    // Adds 88 messages: two in each of 40 passes and a placeholder in every fifth. They are drawn
    // from 11 values, three texts, seven letters and the placeholder, so most are repeats.
    for (int i = 0; i < 40; ++i) {
        many.push_back(expected(i % 3 == 0 ? "x" : i % 3 == 1 ? "y" : "\\wedge"));
        many.push_back(ErrorMessage::unexpectedInput(static_cast<char32_t>(U'a' + i % 7)));
        if (i % 5 == 0) many.push_back(placeholder);
    }
    const std::vector<std::vector<ErrorMessage>> lists = {
        {expected("x"), expected("x"), quotedA},  // short lists are kept as they are
        {expected("x"), expected("y"), quotedA, expected("x"), textA, end, end, failure, failure, expected("y")},
        {textA, quotedA, textB, literalB, literalB, textB, end, placeholder, placeholder, quotedA, end},
        {quotedA, expected("a"), ErrorMessage::unexpectedInput(U'b'), textA, literalB, textB, failure, expected("\"a\""),
         quotedA, placeholder},
        many,
    };
    for (const auto& list : lists) {
        combinator::SyntaxError error;
        for (const auto& m : list) error.messages.push_back(m);
        std::vector<ErrorMessage> plain;
        for (const auto& m : list) {
            // Up to 8 messages the list is expected unchanged, repeats included; above that a
            // message is kept if no equal one was kept before. The second list, 10 long, thus
            // comes down to 5: x, y, quotedA, end and failure.
            if (list.size() <= 8 || std::find(plain.begin(), plain.end(), m) == plain.end()) plain.push_back(m);
        }
        detail::dropRepeatedMessages(error);
        EXPECT_EQ(error.messages.toVector(), plain) << list.size();
    }
}

}  // namespace
}  // namespace provana::texreader
