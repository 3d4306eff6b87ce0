#include "text/Normalization.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <vector>

namespace provana::text {

namespace {

// The first character that decomposes or composes with the one before it.
constexpr char32_t firstCombining = 0x300;

// The canonical combining class of a code point (0 for a starter).
int combiningClass(utf8proc_int32_t c) { return utf8proc_get_property(c)->combining_class; }

// Appends the full canonical decomposition of c (Hangul syllables into their
// jamo); a value beyond U+10FFFF as it is.
void appendDecomposed(char32_t c, std::vector<utf8proc_int32_t>& out) {
    constexpr utf8proc_option_t canonical = UTF8PROC_COMPOSE;
    std::array<utf8proc_int32_t, 8> room;
    int boundClass = 0;
    const auto cp = static_cast<utf8proc_int32_t>(c);
    utf8proc_ssize_t n = utf8proc_decompose_char(cp, room.data(), room.size(), canonical, &boundClass);
    if (n < 0) {
        out.push_back(cp);
        return;
    }
    if (static_cast<std::size_t>(n) <= room.size()) {
        out.insert(out.end(), room.begin(), room.begin() + n);
        return;
    }
    // Longer than any canonical decomposition of Unicode 15; kept for a later
    // character database.
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n));
    utf8proc_decompose_char(cp, out.data() + at, n, canonical, &boundClass);
}

// Puts each run of combining marks of `text` (characters of a nonzero
// combining class, between two starters) in canonical order: by class, marks
// of one class in their order. A stable sort, so that a letter followed by
// many marks costs the run's length times its logarithm (the library's own
// ordering swaps neighbours, the square of the run).
void orderMarks(std::vector<utf8proc_int32_t>& text) {
    struct Mark {
        int cls;
        utf8proc_int32_t c;
    };
    std::vector<Mark> run;
    std::size_t i = 0;
    while (i < text.size()) {
        if (combiningClass(text[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        run.clear();
        while (end < text.size()) {
            const int cls = combiningClass(text[end]);
            if (cls == 0) break;
            run.push_back({cls, text[end]});
            ++end;
        }
        std::stable_sort(run.begin(), run.end(), [](const Mark& a, const Mark& b) { return a.cls < b.cls; });
        for (std::size_t k = 0; k < run.size(); ++k) text[i + k] = run[k].c;
        i = end;
    }
}

// Appends the NFC form of `part`, whose values are all code points.
void appendNfcOfCodePoints(std::u32string_view part, std::u32string& out) {
    std::vector<utf8proc_int32_t> buffer;
    buffer.reserve(part.size() + part.size() / 2);
    for (char32_t c : part) appendDecomposed(c, buffer);
    orderMarks(buffer);
    const utf8proc_ssize_t n = utf8proc_normalize_utf32(buffer.data(), static_cast<utf8proc_ssize_t>(buffer.size()),
                                                        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    for (utf8proc_ssize_t k = 0; k < n; ++k) out += static_cast<char32_t>(buffer[static_cast<std::size_t>(k)]);
}

}  // namespace

bool isPlainlyNfc(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < firstCombining; });
}

std::u32string toNfc(std::u32string text) {
    if (isPlainlyNfc(text)) return text;
    // The library reads code points alone: values beyond U+10FFFF split the
    // text into parts normalised one by one.
    std::u32string out;
    out.reserve(text.size());
    const std::u32string_view all(text);
    std::size_t begin = 0;
    while (begin <= all.size()) {
        std::size_t end = begin;
        while (end < all.size() && all[end] <= 0x10FFFF) ++end;
        appendNfcOfCodePoints(all.substr(begin, end - begin), out);
        if (end < all.size()) out += all[end];
        begin = end + 1;
    }
    return out;
}

}  // namespace provana::text
