// The parsers and combinators: which input each accepts, whether it consumed
// input, and the error it carries or fails with.
#include "combinator/Parser.h"

#include <gtest/gtest.h>

#include <map>

#include "LargeStack.h"
#include "common/InternalErrors.h"
#include "support/Outcome.h"

namespace provana::combinator {
namespace {

using testing::errorText;
using testing::outcome;

// One row of a table: a parser, the input it gets and the outcome written as text. Comparing text
// lets one string pin down the value, whether input was consumed, the error and the rest of the
// input.
struct Case {
    const char* name;
    // The parser's result type is hidden behind this signature, so parsers of characters, lists,
    // optionals and Unit can stand in one table.
    std::function<std::string(std::u32string_view)> run;
    std::u32string input;
    // Reads as ok or fail, then consumed or empty, the value on success, "@line:column", the
    // messages in braces and the rest of the input. The position is that of the error, not of the
    // reader: it can be @1:5 while the rest begins at column 2. A failure after consuming shows no
    // rest, and "in" with nothing after it means the end of the input.
    std::string expected;
};

// Turns a parser of whatever result type into the run function of a row.
template <class T>
std::function<std::string(std::u32string_view)> with(Parser<T> p) {
    // The parser is captured by value because the rows pass temporaries that are gone by the time
    // the table is run.
    return [p](std::u32string_view input) { return outcome(p, input); };
}

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name tells
// which one differed.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.run(c.input), c.expected) << c.name;
}

Parser<std::u32string> str(std::u32string s) { return string(std::move(s)); }

// A single character that is read leaves an empty error at the next position, while a refusal
// stays at 1:1 and leaves the input whole. spaces() also carries the attempt that ended it: it
// expects "space" once something was skipped and "white space" when nothing was. Characters
// outside ASCII appear in messages as decimal escapes, so ≡ (U+2261) becomes \8801.
TEST(CharacterTests, ConsumeOneQualifyingCharacterOrFailWithoutConsuming) {
    check({
        {"char matches", with(charP(U'a')), U"ab", "ok consumed 'a' @1:2 {} rest=\"b\""},
        {"char differs", with(charP(U'a')), U"b", "fail empty @1:1 {exp \"a\"; in \"b\"} rest=\"b\""},
        {"char at end", with(charP(U'a')), U"", "fail empty @1:1 {exp \"a\"; in } rest=\"\""},
        {"char label is quoted", with(charP(U':')), U"≡", "fail empty @1:1 {exp \":\"; in \"\\8801\"} rest=\"≡\""},
        {"letter Greek", with(letter()), U"λ", "ok consumed 'λ' @1:2 {} rest=\"\""},
        {"letter modifier letter", with(letter()), U"ʰ", "ok consumed 'ʰ' @1:2 {} rest=\"\""},
        {"letter refuses digit", with(letter()), U"1", "fail empty @1:1 {exp letter; in \"1\"} rest=\"1\""},
        {"letter refuses mark", with(letter()), U"\u0301", "fail empty @1:1 {exp letter; in \"\\769\"} rest=\"\u0301\""},
        {"digit ASCII", with(digit()), U"7", "ok consumed '7' @1:2 {} rest=\"\""},
        {"digit refuses other digits", with(digit()), U"٣", "fail empty @1:1 {exp digit; in \"\\1635\"} rest=\"٣\""},
        {"alphaNum other digit", with(alphaNum()), U"٣", "ok consumed '٣' @1:2 {} rest=\"\""},
        {"alphaNum mark", with(alphaNum()), U"\u0301", "ok consumed '\u0301' @1:2 {} rest=\"\""},
        {"alphaNum superscript", with(alphaNum()), U"²", "ok consumed '²' @1:2 {} rest=\"\""},
        {"alphaNum refuses underscore", with(alphaNum()), U"_",
         "fail empty @1:1 {exp letter or digit; in \"_\"} rest=\"_\""},
        {"oneOf", with(oneOf(U"xyz")), U"y", "ok consumed 'y' @1:2 {} rest=\"\""},
        {"oneOf has no label", with(oneOf(U"xyz")), U"a", "fail empty @1:1 {in \"a\"} rest=\"a\""},
        {"noneOf", with(noneOf(U"$\\")), U"a", "ok consumed 'a' @1:2 {} rest=\"\""},
        {"noneOf refuses", with(noneOf(U"$\\")), U"$", "fail empty @1:1 {in \"$\"} rest=\"$\""},
        {"anyChar at end", with(anyChar()), U"", "fail empty @1:1 {in } rest=\"\""},
        {"anyChar line feed", with(anyChar()), U"\nx", "ok consumed '\n' @2:1 {} rest=\"x\""},
        {"satisfy with label", with(satisfy([](char32_t c) { return c == U'%'; }, "<comment>")), U"x",
         "fail empty @1:1 {exp <comment>; in \"x\"} rest=\"x\""},
        {"space no-break", with(space()), U"\u00A0", "ok consumed '\u00A0' @1:2 {} rest=\"\""},
        {"space refuses line separator", with(space()), U"\u2028",
         "fail empty @1:1 {exp space; in \"\\8232\"} rest=\"\u2028\""},
        {"spaces skipped some", with(spaces()), U" \t\nx", "ok consumed () @2:1 {exp space; in \"x\"} rest=\"x\""},
        {"spaces skipped none", with(spaces()), U"x", "ok empty () @1:1 {exp white space; in \"x\"} rest=\"x\""},
        {"spaces to the end", with(spaces()), U"\u2003", "ok consumed () @1:2 {exp space; in } rest=\"\""},
        {"spaces skip no comment or tilde", with(spaces()), U"~",
         "ok empty () @1:1 {exp white space; in \"~\"} rest=\"~\""},
        {"eof at end", with(eof()), U"", "ok empty () @1:1 {exp end of input; in } rest=\"\""},
        {"eof refuses a character", with(eof()), U"x",
         "fail empty @1:1 {exp end of input; item 'x'} rest=\"x\""},
        {"fail", with(fail<Unit>("no such law")), U"x", "fail empty @1:1 {msg no such law} rest=\"x\""},
        {"pure", with(pure(7)), U"x", "ok empty 7 @1:1 {} rest=\"x\""},
    });
}

// The error names the whole text and stands at its first character, yet the unexpected item is the
// character that differed. Once the first character has matched, a mismatch counts as consumed, so
// an alternative after it runs only if the text is wrapped in attempt.
TEST(FixedText, ErrorStandsWhereTheTextBegan) {
    auto equiv = str(U"\\equiv");
    // In the tab row the tab moves the column from 1 to 9, and the error stays at 9 although "\e"
    // and "q" were read after it. In the last row "\&" ends the escape, since "\88011" would read
    // as one longer number.
    check({
        {"whole text", with(equiv), U"\\equiv x", "ok consumed \"\\equiv\" @1:7 {} rest=\" x\""},
        {"first character differs", with(equiv), U"x", "fail empty @1:1 {exp \"\\\\equiv\"; in \"x\"} rest=\"x\""},
        {"third character differs", with(equiv), U"\\eqq", "fail consumed @1:1 {exp \"\\\\equiv\"; in \"q\"}"},
        {"input ends inside", with(equiv), U"\\equ", "fail consumed @1:1 {exp \"\\\\equiv\"; in }"},
        {"at the end", with(equiv), U"", "fail empty @1:1 {exp \"\\\\equiv\"; in } rest=\"\""},
        {"with backtracking", with(attempt(equiv)), U"\\eqq",
         "fail empty @1:1 {exp \"\\\\equiv\"; in \"q\"} rest=\"\\eqq\""},
        {"error after a tab keeps the start column", with(then(charP(U'\t'), equiv)), U"\t\\eqq",
         "fail consumed @1:9 {exp \"\\\\equiv\"; in \"q\"}"},
        {"empty text", with(str(U"")), U"x", "ok empty \"\" @1:1 {} rest=\"x\""},
        {"non-ASCII expected text", with(str(U"≡1")), U"≡2", "fail consumed @1:1 {exp \"\\8801\\&1\"; in \"2\"}"},
    });
}

// Errors of two parts are joined only while the second part consumes nothing. On "a", optMinus
// succeeds empty carrying "-" expected at 1:1 and digit fails at 1:1, so both sets of messages
// appear in that order. On "12x" the second part consumes, and what optMinus carried is gone.
TEST(Sequence, MergesErrorsWhenTheSecondPartConsumesNothing) {
    // Succeeds without consuming when there is no minus, but carries the error of the missing
    // minus; the merging rows depend on that.
    auto optMinus = option(U'+', charP(U'-'));
    // Consumes a digit and may still carry an error, the one of the missing prime, which shows
    // that merging depends on the second part and not on whether the first consumed.
    auto primed = then(digit(), optional(charP(U'\'')));
    check({
        {"both consume", with(then(letter(), digit())), U"a1", "ok consumed '1' @1:3 {} rest=\"\""},
        {"first fails, second not run", with(then(letter(), digit())), U"1",
         "fail empty @1:1 {exp letter; in \"1\"} rest=\"1\""},
        {"second fails empty after first consumed", with(then(letter(), digit())), U"ab",
         "fail consumed @1:2 {exp digit; in \"b\"}"},
        {"first empty success error merged into failure", with(then(optMinus, digit())), U"a",
         "fail empty @1:1 {exp \"-\"; in \"a\"; exp digit; in \"a\"} rest=\"a\""},
        {"first empty success error merged into success", with(then(optMinus, optional(digit()))), U"a",
         "ok empty none @1:1 {exp \"-\"; in \"a\"; exp digit; in \"a\"} rest=\"a\""},
        {"carried error of a consumed first part merged", with(before(primed, optional(charP(U'!')))), U"1x",
         "ok consumed none @1:2 {exp \"'\"; in \"x\"; exp \"!\"; in \"x\"} rest=\"x\""},
        {"second consumes: its own error alone", with(then(optMinus, many1(digit()))), U"12x",
         "ok consumed ['1','2'] @1:3 {exp digit; in \"x\"} rest=\"x\""},
        {"before keeps the first result", with(before(letter(), charP(U';'))), U"a;",
         "ok consumed 'a' @1:3 {} rest=\"\""},
        {"before fails with the second", with(before(letter(), charP(U';'))), U"a,",
         "fail consumed @1:2 {exp \";\"; in \",\"}"},
        {"bind: next parser from the result", with(bind(anyChar(), [](char32_t c) { return charP(c); })), U"aa",
         "ok consumed 'a' @1:3 {} rest=\"\""},
        {"bind: next parser fails", with(bind(anyChar(), [](char32_t c) { return charP(c); })), U"ab",
         "fail consumed @1:2 {exp \"a\"; in \"b\"}"},
        {"map", with(map(digit(), [](char32_t c) { return int(c - U'0') * 2; })), U"4",
         "ok consumed 8 @1:2 {} rest=\"\""},
        {"combine three", with(combine([](char32_t a, Unit, char32_t b) { return std::u32string{a, b}; },
                                       letter(), spaces(), digit())),
         U"a 1", "ok consumed \"a1\" @1:4 {} rest=\"\""},
        {"combine merges like a sequence", with(combine([](Unit, char32_t b) { return b; }, spaces(), digit())),
         U"x", "fail empty @1:1 {exp white space; in \"x\"; exp digit; in \"x\"} rest=\"x\""},
        {"operators >> and <<", with((charP(U'(') >> letter()) << charP(U')')), U"(x)",
         "ok consumed 'x' @1:4 {} rest=\"\""},
    });
}

// Two rules meet here. A failure that consumed ends the choice, so orElse(ab, ac) on "ac" fails
// after the "a" without trying ac. Among empty failures the one further on wins alone, while equal
// positions keep both, the earlier alternative first.
TEST(Alternatives, LaterAlternativeOnlyAfterAnEmptyFailure) {
    auto ab = str(U"ab");
    auto ac = str(U"ac");
    // Under attempt this fails empty but with its error at column 3 on "abc", which beats the
    // failure of 'z' at column 1 whichever of the two is tried first.
    auto abThenX = then(str(U"ab"), charP(U'x'));
    check({
        {"both fail empty: errors merged in order", with(orElse(charP(U'a'), charP(U'b'))), U"c",
         "fail empty @1:1 {exp \"a\"; in \"c\"; exp \"b\"; in \"c\"} rest=\"c\""},
        {"second succeeds", with(charP(U'a') | charP(U'b')), U"b", "ok consumed 'b' @1:2 {} rest=\"\""},
        {"consumed failure of the first decides", with(orElse(ab, ac)), U"ac",
         "fail consumed @1:1 {exp \"ab\"; in \"c\"}"},
        {"with backtracking the second runs", with(orElse(attempt(ab), ac)), U"ac",
         "ok consumed \"ac\" @1:3 {} rest=\"\""},
        {"empty success merges earlier errors", with(choice<char32_t>({charP(U'a'), charP(U'b'), pure(U'z')})), U"c",
         "ok empty 'z' @1:1 {exp \"a\"; in \"c\"; exp \"b\"; in \"c\"} rest=\"c\""},
        {"all alternatives of a list fail", with(choice<char32_t>({charP(U'a'), letter(), digit()})), U"%",
         "fail empty @1:1 {exp \"a\"; in \"%\"; exp letter; in \"%\"; exp digit; in \"%\"} rest=\"%\""},
        {"consuming alternative drops earlier errors", with(choice<char32_t>({charP(U'a'), letter()})), U"b",
         "ok consumed 'b' @1:2 {} rest=\"\""},
        {"empty list", with(choice<char32_t>({})), U"a", "fail empty @1:1 {} rest=\"a\""},
        {"failure further on wins", with(orElse(map(attempt(abThenX), [](char32_t c) { return c; }), charP(U'z'))),
         U"abc", "fail empty @1:3 {exp \"x\"; in \"c\"} rest=\"abc\""},
        {"failure further on wins when it comes second",
         with(orElse(charP(U'z'), attempt(abThenX))), U"abc", "fail empty @1:3 {exp \"x\"; in \"c\"} rest=\"abc\""},
        {"equal positions keep both, the earlier first",
         with(orElse(attempt(then(str(U"ab"), charP(U'x'))), attempt(then(str(U"ab"), charP(U'y'))))), U"abc",
         "fail empty @1:3 {exp \"x\"; in \"c\"; exp \"y\"; in \"c\"} rest=\"abc\""},
    });
}

// The label takes the place of the expected items and comes first, while the unexpected items
// stay: two alternatives refused at "c" leave one "<ab>" and two "in". An empty success is
// relabelled only if it carries messages, so pure keeps its empty error.
TEST(Labels, ReplaceExpectedItemsOnlyWhenNothingWasConsumed) {
    check({
        {"empty failure", with(label(charP(U'a'), "<a>")), U"b", "fail empty @1:1 {exp <a>; in \"b\"} rest=\"b\""},
        {"all expected items replaced, label first",
         with(label(orElse(charP(U'a'), charP(U'b')), "<ab>")), U"c",
         "fail empty @1:1 {exp <ab>; in \"c\"; in \"c\"} rest=\"c\""},
        {"consumed failure unchanged", with(label(then(charP(U'a'), charP(U'b')), "<ab>")), U"ac",
         "fail consumed @1:2 {exp \"b\"; in \"c\"}"},
        {"consumed success unchanged", with(label(many(digit()), "<digits>")), U"1x",
         "ok consumed ['1'] @1:2 {exp digit; in \"x\"} rest=\"x\""},
        {"empty success with messages", with(label(many(digit()), "<digits>")), U"x",
         "ok empty [] @1:1 {exp <digits>; in \"x\"} rest=\"x\""},
        {"empty success with the empty error", with(label(pure(1), "<one>")), U"x", "ok empty 1 @1:1 {} rest=\"x\""},
        {"empty label", with(label(charP(U'a'), "")), U"b", "fail empty @1:1 {exp ; in \"b\"} rest=\"b\""},
        {"label on a failure with a message", with(label(fail<Unit>("m"), "<x>")), U"b",
         "fail empty @1:1 {exp <x>; msg m} rest=\"b\""},
    });
    // The table shows an empty label as an expected item without text; in the printed error that
    // item produces no "expecting" line at all.
    EXPECT_EQ(errorText(label(charP(U'a'), ""), U"b"), "(line 1, column 1):\nunexpected \"b\"");
}

// attempt gives the input back but not the error's position: on "\noty" the rest is the whole text
// again, while the error stays at column 5, where "x" was missing.
TEST(Backtracking, KeepsThePositionOfTheFailure) {
    auto word = attempt(then(str(U"\\not"), charP(U'x')));
    check({
        {"failure after consuming becomes empty", with(word), U"\\noty",
         "fail empty @1:5 {exp \"x\"; in \"y\"} rest=\"\\noty\""},
        {"success unchanged", with(word), U"\\notx", "ok consumed 'x' @1:6 {} rest=\"\""},
        {"next alternative reads from the start", with(orElse(word, map(str(U"\\no"), [](std::u32string) {
                                                              // Yields a character so that this alternative has
                                                              // the same result type as word. It reads "\no" from
                                                              // column 1, which shows that the input was really
                                                              // given back.
                                                              return U'n';
                                                          }))),
         U"\\noty", "ok consumed 'n' @1:4 {} rest=\"ty\""},
    });
}

// Always yields "d", so what differs between rows is the error: without a prime it succeeds after
// consuming and carries "'" as expected.
Parser<std::u32string> primedDigit() {
    return map(then(digit(), optional(charP(U'\''))), [](std::optional<char32_t>) { return std::u32string(U"d"); });
}

// Shows which errors outlive a repetition. On "1x" many drops the missing prime carried by its
// last element, whereas many1 with a single element merges it before the expected digit. With two
// elements, "12x", many1 carries just the failed attempt at column 3.
TEST(Repetitions, CarryTheErrorOfTheLastFailedAttempt) {
    check({
        {"many", with(many(digit())), U"12x", "ok consumed ['1','2'] @1:3 {exp digit; in \"x\"} rest=\"x\""},
        {"many of none", with(many(digit())), U"x", "ok empty [] @1:1 {exp digit; in \"x\"} rest=\"x\""},
        {"many fails after a consumed failure", with(many(then(charP(U'a'), charP(U'b')))), U"abac",
         "fail consumed @1:4 {exp \"b\"; in \"c\"}"},
        {"many drops the errors of successful runs", with(many(primedDigit())), U"1x",
         "ok consumed [\"d\"] @1:2 {exp digit; in \"x\"} rest=\"x\""},
        {"many1 of one element merges its carried error", with(many1(primedDigit())), U"1x",
         "ok consumed [\"d\"] @1:2 {exp \"'\"; in \"x\"; exp digit; in \"x\"} rest=\"x\""},
        {"many1 of two elements carries only the failed attempt", with(many1(primedDigit())), U"12x",
         "ok consumed [\"d\",\"d\"] @1:3 {exp digit; in \"x\"} rest=\"x\""},
        {"many1 of none", with(many1(digit())), U"x", "fail empty @1:1 {exp digit; in \"x\"} rest=\"x\""},
        {"skipMany", with(skipMany(digit())), U"12", "ok consumed () @1:3 {exp digit; in } rest=\"\""},
        {"manyChars", with(manyChars(noneOf(U"\r\n"))), U"ab\ncd", "ok consumed \"ab\" @1:3 {in \"\\n\"} rest=\"\ncd\""},
        {"manyChars of none", with(manyChars(letter())), U"1", "ok empty \"\" @1:1 {exp letter; in \"1\"} rest=\"1\""},
        {"many1Chars", with(many1Chars(alphaNum())), U"3.2", "ok consumed \"3\" @1:2 {exp letter or digit; in \".\"} rest=\".2\""},
        {"many1Chars of none", with(many1Chars(alphaNum())), U".", "fail empty @1:1 {exp letter or digit; in \".\"} rest=\".\""},
    });
}

// A digit, then an attempt at "+22" and what `tail` makes of the rest,
// given up when it fails: the run reads the digit alone, and carries the
// tail's error from further on.
Parser<char32_t> digitThenTried(Parser<Unit> tail) {
    // On "1+22x" the digit takes column 1, "+22" takes columns 2 to 4 and the tail fails at column
    // 5. attempt goes back to column 2 and optional turns the failure into an empty success, so
    // the digit is returned with an error that stands ahead of the reader.
    return before(digit(), optional(attempt(then(str(U"+22"), std::move(tail)))));
}

// A repetition normally reports the attempt that ended it, here at column 2. A failure message
// carried from further on by the last run replaces it; an expected item from further on does not.
TEST(Repetitions, KeepARefusalThatTheLastRunMetFurtherOn) {
    auto refused = digitThenTried(fail<Unit>("refused"));
    auto met = digitThenTried(map(charP(U'y'), [](char32_t) { return Unit{}; }));
    // In the last row the first element's refusal at column 5 is forgotten although nothing later
    // reached that far: the separator at column 2 was read and a second element followed, so the
    // missing separator at column 4 is reported.
    check({
        {"a refusal alone after the last run is kept", with(many(refused)), U"1+22x",
         "ok consumed ['1'] @1:5 {msg refused} rest=\"+22x\""},
        {"also after a first element", with(sepBy1(refused, charP(U','))), U"1,2+22x",
         "ok consumed ['1','2'] @1:7 {msg refused} rest=\"+22x\""},
        {"what the run merely met further on is dropped", with(many(met)), U"1+22x",
         "ok consumed ['1'] @1:2 {exp digit; in \"+\"} rest=\"+22x\""},
        {"a refusal of an earlier run is dropped", with(sepBy1(refused, charP(U'+'))), U"1+22x",
         "ok consumed ['1','2'] @1:4 {exp \"+\"; in \"2\"} rest=\"2x\""},
    });
}

// A separator that has been read commits the list to another element and is not given back: "1,x"
// fails as consumed at column 3 instead of returning ['1'] with ",x" left. As with many1, the
// carried error of an element is merged only when the list has one element.
TEST(Repetitions, SeparatedListsRequireAnElementAfterASeparator) {
    auto list = sepBy1(digit(), charP(U','));
    check({
        {"two elements", with(list), U"1,2x", "ok consumed ['1','2'] @1:4 {exp \",\"; in \"x\"} rest=\"x\""},
        {"one element", with(list), U"1x", "ok consumed ['1'] @1:2 {exp \",\"; in \"x\"} rest=\"x\""},
        {"no element", with(list), U"x", "fail empty @1:1 {exp digit; in \"x\"} rest=\"x\""},
        {"separator without element", with(list), U"1,x", "fail consumed @1:3 {exp digit; in \"x\"}"},
        {"separator at the end", with(list), U"1,", "fail consumed @1:3 {exp digit; in }"},
        {"one element merges its carried error", with(sepBy1(primedDigit(), charP(U','))), U"1x",
         "ok consumed [\"d\"] @1:2 {exp \"'\"; in \"x\"; exp \",\"; in \"x\"} rest=\"x\""},
        {"two elements carry only the failed separator", with(sepBy1(primedDigit(), charP(U','))), U"1,2x",
         "ok consumed [\"d\",\"d\"] @1:4 {exp \",\"; in \"x\"} rest=\"x\""},
    });
}

// An element that succeeds without consuming could be repeated forever at the same place, so each
// repetition reports it as an internal error instead of looping.
TEST(Repetitions, ParserThatSucceedsWithoutConsumingIsAnInternalError) {
    // Hides the outer Case within this test. The rows build and run their own parsers because an
    // exception, not an outcome, is checked, and the name is also the start of the expected
    // message.
    struct Case {
        std::string name;
        std::function<void()> run;
    };
    auto nothing = pure(U'x');
    auto opt = option(U'x', charP(U'a'));
    // The lambdas hold nothing and opt by reference, which is sound because they are run within
    // this scope. The inputs reach the empty success at different times: many1 on "aab" reads two
    // characters first and meets it at the "b", while many meets it in its first run.
    const Case cases[] = {
        {"many", [&] { runParser(many(nothing), "", U"abc"); }},
        {"many1", [&] { runParser(many1(opt), "", U"aab"); }},
        {"skipMany", [&] { runParser(skipMany(opt), "", U"b"); }},
        {"sepBy1", [&] { runParser(sepBy1(opt, opt), "", U"b"); }},
        {"manyChars", [&] { runParser(manyChars(opt), "", U""); }},
        {"many1Chars", [&] { runParser(many1Chars(opt), "", U"a"); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(internalErrorOf(c.run), c.name + ": the repeated parser succeeded without consuming input");
}

// Absence means an empty failure of the part. str "ab" on "ac" has consumed the "a", so optional
// passes the failure on instead of yielding none; wrapping the part in attempt would make it count
// as absent.
TEST(OptionalParts, AbsentExactlyWhenThePartFailsWithoutConsuming) {
    check({
        {"present", with(optional(charP(U'a'))), U"ab", "ok consumed some 'a' @1:2 {} rest=\"b\""},
        {"absent carries the part's error", with(optional(charP(U'a'))), U"b",
         "ok empty none @1:1 {exp \"a\"; in \"b\"} rest=\"b\""},
        {"part fails after consuming", with(optional(str(U"ab"))), U"ac", "fail consumed @1:1 {exp \"ab\"; in \"c\"}"},
        {"option default", with(option(U'=', charP(U'<'))), U"x", "ok empty '=' @1:1 {exp \"<\"; in \"x\"} rest=\"x\""},
        {"option present", with(option(U'=', charP(U'<'))), U"<", "ok consumed '<' @1:2 {} rest=\"\""},
    });
}

// A refusal consumes nothing, yet its error stands behind what the inner parser read: 'a' is
// refused at column 2 and "ab" at column 3. If the inner parser succeeds without consuming there
// is no refusal, only an empty success carrying the item.
TEST(NotFollowedBy, RefusesWhatItsParserReads) {
    // On "\equivalent" the word fills columns 1 to 6, the "a" is read at column 7 and the refusal
    // stands at column 8. attempt makes the failure empty, and only for that reason may label put
    // its own name into an error so far on.
    auto macroEquiv = label(attempt(then(str(U"\\equiv"), notFollowedBy(letter()))), "\\equiv");
    check({
        {"parser fails: success carrying its error", with(notFollowedBy(letter())), U"1",
         "ok empty () @1:1 {exp letter; in \"1\"} rest=\"1\""},
        {"at the end", with(notFollowedBy(letter())), U"", "ok empty () @1:1 {exp letter; in } rest=\"\""},
        {"parser succeeds: refused one position further on", with(notFollowedBy(letter())), U"ab",
         "fail empty @1:2 {item 'a'} rest=\"ab\""},
        {"non-ASCII refused character", with(notFollowedBy(letter())), U"λ",
         "fail empty @1:2 {item '\\955'} rest=\"λ\""},
        {"parser fails after consuming", with(notFollowedBy(map(str(U"ab"), [](std::u32string) { return U'x'; }))),
         U"ac", "ok empty () @1:1 {exp \"ab\"; in \"c\"} rest=\"ac\""},
        {"refused text", with(notFollowedBy(str(U"ab"))), U"abc", "fail empty @1:3 {item \"ab\"} rest=\"abc\""},
        {"refusal merged after the carried error",
         with(notFollowedBy(map(then(letter(), optional(digit())), [](std::optional<char32_t>) { return U'x'; }))),
         U"ab", "fail empty @1:2 {exp digit; in \"b\"; item 'x'} rest=\"ab\""},
        {"parser succeeds without consuming: no refusal", with(notFollowedBy(pure(U'x'))), U"a",
         "ok empty () @1:1 {item 'x'} rest=\"a\""},
        {"control word followed by a letter", with(macroEquiv), U"\\equivalent",
         "fail empty @1:8 {exp \\equiv; item 'a'} rest=\"\\equivalent\""},
        {"control word followed by a digit", with(macroEquiv), U"\\equiv2",
         "ok consumed () @1:7 {exp letter; in \"2\"} rest=\"2\""},
        {"control word mismatching", with(macroEquiv), U"\\eqq", "fail empty @1:1 {exp \\equiv; in \"q\"} rest=\"\\eqq\""},
    });
    // The refused item is printed as read, quoted like a character, and the label becomes the
    // "expecting" line.
    EXPECT_EQ(errorText(macroEquiv, U"\\equivalent"), "(line 1, column 8):\nunexpected 'a'\nexpecting \\equiv");
}

// Balanced parentheses: "(" p ")" nested, or "x"; yields the depth.
Parser<int> nested(Parser<int> self) {
    // "x" has depth 0 and each pair of parentheses adds one, so "((x))" gives 2. The alternatives
    // begin with different characters, so no attempt is needed.
    return orElse(map(charP(U'x'), [](char32_t) { return 0; }),
                  map(then(charP(U'('), before(self, charP(U')'))), [](int d) { return d + 1; }));
}

// The lambda calls this function again, so lazy must not run it before the static p is
// initialised; re-entering the initialisation would be undefined. Later calls return a copy of the
// finished parser.
Parser<int> nestedByLazy() {
    static Parser<int> p = lazy([] { return nested(nestedByLazy()); });
    return p;
}

TEST(Recursion, RulesAndLazyParsersReferToThemselves) {
    Rule<int> rule("nested");
    // The rule's parser is used inside its own definition, so it has to be obtainable before
    // define and look up the definition when it runs.
    rule.define(nested(rule.parser()));
    for (const Parser<int>& p : {rule.parser(), nestedByLazy()}) {
        EXPECT_EQ(outcome(p, U"((x))"), "ok consumed 2 @1:6 {} rest=\"\"");
        EXPECT_EQ(outcome(p, U"((x]"), "fail consumed @1:4 {exp \")\"; in \"]\"}");
    }
    // Creating the rule and taking its parser raise nothing; the error comes with the first run
    // and names the rule.
    Rule<int> undefined("pCalcStep");
    EXPECT_EQ(internalErrorOf([&] { runParser(undefined.parser(), "", U"x"); }),
              "combinator: rule used before it was defined: pCalcStep");
}

TEST(Recursion, DeepNestingOnTheLargeStack) {
    // Each parenthesis is a nested call, so this depth needs far more stack than a shallow parse.
    // The input has 2 * 100000 + 1 characters, which puts the final position at column 200002.
    const int depth = 100000;
    std::u32string input = std::u32string(depth, U'(') + U"x" + std::u32string(depth, U')');
    std::string result;
    runOnLargeStack([&] { result = outcome(nestedByLazy(), input); });
    EXPECT_EQ(result, "ok consumed " + std::to_string(depth) + " @1:" + std::to_string(2 * depth + 2) + " {} rest=\"\"");
}

// A parser that counts its runs, to see what memoisation saves.
Parser<std::u32string> counted(Parser<std::u32string> p, std::shared_ptr<int> runs) {
    // The counter is shared, so copies of the parser held in different places of a grammar add to
    // the same number, and the test can read it after the grammar is gone.
    return makeParser([p, runs](State& s) {
        ++*runs;
        return p.run(s);
    });
}

TEST(Memo, SameOutcomesWithFewerRuns) {
    // A word, read again by the second alternative when the first one finds no
    // "!" after it; spaces carried as errors; a consumed failure inside.
    auto grammar = [](bool memoised, std::shared_ptr<int> runs) {
        // Counting sits inside memo, so an answer taken from the table does not raise the number;
        // the other way round both grammars would count alike.
        Parser<std::u32string> word = counted(
            map(then(before(many1Chars(letter()), spaces()), optional(str(U"++"))),
                [](std::optional<std::u32string> inc) { return std::u32string(inc ? U"w++" : U"w"); }),
            runs);
        if (memoised) word = memo(word);
        // On "abc ?" the first alternative reads the word, misses "!" and goes back, and the
        // second asks for the word at the same offset: two runs without memo, one with it. On "abc
        // +-" the remembered answer is a failure that consumed.
        return orElse(attempt(before(word, charP(U'!'))), before(word, charP(U'?')));
    };
    const std::u32string inputs[] = {U"abc!", U"abc ?", U"abc ++?", U"abc +-", U"abc #", U"123", U"", U"ab\t\n?"};
    for (const auto& input : inputs) {
        auto plainRuns = std::make_shared<int>(0);
        auto memoRuns = std::make_shared<int>(0);
        EXPECT_EQ(outcome(grammar(true, memoRuns), input), outcome(grammar(false, plainRuns), input))
            << testing::utf8(input);
        EXPECT_LE(*memoRuns, 1) << testing::utf8(input);
    }
}

// The table of a parse against a plain map: entries of many parsers at many
// places (collisions, growth), kept again at the same key, and keys never kept.
TEST(Memo, TableKeepsWhatAPlainMapKeeps) {
    MemoTable table;
    std::map<std::pair<const void*, std::size_t>, int> plain;
    // Only the seven distinct addresses matter, standing in for parsers as keys; the contents are
    // not read.
    const char parsers[7] = {};
    auto keep = [&](int p, std::size_t offset, int value) {
        // The value goes into the reply and into the column of the end mark, so the check below
        // notices if either part is stale or belongs to another entry.
        table.emplace<MemoTable::Entry<int>>(&parsers[p], offset, Reply<int>{value, false, SyntaxError()},
                                             State::Mark{nullptr, 1, value});
        plain[{&parsers[p], offset}] = value;
    };
    // The rounds step by 1, 2 and 3, and the parser depends on the offset alone, so later rounds
    // overwrite existing keys. Offset 4 holds 4, then 10004, and is skipped in the last round;
    // offset 6 ends at 20006.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t offset = 0; offset < 3000; offset += 1 + round) {
            keep(static_cast<int>(offset % 7), offset, round * 10000 + static_cast<int>(offset));
        }
        // Each offset below 3000 was kept under one parser, so the other six must find nothing
        // there, and offsets from 3000 on must be missing for all seven.
        for (int p = 0; p < 7; ++p) {
            for (std::size_t offset = 0; offset < 3100; ++offset) {
                // The cast must name the entry type that was emplaced, since the lookup itself
                // takes only an address and an offset.
                const auto* found = static_cast<const MemoTable::Entry<int>*>(table.find(&parsers[p], offset));
                const auto expected = plain.find({&parsers[p], offset});
                ASSERT_EQ(found != nullptr, expected != plain.end()) << p << " " << offset;
                if (found) {
                    EXPECT_EQ(*found->reply.value, expected->second);
                    EXPECT_EQ(found->end.column, expected->second);
                }
            }
        }
    }
}

TEST(RunParser, StartsAtTheGivenPositionAndRunsInsideAnotherParse) {
    // The given position is where counting begins: "ab" moves column 9 to 11, where the digit is
    // missing.
    auto r = runParserAt(then(str(U"ab"), digit()), U"abx", SourcePosition("hint", 5, 9));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(showSyntaxError(r.error()), "\"hint\" (line 5, column 11):\nunexpected \"x\"\nexpecting digit");

    // Succeeds with "1" left over: a parser has to ask for eof itself if the whole input must be
    // read, as inner does below.
    auto ok = runParser(many1Chars(letter()), "doc.tex", U"abc1");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value(), U"abc");

    // A parser that reads a braced text and parses it on its own: the inner
    // parse's failure is handed back as a value and the outer parse goes on.
    auto inner = before(many1Chars(digit()), eof());
    auto braced = then(charP(U'{'), before(manyChars(noneOf(U"}")), charP(U'}')));
    auto outer = map(braced, [inner](std::u32string text) {
        auto r = runParser(inner, "", text);
        return r.ok() ? "number " + testing::utf8(r.value()) : showSyntaxError(r.error());
    });
    EXPECT_EQ(outcome(many(outer), U"{12}{1a}"),
              "ok consumed [number 12,(line 1, column 2):\nunexpected 'a'\nexpecting digit or end of input] "
              "@1:9 {exp \"{\"; in } rest=\"\"");
}

// A default-constructed Parser can be declared and passed on; running it is what throws.
TEST(DefaultParser, RunningAnUnsetParserIsAnInternalError) {
    Parser<int> unset;
    EXPECT_THROW(runParser(unset, "", U"x"), InternalError);
}

}  // namespace
}  // namespace provana::combinator
