/*
 * Converts between UTF-8 bytes and code points, and writes code points in hexadecimal.
 */
#include "model/Chars.h"

#include "text/Utf8.h"

namespace provana::model {

void appendUtf8(char32_t c, std::string& out) { text::appendUtf8(out, c); }

std::string charText(char32_t c) {
    std::string s;
    appendUtf8(c, s);
    return s;
}

}  // namespace provana::model

namespace provana::model {

// Needs i < s.size(). The lead byte gives the length, and each further byte adds six bits: E2 82
// AC yields 2, 130, then 0x20AC. A malformed or truncated sequence gives U+FFFD and advances one
// byte, so decoding resumes at the next byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + k]);
        ok = (cb & 0xC0) == 0x80;
        c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
        ++i;
        return U'\uFFFD';
    }
    i += len;
    return c;
}

std::u32string codePoints(std::string_view s) {
    std::u32string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) r += nextCodePoint(s, i);
    return r;
}

void appendHexDigits(char32_t c, std::string& out) {
    // Higher digits are written first by the recursion; zero still gives "0".
    if (c >= 16) appendHexDigits(c / 16, out);
    const unsigned d = c % 16;
    out += static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
}

}  // namespace provana::model
