// The command-line switches and the options record of a run.
//
// "--beamer", "--noVersion" and "-q" are matched exactly, anywhere among the
// arguments; every other argument, whatever it looks like, is a file name.
// The record and `getOpts` are header-only, because the report printers read
// the options too; the process's own arguments live in the driver library.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace provana::driver {

// The options of a run; all false by default, never changed in place.
struct ProvanaOpts {
    bool opt_quiet = false;      // "-q": leave out the text report of the checked document
    bool opt_noVersion = false;  // "--noVersion": identify the program by its name alone
    bool opt_beamer = false;     // "--beamer": accepted and stored; nothing reads it

    friend bool operator==(const ProvanaOpts&, const ProvanaOpts&) = default;
};

inline constexpr ProvanaOpts defaultOptions{};

// Splits the arguments (without the program's own name) into the options,
// starting from `start`, and the file names in the order they stood. A switch
// only ever sets its field, so a field true in `start` stays true.
inline std::pair<ProvanaOpts, std::vector<std::string>> getOpts(ProvanaOpts start,
                                                               const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--beamer") {
            start.opt_beamer = true;
        } else if (arg == "--noVersion") {
            start.opt_noVersion = true;
        } else if (arg == "-q") {
            start.opt_quiet = true;
        } else {
            files.push_back(arg);
        }
    }
    return {start, std::move(files)};
}

// Keeps the process's command-line arguments (without the program's own name,
// as UTF-8 text) for `processArguments`; `main` calls it once at start-up.
void recordProcessArguments(std::vector<std::string> args);
// The arguments recorded last; none before the first record.
const std::vector<std::string>& processArguments();
// The options and file names of the process's command line: `getOpts` from
// `defaultOptions` over `processArguments`.
std::pair<ProvanaOpts, std::vector<std::string>> getOptsAndArgs();

}  // namespace provana::driver
