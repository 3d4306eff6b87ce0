/*
 * Turns terms' leaves into printable ASCII-friendly text and builds UTF-8 from code points. Names
 * arrive as UTF-8, are decoded to whole code points and then escaped one at a time, because the
 * decimal escapes need the full code point and a look at its successor. appendUtf8 goes the other
 * way and serves callers that want the character itself.
 */
#include "Printers.h"

namespace provana::matching::testing {

// Picks the length from the size of ch, then emits the high bits first, six per continuation byte.
// U+2227 takes the three-byte branch and gives E2 88 A7.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

namespace {

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Masks off the length marker of the lead byte, leaving only its payload bits.
        char32_t ch = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // The bound on i + j stops a sequence cut short at the end of s from reading past it.
        for (int j = 1; j < len && i + j < s.size(); ++j) ch = (ch << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        out += ch;
        i += len;
    }
    return out;
}

}  // namespace

const LeafPrinters& quotedPrinters() {
    static const LeafPrinters printers{
        [](std::string& out, const std::string& name) {
            std::u32string cs = decode(name);
            out += '"';
            for (std::size_t i = 0; i < cs.size(); ++i) {
                char32_t ch = cs[i];
                if (ch == '"' || ch == '\\') {
                    out += '\\';
                    out += static_cast<char>(ch);
                } else if (ch > 127) {
                    out += '\\' + std::to_string(static_cast<unsigned long>(ch));
                    // A digit after a decimal escape would read as part of the number, so \&
                    // separates them: code point 233 followed by 5 prints as \233\&5, not \2335.
                    if (i + 1 < cs.size() && cs[i + 1] >= '0' && cs[i + 1] <= '9') out += "\\&";
                } else {
                    out += static_cast<char>(ch);
                }
            }
            out += '"';
        },
        [](std::string& out, char32_t op) {
            out += '\'';
            if (op > 127)
                out += '\\' + std::to_string(static_cast<unsigned long>(op));
            else
                out += static_cast<char>(op);
            out += '\'';
        },
        [](std::string& out, const mpz_class& value) { out += value.get_str(); },
    };
    return printers;
}

std::vector<std::string> variableNames(const Term& t) {
    if (auto* v = t.get<Var>()) return {v->name.text()};
    return {"?"};
}

}  // namespace provana::matching::testing
