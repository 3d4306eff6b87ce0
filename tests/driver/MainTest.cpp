/*
 * Runs the command-line driver in memory and compares everything it leaves behind: terminal
 * output, file names read, pages written and calls of the checker. Each test fills a World with
 * documents and lines of input, then calls its run, which hands services() and terminal() to
 * driver::run and turns a text::IOError into a returned message. The services and the terminal
 * write back into the same World, so its records pile up over a run and each case starts from a
 * fresh one. Expected output is put together from small builders such as pass, question and done,
 * which the table of cases shares with the test of a broken document.
 */
#include "driver/Main.h"

#include "text/TextIO.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace provana::driver {
namespace {

using Items = std::vector<model::Item>;

// The world of one run, with stand-ins for the document reader, the checker,
// the reports, the file system and the terminal. A document is a list of
// lines: "calc" and "decls" give an item each; "error" makes the document a
// syntax error. The checker adds one item, so output that shows N+1 items
// shows that the checked list was used; the reports print only counts.
struct World {
    // Contents by exact name, already decoded; a name that is not a key here is a file that does
    // not exist.
    std::map<std::string, std::u32string> files;
    std::optional<std::string> unwritablePage;  // writing this page name fails
    std::deque<std::string> input;              // lines at standard input
    // Called before each line is taken, also when no input is left; it may change the World, for
    // instance the documents that a later pass will read.
    std::function<void(World&)> beforeReadLine;  // the author's doing while the program waits

    // The flush marks make the order visible: a prompt that was not flushed before the program
    // waits would lack its "|" and fail the comparison.
    std::string output;  // standard output, with "|" at each flush
    std::map<std::string, std::string> pages;
    std::vector<std::string> reads;  // file names read, in order
    int checks = 0;

    // The functions capture this, so they may be called only while this World is alive and in its
    // place.
    Services services() {
        Services s;
        s.readFile = [this](const std::string& name) {
            // Recorded before the lookup, so a failed read is listed too: the case of missing.tex
            // expects that name among its reads, with no page.
            reads.push_back(name);
            auto found = files.find(name);
            if (found == files.end()) throw text::IOError(name + ": cannot open for reading: does not exist");
            return found->second;
        };
        s.readDocument = [](text::TextView view, const std::string& source) -> std::variant<Items, std::string> {
            const std::u32string text = view.str();
            Items items;
            std::size_t start = 0;
            // A newline at the end adds no line: "calc\ndecls\n" gives two items, and an empty
            // text gives none.
            while (start < text.size()) {
                std::size_t end = text.find(U'\n', start);
                if (end == std::u32string::npos) end = text.size();
                const std::u32string line = text.substr(start, end - start);
                if (line == U"calc") items.push_back(model::Calcs{});
                if (line == U"decls") items.push_back(model::Decls{});
                // The first such line ends the reading and drops the items found so far. The
                // position is always 2:1, which is the true place only where "error" is the second
                // line, as in "calc\nerror\n".
                if (line == U"error") return source + ":2:1:\nunexpected \"x\"\nexpecting letter";
                // On a last line without a newline, end is the size of the text, so start passes
                // it and the loop stops.
                start = end + 1;
            }
            return items;
        };
        s.checkItems = [this](const Items& items) {
            ++checks;
            Items checked = items;
            // Added to a copy, as the items come in by const reference: "calc\ndecls\n" is read as
            // two items and reported as three.
            checked.push_back(model::Decls{});
            return checked;
        };
        s.showsItems = [](const ProvanaOpts& opts, const Items& items, std::string& out) {
            // Ends without a newline, unlike the summary; the newline that pass expects after the
            // report has to come from the driver.
            out += "[report " + std::to_string(items.size()) + (opts.opt_noVersion ? " noVersion]" : "]");
        };
        s.showsItemsHTML = [](const ProvanaOpts&, const Items& items, std::string& out) {
            out += "<p>" + std::to_string(items.size()) + " items</p>\n<p>end</p>";
        };
        s.itemsSummaryP = [](const ProvanaOpts&, const Items& items) {
            return "[summary " + std::to_string(items.size()) + "]\n";
        };
        s.showsSyntaxErrorHTML = [](const ProvanaOpts& opts, std::string_view error, std::string& out) {
            out += "<p>" + std::string(opts.opt_noVersion ? "noVersion " : "") + "error " + std::string(error) + "</p>";
        };
        s.writePage = [this](const std::string& name, std::string_view page) {
            // An unset unwritablePage equals no name, so then nothing is refused. The exception
            // comes before the page is stored, which leaves pages without an entry for it.
            if (name == unwritablePage) throw text::IOError(name + ": cannot open for writing: permission denied");
            // A second write under one name replaces the first, so pages holds only the last state
            // of each page.
            pages[name] = std::string(page);
        };
        return s;
    }

