/*
 * Checks how command-line arguments are split into switches and file names. One table of cases
 * drives both tests: the first hands each row to `getOpts` directly, the second records the row's
 * arguments for the process and expects `getOptsAndArgs` to split them the same way.
 */
#include "driver/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::driver {
namespace {

using Args = std::vector<std::string>;

struct OptsCase {
    const char* what;
    ProvanaOpts start;
    Args args;
    ProvanaOpts opts;
    Args files;
};

// The option fields stand in the order -q, --noVersion, --beamer, so `-q a.tex --noVersion b.tex`
// gives {true, true, false}.
const OptsCase optsCases[] = {
    {"no arguments", defaultOptions, {}, {false, false, false}, {}},
    {"switches among file names", defaultOptions, {"-q", "a.tex", "--noVersion", "b.tex"},
     {true, true, false}, {"a.tex", "b.tex"}},
    {"repeated switch", defaultOptions, {"-q", "-q"}, {true, false, false}, {}},
    {"beamer alone", defaultOptions, {"--beamer"}, {false, false, true}, {}},
    {"look-alikes are file names", defaultOptions,
     {"-Q", "--quiet", "-qv", "--beamer=1", "--", "", "-q ", "--noversion", "-"},
     {false, false, false},
     {"-Q", "--quiet", "-qv", "--beamer=1", "--", "", "-q ", "--noversion", "-"}},
    {"true fields of the start stay true", {true, true, true}, {"x.tex"}, {true, true, true}, {"x.tex"}},
    {"file name order kept", defaultOptions, {"c", "--beamer", "a", "b"}, {false, false, true},
     {"c", "a", "b"}},
};

TEST(GetOpts, SplitsSwitchesFromFileNames) {
    for (const auto& row : optsCases) {
        const auto [opts, files] = getOpts(row.start, row.args);
        EXPECT_EQ(opts, row.opts) << row.what;
        EXPECT_EQ(files, row.files) << row.what;
    }
}

TEST(GetOptsAndArgs, SplitsTheRecordedProcessArguments) {
    for (const auto& row : optsCases) {
        // `getOptsAndArgs` takes no starting options, so the row that starts from {true, true,
        // true} cannot be run through it.
        if (!(row.start == defaultOptions)) continue;
        recordProcessArguments(row.args);
        EXPECT_EQ(processArguments(), row.args) << row.what;
        const auto [opts, files] = getOptsAndArgs();
        EXPECT_EQ(opts, row.opts) << row.what;
        EXPECT_EQ(files, row.files) << row.what;
    }
    // The recorded arguments outlive the test; an empty list replaces those of the last row.
    recordProcessArguments({});
}

}  // namespace
}  // namespace provana::driver
