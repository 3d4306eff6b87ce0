/*
 * Packs code points into the narrowest fixed width that fits them all, and widens them back to
 * 32-bit text.
 */
#include "text/DecodedText.h"

#include <algorithm>

namespace provana::text {

namespace {

// The narrowest width that holds c.
unsigned widthOf(char32_t c) { return c < 0x100 ? 1 : c < 0x10000 ? 2 : 4; }

}  // namespace

std::u32string TextView::str() const {
    std::u32string out(size_, U'\0');
    for (std::size_t i = 0; i < size_; ++i) out[i] = (*this)[i];
    return out;
}

DecodedText::DecodedText(std::u32string_view text) : size_(text.size()), width_(1) {
    // One character sets the width for all: U+0041 with U+20AC gives 2, so `room_` takes 2 * 2 + 3
    // = 7 bytes.
    for (char32_t c : text) width_ = std::max(width_, widthOf(c));
    room_.assign(size_ * width_ + padding, '\0');
    for (std::size_t i = 0; i < size_; ++i) writeChar(room_.data() + i * width_, width_, text[i]);
}

void DecodedText::writeChar(char* at, unsigned width, char32_t c) {
    if (width == 1) {
        *at = static_cast<char>(static_cast<unsigned char>(c));
    } else if (width == 2) {
        // Loses nothing, since the width was chosen to hold the largest character.
        const auto narrow = static_cast<char16_t>(c);
        std::memcpy(at, &narrow, sizeof narrow);
    } else {
        std::memcpy(at, &c, sizeof c);
    }
}

}  // namespace provana::text
