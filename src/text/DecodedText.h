// Decoded text in compact form. A document is decoded once and read by
// character many times over; most documents hold ASCII alone, and nearly all
// of the rest characters of the Basic Multilingual Plane. So the decoded
// characters are kept one, two or four bytes each, the narrowest that holds
// every character of the text (`DecodedText`), and read through a
// `TextView`, which gives code points whatever their width. A character's
// place is its index in the decoded text, as in a `std::u32string`.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace provana::text {

// A view of decoded characters of one width. A view of a `DecodedText` (or
// of a part of one) may read up to three bytes past its last character,
// which the decoded text keeps for it; a view of a `std::u32string_view`
// reads nothing past its end.
class TextView {
public:
    static constexpr std::size_t npos = std::size_t(-1);

    TextView() = default;
    TextView(std::u32string_view text)
        : data_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()), shift_(2) {}
    TextView(const std::u32string& text) : TextView(std::u32string_view(text)) {}
    TextView(const char32_t* text) : TextView(std::u32string_view(text)) {}
    // The `size` characters of `width` bytes each (1, 2 or 4) at data.
    TextView(const unsigned char* data, std::size_t size, unsigned width)
        : data_(data), size_(size), shift_(static_cast<unsigned char>(width == 1 ? 0 : width == 2 ? 1 : 2)) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Bytes per character: 1, 2 or 4.
    unsigned width() const { return 1u << shift_; }
    // The characters' bytes, `width` each.
    const unsigned char* bytes() const { return data_; }

    char32_t operator[](std::size_t i) const { return load(data_ + (i << shift_), shift_); }
    char32_t front() const { return (*this)[0]; }
    TextView substr(std::size_t pos, std::size_t n = npos) const {
        return withShift(data_ + (pos << shift_), n < size_ - pos ? n : size_ - pos, shift_);
    }
    bool starts_with(TextView prefix) const { return size_ >= prefix.size_ && substr(0, prefix.size_) == prefix; }
    // (Literals are compared as `std::u32string_view`s: U"..."sv.)
    bool starts_with(std::u32string_view prefix) const {
        if (size_ < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if ((*this)[i] != prefix[i]) return false;
        }
        return true;
    }
    // The characters as code points.
    std::u32string str() const;

    // The same characters (of any widths).
    friend bool operator==(TextView a, TextView b) {
        if (a.size_ != b.size_) return false;
        if (a.shift_ == b.shift_) return std::memcmp(a.data_, b.data_, a.size_ << a.shift_) == 0;
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    friend bool operator==(TextView a, std::u32string_view b) { return a.size_ == b.size() && a.starts_with(b); }

    // The character of 2^shift bytes at p (reading four bytes where the
    // platform allows it: no branch on the width).
    static char32_t load(const unsigned char* p, unsigned shift) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t word;
            std::memcpy(&word, p, sizeof word);
            return word & maskOf(shift);
        } else {
            if (shift == 0) return *p;
            if (shift == 1) {
                char16_t c;
                std::memcpy(&c, p, sizeof c);
                return c;
            }
            char32_t c;
            std::memcpy(&c, p, sizeof c);
            return c;
        }
    }

    // The bits of a character of 2^shift bytes in a four-byte word.
    static constexpr std::uint32_t maskOf(unsigned shift) { return 0xFFFFFFFFu >> (32u - (8u << shift)); }
    // The `size` characters of 2^shift bytes each at data.
    static TextView withShift(const unsigned char* data, std::size_t size, unsigned char shift) {
        TextView v;
        v.data_ = data;
        v.size_ = size;
        v.shift_ = shift;
        return v;
    }

private:

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    unsigned char shift_ = 2;
};

// Decoded characters kept in the narrowest width that holds them all.
class DecodedText {
public:
    DecodedText() : DecodedText(std::u32string_view()) {}
    DecodedText(std::u32string_view text);
    DecodedText(const std::u32string& text) : DecodedText(std::u32string_view(text)) {}

    TextView view() const {
        return TextView(reinterpret_cast<const unsigned char*>(room_.data()), size_, width_);
    }
    operator TextView() const { return view(); }
    std::size_t size() const { return size_; }
    unsigned width() const { return width_; }
    std::u32string str() const { return view().str(); }

    // Decodes well-formed UTF-8, taking over the bytes when they are ASCII
    // alone. Nothing for ill-formed input, as `decodeUtf8` says; `invalidAt`
    // then receives the offset of the first ill-formed sequence.
    static std::optional<DecodedText> fromUtf8(std::string&& bytes, std::size_t* invalidAt = nullptr);

    // The room past the characters that views may read.
    static constexpr std::size_t padding = 3;

private:
    // Writes c in `width` bytes at `at`.
    static void writeChar(char* at, unsigned width, char32_t c);
    DecodedText(std::string&& room, std::size_t size, unsigned width)
        : room_(std::move(room)), size_(size), width_(width) {}

    std::string room_;  // the characters, `width_` bytes each, then `padding` bytes
    std::size_t size_ = 0;
    unsigned width_ = 1;
};

}  // namespace provana::text