    Terminal terminal() {
        Terminal t;
        t.write = [this](std::string_view text) { output += text; };
        t.flush = [this] { output += "|"; };
        t.readLine = [this]() -> std::optional<std::string> {
            // Comes before the test for empty input, so the hook sees the World as the program
            // left it when it began to wait.
            if (beforeReadLine) beforeReadLine(*this);
            // End of input is a different answer from an empty line: the empty line ends the
            // program normally, end of input makes it fail with a message.
            if (input.empty()) return std::nullopt;
            std::string line = input.front();
            input.pop_front();
            return line;
        };
        t.currentDirectory = [] { return std::string("/home/author/proofs"); };
        return t;
    }

    // Runs the program; gives the message of the failure that ended it, if any.
    std::optional<std::string> run(const std::vector<std::string>& args) {
        const Services s = services();
        const Terminal t = terminal();
        // Only text::IOError becomes a message; an exception of another type leaves this function
        // and fails the test.
        try {
            driver::run(args, s, t);
        } catch (const text::IOError& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }
};

// The lines of one successful pass over F with a document of N items.
std::string pass(const std::string& id, const std::string& f, int checkedItems, bool quiet = false,
                 const std::string& reportSuffix = "") {
    // The count after checking, one more than the document gives; report and summary must both
    // show it.
    const std::string n = std::to_string(checkedItems);
    std::string out = id + ": " + f + ": No syntax errors.\n" + id + ": Now checking...\n\n";
    // Quiet leaves out the report with its newline, but the blank line before "Finished checking"
    // and the summary stay.
    if (!quiet) out += "[report " + n + reportSuffix + "]\n";
    out += "\n" + id + ": Finished checking " + f + "\n[summary " + n + "]\n" + id + ": Wrote " + f + ".html\n";
    return out;
}

// Spelled out here and in the expected page titles, so a change of the program's version has to be
// made in all of these places.
const std::string V = "Provana-0.2.29";
// The directory is the one that currentDirectory gives in World::terminal.
const std::string banner = V + " running in /home/author/proofs\n";
const std::string filePrompt = "Argument file name (press return to exit): |";
std::string question(const std::string& f) { return "Do you want to re-check `" + f + "'? [Ny] |"; }
// Uses V and not the id of the pass, since this line keeps the version even under --noVersion.
std::string done() { return V + " done.\n"; }

// Filled by position in the table below, so the order of the fields matters: two neighbours of the
// same type can be swapped without an error from the compiler.
struct RunCase {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> input;
    std::string output;
    std::optional<std::string> failure;
    std::vector<std::string> reads;
    std::vector<std::string> pages;
    int checks;  // calls of the checker
};

// Some rows pin down an order or a rule by what is absent. With locked.tex the output stops after
// "[report 2]", so the page is written before the "Finished checking" line. In the row on first
// characters "yes please" and "Yo" each start another pass, while " y" begins with a blank and
// ends the program, which makes three passes.
const RunCase runCases[] = {
    {"one file on the command line", {"p.tex"}, {}, pass(V, "p.tex", 3), std::nullopt, {"p.tex"}, {"p.tex.html"}, 1},
    {"only the first of two files", {"p.tex", "missing.tex"}, {}, pass(V, "p.tex", 3), std::nullopt, {"p.tex"},
     {"p.tex.html"}, 1},
    {"quiet", {"-q", "p.tex"}, {}, pass(V, "p.tex", 3, true), std::nullopt, {"p.tex"}, {"p.tex.html"}, 1},
    {"noVersion", {"p.tex", "--noVersion"}, {}, pass("Provana", "p.tex", 3, false, " noVersion"), std::nullopt,
     {"p.tex"}, {"p.tex.html"}, 1},
    {"beamer changes nothing", {"--beamer", "p.tex"}, {}, pass(V, "p.tex", 3), std::nullopt, {"p.tex"},
     {"p.tex.html"}, 1},
    {"document without items", {"empty.tex"}, {}, pass(V, "empty.tex", 1), std::nullopt, {"empty.tex"},
     {"empty.tex.html"}, 1},
    {"syntax error", {"bad.tex"}, {},
     V + ": syntax error: bad.tex:2:1:\nunexpected \"x\"\nexpecting letter\n" + V + ": Wrote bad.tex.html\n",
     std::nullopt, {"bad.tex"}, {"bad.tex.html"}, 0},
    {"missing file", {"missing.tex"}, {}, "", "missing.tex: cannot open for reading: does not exist",
     {"missing.tex"}, {}, 0},
    {"unwritable page", {"locked.tex"}, {}, V + ": locked.tex: No syntax errors.\n" + V + ": Now checking...\n\n[report 2]\n",
     "locked.tex.html: cannot open for writing: permission denied", {"locked.tex"}, {}, 1},
    {"interactive, empty name", {}, {""}, banner + filePrompt, std::nullopt, {}, {}, 0},
    {"interactive, end of input at the name", {}, {}, banner + filePrompt,
     "standard input: cannot read a line: end of file", {}, {}, 0},
    {"interactive, two passes", {}, {"p.tex", "y", ""},
     banner + filePrompt + pass(V, "p.tex", 3) + done() + question("p.tex") + pass(V, "p.tex", 3) + done() +
         question("p.tex"),
     std::nullopt, {"p.tex", "p.tex"}, {"p.tex.html"}, 2},
    {"interactive, answers by first character", {"-q"}, {"p.tex", "yes please", "Yo", " y"},
     banner + filePrompt + pass(V, "p.tex", 3, true) + done() + question("p.tex") + pass(V, "p.tex", 3, true) +
         done() + question("p.tex") + pass(V, "p.tex", 3, true) + done() + question("p.tex"),
     std::nullopt, {"p.tex", "p.tex", "p.tex"}, {"p.tex.html"}, 3},
    {"interactive, noVersion keeps the version in banner and done line", {"--noVersion"}, {"p.tex", "n"},
     banner + filePrompt + pass("Provana", "p.tex", 3, false, " noVersion") + done() + question("p.tex"),
     std::nullopt, {"p.tex"}, {"p.tex.html"}, 1},
    {"interactive, end of input at the question", {}, {"p.tex"},
     banner + filePrompt + pass(V, "p.tex", 3) + done() + question("p.tex"),
     "standard input: cannot read a line: end of file", {"p.tex"}, {"p.tex.html"}, 1},
    {"interactive, syntax error then the question", {}, {"bad.tex", "N"},
     banner + filePrompt + V + ": syntax error: bad.tex:2:1:\nunexpected \"x\"\nexpecting letter\n" + V +
         ": Wrote bad.tex.html\n" + done() + question("bad.tex"),
     std::nullopt, {"bad.tex"}, {"bad.tex.html"}, 0},
    {"interactive, missing file ends the program", {}, {"missing.tex", "y"}, banner + filePrompt,
     "missing.tex: cannot open for reading: does not exist", {"missing.tex"}, {}, 0},
    {"interactive, trailing blank is part of the name", {}, {"p.tex ", "n"},
     banner + filePrompt + pass(V, "p.tex ", 3) + done() + question("p.tex "), std::nullopt, {"p.tex "},
     {"p.tex .html"}, 1},
    {"file name that looks like a switch", {"-x"}, {}, pass(V, "-x", 1), std::nullopt, {"-x"}, {"-x.html"}, 1},
};

TEST(Run, WritesTheStatusLinesOfEachMode) {
    for (const auto& row : runCases) {
        World world;
        // "p.tex " with a blank at its end is a file of its own, so a driver that trimmed the name
        // would read "p.tex" and fail that row.
        world.files = {{"p.tex", U"calc\ndecls\n"},
                       {"p.tex ", U"calc\ndecls\n"},
                       {"-x", U"text only\n"},
                       {"empty.tex", U""},
                       {"bad.tex", U"calc\nerror\n"},
                       {"locked.tex", U"calc\n"}};
        world.unwritablePage = "locked.tex.html";
        world.input.assign(row.input.begin(), row.input.end());

        const auto failure = world.run(row.args);

        EXPECT_EQ(world.output, row.output) << row.what;
        EXPECT_EQ(failure, row.failure) << row.what;
        EXPECT_EQ(world.reads, row.reads) << row.what;
        std::vector<std::string> pages;
        // The map gives names in sorted order and each name once, so the row with two passes over
        // p.tex expects one page but two reads and two checks.
        for (const auto& [name, page] : world.pages) pages.push_back(name);
        EXPECT_EQ(pages, row.pages) << row.what;
        EXPECT_EQ(world.checks, row.checks) << row.what;
    }
}

TEST(Run, PageFramesTheHtmlReportOfTheCheckedItems) {
    World world;
    world.files = {{"p.tex", U"calc\n"}};
    // An empty optional means that the run ended without an IOError; the page is looked up only
    // after that.
    ASSERT_FALSE(world.run({"--noVersion", "p.tex"}));
    // The title carries the version although --noVersion is given. One "calc" line and the item
    // added by the checker make the "2 items" of the body.
    EXPECT_EQ(world.pages.at("p.tex.html"),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
              "<html>\n"
              "<head><title>Provana-0.2.29 output for p.tex</title>\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n"
              "</head>\n"
              "<body style=\"line-height:130%\" bgcolor=\"#FFFFFF\">\n"
              "<p>2 items</p>\n<p>end</p>\n"
              "</body>\n"
              "</html>\n");
}

// The body is given without a newline at its end; the frame adds the one before the closing tag.
std::string pageWithBody(const std::string& fileName, const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
           "<html>\n"
           "<head><title>Provana-0.2.29 output for " +
           fileName +
           "</title>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n"
           "</head>\n"
           "<body style=\"line-height:130%\" bgcolor=\"#FFFFFF\">\n" +
           body +
           "\n</body>\n"
           "</html>\n";
}

// An author checks, breaks the document and checks again: the page of the
// second pass shows the syntax error alone, not the report of the first.
TEST(Run, PageOfASyntaxErrorReplacesThePageOfTheCheckBefore) {
    for (const bool noVersion : {false, true}) {
        World world;
        world.files = {{"p.tex", U"calc\n"}};
        world.input = {"p.tex", "y", ""};
        int reads = 0;
        world.beforeReadLine = [&reads](World& w) {
            // The first line read is the file name, the second the answer to the question after
            // the first pass. At that moment the first page is already there, and the document is
            // broken before "y" starts the second pass; the third, empty line ends the program.
            if (++reads == 2) {
                EXPECT_EQ(w.pages.at("p.tex.html"), pageWithBody("p.tex", "<p>2 items</p>\n<p>end</p>"));
                w.files["p.tex"] = U"calc\nerror\n";
            }
        };
        std::vector<std::string> args;
        if (noVersion) args.push_back("--noVersion");
        ASSERT_FALSE(world.run(args));
        const std::string id = noVersion ? "Provana" : V;
        EXPECT_EQ(world.output, banner + filePrompt + pass(id, "p.tex", 2, false, noVersion ? " noVersion" : "") +
                                    done() + question("p.tex") + id +
                                    ": syntax error: p.tex:2:1:\nunexpected \"x\"\nexpecting letter\n" + id +
                                    ": Wrote p.tex.html\n" + done() + question("p.tex"));
        EXPECT_EQ(world.pages.at("p.tex.html"),
                  pageWithBody("p.tex", std::string("<p>") + (noVersion ? "noVersion " : "") +
                                            "error p.tex:2:1:\nunexpected \"x\"\nexpecting letter</p>"));
        // Two passes but one check: a document with a syntax error never reaches the checker.
        EXPECT_EQ(world.checks, 1);
    }
}

TEST(Run, EscapesTheFileNameInThePageTitleOnly) {
    World world;
    // The bytes at the end are one character in UTF-8, which the title must keep as it is while <,
    // > and & become entities.
    const std::string name = "a<b>&c \xE2\x89\xA1.tex";
    world.files = {{name, U""}};
    ASSERT_FALSE(world.run({name}));
    // Status lines show the raw name, and the page is stored under the raw name with .html added.
    EXPECT_EQ(world.output, pass(V, name, 1));
    const std::string page = world.pages.at(name + ".html");
    EXPECT_NE(page.find("<title>Provana-0.2.29 output for a&lt;b&gt;&amp;c \xE2\x89\xA1.tex</title>\n"),
              std::string::npos)
        << page;
}

TEST(HtmlPage, HasNineLinesWhenTheBodyHasNone) {
    const std::string page = htmlPage("x", "");
    // Six lines up to the body tag, one empty line for the body, and two closing tags: an empty
    // body still gets its newline.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 9);
    // The two closing lines are 8 characters each with their newlines, 16 in all, so this compares
    // the very end of the page.
    EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
}

}  // namespace
}  // namespace provana::driver
