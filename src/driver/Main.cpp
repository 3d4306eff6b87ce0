#include "driver/Main.h"

#include "InternalError.h"
#include "LargeStack.h"
#include "checker/CheckCalcs.h"
#include "model/Version.h"
#include "parser/Document.h"
#include "render/Items.h"
#include "render/Pieces.h"
#include "text/TextIO.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

namespace provana::driver {

using model::programId;
using model::programName;
using model::version;

namespace {

// Writes a prompt, flushes, and reads the answer; end of input is a failure.
std::string ask(const Terminal& terminal, std::string_view prompt) {
    terminal.write(prompt);
    terminal.flush();
    std::optional<std::string> line = terminal.readLine();
    if (!line) throw text::IOError("standard input: cannot read a line: end of file");
    return *line;
}

// The part of the name the program was started under after its last "/".
std::string baseName(const char* started) {
    if (started == nullptr || *started == '\0') return std::string(programName);
    const char* slash = std::strrchr(started, '/');
    return slash ? slash + 1 : started;
}

// A name as the system takes it: UTF-8 text in the locale's encoding, or
// unchanged where it has no such form.
std::string systemName(const std::string& name, const std::string& encoding) {
    return text::fromUtf8(name, encoding).value_or(name);
}

// A name the system gave, as UTF-8 text, or unchanged where it does not decode.
std::string userName(const std::string& name, const std::string& encoding) {
    return text::toUtf8(name, encoding).value_or(name);
}

}  // namespace

Services realServices(const std::string& encoding) {
    Services s;
    s.readFile = [encoding](const std::string& fileName) {
        return text::readTextFile(systemName(fileName, encoding), fileName, encoding);
    };
    s.readDocument = parser::readDocument;
    s.checkItems = checker::checkItems;
    s.showsItems = render::showsItems;
    s.showsItemsHTML = render::showsItemsHTML;
    s.itemsSummaryP = render::itemsSummaryP;
    s.showsSyntaxErrorHTML = render::showsSyntaxErrorHTML;
    // The page declares UTF-8 and is written in UTF-8 whatever the locale.
    s.writePage = [encoding](const std::string& pageName, std::string_view page) {
        text::writeFile(systemName(pageName, encoding), pageName, page);
    };
    return s;
}

namespace {

Terminal realTerminal(const std::string& encoding) {
    Terminal t;
    t.write = text::writeStdout;
    t.flush = text::flushStdout;
    t.readLine = [encoding] { return text::readLine(stdin, "standard input", encoding); };
    t.currentDirectory = [encoding] {
        std::string buffer(4096, '\0');
        while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
            if (errno != ERANGE) {
                throw text::IOError(std::string("current directory: cannot read: ") + std::strerror(errno));
            }
            buffer.resize(buffer.size() * 2);
        }
        buffer.resize(std::strlen(buffer.c_str()));
        return userName(buffer, encoding);
    };
    return t;
}

// Ends the program after an uncaught failure: what standard output holds is
// flushed, the message goes to standard error.
int failure(const std::string& program, const std::string& message) {
    try {
        text::flushStdout();
    } catch (...) {
        // The message below matters more than output that cannot be written.
    }
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    std::fflush(stderr);
    return 1;
}

// Holds the items of the document checked last until the next one is
// checked or the process ends: a run that checks one document ends right
// after it, and the end of the process hands their memory back at once,
// where freeing them node by node took about a percent of the run.
void keepUntilNextCheck(std::vector<model::Item> items) {
    static std::vector<model::Item> kept;
    kept = std::move(items);
}

}  // namespace

void htmlPageAround(const std::string& fileName, const std::function<void(std::string&)>& body, std::string& page) {
    page += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n";
    page += "<html>\n";
    page += "<head><title>";
    page += version;
    page += " output for ";
    render::showsEscapedHTML(fileName, page);
    page += "</title>\n";
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n";
    page += "</head>\n";
    page += "<body style=\"line-height:130%\" bgcolor=\"#FFFFFF\">\n";
    body(page);
    page += "\n</body>\n";
    page += "</html>\n";
}

std::string htmlPage(const std::string& fileName, std::string_view body) {
    std::string page;
    htmlPageAround(fileName, [body](std::string& o) { o += body; }, page);
    return page;
}

