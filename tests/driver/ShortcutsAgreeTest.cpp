// Every shortcut of the program gives what the plain path gives: each
// committed document (the fuzz corpus and regressions, the end-to-end cases,
// the examples) is run through the driver's `run` as the program runs a file
// named on its command line, once as the program does and once with the
// readers' shortcuts off (their first-character checks, learnt refusals and
// remembered items), the sorts read the plain way (PlainReading) and the
// variants of pending substitutions made anew each time (PlainVariants), and
// the whole text on the terminal and the whole page must be the same byte
// for byte.
//
// The checks spend a thirty-second of the program's units of work, as the
// document fuzzer's do, so that the thousands of documents stay quick; the
// units are counted alike on both paths, so a check cut off by them is cut
// off at the same place on both.
#include "LargeStack.h"
#include "checker/CheckStep.h"
#include "checker/SubstVariants.h"
#include "combinator/QuickRefusal.h"
#include "driver/Main.h"
#include "sorts/Sorts.h"
#include "text/TextIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace provana::driver {
namespace {

namespace fs = std::filesystem;

// What one run of a document shows: the terminal's text and every page.
struct Shown {
    std::string terminal;
    std::map<std::string, std::string> pages;
    std::string failure;  // the text of an exception that escaped, if any
};

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Shown runDocument(const std::string& bytes) {
    Shown shown;
    Services services = realServices("UTF-8");
    services.readFile = [&bytes](const std::string& name) { return text::decodeText(bytes, name, "UTF-8"); };
    services.writePage = [&shown](const std::string& name, std::string_view page) {
        shown.pages[name] = std::string(page);
    };
    Terminal terminal;
    terminal.write = [&shown](std::string_view t) { shown.terminal += t; };
    terminal.flush = [] {};
    terminal.readLine = []() -> std::optional<std::string> { return std::nullopt; };
    terminal.currentDirectory = [] { return std::string("/documents"); };
    try {
        // On a thread with the program's large stack, as the program runs a check.
        runOnLargeStack([&] { run({"doc.tex"}, services, terminal); });
    } catch (const std::exception& e) {
        shown.failure = e.what();
    }
    return shown;
}

Shown runPlain(const std::string& bytes) {
    combinator::ShortcutsOff readersPlain;
    const sorts::PlainReading sortsPlain;
    const checker::PlainVariants variantsPlain;
    return runDocument(bytes);
}

// The committed documents, in a fixed order.
std::vector<fs::path> documents() {
    const fs::path root = fs::path(PROVANA_TEST_DATA).parent_path().parent_path().parent_path();
    std::vector<fs::path> found;
    for (const char* folder : {"fuzz/corpus/document", "fuzz/regressions/document", "tests/e2e/cases", "examples"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& p = entry.path();
            const bool e2e = std::string_view(folder) == "tests/e2e/cases" || std::string_view(folder) == "examples";
            if (e2e && p.extension() != ".tex") continue;
            found.push_back(p);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}


// The documents are split in parts that run as tests of their own, so that
// they run side by side.
constexpr std::size_t parts = 16;

class ShortcutsAgree : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() {
        checker::setCheckWorkDivisor(32);
        sorts::setSortWorkDivisor(32);
    }
};

TEST_P(ShortcutsAgree, OnEveryCommittedDocument) {
    static const std::vector<fs::path> all = documents();
    ASSERT_GT(all.size(), parts);
    for (std::size_t i = GetParam(); i < all.size(); i += parts) {
        const std::string bytes = fileBytes(all[i]);
        const Shown fast = runDocument(bytes);
        const Shown plain = runPlain(bytes);
        EXPECT_EQ(fast.terminal, plain.terminal) << all[i];
        EXPECT_EQ(fast.pages, plain.pages) << all[i];
        EXPECT_EQ(fast.failure, plain.failure) << all[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ShortcutsAgree, ::testing::Range<std::size_t>(0, parts));

}  // namespace
}  // namespace provana::driver
