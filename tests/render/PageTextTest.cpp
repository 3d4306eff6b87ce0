/*
 * Pins how blanks, line feeds and markup in a text are turned into HTML. A table of small texts
 * gives exact outputs; a second test then compares long texts with a slow model that takes one
 * character at a time. Both call the same appending function, the first through a helper that
 * starts from an empty string.
 */
#include "render/PageText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace provana::render {
namespace {

std::string escaped(const std::string& text) {
    std::string out;
    showsItemsHTML_f(text, out);
    return out;
}

TEST(HtmlEscaper, BlanksAndLineFeedsOutsideMarkup) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"", ""},
        {"a b", "a&nbsp;b"},
        {"a  b", "a&nbsp;&nbsp;b"},
        {"a\nb", "a\n<br/>\nb"},
        {"\n\n", "\n<br/>\n\n<br/>\n"},
        {"<font color=\"red\">no way</font> ok",
         "<font color=\"red\">no&nbsp;way</font>&nbsp;ok"},
        {"&lt; x", "&lt;&nbsp;x"},
        {"a > b", "a&nbsp;>&nbsp;b"},
        {"a <b c\nd", "a&nbsp;<b c\nd"},
        {"<a\nb> c", "<a\nb>&nbsp;c"},
        {"\tx\r", "\tx\r"},
        {"≡ ≡", "≡&nbsp;≡"},
    };
    for (const auto& [in, expected] : table)
        EXPECT_EQ(escaped(in), expected) << in;
}

// The escaper writes long texts a stretch at a time: blanks, line feeds and
// markup at and across the stretches' ends come out as character by
// character, and what `out` held before is kept.
TEST(HtmlEscaper, LongTextsAsCharacterByCharacter) {
    auto oneByOne = [](const std::string& in) {
        std::string out = "before";
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i] == '<') {
                const std::size_t close = in.find('>', i);
                // An unclosed < takes the rest of the text as markup, so blanks and line feeds
                // after it stay as they are.
                const std::size_t after = close == std::string::npos ? in.size() : close + 1;
                out += in.substr(i, after - i);
                // The loop's ++i then moves on to the first character after the markup.
                i = after - 1;
            } else if (in[i] == ' ') {
                out += "&nbsp;";
            } else if (in[i] == '\n') {
                out += "\n<br/>\n";
            } else {
                out += in[i];
            }
        }
        return out;
    };
    std::vector<std::string> inputs;
    for (std::size_t length : {2046u, 2047u, 2048u, 2049u, 4095u, 4096u, 6000u}) {
        inputs.push_back(std::string(length, ' '));
        inputs.push_back(std::string(length, '\n'));
        std::string words;
        while (words.size() < length) words += "ab \n<font color=\"x\">c d</font> ";
        // The pattern has 31 characters, so a cut can fall inside a tag: 6000 = 193 · 31 + 17 ends
        // 13 characters into the opening tag, which stays unclosed.
        inputs.push_back(words.substr(0, length));
        // For length 2048 the tag opens at index 2045 and closes at 2057, across the round length.
        inputs.push_back(std::string(length - 3, 'x') + "<a b c d e f>  \n");
        inputs.push_back(std::string(length - 1, 'x') + "< never closed " + std::string(3000, ' '));
        inputs.push_back("<" + std::string(length, ' ') + "> " + std::string(length, ' '));
    }
    for (const std::string& in : inputs) {
        std::string out = "before";
        showsItemsHTML_f(in, out);
        EXPECT_EQ(out, oneByOne(in)) << in.size();
    }
}

}  // namespace
}  // namespace provana::render
