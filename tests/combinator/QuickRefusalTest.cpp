// The first-character check: where nothing of a reader can begin, it gives
// the reader's own failure at once, also a failure that stands right after
// the first character (a look-ahead that reads that character alone); where
// the reader looks further, or something can begin, the reader runs.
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

struct Case {
    const char* name;
    StartChars starts;
    Parser<Unit> reader;
};

TEST(QuickRefusal, AnswersAsTheReaderItself) {
    const auto dropped = [](auto p) { return map(std::move(p), [](const auto&) { return Unit{}; }); };
    const Parser<Unit> noParenthesis = notFollowedBy(noneOf(U"("));
    const std::vector<Case> cases = {
        // Fails where it began, or after the one character it reads.
        {"look-ahead for ( after blanks", startsOf(U" ("), then(skipMany(charP(U' ')), noParenthesis)},
        {"look-ahead after an optional control symbol", startsOf(U"(", U","),
         then(optional(attempt(string(U"\\,"))), noParenthesis)},
        {"a letter of five", startsOf(U"abcxy"), dropped(oneOf(U"abcxy"))},
        // Read the first character and look at the next: they run.
        {"any character and a y", startsOf(U"("), dropped(attempt(then(noneOf(U"("), charP(U'y'))))},
        {"look-ahead over a run", startsOf(U"("), notFollowedBy(many1Chars(noneOf(U"(")))},
        // Refuses the character as a text, which no placeholder stands for: it runs.
        {"look-ahead for a text of one character", startsOf(U"("),
         notFollowedBy(map(noneOf(U"("), [](char32_t c) { return std::u32string(1, c); }))},
    };
    const std::vector<std::u32string> inputs = {U"",   U"a",      U"ab",   U"ay",  U"(",  U" (",  U"  x", U"\\",
                                                U"\\a", U"\\,(",  U"\\,x", U"\\\\", U"\n", U"\na", U"\t",  U"é",
                                                U"éy", U"a(",    U"x\\"};
    for (const Case& c : cases) {
        const Parser<Unit> checked = refusingQuickly(c.starts, c.reader);
        for (const auto& input : inputs) {
            std::vector<ErrorDetail> details = {ErrorDetail::all(), ErrorDetail::none(),
                                                ErrorDetail::from(SourcePosition("", 2, 1))};
            for (int column = 1; column <= 4; ++column) details.push_back(ErrorDetail::from(SourcePosition("", 1, column)));
            for (ErrorDetail detail : details) {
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

}  // namespace
}  // namespace provana::combinator