namespace {

// Writes the page of F with the body that `body` writes and gives the page's
// name; a failure to write it propagates.
std::string writePageOf(const std::string& fileName, const std::function<void(std::string&)>& body,
                        const Services& services) {
    std::string page;
    htmlPageAround(fileName, body, page);
    const std::string pageName = fileName + ".html";
    services.writePage(pageName, page);
    return pageName;
}

}  // namespace

void checkFile(const ProvanaOpts& opts, const std::string& fileName, const Services& services,
               const Terminal& terminal) {
    const std::string id(programId(opts));
    const text::DecodedText document = services.readFile(fileName);
    auto parsed = services.readDocument(document, fileName);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        terminal.write(id + ": syntax error: " + *error + "\n");
        // The page of the file says so too: a page left from an earlier check
        // would report a success that no longer holds.
        const std::string pageName = writePageOf(
            fileName, [&](std::string& o) { services.showsSyntaxErrorHTML(opts, *error, o); }, services);
        terminal.write(id + ": Wrote " + pageName + "\n");
        return;
    }
    terminal.write(id + ": " + fileName + ": No syntax errors.\n");
    terminal.write(id + ": Now checking...\n\n");
    std::vector<model::Item> checked = services.checkItems(std::get<std::vector<model::Item>>(std::move(parsed)));

    if (!opts.opt_quiet) {
        std::string report;
        services.showsItems(opts, checked, report);
        report += '\n';
        terminal.write(report);
    }

    // The body is written into the page where it stands.
    const std::string pageName =
        writePageOf(fileName, [&](std::string& o) { services.showsItemsHTML(opts, checked, o); }, services);

    terminal.write("\n" + id + ": Finished checking " + fileName + "\n");
    terminal.write(services.itemsSummaryP(opts, checked));
    terminal.write(id + ": Wrote " + pageName + "\n");
    keepUntilNextCheck(std::move(checked));
}

void recheckLoop(const ProvanaOpts& opts, const std::string& fileName, const Services& services,
                 const Terminal& terminal) {
    for (;;) {
        checkFile(opts, fileName, services, terminal);
        terminal.write(std::string(version) + " done.\n");
        const std::string answer = ask(terminal, "Do you want to re-check `" + fileName + "'? [Ny] ");
        if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) return;
    }
}

void run(const std::vector<std::string>& args, const Services& services, const Terminal& terminal) {
    const auto [opts, files] = getOpts(defaultOptions, args);
    run(opts, files, services, terminal);
}

void run(const ProvanaOpts& opts, const std::vector<std::string>& files, const Services& services,
         const Terminal& terminal) {
    if (!files.empty()) {
        checkFile(opts, files.front(), services, terminal);
        return;
    }
    terminal.write(std::string(version) + " running in " + terminal.currentDirectory() + "\n");
    const std::string fileName = ask(terminal, "Argument file name (press return to exit): ");
    if (fileName.empty()) return;
    recheckLoop(opts, fileName, services, terminal);
}

int main(int argc, char** argv) {
    const std::string program = baseName(argc > 0 ? argv[0] : nullptr);
    std::setlocale(LC_ALL, "");
    // A closed pipe on standard output shows as a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
#ifdef M_ARENA_MAX
    // The work runs on a thread of its own (below) while this one waits, so
    // one heap serves both: a second heap of glibc's would grow a page at a
    // time, with a system call for each. (Where jemalloc is linked in, glibc's
    // allocator is not used and this is without effect.)
    mallopt(M_ARENA_MAX, 1);
#endif
    try {
        const std::string encoding = text::inputEncoding(text::localeCodeset());
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.push_back(userName(argv[i], encoding));
        recordProcessArguments(std::move(args));
        const Services services = realServices(encoding);
        const Terminal terminal = realTerminal(encoding);
        runOnLargeStack([&] {
            const auto [opts, files] = getOptsAndArgs();
            run(opts, files, services, terminal);
        });
        text::flushStdout();
        return 0;
    } catch (const text::BrokenPipe&) {
        return 0;
    } catch (const text::IOError& e) {
        return failure(program, e.what());
    } catch (const InternalError& e) {
        return failure(program, e.what());
    } catch (const std::bad_alloc&) {
        return failure(program, "out of memory");
    } catch (const std::exception& e) {
        return failure(program, e.what());
    }
}

}  // namespace provana::driver
