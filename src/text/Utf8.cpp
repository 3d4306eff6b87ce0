/*
 * Converts between UTF-8 bytes and code points, refusing ill-formed input on the way in. The three
 * readers share `decodeOne`, which validates a single sequence, and `asciiRunEnd`, which skips
 * plain stretches quickly; each stops at the first bad sequence and gives its offset. In the other
 * direction `encodeUtf8` and `appendUtf8` rest on `writeUtf8`, which replaces what cannot be
 * encoded instead of failing.
 */
#include "text/Utf8.h"

#include "text/DecodedText.h"

#include <cstdint>
#include <cstring>
#include <algorithm>

namespace provana::text {

namespace {

// Decodes the sequence that begins at bytes[i]; on success stores the code
// point and the sequence length, else returns false.
bool decodeOne(std::string_view bytes, std::size_t i, char32_t& c, std::size_t& length) {
    // Read as unsigned, since plain `char` may be signed and bytes from 0x80 up would then compare
    // as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        c = b0;
        length = 1;
        return true;
    }
    // The smallest code point that needs this length; a smaller result is an overlong form.
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return false;  // continuation byte, C0/C1 lead of an overlong pair, or F5..FF
    }
    // A sequence cut off by the end of the input. The caller guarantees `i < bytes.size()`, so the
    // subtraction cannot wrap.
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses what the lead byte alone cannot rule out: E0 80 80 (0, below 0x800), ED A0 80
    // (U+D800) and F4 90 80 80 (0x110000).
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    return true;
}

// The end of the run of ASCII bytes that begins at bytes[i].
std::size_t asciiRunEnd(std::string_view bytes, std::size_t i) {
    // Eight bytes at a time while none has its high bit set.
    while (bytes.size() - i >= 8) {
        std::uint64_t word;
        // Copied because the bytes at `i` need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, 8);
        // The mask picks the high bit of all eight bytes whatever the byte order; the loop below
        // then finds the exact byte.
        if (word & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

}  // namespace

std::optional<std::u32string> decodeUtf8(std::string_view bytes, std::size_t* invalidAt) {
    std::u32string out;
    // Enough for any input, as each character takes at least one byte.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            // ASCII runs dominate documents: a run is copied in one go.
            const std::size_t end = asciiRunEnd(bytes, i);
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<unsigned char>(bytes[k]);
            i = end;
            continue;
        }
        char32_t c;
        std::size_t length;
        if (!decodeOne(bytes, i, c, length)) {
            if (invalidAt) *invalidAt = i;
            return std::nullopt;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

std::optional<DecodedText> DecodedText::fromUtf8(std::string&& bytes, std::size_t* invalidAt) {
    // One pass checks the bytes and finds the widest character and the
    // number of characters; a second one decodes, unless the bytes are ASCII.
    std::size_t characters = 0;
    // Stays 0 for pure ASCII, because the runs skipped below do not update it.
    char32_t widest = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = asciiRunEnd(bytes, i);
        characters += end - i;
        i = end;
        if (i == bytes.size()) break;
        char32_t c;
        std::size_t length;
        if (!decodeOne(bytes, i, c, length)) {
            if (invalidAt) *invalidAt = i;
            return std::nullopt;
        }
        widest = std::max(widest, c);
        ++characters;
        i += length;
    }
    if (widest < 0x80) {
        const std::size_t size = bytes.size();
        // The ASCII bytes already are the one-byte characters wanted, so the string itself is
        // reused. Only here is `bytes` moved from; on failure the caller still has it whole.
        bytes.append(padding, '\0');
        return DecodedText(std::move(bytes), size, 1);
    }
    // The widest character sets the width for all: "aé" takes 1 byte each, adding U+2200 makes it
    // 2, and U+1D400 makes it 4.
    const unsigned width = widest < 0x100 ? 1 : widest < 0x10000 ? 2 : 4;
    std::string room(characters * width + padding, '\0');
    char* out = room.data();
    i = 0;
    while (i < bytes.size()) {
        char32_t c;
        std::size_t length;
        // The result needs no check, since the first pass accepted the same bytes.
        decodeOne(bytes, i, c, length);
        writeChar(out, width, c);
        out += width;
        i += length;
    }
    return DecodedText(std::move(room), characters, width);
}

std::optional<std::size_t> findInvalidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        i = asciiRunEnd(bytes, i);
        if (i == bytes.size()) break;
        char32_t c;
        std::size_t length;
        if (!decodeOne(bytes, i, c, length)) return i;
        i += length;
    }
    return std::nullopt;
}

std::size_t writeUtf8(char32_t c, char* bytes) {
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        return 1;
    }
    // Replaced before the length is chosen, so the substitute gets its own three bytes.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    std::size_t n;
    if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        n = 2;
    } else if (c < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        n = 3;
    } else {
        bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        n = 4;
    }
    // Fills the continuation bytes from the last one back, six bits at a time. For U+20AC the lead
    // E2 is already written, then come AC and 82.
    for (std::size_t i = n - 1; i > 0; --i) {
        bytes[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    return n;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    char bytes[4];
    out.append(bytes, writeUtf8(c, bytes));
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    // Exact for ASCII; other characters make the string grow.
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

}  // namespace provana::text
