// The law collection as data: every law against the fixture, the tables' sizes
// and places in the joined list, and lookup by number.
#include "laws/LawFormula.h"
#include "laws/Laws.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace provana::laws {
namespace {

struct FixtureLine {
    int lineNo;
    std::string position;
    std::string law;  // numbers, names and formula as the law line prints them
};

std::vector<FixtureLine> readFixture() {
    std::ifstream in(std::string(PROVANA_TEST_DATA) + "/laws.txt");
    EXPECT_TRUE(in) << "cannot read the fixture laws.txt";
    std::vector<FixtureLine> lines;
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        lines.push_back({no, line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

// Every law, printed in the law-formula form with its numbers and names, equals
// its line of the fixture; a mistyped row shows up as the line that differs.
TEST(LawCollection, PrintsAsTheFixture) {
    const auto fixture = readFixture();
    const auto& all = laws();
    ASSERT_EQ(fixture.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(fixture[i].position, std::to_string(i)) << "fixture line " << fixture[i].lineNo;
        std::string printed;
        showsLawLine(all[i], printed);
        if (printed != fixture[i].law) {
            ADD_FAILURE() << "law at position " << i << ", fixture line " << fixture[i].lineNo
                          << "\n  printed: " << printed << "\n  fixture: " << fixture[i].law;
        }
    }
}

TEST(LawCollection, JoinsTheNineTablesInOrder) {
    struct Row {
        const char* table;
        const std::vector<model::Law>& laws;
        std::size_t size, first;
        const char* firstNumber;
        const char* lastNumber;
    };
    const Row rows[] = {
        {"propLaws", propLaws(), 105, 0, "(1.0)", "(4.3)"},
        {"substLaws", substLaws(), 11, 105, "(3.83)", "(3.89)"},
        {"quantLaws", quantLaws(), 5, 116, "(8.15)", "(8.20.1)"},
        {"quantLawsP", quantLawsP(), 32, 121, "(8.11)", "(8.22)"},
        {"predLaws", predLaws(), 41, 153, "(8.13)", "(9.28)"},
        {"predLawsP", predLawsP(), 10, 194, "(8.19)", "(9.29)"},
        {"setLaws", setLaws(), 89, 204, "(11.2e)", "(11.91.8)"},
        {"relLaws", relLaws(), 45, 293, "(14.2)", "(14.22iR)"},
        {"integerLaws", integerLaws(), 86, 338, "(1.9)", "(15.201.6)"},
    };
    const auto& all = laws();
    ASSERT_EQ(all.size(), 424u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        ASSERT_EQ(row.laws.size(), row.size);
        EXPECT_EQ(row.laws.front().numbers.front(), row.firstNumber);
        EXPECT_EQ(row.laws.back().numbers.front(), row.lastNumber);
        for (std::size_t i = 0; i < row.size; ++i) {
            // The joined list holds the table's own laws, not copies of other ones.
            EXPECT_EQ(all[row.first + i].formula, row.laws[i].formula) << "index " << i;
        }
    }
}

}  // namespace
}  // namespace provana::laws
