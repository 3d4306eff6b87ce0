#include "driver/Options.h"
#include "driver/Version.h"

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
        if (!(row.start == defaultOptions)) continue;
        recordProcessArguments(row.args);
        EXPECT_EQ(processArguments(), row.args) << row.what;
        const auto [opts, files] = getOptsAndArgs();
        EXPECT_EQ(opts, row.opts) << row.what;
        EXPECT_EQ(files, row.files) << row.what;
    }
    recordProcessArguments({});
}

TEST(ProgramIdentification, FollowsNoVersion) {
    const ProvanaOpts noVersion{false, true, false};
    EXPECT_EQ(version, "Provana-0.2.29");
    EXPECT_EQ(programId(defaultOptions), "Provana-0.2.29");
    EXPECT_EQ(programId(noVersion), "Provana");

    std::string text;
    programIdPrefix(defaultOptions, text);
    EXPECT_EQ(text, " \xE2\x94\x80 Provana-0.2.29: ");
    text = "before";
    programIdPrefix(noVersion, text);
    EXPECT_EQ(text, "before \xE2\x94\x80 Provana: ");

    std::string html;
    programIdPrefixHTML(noVersion, html);
    EXPECT_EQ(html, " &mdash; Provana: ");
    html.clear();
    programIdPrefixHTML(defaultOptions, html);
    EXPECT_EQ(html, " &mdash; Provana-0.2.29: ");
}

}  // namespace
}  // namespace provana::driver
