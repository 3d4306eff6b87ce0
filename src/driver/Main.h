// Program entry: reads the switches and file names, checks one file or runs
// the interactive re-check loop, and turns uncaught failures into a message
// on standard error and exit status 1.
//
// `checkFile`, `recheckLoop` and `run` reach the document reader, the
// checker, the report printers, the file system and the terminal only through
// the `Services` and `Terminal` they are given; `main` passes the real ones.
#pragma once

#include "driver/Options.h"
#include "model/Calc.h"
#include "text/DecodedText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace provana::driver {

// What one check of a file calls. File names are UTF-8 text as shown to the
// user; the services map them to the system's own names.
struct Services {
    // The whole document named F, decoded; throws text::IOError when it
    // cannot be opened, read or decoded.
    std::function<text::DecodedText(const std::string& fileName)> readFile;
    // The items of a decoded document, or the text of its syntax error.
    std::function<std::variant<std::vector<model::Item>, std::string>(text::TextView text,
                                                                      const std::string& sourceName)>
        readDocument;
    // The checked items; takes the parsed items over.
    std::function<std::vector<model::Item>(std::vector<model::Item>)> checkItems;
    std::function<void(const ProvanaOpts&, const std::vector<model::Item>&, std::string&)> showsItems;
    std::function<void(const ProvanaOpts&, const std::vector<model::Item>&, std::string&)> showsItemsHTML;
    std::function<std::string(const ProvanaOpts&, const std::vector<model::Item>&)> itemsSummaryP;
    // The page body of a document with a syntax error, from the error's text.
    std::function<void(const ProvanaOpts&, std::string_view error, std::string&)> showsSyntaxErrorHTML;
    // Creates or truncates the file named `pageName` and writes `page` whole;
    // throws text::IOError on failure.
    std::function<void(const std::string& pageName, std::string_view page)> writePage;
};

// The services of the program: the document reader, the checker and the
// printers, with files read and pages written in the file system under names
// in `encoding` (the locale's).
Services realServices(const std::string& encoding);

// The user's side: standard output, standard input, the working directory.
struct Terminal {
    std::function<void(std::string_view)> write;
    std::function<void()> flush;
    // One line without its line end, as UTF-8 text; nothing at end of input.
    std::function<std::optional<std::string>()> readLine;
    std::function<std::string()> currentDirectory;
};

// The HTML page of a checked document named F: nine lines around `body`.
std::string htmlPage(const std::string& fileName, std::string_view body);
// The same page appended to `page`, the body written by `body` in its place.
void htmlPageAround(const std::string& fileName, const std::function<void(std::string&)>& body, std::string& page);

// One pass over the document F: read, parse, check, report, write the page.
// A syntax error is reported on the terminal and on the page, which then
// shows nothing else, and ends the pass; every other failure propagates as
// an exception.
void checkFile(const ProvanaOpts& opts, const std::string& fileName, const Services& services,
               const Terminal& terminal);

// Checks F, then asks whether to check it again, until the answer does not
// begin with "Y" or "y".
void recheckLoop(const ProvanaOpts& opts, const std::string& fileName, const Services& services,
                 const Terminal& terminal);

// The program after start-up: a single check of the first file name, or the
// interactive dialogue when there is none.
void run(const ProvanaOpts& opts, const std::vector<std::string>& files, const Services& services,
         const Terminal& terminal);
// The same for the options and file names of the arguments (without the
// program's own name), as `getOpts` splits them from `defaultOptions`.
void run(const std::vector<std::string>& args, const Services& services, const Terminal& terminal);

// The process entry: sets up encodings and the real services, records the
// arguments, runs `run` with what `getOptsAndArgs` makes of them on a thread
// with a large stack and returns the exit status.
int main(int argc, char** argv);

}  // namespace provana::driver
