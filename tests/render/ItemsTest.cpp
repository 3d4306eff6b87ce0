/*
 * Pins how declarations, whole documents, the closing summary and syntax errors are printed, as a
 * text report and as the body of an HTML page. The first tests look at single declarations, whose
 * HTML still has plain spaces; the page tests then expect the escaped form, with &nbsp; for spaces
 * outside tags and a <br/> at line ends. sampleDocument feeds the same items to the text, page and
 * summary tests, so their expectations must change together. Beyond exact comparison, tagFault
 * checks that the tags of a page body balance, which guards against document text turning into
 * markup.
 */
#include "render/Items.h"

#include "support/ReportBuild.h"

#include <gtest/gtest.h>

namespace provana::render {
namespace {

using namespace testing;

const model::Expr p = v("p");
const model::Expr q = v("q");
const model::Expr T = v("T");

model::Decl declType(std::vector<std::string> names, model::Expr type, std::optional<std::string> remark = {}) {
    return model::DeclType{std::move(names), std::move(type), std::move(remark)};
}
// The alternative held by right selects the layout: a string is set between ⟪ and ⟫ in text and in
// a coloured font on the page, while an expression is printed like any other expression.
model::Decl declEqu(model::Expr left, char32_t op, std::variant<std::string, model::Expr> right,
                    std::optional<std::string> remark = {}) {
    return model::DeclEqu{std::move(left), op, std::move(right), std::move(remark)};
}

// Lines of the page joined by the escaped line end.
std::string pageLines(const std::vector<std::string>& lines) {
    std::string text;
    // Empty entries stand for empty lines: {"a", "", "b"} gives two line ends in a row. A final ""
    // makes the text end with a line end.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n<br/>\n" : "") + lines[i];
    return text;
}

TEST(Declarations, TextAndHTMLLayout) {
    struct Case {
        const char* what;
        model::Decl decl;
        std::string text;
        std::string html;  // before the page escaper
    };
    const std::vector<Case> table = {
        {"names, type, remark", declType({"x", "y"}, T, "given"), "x, y\t : T ─ given",
         "x, y\t : T &nbsp; &mdash; &nbsp; given"},
        {"no names", declType({}, T), "\t : T", "\t : T"},
        {"constant type", declType({"b"}, model::boolOp()), "b\t : Bool", "b\t : Bool"},
        {"text right side", declEqu(v("n"), U'=', std::string("the size")), "n\t := ⟪ the size ⟫",
         "n\t := <font color=\"#CCCCCC\">the size</font>"},
        {"empty text right side", declEqu(v("n"), U'=', std::string()), "n\t := ⟪  ⟫",
         "n\t := <font color=\"#CCCCCC\"></font>"},
        // The text report keeps text as stored; the page writes its characters in their HTML form.
        {"text right side with operators", declEqu(v("n"), U'=', std::string("a ≡ <b>")), "n\t := ⟪ a ≡ <b> ⟫",
         "n\t := <font color=\"#CCCCCC\">a &equiv; &lt;b&gt;</font>"},
        {"expression right side and remark", declEqu(p, U'≡', bin(U'∧', q, p), "<r> & 𝔹"),
         "p\t :≡ q ∧ p ─ <r> & 𝔹", "p\t :&equiv; q &and; p &nbsp; &mdash; &nbsp; &lt;r&gt; & Bool"},
        // Declared names are document text: on the page they cannot become markup.
        {"name with markup", declType({"<b>", "α"}, T), "<b>, α\t : T", "&lt;b&gt;, &#945;\t : T"},
    };
    for (const auto& c : table) {
        // The leading "<" must survive, which shows that the printers append to the string they
        // are given.
        std::string text = "<";
        showsDecl(c.decl, text);
        EXPECT_EQ(text, "<" + c.text) << c.what;
        std::string html = "<";
        showsDeclHTML(c.decl, html);
        EXPECT_EQ(html, "<" + c.html) << c.what;
    }
}

// Each printer leaves its own mark, so the expected line shows which parts come from them and
// which the generic layout adds itself: ", " between names, " : " before a type and " :" before an
// operator. The "|" lands where the real layouts have their tab.
TEST(Declarations, GenericLayoutUsesTheGivenPrinters) {
    const TextPrinter name = [](std::string_view n, std::string& o) {
        o += '[';
        o += n;
        o += ']';
    };
    const OpPrinter op = [](char32_t, std::string& o) { o += "OP"; };
    const ExprPrinter expr = [](const model::Expr&, std::string& o) { o += "E"; };
    const TextPrinter text = [](std::string_view t, std::string& o) {
        o += '\'';
        o += t;
        o += '\'';
    };
    // The remark printer also writes its own separator, here '/'. The second declaration has no
    // remark, and accordingly no '/' appears in its part.
    const TextPrinter remark = [](std::string_view r, std::string& o) {
        o += '/';
        o += r;
    };
    std::string out;
    genShowsDecl("|", name, op, expr, text, remark, declType({"a", "b"}, T, "r"), out);
    out += '#';
    // Printed into the same string behind '#', so one comparison covers both kinds of declaration.
    genShowsDecl("|", name, op, expr, text, remark, declEqu(p, U'=', std::string("t")), out);
    EXPECT_EQ(out, "[a], [b]| : E/r#E| :OP 't'");
}

// The separator is written even for an empty remark; leaving it out when there is no remark is up
// to the caller. Here '<' is replaced but a lone '&' stays as it is.
TEST(Declarations, HtmlDashSeparatorWritesTheRemarkThroughOpHTML) {
    const auto separated = [](std::string_view remark) {
        std::string out;
        htmlDashSeparator(remark, out);
        return out;
    };
    EXPECT_EQ(separated(""), " &nbsp; &mdash; &nbsp; ");
    EXPECT_EQ(separated("a<b & c"), " &nbsp; &mdash; &nbsp; a&lt;b & c");
}

// The 3 is the line that the summary names, and the text is the opening it quotes; see the "read
// as text" row of the page table.
const model::Item asText = model::CalcAsText{3, "\\begin{calc}"};

// The rule stands between items, not after each one. Items read as text are passed over before
// joining: the row with three of them around two others still has a single rule, and a list
// holding nothing else prints nothing.
TEST(ItemsText, ItemsAreJoinedByARuleLine) {
    const std::string rule = "\n\n=======================\n\n";
    const model::Item calcs = model::Calcs{{calc(p)}};
    const model::Item twoDecls = model::Decls{{declType({"x"}, T), declType({"y"}, T)}};
    const model::Item noDecls = model::Decls{};
    struct Case {
        std::vector<model::Item> items;
        std::string expected;
    };
    const std::vector<Case> table = {
        {{}, ""},
        {{calcs}, "    p"},
        {{twoDecls}, "x\t : T\n\ny\t : T"},
        // An empty declarations item still stands between two rule lines.
        {{calcs, noDecls, twoDecls}, "    p" + rule + rule + "x\t : T\n\ny\t : T"},
        // A calculation read as text is told in the summary, not here.
        {{asText, calcs, asText, twoDecls, asText}, "    p" + rule + "x\t : T\n\ny\t : T"},
        {{asText}, ""},
    };
    for (const auto& c : table) {
        std::string out = "<";
        showsItems(noVersion, c.items, out);
        EXPECT_EQ(out, "<" + c.expected);
    }
}

// On the page the <hr/> follows each printed item, including the last and empty ones, so two empty
// items give two rules. The summary comes after them without a rule. It is absent when there is
// nothing to report on, as with declarations alone, and a calculation read as text adds a summary
// line but no element of its own.
TEST(PageBody, ElementsAreEscapedAndEndWithTheSummary) {
    const std::string hr = "\n<hr/>\n";
    struct Case {
        const char* what;
        std::vector<model::Item> items;
        std::string expected;
    };
    const std::vector<Case> table = {
        {"empty document", {}, ""},
        {"declarations only", {model::Decls{{declType({"x", "y"}, T)}}}, "x,&nbsp;y\t&nbsp;:&nbsp;T" + hr},
        {"two declarations", {model::Decls{{declType({"x"}, T), declType({"y"}, T)}}},
         pageLines({"x\t&nbsp;:&nbsp;T", "", "y\t&nbsp;:&nbsp;T"}) + hr},
        {"empty items", {model::Decls{}, model::Calcs{}}, hr + hr},
        {"remark and text right side",
         {model::Decls{{declEqu(v("n"), U'=', std::string("the size"), "a <b>")}}},
         "n\t&nbsp;:=&nbsp;<font color=\"#CCCCCC\">the&nbsp;size</font>&nbsp;&nbsp;&nbsp;&mdash;&nbsp;&nbsp;&nbsp;"
         "a&nbsp;&lt;b&gt;" + hr},
        {"a calculation read as text", {asText},
         pageLines({"", "", "<font color=\"#AA0000\">&nbsp;&mdash;&nbsp;Provana:&nbsp;Calculation&nbsp;not&nbsp;"
                            "checked:&nbsp;the&nbsp;\\begin{calc}&nbsp;in&nbsp;line&nbsp;3&nbsp;was&nbsp;read&nbsp;as&nbsp;"
                            "text;&nbsp;start&nbsp;it&nbsp;on&nbsp;a&nbsp;line&nbsp;of&nbsp;its&nbsp;own",
                    "</font>", "", ""})},
        {"one calculation",
         {model::Calcs{{checked({})}}},
         "&nbsp;&nbsp;&nbsp;&nbsp;p" + hr +
             pageLines({"", "", "<font color=\"#00AA00\">&nbsp;&mdash;&nbsp;Provana:&nbsp;1&nbsp;calculation&nbsp;"
                            "fully&nbsp;checked",
                        "</font>", "", ""})},
    };
    // checked({}) has an empty goal check: it counts as fully checked, yet prints no check block
    // behind its expression.
    for (const auto& c : table) {
        std::string out = "<";
        showsItemsHTML(noVersion, c.items, out);
        EXPECT_EQ(out, "<" + c.expected) << c.what;
    }
}

// A document with checked calculations (confirmed and failed steps, goal
// reports) in two environments and a declaration between them.
std::vector<model::Item> sampleDocument() {
    const model::Expr pq = bin(U'∧', p, q);
    const model::Expr qp = bin(U'∧', q, p);
    // One confirmed and one failed step, and below one confirmed and one failed goal report, so
    // both colours occur in one calculation. The failures make it the one "not fully justified" in
    // the summary; checked({}) in the second environment is the other of the two.
    model::Calc first = calc(pq, {step(U'≡', hint("(3.2)"), ok({"OK"}), qp), step(U'=', {}, fail({"no rule"}), p)});
    first.calcGoal = goal("3.5", "Sym");
    first.calcGoalCheck = {ok({"goal OK"}), fail({"end not"})};
    return {model::Calcs{{first}}, model::Decls{{declType({"p", "q"}, model::boolOp(), "props")}},
            model::Calcs{{checked({})}}};
}

// The two goal reports run together under one heading here. The three empty lines before the first
// rule come from two line breaks that end the goal check and two that begin the rule.
TEST(WholeDocument, TextReport) {
    std::string out;
    showsItems(noVersion, sampleDocument(), out);
    EXPECT_EQ(out,
              "Proving  (3.5)  Sym\n"
              "\n"
              "    p ∧ q\n"
              "  ≡   \u2329 (3.2) \u232A\n"
              "       ─ Provana: OK\n"
              "    q ∧ p\n"
              "  =   \u2329  \u232A\n"
              "       ─ Provana: no rule\n"
              "    p\n"
              "\n"
              " ─ Provana: goal OK\n"
              "end not\n"
              "\n"
              "\n"
              "\n"
              "=======================\n"
              "\n"
              "p, q\t : Bool ─ props\n"
              "\n"
              "=======================\n"
              "\n"
              "    p");
}

TEST(WholeDocument, PageBody) {
    std::string out;
    showsItemsHTML(noVersion, sampleDocument(), out);
    const std::string hr = "\n<hr/>\n";
    // Unlike the text report, the page gives each goal report its own heading and font element,
    // since they differ in colour. The spaces inside the font tags stay plain while those in the
    // content become &nbsp;.
    const std::string calcElement = pageLines({
        "<strong>Proving</strong>&nbsp;&nbsp;<b>(3.5)</b>&nbsp;&nbsp;Sym:",
        "",
        "&nbsp;&nbsp;&nbsp;&nbsp;p&nbsp;&and;&nbsp;q",
        "&nbsp;&nbsp;&equiv;&nbsp;&nbsp;&nbsp;&lang;&nbsp;(3.2)&nbsp;&rang;<font color=\"#00AA00\">",
        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&mdash;&nbsp;Provana:&nbsp;OK</font>",
        "&nbsp;&nbsp;&nbsp;&nbsp;q&nbsp;&and;&nbsp;p",
        "&nbsp;&nbsp;=&nbsp;&nbsp;&nbsp;&lang;&nbsp;&nbsp;&rang;<font color=\"#AA0000\">",
        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&mdash;&nbsp;Provana:&nbsp;no&nbsp;rule</font>",
        "&nbsp;&nbsp;&nbsp;&nbsp;p",
        "",
        "<font color=\"#00AA00\">&nbsp;&mdash;&nbsp;Provana:&nbsp;goal&nbsp;OK",
        "</font><font color=\"#AA0000\">&nbsp;&mdash;&nbsp;Provana:&nbsp;end&nbsp;not",
        "</font>",
        "",
        "",
    });
    const std::string declElement = "p,&nbsp;q\t&nbsp;:&nbsp;Bool&nbsp;&nbsp;&nbsp;&mdash;&nbsp;&nbsp;&nbsp;props";
    const std::string summaryElement = pageLines({
        "",
        "",
        "<font color=\"#00AA00\">&nbsp;&mdash;&nbsp;Provana:&nbsp;1&nbsp;out&nbsp;of&nbsp;2&nbsp;calculations&nbsp;"
        "fully&nbsp;checked",
        "</font><font color=\"#AA0000\">&nbsp;&mdash;&nbsp;Provana:&nbsp;1&nbsp;out&nbsp;of&nbsp;2&nbsp;"
        "calculations&nbsp;not&nbsp;fully&nbsp;justified",
        "</font>",
        "",
        "",
    });
    // The second calculation has no goal, steps or check, so its whole element is the indented
    // expression.
    EXPECT_EQ(out, calcElement + hr + declElement + hr + "&nbsp;&nbsp;&nbsp;&nbsp;p" + hr + summaryElement);
}

// The summary on its own is plain text, one line per finding, each ended by a line break and
// without the dash or colours of the page.
TEST(WholeDocument, Summary) {
    EXPECT_EQ(itemsSummaryP(noVersion, sampleDocument()),
              "Provana: 1 out of 2 calculations fully checked\n"
              "Provana: 1 out of 2 calculations not fully justified\n");
}

// The tag names of the page body in order, each closing tag checked against
// the last open one; gives the first fault, or "" when every element opened
// is closed in order.
std::string tagFault(const std::string& body) {
    std::vector<std::string> open;
    for (std::size_t at = body.find('<'); at != std::string::npos; at = body.find('<', at + 1)) {
        const std::size_t end = body.find('>', at);
        if (end == std::string::npos) return "unclosed tag at " + std::to_string(at);
        const std::string tag = body.substr(at + 1, end - at - 1);
        // Elements such as <br/> and <hr/> close themselves and never go on the stack.
        if (tag.ends_with('/')) continue;
        if (tag.starts_with('/')) {
            if (open.empty() || open.back() != tag.substr(1)) return "stray </" + tag.substr(1) + ">";
            open.pop_back();
        } else {
            // Attributes are cut at the first space, so <font color="#AA0000"> is stored as "font"
            // and matches </font>. For a tag without a space, find gives npos and substr keeps the
            // whole name.
            open.push_back(tag.substr(0, tag.find(' ')));
        }
    }
    return open.empty() ? "" : "<" + open.back() + "> not closed";
}

TEST(PageBody, DocumentTextNeverBecomesMarkup) {
    // Markup in every piece of document text that reaches the page.
    const std::string hostile = "</font><script>x</script><b";
    // The hostile text goes into the expressions, the hint, step and goal reports, goal names, and
    // each part of the declarations. A raw "</font>" in it would end a coloured element too early
    // or close one that was never opened, and the trailing "<b" would swallow the characters up to
    // the next '>'.
    model::Calc c = calc(v(hostile), {step(U'<', hint(hostile), fail({hostile}), v("q"))});
    c.calcGoal = goal("1", hostile, v(hostile));
    c.calcStartDecl = goal(std::nullopt, hostile);
    c.calcGoalCheck = {fail({hostile})};
    const std::vector<model::Item> items = {
        model::Calcs{{c}},
        model::Decls{{declType({hostile}, v(hostile), hostile), declEqu(v(hostile), U'>', hostile, hostile)}},
    };
    std::string body;
    showsItemsHTML(versioned, items, body);
    EXPECT_EQ(tagFault(body), "");
    // tagFault alone would miss two cases: a raw <script> pair is balanced, and "<b" directly
    // before "<br/>" reads as one tag ending in '/', which is skipped. These two searches cover
    // them.
    EXPECT_EQ(body.find("<script"), std::string::npos);
    EXPECT_EQ(body.find("<b<"), std::string::npos);
}

TEST(PageBody, SyntaxErrorInRedWithEveryCharacterEscaped) {
    struct Case {
        const char* what;
        model::ProvanaOpts opts;
        std::string error;
        std::string body;
    };
    const std::string open = "<font color=\"#AA0000\">&nbsp;&mdash;&nbsp;";
    // Stricter than for document text: here '&' is escaped as well, so "&amp;" in an error becomes
    // "&amp;amp;", and ∧ stays a character instead of turning into &and;. A line end is added
    // behind the last line of the error, before the font closes.
    const std::vector<Case> table = {
        {"the lines of the error", versioned, "\"p.tex\" (line 2, column 5):\nunexpected ','\nexpecting operator",
         open + "Provana-0.2.29:&nbsp;syntax&nbsp;error:&nbsp;\"p.tex\"&nbsp;(line&nbsp;2,&nbsp;column&nbsp;5):\n<br/>\n"
                "unexpected&nbsp;','\n<br/>\nexpecting&nbsp;operator\n<br/>\n</font>"},
        {"noVersion", noVersion, "x", open + "Provana:&nbsp;syntax&nbsp;error:&nbsp;x\n<br/>\n</font>"},
        {"markup and references of the document", versioned,
         "\"a&b<c>.tex\" (line 1, column 1):\nunexpected \"</font><b\"\nexpecting \"&amp;\" or \"\u2227\"",
         open + "Provana-0.2.29:&nbsp;syntax&nbsp;error:&nbsp;\"a&amp;b&lt;c&gt;.tex\"&nbsp;(line&nbsp;1,&nbsp;column&nbsp;1):"
                "\n<br/>\nunexpected&nbsp;\"&lt;/font&gt;&lt;b\"\n<br/>\nexpecting&nbsp;\"&amp;amp;\"&nbsp;or&nbsp;\"\u2227\"\n<br/>\n"
                "</font>"},
    };
    for (const Case& row : table) {
        std::string body = "<p>";
        showsSyntaxErrorHTML(row.opts, row.error, body);
        EXPECT_EQ(body, "<p>" + row.body) << row.what;
        // The first three characters are the "<p>" put in above to check appending; left in, it
        // would be reported as not closed.
        EXPECT_EQ(tagFault(body.substr(3)), "") << row.what;
    }
}

}  // namespace
}  // namespace provana::render
