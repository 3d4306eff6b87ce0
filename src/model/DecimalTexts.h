// The decimal texts of long numbers, kept so that a number printed at
// several places (the conditions of its step, the text report, the page) is
// converted to decimal once at most, and not at all where the reader read
// it from the document: the reader hands over the text of a long literal
// with its value (rememberDecimalText), and the printers append the text
// kept (showsLongDecimal).
//
// Only numbers of more than `longDecimalLimbs` limbs are kept, each with a
// copy of its value, found by a print of its limbs and checked against that
// copy. The texts kept hold at most `mostDecimalBytes` bytes with their
// values: past that, all are forgotten and kept anew. They are kept per
// thread.
//
// Cost: appending a kept text spends a unit of the budget in force for
// every 64 characters, besides the print and the check of the limbs;
// converting one spends units by the limbs converted, as GMP's conversion
// grows (a little faster than n log² n).
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace provana::model {

// The fewest limbs of a number whose text is kept.
inline constexpr std::size_t longDecimalLimbs = 16;
// The most bytes that the kept texts and values hold.
inline constexpr std::size_t mostDecimalBytes = std::size_t{1} << 26;

// Keeps `literal` as the text of `value`, where the value is long: the
// literal's digits, with its sign and any leading zeros, as the reader read
// them (kept without the zeros).
void rememberDecimalText(const mpz_class& value, std::string_view literal);

// Appends the decimal text of a number ("-" in front when negative); of a
// long one, the text kept, else converted once and kept.
void showsLongDecimal(const mpz_class& value, std::string& out);

}  // namespace provana::model
