// The decimal texts of long numbers: printed as GMP converts them, from the
// reader's text where it handed one over, converted once at most, and
// charged by their length.
#include "model/DecimalTexts.h"
#include "model/Print.h"

#include "matching/Budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace provana::model {
namespace {

// A number of about `digits` digits that no other test keeps.
mpz_class numberOf(std::size_t digits, unsigned seed) {
    std::string text(digits, '0');
    for (std::size_t i = 0; i < digits; ++i) text[i] = static_cast<char>('1' + (i * 7 + seed) % 9);
    return mpz_class(text);
}

struct Printed {
    std::string text;
    std::uint64_t units;
};

Printed printed(const mpz_class& n) {
    const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                  std::numeric_limits<std::uint64_t>::max() / 2);
    Printed p;
    showsConst(n, p.text);
    p.units = budget.spent();
    return p;
}

// Every number prints as GMP converts it, whether its text was kept from the
// reader's literal (sign and leading zeros as written), converted, or is
// too short to keep.
TEST(DecimalTexts, PrintAsConverted) {
    struct Row {
        const char* name;
        mpz_class value;
        std::string literal;  // as the reader read it; empty where it read none
    };
    const mpz_class big = numberOf(2000, 1), other = numberOf(2000, 2);
    const std::vector<Row> rows = {
        {"a literal", big, big.get_str()},
        {"with leading zeros", numberOf(2000, 3), "000" + numberOf(2000, 3).get_str()},
        {"negative with leading zeros", -numberOf(2000, 4), "-00" + numberOf(2000, 4).get_str()},
        {"never read", other, ""},
        {"its negation", -other, ""},
        {"of two limbs", mpz_class("123456789012345678901234567890"), "0123456789012345678901234567890"},
        {"of one limb", mpz_class("-18446744073709551615"), "-18446744073709551615"},
    };
    for (const Row& row : rows) {
        if (!row.literal.empty()) rememberDecimalText(row.value, row.literal);
        EXPECT_EQ(printed(row.value).text, row.value.get_str()) << row.name;
        EXPECT_EQ(printed(row.value).text, row.value.get_str()) << row.name << ", again";
    }
}

// A long number never read is converted once: printed again it spends only
// the units of its length; one whose text the reader handed over is never
// converted.
TEST(DecimalTexts, ConvertedOnceAtMost) {
    const mpz_class read = numberOf(100'000, 5), unread = numberOf(100'000, 6);
    rememberDecimalText(read, read.get_str());
    const Printed first = printed(unread), second = printed(unread), fromReader = printed(read);
    EXPECT_GT(first.units, 20 * second.units) << first.units << " " << second.units;
    EXPECT_LT(fromReader.units, 2 * second.units) << fromReader.units << " " << second.units;
    // Each print is charged by its length.
    EXPECT_GE(second.units, 100'000u / 64);
}

}  // namespace
}  // namespace provana::model
