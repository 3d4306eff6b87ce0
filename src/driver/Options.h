// The command-line switches of a run.
//
// "--beamer", "--noVersion" and "-q" are matched exactly, anywhere among the
// arguments; every other argument, whatever it looks like, is a file name.
// The options record itself lives in the model (model/Options.h), below the
// report printers that read it; `getOpts` is header-only, the process's own
// arguments live in the driver library.
#pragma once

#include "model/Options.h"

#include <string>
#include <utility>
#include <vector>

namespace provana::driver {

using model::defaultOptions;
using model::ProvanaOpts;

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
