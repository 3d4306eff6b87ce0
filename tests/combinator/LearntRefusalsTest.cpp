// The refusals of a row of readers learnt per key: at every place, for every
// reader of the row to begin with, the run of readers that refuse in turn
// and their errors merged into any error before them are what asking each
// reader and merging its refusal gives, wherever the key was learnt (another
// line, another column, after a tab) and however the messages are built.
#include "combinator/LearntRefusals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combinator/ControlWordFailures.h"
#include "combinator/QuickRefusal.h"
#include "support/Outcome.h"

namespace provana::combinator {
namespace {

using testing::showError;
using testing::utf8;

const auto dropped = [](auto p) { return map(std::move(p), [](const auto&) { return Unit{}; }); };

StartChars startsOf(std::u32string_view first, std::u32string_view afterBackslash = U"") {
    StartChars starts;
    for (char32_t c : first) starts.addFirst(c);
    for (char32_t c : afterBackslash) starts.addAfterBackslash(c);
    return starts;
}

// The row: readers that fail where they begin, right after the first
// character, with a failure message alone, with a placeholder's worth of
// messages or none, and readers of control words whose failures are
// remembered per word (also inside the word: \cdot read as far as "\cd").
std::vector<Parser<Unit>> row() {
    const Parser<Unit> cdotp = dropped(attempt(then(string(U"\\cd"), then(notFollowedBy(charP(U'o')), charP(U'x')))));
    return {
        refusingQuickly(startsOf(U"abcxy"), dropped(oneOf(U"abcxy"))),
        refusingQuickly(startsOf(U" ("), then(skipMany(charP(U' ')), notFollowedBy(noneOf(U"(")))),
        refusingQuickly(startsOf(U"0123456789"), label(dropped(digit()), "number")),
        refusingQuickly(startsOf(U""), fail<Unit>("no such thing")),
        rememberingControlWordFailures(refusingQuickly(startsOf(U"", U"c"), cdotp)),
        refusingQuickly(startsOf(U""), choice<Unit>({})),
        rememberingControlWordFailures(refusingQuickly(
            startsOf(U"+", U"cl"), dropped(choice<std::u32string>({string(U"\\cup"), string(U"\\le"), string(U"+")})))),
        refusingQuickly(StartChars::lettersAnd(U""), label(dropped(letter()), "")),
    };
}

std::vector<ErrorDetail> detailModes(const SourcePosition& start) {
    SourcePosition after = start;
    ++after.column;
    return {ErrorDetail::all(), ErrorDetail::none(), ErrorDetail::from(start), ErrorDetail::from(after)};
}

TEST(LearntRefusals, MergeAsTheReadersRefusalsInTurn) {
    const std::vector<Parser<Unit>> readers = row();
    const auto refuses = [&](std::size_t i, const State& s, SyntaxError& e) { return readers[i].refuses(s, e); };
    const LearntRefusals learnt(readers.size());
    const std::vector<std::u32string> inputs = {
        U"",       U"a",     U"q",       U"(",       U" (",    U"\t",   U"\n",  U"é",    U"∧",    U"1",   U"+",
        U"\\cdot ", U"\\cdot", U"\\cdotx", U"\\cdotp ", U"\\cup ", U"\\cap ", U"\\le\\", U"\\lex ", U"\\,",  U"\\",
        U"\\\\",    U"\\é ",   U"\\cdx y"};
    const std::vector<SourcePosition> starts = {SourcePosition("", 1, 5), SourcePosition("", 3, 1),
                                                SourcePosition("", 1, 7)};
    int taken = 0;
    for (int round = 0; round < 2; ++round) {
        for (const SourcePosition& start : starts) {
            for (const auto& input : inputs) {
                // The remembering readers learn their failures from their runs.
                if (round == 1) {
                    for (const Parser<Unit>& p : readers) {
                        State s(input, start);
                        p.run(s);
                    }
                }
                for (ErrorDetail detail : detailModes(start)) {
                    State s(input, start, detail);
                    SourcePosition later = start;
                    later.column += 3;
                    const MessageList some = {ErrorMessage::expectedItem(InternedString("something"))};
                    const std::vector<SyntaxError> before = {
                        SyntaxError(start),
                        SyntaxError(start, some),
                        SyntaxError(start, {ErrorMessage::placeholder()}),
                        SyntaxError(start, {ErrorMessage::placeholder(), ErrorMessage::failureMessage(InternedString("f"))}),
                        SyntaxError(SourcePosition("", 1, 1), some),
                        SyntaxError(later),
                        SyntaxError(later, some),
                    };
                    // A key is learnt where it has stood at a few places.
                    const LearntRefusals::Entry* entry = nullptr;
                    for (int place = 0; place < 20 && !entry; ++place) entry = learnt.at(s, refuses);
                    if (!entry) continue;
                    for (std::size_t from = 0; from < readers.size(); ++from) {
                        for (const SyntaxError& e : before) {
                            SyntaxError got = e;
                            const std::size_t end = LearntRefusals::mergeRun(*entry, from, s, got);
                            SyntaxError expected = e;
                            std::size_t i = from;
                            for (; i < end; ++i) {
                                SyntaxError refusal;
                                ASSERT_TRUE(readers[i].refuses(s, refusal)) << i << " on \"" << utf8(input) << '"';
                                mergeInto(expected, std::move(refusal));
                            }
                            SyntaxError unused;
                            // Only a control-word failure remembered after the key was learnt, or a
                            // refusal that stands elsewhere, goes unused.
                            if (end < readers.size() && readers[end].refuses(s, unused)) {
                                const SourcePosition after = s.atEnd() ? start : advance(start, s.peek());
                                EXPECT_TRUE((!input.empty() && input[0] == U'\\') ||
                                            (unused.position != start && unused.position != after))
                                    << end << " on \"" << utf8(input) << "\" " << showError(unused);
                            }
                            EXPECT_EQ(showError(got), showError(expected))
                                << "from " << from << " on \"" << utf8(input) << "\" after " << showError(e);
                            ++taken;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(taken, 0);
}

// With shortcuts off nothing is learnt or taken.
TEST(LearntRefusals, NothingWithShortcutsOff) {
    const std::vector<Parser<Unit>> readers = row();
    const auto refuses = [&](std::size_t i, const State& s, SyntaxError& e) { return readers[i].refuses(s, e); };
    const LearntRefusals learnt(readers.size());
    ShortcutsOff off;
    const std::u32string input = U"q";
    State s(input, SourcePosition());
    EXPECT_EQ(learnt.at(s, refuses), nullptr);
}

}  // namespace
}  // namespace provana::combinator
