/*
 * Finds the decimal text of a long number through a 64-bit print of its sign and limbs, so that
 * printing it again copies text in place of converting. Both entry points look the value up first
 * and keep a text only when none is found, since keeping does not check for an equal value. Short
 * numbers bypass the store. Each thread has its own store, so no lock is needed, and a text
 * remembered on one thread is not found on another.
 */
#include "model/DecimalTexts.h"

#include "matching/Budget.h"
#include "matching/LeafPrint.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace provana::model {

namespace {

struct Kept {
    mpz_class value;
    std::string text;
};

class DecimalTexts {
public:
    // The text kept for the value, or null.
    const std::string* find(const mpz_class& value, std::uint64_t key) const {
        const auto at = byPrint_.find(key);
        if (at == byPrint_.end()) return nullptr;
        // Different values may share a print, so only the exact comparison decides.
        for (const Kept& k : at->second)
            if (mpz_cmp(k.value.get_mpz_t(), value.get_mpz_t()) == 0) return &k.text;
        return nullptr;
    }

    // The reference returned holds only until the next keep, which may clear the map or move the
    // texts of the same print.
    const std::string& keep(const mpz_class& value, std::uint64_t key, std::string text) {
        const std::size_t bytes = text.size() + mpz_size(value.get_mpz_t()) * sizeof(mp_limb_t);
        if (bytes_ + bytes > mostDecimalBytes) {
            byPrint_.clear();
            bytes_ = 0;
        }
        bytes_ += bytes;
        std::vector<Kept>& same = byPrint_[key];
        same.push_back({value, std::move(text)});
        return same.back().text;
    }

private:
    std::unordered_map<std::uint64_t, std::vector<Kept>> byPrint_;
    std::size_t bytes_ = 0;
};

DecimalTexts& kept() {
    static thread_local DecimalTexts texts;
    return texts;
}

bool isLong(const mpz_class& value) { return mpz_size(value.get_mpz_t()) > longDecimalLimbs; }

// The print of the value's sign and limbs, made in one pass over them.
std::uint64_t printOf(const mpz_class& value) {
    const mpz_srcptr z = value.get_mpz_t();
    // The limbs hold the magnitude alone; the sign enters as 1, 2 or 3, so that n and -n get
    // different prints.
    return matching::leafPrint(mpz_limbs_read(z), mpz_size(z) * sizeof(mp_limb_t),
                               static_cast<std::uint64_t>(mpz_sgn(z) + 2))
        .a;
}

// GMP's conversion of n limbs to decimal: its divide-and-conquer steps take
// about n log² n, some hundred instructions a unit.
void chargeConversion(std::size_t limbs) {
    // For 16 limbs the bit width is 5, so the charge is 16 * (8 + 25 / 2) = 320 units; zero has no
    // limbs and costs nothing.
    const std::uint64_t logLimbs = std::bit_width(limbs);
    matching::spendWork(limbs * (8 + logLimbs * logLimbs / 2));
}

}  // namespace

void rememberDecimalText(const mpz_class& value, std::string_view literal) {
    if (!isLong(value)) return;
    const std::uint64_t key = printOf(value);
    if (kept().find(value, key) != nullptr) return;
    const bool negative = !literal.empty() && literal.front() == '-';
    // Stops before the last character, so "-007" becomes "-7" and "000" keeps one "0".
    std::size_t first = negative ? 1 : 0;
    while (first + 1 < literal.size() && literal[first] == '0') ++first;
    std::string text;
    text.reserve(literal.size() - first + 1);
    if (negative) text += '-';
    text.append(literal.substr(first));
    kept().keep(value, key, std::move(text));
}

void showsLongDecimal(const mpz_class& value, std::string& out) {
    if (!isLong(value)) {
        chargeConversion(mpz_size(value.get_mpz_t()));
        out += value.get_str();
        return;
    }
    matching::spendWork(1 + mpz_size(value.get_mpz_t()) / 16);
    const std::uint64_t key = printOf(value);
    const std::string* text = kept().find(value, key);
    if (text == nullptr) {
        chargeConversion(mpz_size(value.get_mpz_t()));
        text = &kept().keep(value, key, value.get_str());
    }
    matching::spendWork(text->size() / 64);
    out += *text;
}

}  // namespace provana::model
