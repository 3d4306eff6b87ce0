/*
 * Pins the program's name and version and checks that the option for hiding the version reaches
 * the plain, text and HTML forms alike.
 */
#include "model/Version.h"

#include <gtest/gtest.h>

#include <string>

namespace provana::model {
namespace {

TEST(ProgramIdentification, FollowsNoVersion) {
    const ProvanaOpts noVersion{false, true, false};
    EXPECT_EQ(version, "Provana-0.2.29");
    EXPECT_EQ(programId(defaultOptions), "Provana-0.2.29");
    EXPECT_EQ(programId(noVersion), "Provana");

    std::string text;
    programIdPrefix(defaultOptions, text);
    EXPECT_EQ(text, " \xE2\x94\x80 Provana-0.2.29: ");
    // The prefix is appended, so earlier content must survive.
    text = "before";
    programIdPrefix(noVersion, text);
    EXPECT_EQ(text, "before \xE2\x94\x80 Provana: ");

    std::string html;
    programIdPrefixHTML(noVersion, html);
    EXPECT_EQ(html, " &mdash; Provana: ");
    // Cleared first, because the HTML prefix is appended too.
    html.clear();
    programIdPrefixHTML(defaultOptions, html);
    EXPECT_EQ(html, " &mdash; Provana-0.2.29: ");
}

}  // namespace
}  // namespace provana::model
