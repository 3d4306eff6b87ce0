// Source positions, the merging rule, the rendered text of a syntax error and
// the shown forms of characters and texts.
#include "combinator/SyntaxError.h"

#include <gtest/gtest.h>

#include "combinator/Parser.h"

namespace provana::combinator {
namespace {

TEST(SourcePosition, AdvancesByTabAndLineFeedRules) {
    struct Case {
        int column;
        char32_t c;
        int line, newColumn;
    };
    // A tab goes to the next column that is one more than a multiple of 8, and moves at least one
    // column: from 8 it goes to 9, but from 9, already such a column, to 17. A line feed goes to
    // column 1 of the next line, while a carriage return and a form feed count one column like a
    // letter.
    const Case cases[] = {
        {1, U'\t', 1, 9},  {5, U'\t', 1, 9},  {8, U'\t', 1, 9},   {9, U'\t', 1, 17}, {16, U'\t', 1, 17},
        {7, U'\n', 2, 1},  {7, U'\r', 1, 8},  {7, U'a', 1, 8},    {7, U'≡', 1, 8},   {7, U'\f', 1, 8},
    };
    for (const auto& c : cases) {
        SourcePosition p = advance(SourcePosition("f", 1, c.column), c.c);
        EXPECT_EQ(p, SourcePosition("f", c.line, c.newColumn)) << "column " << c.column << " char " << int(c.c);
    }
}

TEST(SourcePosition, StateFollowsTheSameRulesWhileReading) {
    // "a\tb\n\t≡c": after "a" column 2, the tab goes to 9, "b" to 10, the line
    // feed to line 2 column 1, the tab to 9, "≡" counts one column.
    std::u32string input = U"a\tb\n\t≡c";
    State s(input, SourcePosition("doc.tex", 1, 1));
    std::vector<std::pair<int, int>> seen;
    // The position is noted after each step, so the starting place 1:1 is not in the list and the
    // seven characters give seven pairs.
    while (!s.atEnd()) {
        s.advance();
        seen.emplace_back(s.position().line, s.position().column);
    }
    std::vector<std::pair<int, int>> expected = {{1, 2}, {1, 9}, {1, 10}, {2, 1}, {2, 9}, {2, 10}, {2, 11}};
    EXPECT_EQ(seen, expected);
    // Line feeds and tabs change the line and column but leave the source name as it was given.
    EXPECT_EQ(s.position().sourceName.str(), "doc.tex");
}

TEST(SourcePosition, OrdersByNameThenLineThenColumn) {
    EXPECT_LT(SourcePosition("a", 9, 9), SourcePosition("b", 1, 1));
    EXPECT_LT(SourcePosition("a", 1, 9), SourcePosition("a", 2, 1));
    EXPECT_LT(SourcePosition("a", 2, 1), SourcePosition("a", 2, 2));
    EXPECT_EQ(SourcePosition("a", 2, 2), SourcePosition(std::string("a"), 2, 2));
}

// Short makers for the tables below. This one and item both take a character but differ in kind
// and in shown form: in(U'x') reads "x" in double quotes, item(U'y') reads 'y' in single quotes.
ErrorMessage in(char32_t c) { return ErrorMessage::unexpectedInput(c); }
ErrorMessage inEnd() { return ErrorMessage::unexpectedEndOfInput(); }
ErrorMessage item(char32_t c) { return ErrorMessage::unexpectedItem(c); }
ErrorMessage exp(std::string_view t) { return ErrorMessage::expectedItem(InternedString(t)); }
ErrorMessage msg(std::string_view t) { return ErrorMessage::failureMessage(InternedString(t)); }

TEST(ShowSyntaxError, RendersPositionAndMessageLines) {
    struct Case {
        const char* name;
        SyntaxError error;
        std::string text;
    };
    SourcePosition at37("doc.tex", 3, 7);
    SourcePosition anon("", 1, 5);
    // Texts of one kind share a line, joined by commas with "or" before the last, and a repeated
    // text keeps its first place: a, b, a, c gives "a, b or c". An error without messages says
    // "unknown parse error" on the position's own line, whereas messages whose texts are all empty
    // leave the position line alone, ending in its colon.
    const Case cases[] = {
        {"no messages", SyntaxError(at37), "\"doc.tex\" (line 3, column 7):unknown parse error"},
        {"end of input and two expected items",
         SyntaxError(at37, {exp("<expression>"), inEnd(), exp("<spacing>")}),
         "\"doc.tex\" (line 3, column 7):\nunexpected end of input\nexpecting <expression> or <spacing>"},
        {"empty source name", SyntaxError(anon, {in(U'x')}), "(line 1, column 5):\nunexpected \"x\""},
        {"repeated expected items", SyntaxError(anon, {exp("a"), exp("b"), exp("a"), exp("c")}),
         "(line 1, column 5):\nexpecting a, b or c"},
        {"unexpected item hides the unexpected input", SyntaxError(anon, {in(U'x'), item(U'y'), exp("e")}),
         "(line 1, column 5):\nunexpected 'y'\nexpecting e"},
        {"only the first unexpected input counts", SyntaxError(anon, {inEnd(), in(U'x')}),
         "(line 1, column 5):\nunexpected end of input"},
        {"first unexpected input names a character", SyntaxError(anon, {in(U'x'), inEnd()}),
         "(line 1, column 5):\nunexpected \"x\""},
        {"failure message alone", SyntaxError(anon, {msg("only one calculation")}),
         "(line 1, column 5):\nonly one calculation"},
        {"failure messages as an item list", SyntaxError(anon, {msg("m1"), msg("m2"), msg("m1"), msg("m3")}),
         "(line 1, column 5):\nm1, m2 or m3"},
        {"unexpected items as an item list", SyntaxError(anon, {item(U'a'), item(U'b')}),
         "(line 1, column 5):\nunexpected 'a' or 'b'"},
        {"all texts empty and no unexpected input", SyntaxError(anon, {exp(""), msg("")}), "(line 1, column 5):"},
        {"empty expected items dropped", SyntaxError(anon, {exp(""), in(U'x'), exp("a"), exp("")}),
         "(line 1, column 5):\nunexpected \"x\"\nexpecting a"},
        {"messages sorted by kind, stable within a kind",
         SyntaxError(anon, {msg("m"), exp("b"), in(U'x'), exp("a")}),
         "(line 1, column 5):\nunexpected \"x\"\nexpecting b or a\nm"},
        {"a line equal to an earlier line is dropped", SyntaxError(anon, {exp("a"), msg("expecting a")}),
         "(line 1, column 5):\nexpecting a"},
        {"source name is not escaped", SyntaxError(SourcePosition("my \"doc\".tex", 12, 40), {msg("m")}),
         "\"my \"doc\".tex\" (line 12, column 40):\nm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showSyntaxError(c.error), c.text) << c.name;
    }
}

TEST(ShownForms, QuotedTextsAndCharacterLiterals) {
    struct Case {
        std::u32string text;
        std::string quoted;
    };
    // Characters outside printable ASCII become a backslash and their decimal code or control
    // name, so ≡ (U+2261) is \8801. The mark \& stands where the next character would be read into
    // the escape: a digit after a code, or H after \SO, since \SOH names another character. "\SOh"
    // and "\NUL1" need no mark because no longer name or number arises.
    const Case quoted[] = {
        {U"≡", "\"\\8801\""},
        {U"≡1", "\"\\8801\\&1\""},
        {U"≡≡", "\"\\8801\\8801\""},
        {U"≡a", "\"\\8801a\""},
        {U"\\equiv", "\"\\\\equiv\""},
        {U"a\"b", "\"a\\\"b\""},
        {U"it's", "\"it's\""},
        {U"\x0EH", "\"\\SO\\&H\""},
        {U"\x0E", "\"\\SO\""},
        {U"\x0E" U"h", "\"\\SOh\""},
        {std::u32string(1, U'\0') + U"1", "\"\\NUL1\""},
        {U"\a\b\t\n\v\f\r", "\"\\a\\b\\t\\n\\v\\f\\r\""},
        {U"\x01\x06\x0F\x10\x1B\x1F", "\"\\SOH\\ACK\\SI\\DLE\\ESC\\US\""},
        {U"\x7F", "\"\\DEL\""},
        {U"\u00A0", "\"\\160\""},
        {U"λ2", "\"\\955\\&2\""},
        {U"~ }", "\"~ }\""},
    };
    for (const auto& c : quoted) EXPECT_EQ(showQuotedText(c.text), c.quoted) << c.quoted;

    struct CharCase {
        char32_t c;
        std::string literal;
        std::string quoted;
    };
    // A quote mark is escaped only in the form that it would end: ' in a character literal, " in a
    // quoted text. The other escapes are the same in both forms.
    const CharCase chars[] = {
        {U'a', "'a'", "\"a\""},
        {U'\'', "'\\''", "\"'\""},
        {U'"', "'\"'", "\"\\\"\""},
        {U'\\', "'\\\\'", "\"\\\\\""},
        {U'≡', "'\\8801'", "\"\\8801\""},
        {U'\n', "'\\n'", "\"\\n\""},
        {U'\x0E', "'\\SO'", "\"\\SO\""},
        {U'\x7F', "'\\DEL'", "\"\\DEL\""},
    };
    for (const auto& c : chars) {
        EXPECT_EQ(showCharLiteral(c.c), c.literal) << c.literal;
        EXPECT_EQ(showQuotedChar(c.c), c.quoted) << c.quoted;
    }
    EXPECT_EQ(ErrorMessage::unexpectedInput(U'≡').text(), "\"\\8801\"");
    EXPECT_EQ(ErrorMessage::unexpectedItem(U'λ').text(), "'\\955'");
    // The end of input has no text of its own; the words "unexpected end of input" come from the
    // rendering.
    EXPECT_EQ(ErrorMessage::unexpectedEndOfInput().text(), "");
}

// Writes the messages in list order, without their kinds. The semicolon after each text keeps a
// message with an empty text, "[;]", apart from no message at all, "[]".
std::string show(const SyntaxError& e) {
    std::string out = std::to_string(e.position.line) + ":" + std::to_string(e.position.column) + " [";
    for (const auto& m : e.messages) out += m.text() + ";";
    return out + "]";
}

TEST(MergeSyntaxErrors, LaterPositionWinsEqualPositionsJoin) {
    SourcePosition p5("", 1, 5), p9("", 1, 9);
    struct Case {
        const char* name;
        SyntaxError e1, e2;
        std::string merged;
    };
    // Messages count before positions: an error without messages loses to one that has some, even
    // from a later place, so 1:5 with "a" beats an empty 1:9. The positions decide when both
    // errors have messages or neither has.
    const Case cases[] = {
        {"later second wins", SyntaxError(p5, {exp("a")}), SyntaxError(p9, {exp("b")}), "1:9 [b;]"},
        {"later first wins", SyntaxError(p9, {exp("a")}), SyntaxError(p5, {exp("b")}), "1:9 [a;]"},
        {"equal positions keep both, earlier first", SyntaxError(p9, {exp("a"), in(U'x')}),
         SyntaxError(p9, {exp("b")}), "1:9 [a;\"x\";b;]"},
        {"empty second yields although later", SyntaxError(p5, {exp("a")}), SyntaxError(p9), "1:5 [a;]"},
        {"empty first yields although later", SyntaxError(p9), SyntaxError(p5, {exp("b")}), "1:5 [b;]"},
        {"both empty: later position", SyntaxError(p5), SyntaxError(p9), "1:9 []"},
        {"both empty: later position first", SyntaxError(p9), SyntaxError(p5), "1:9 []"},
        {"message with empty text counts as a message", SyntaxError(p5, {exp("")}), SyntaxError(p9),
         "1:5 [;]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(mergeSyntaxErrors(c.e1, c.e2)), c.merged) << c.name;
        SyntaxError e2 = c.e2;
        // This form writes its result into the second argument, hence the copy of the constant
        // case. The first error keeps its role as the earlier one, so the order of joined messages
        // must match the other form.
        mergeIntoLater(SyntaxError(c.e1), e2);
        EXPECT_EQ(show(e2), c.merged) << c.name << " (into the later)";
    }
}

TEST(MergeSyntaxErrors, LongMessageListsStayInOrder) {
    // Lists beyond the inline capacity, merged, copied and relabelled.
    SourcePosition p("", 2, 3);
    SyntaxError acc(p);
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        std::string t = std::string("e") + std::to_string(i);
        // Both errors stand at the same position, so each round appends two messages and the list
        // ends with 80, unexpected and expected ones alternating.
        acc = mergeSyntaxErrors(acc, SyntaxError(p, {exp(t), in(U'x')}));
        expected += t + ";\"x\";";
    }
    SyntaxError copy = acc;
    EXPECT_EQ(show(copy), "2:3 [" + expected + "]");
    // Relabelling puts a single "L" in place of all 40 expected items, at the front where e0
    // stood, and keeps the 40 unexpected inputs.
    copy.messages.setExpected(InternedString("L"));
    std::string relabelled = "L;";
    for (int i = 0; i < 40; ++i) relabelled += "\"x\";";
    EXPECT_EQ(show(copy), "2:3 [" + relabelled + "]");
    // The list that was copied from must still hold its old messages, which would fail if the copy
    // shared storage that relabelling changes.
    EXPECT_EQ(show(acc), "2:3 [" + expected + "]");
}

}  // namespace
}  // namespace provana::combinator
