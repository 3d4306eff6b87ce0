// The first-character check: where nothing of a reader can begin, it gives
// the reader's own failure at once, also a failure that stands right after
// the first character (a look-ahead that reads that character alone); where
// the reader looks further, or something can begin, the reader runs. For a
// choice that passes over its alternatives by their first characters, the
// check merges the failure it knows into the choice's error as the reader's
// own failure would be merged.
#include "combinator/QuickRefusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Outcome.h"

namespace provana::combinator {
namespace {

using testing::showError;
using testing::utf8;

// Everything a reply tells, with messages built as `detail` says.
std::string wholeReply(const Parser<Unit>& p, const std::u32string& input, ErrorDetail detail) {
    State s(input, SourcePosition("", 1, 1), detail);
    Reply<Unit> r = p.run(s);
    std::string out = r.ok() ? "ok" : "fail";
    out += r.consumed ? " consumed" : " empty";
    return out + " at " + std::to_string(s.offset()) + " " + showError(r.error);
}

StartChars startsOf(std::u32string_view first, std::u32string_view afterBackslash = U"") {
    StartChars starts;
    for (char32_t c : first) starts.addFirst(c);
    for (char32_t c : afterBackslash) starts.addAfterBackslash(c);
    return starts;
}

const auto dropped = [](auto p) { return map(std::move(p), [](const auto&) { return Unit{}; }); };

// A letter, or "{" or a backslash followed by letters.
Parser<Unit> letterOrWord() {
    return orElse(dropped(letter()), dropped(then(oneOf(U"{\\"), many1Chars(letter()))));
}

// The details a reply is compared in: everywhere, nowhere, from the second
// line, from each of the first columns.
std::vector<ErrorDetail> detailModes() {
    std::vector<ErrorDetail> details = {ErrorDetail::all(), ErrorDetail::none(), ErrorDetail::from(SourcePosition("", 2, 1))};
    for (int column = 1; column <= 4; ++column) details.push_back(ErrorDetail::from(SourcePosition("", 1, column)));
    return details;
}

struct Case {
    const char* name;
    StartChars starts;
    Parser<Unit> reader;
};

TEST(QuickRefusal, AnswersAsTheReaderItself) {
    const Parser<Unit> noParenthesis = notFollowedBy(noneOf(U"("));
    const std::vector<Case> cases = {
        // Fails where it began, or after the one character it reads.
        {"look-ahead for ( after blanks", startsOf(U" ("), then(skipMany(charP(U' ')), noParenthesis)},
        {"look-ahead after an optional control symbol", startsOf(U"(", U","),
         then(optional(attempt(string(U"\\,"))), noParenthesis)},
        {"a letter of five", startsOf(U"abcxy"), dropped(oneOf(U"abcxy"))},
        {"any letter", StartChars::lettersAnd(U""), dropped(letter())},
        {"a letter, or a word after { or a backslash", StartChars::lettersAnd(U"{\\"), letterOrWord()},
        // Read the first character and look at the next: they run.
        {"any character and a y", startsOf(U"("), dropped(attempt(then(noneOf(U"("), charP(U'y'))))},
        {"look-ahead over a run", startsOf(U"("), notFollowedBy(many1Chars(noneOf(U"(")))},
        // Refuses the character as a text, which no placeholder stands for: it runs.
        {"look-ahead for a text of one character", startsOf(U"("),
         notFollowedBy(map(noneOf(U"("), [](char32_t c) { return std::u32string(1, c); }))},
    };
    const std::vector<std::u32string> inputs = {U"",   U"a",      U"ab",   U"ay",  U"(",  U" (",  U"  x", U"\\",
                                                U"\\a", U"\\,(",  U"\\,x", U"\\\\", U"\n", U"\na", U"\t",  U"é",
                                                U"éy", U"a(",    U"x\\", U"α",   U"∧",   U"1",   U"{a",
                                                U"{",  U"\\α"};
    for (const Case& c : cases) {
        const Parser<Unit> checked = refusingQuickly(c.starts, c.reader);
        for (const auto& input : inputs) {
            for (ErrorDetail detail : detailModes()) {
                std::string plain;
                {
                    ShortcutsOff off;
                    plain = wholeReply(checked, input, detail);
                }
                EXPECT_EQ(wholeReply(checked, input, detail), plain) << c.name << " on \"" << utf8(input) << '"';
                EXPECT_EQ(wholeReply(c.reader, input, detail), plain) << c.name << " on \"" << utf8(input) << '"';
            }
        }
    }
}

// Where nothing of a reader can begin with the first character (or at the end
// of the input), its failure merged into an error of a choice is the
// reader's own failure merged by `mergeInto`, whatever the error held before:
// nothing, messages at the same place, earlier or later.
TEST(QuickRefusal, MergesItsFailureAsTheReaderDoes) {
    const std::vector<Case> cases = {
        {"a letter of five", startsOf(U"abcxy"), dropped(oneOf(U"abcxy"))},
        {"any letter", StartChars::lettersAnd(U""), dropped(letter())},
        {"a letter, or a word after { or a backslash", StartChars::lettersAnd(U"{\\"), letterOrWord()},
        {"look-ahead for ( after blanks", startsOf(U" ("), then(skipMany(charP(U' ')), notFollowedBy(noneOf(U"(")))},
        {"a digit, labelled", startsOf(U"0123456789"), label(dropped(digit()), "number")},
        {"nothing but a failure", startsOf(U""), fail<Unit>("no such thing")},
        {"no alternative, no messages", startsOf(U""), choice<Unit>({})},
    };
    const std::vector<std::u32string> inputs = {U"", U"a", U"α", U"∧", U"1", U"(", U" x", U"\\a", U"\\", U"\t", U"\n"};
    const SourcePosition start("", 1, 5);
    const MessageList some = {ErrorMessage::expectedItem(InternedString("something")),
                              ErrorMessage::unexpectedInput(U'q')};
    const std::vector<SyntaxError> before = {
        SyntaxError(start),
        SyntaxError(start, some),
        SyntaxError(start, {ErrorMessage::placeholder()}),
        SyntaxError(SourcePosition("", 1, 2)),
        SyntaxError(SourcePosition("", 1, 2), some),
        SyntaxError(SourcePosition("", 1, 9)),
        SyntaxError(SourcePosition("", 1, 9), some),
        SyntaxError(SourcePosition("", 2, 1), some),
    };
    int merged = 0;
    for (const Case& c : cases) {
        const QuickRefusal refusal(c.starts, probeOf(c.reader));
        for (const auto& input : inputs) {
            for (ErrorDetail detail : detailModes()) {
                State s(input, start, detail);
                if (!s.atEnd() && refusal.mayBeginWith(s.peek())) continue;
                if (!refusal.knowsFailureAtFirst(s)) continue;
                Reply<Unit> plain = c.reader.run(s);
                ASSERT_FALSE(plain.ok() || plain.consumed) << c.name << " on \"" << utf8(input) << '"';
                for (const SyntaxError& e : before) {
                    SyntaxError expected = e;
                    mergeInto(expected, SyntaxError(plain.error));
                    SyntaxError got = e;
                    refusal.mergeFailureAtFirst(s, got);
                    EXPECT_EQ(showError(got), showError(expected))
                        << c.name << " on \"" << utf8(input) << "\" after " << showError(e);
                    ++merged;
                }
            }
        }
    }
    EXPECT_GT(merged, 0);
}

// A choice decides by the first character whether an alternative may begin:
// as the characters that it was given say, a backslash where anything may
// follow it or something does.
TEST(QuickRefusal, MayBeginWithTheCharactersGiven) {
    struct Row {
        const char* name;
        StartChars starts;
        std::u32string yes;
        std::u32string no;
    };
    const std::vector<Row> rows = {
        {"five letters", startsOf(U"abcxy"), U"abcxy", U"dzA\\1é∧"},
        {"letters", StartChars::lettersAnd(U""), U"azAZéαΩ", U"1_{\\∧·\x01"},
        {"letters, a group, a backslash", StartChars::lettersAnd(U"{\\"), U"a{\\é", U"}1∧"},
        {"a backslash before some letters", startsOf(U"(", U"ab"), U"(\\", U"ab)"},
        {"non-ASCII characters", startsOf(U"ℕ∅𝔹"), U"ℕ∅𝔹", U"ℤ\\n"},
    };
    for (const Row& row : rows) {
        const QuickRefusal refusal(row.starts, probeOf(pure(Unit{})));
        for (char32_t c : row.yes) EXPECT_TRUE(refusal.mayBeginWith(c)) << row.name << " " << utf8(std::u32string(1, c));
        for (char32_t c : row.no) EXPECT_FALSE(refusal.mayBeginWith(c)) << row.name << " " << utf8(std::u32string(1, c));
    }
}

}  // namespace
}  // namespace provana::combinator
