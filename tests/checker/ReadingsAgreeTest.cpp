// A calculation's sorts are one solution of its relations: every committed
// document (the fuzz corpus and regressions, the end-to-end cases, the
// examples, the bench's documents, and the calculations of data/orders.tex)
// is checked as written, with its conjuncts, disjuncts and equalities in
// other orders (three seeds), with every name renamed so that the names'
// order is reversed, and with each calculation's formulas read last first;
// each reading gives every step, \ThisIs and goal the same verdict, and the
// same report up to the order of the quoted formulas (support/Readings.h;
// renamed, the conditions after "OK:" print in the new names' order),
// a sort clash as such (which of two relations that clash is met first
// depends on the order).
//
// A check that reaches its budget is left out of the comparison (the order
// of the operands decides where the search stops, not the sorts), and so is
// a goal given by number where the names are renamed (the law's formula is
// under the law's own names).
#include "LargeStack.h"
#include "checker/CheckCalcs.h"
#include "checker/CheckStep.h"
#include "checker/support/Readings.h"
#include "parser/Document.h"
#include "sorts/Sorts.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace provana::checker {
namespace {

namespace fs = std::filesystem;
using testing::compared;

// The reports of every calculation, one text each: its verdicts and its
// report lines as compared; empty where a check reached its budget.
// `renamed`: the names were renamed (`back` maps them back where given).
std::vector<std::string> reports(std::vector<model::Item> items, bool renamed,
                                 const std::map<std::string, std::string>* back = nullptr) {
    std::vector<std::string> out;
    for (const model::Item& item : checkItems(std::move(items))) {
        const auto* calcs = std::get_if<model::Calcs>(&item);
        if (!calcs) continue;
        for (const model::Calc& c : calcs->calcs) {
            std::string text;
            bool budget = false;
            auto add = [&](const model::Report& r) {
                text += r.confirmedOK ? "+ " : "- ";
                for (std::string line : r.message) {
                    if (back) line = testing::namedBack(line, *back);
                    budget = budget || line.find("not decided") != std::string::npos;
                    // Which of two relations that clash is met first depends on
                    // the order: a clash is compared as such.
                    if (const std::size_t at = line.find("sort clash"); at != std::string::npos)
                        line = line.substr(0, at) + "sort clash";
                    // Renamed, the terms of the conditions print their operands,
                    // and a comprehension's dummies, in the new names' order.
                    if (const std::size_t at = line.find("OK: "); renamed && at != std::string::npos)
                        line = line.substr(0, at + 3);
                    text += compared(line) + "\n";
                }
            };
            for (const model::CalcStep& s : c.calcSteps) add(s.provana);
            for (const model::Report& r : c.calcGoalCheck) add(r);
            // A goal given by a law's number is that law's formula, under the
            // law's own names: renamed, the calculation proves another.
            const bool byNumber = renamed && c.calcGoal.goalNr && !c.calcGoal.goalExpr;
            out.push_back(budget || byNumber ? std::string() : text);
        }
    }
    return out;
}

// The committed documents, in a fixed order.
std::vector<fs::path> documents() {
    const fs::path root = fs::path(PROVANA_TEST_DATA).parent_path().parent_path().parent_path();
    std::vector<fs::path> found{fs::path(PROVANA_TEST_DATA) / "orders.tex"};
    for (const char* folder :
         {"fuzz/corpus/document", "fuzz/regressions/document", "tests/e2e/cases", "examples", "bench/documents"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& p = entry.path();
            const bool tex = std::string_view(folder).find("fuzz") == std::string_view::npos;
            if (tex && p.extension() != ".tex") continue;
            found.push_back(p);
        }
    }
    std::sort(found.begin() + 1, found.end());
    return found;
}

std::optional<std::vector<model::Item>> itemsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto decoded = text::decodeUtf8(bytes);
    if (!decoded) return std::nullopt;
    auto read = parser::readDocument(*decoded, "doc.tex");
    if (auto* items = std::get_if<std::vector<model::Item>>(&read)) return std::move(*items);
    return std::nullopt;
}

// The documents are split in parts that run as tests of their own.
constexpr std::size_t parts = 16;

class ReadingsAgree : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() {
        setCheckWorkDivisor(32);
        sorts::setSortWorkDivisor(32);
    }
    static void TearDownTestSuite() {
        setCheckWorkDivisor(1);
        sorts::setSortWorkDivisor(1);
    }
};

// Whether two readings' reports agree, each calculation with the other's.
void expectAgree(const std::vector<std::string>& written, const std::vector<std::string>& other,
                 const fs::path& path, const char* reading) {
    ASSERT_EQ(written.size(), other.size()) << path << " " << reading;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i].empty() || other[i].empty()) continue;
        EXPECT_EQ(written[i], other[i]) << path << ", calculation " << i + 1 << ", " << reading;
    }
}

// Every reading of the document at the path against the one as written.
void compareReadings(const fs::path& path);

TEST_P(ReadingsAgree, OnEveryCommittedDocument) {
    static const std::vector<fs::path> all = documents();
    ASSERT_GT(all.size(), parts);
    for (std::size_t i = GetParam(); i < all.size(); i += parts)
        // On a thread with the program's large stack, as the program reads and checks.
        runOnLargeStack([&] { compareReadings(all[i]); });
}

INSTANTIATE_TEST_SUITE_P(Parts, ReadingsAgree, ::testing::Range<std::size_t>(0, parts));

void compareReadings(const fs::path& path) {
    {
        const auto items = itemsOf(path);
        if (!items) return;
        const std::vector<std::string> written = reports(*items, false);
        for (unsigned seed : {1u, 2u, 3u})
            expectAgree(written, reports(testing::shuffledItems(*items, seed), false), path, "shuffled");
        std::map<std::string, std::string> back;
        const std::vector<model::Item> renamed = testing::renamedItems(*items, back);
        expectAgree(reports(*items, true), reports(renamed, true, &back), path, "renamed");
        {
            const sorts::ReadLastFirst lastFirst;
            expectAgree(written, reports(*items, false), path, "read last first");
        }
    }
}

}  // namespace
}  // namespace provana::checker
