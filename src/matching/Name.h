// Names of variables, interned. A Name is a handle on the one entry kept for
// each distinct text while some handle holds it: two names are equal exactly
// when they hold the same entry, so equality is a comparison of pointers
// whatever the length of the names. The entry keeps what is read off a
// name's text at every use, made once when the text is first interned: the
// text's hash (std::hash of the text), whether it has the form of a fresh
// name (freshNamePosition of Term.h), its first eight bytes as a number
// (which most comparisons of two names decide by, read off their handles)
// and, for a text longer than shortNameBytes, its place among the long texts
// held now, so that two long names are ordered as their texts are without
// reading them; its print (LeafPrint) is made at the first request and kept.
//
// Making a name from a text costs the text's length (its hash, a comparison
// with the entry found and, for a long text new to the table, its place
// among the others); for a text longer than 64 bytes it spends a unit for
// every 64 of them. Copying, comparing and dropping one are a few
// instructions. Like terms, names are made, copied and dropped by one thread
// at a time (see Term); the table of entries is shared by the threads and
// never ends, since terms held by objects of static duration may end after
// every other object.
#pragma once

#include "matching/LeafPrint.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace provana::matching {

// Texts up to this many bytes are compared by their characters; longer ones
// by their places (see Name).
inline constexpr std::size_t shortNameBytes = 64;

namespace name_detail {
struct Entry {
    std::string text;
    std::size_t hash;
    LeafPrint print;
    bool printed;  // whether print is made
    bool freshForm;
    std::size_t holders;
    // For a text longer than shortNameBytes, its place: the places of the
    // long texts held at once ascend with the texts (they change together
    // when there is no room left between two); 0 for a short text.
    std::uint64_t place;
    // The first eight bytes of the text, the first the most significant, and
    // zeros past its end (see Name::key_).
    std::uint64_t key;
};
// Gives the entry back to the table: its last handle ended.
void drop(Entry* entry) noexcept;
// Makes the entry's print.
void makePrint(Entry& entry) noexcept;
}  // namespace name_detail

class Name {
public:
    explicit Name(std::string_view text);
    Name(const Name& other) noexcept : entry_(other.entry_), key_(other.key_) { ++entry_->holders; }
    Name(Name&& other) noexcept : entry_(other.entry_), key_(other.key_) { other.entry_ = nullptr; }
    Name& operator=(const Name& other) noexcept {
        ++other.entry_->holders;
        release();
        entry_ = other.entry_;
        key_ = other.key_;
        return *this;
    }
    Name& operator=(Name&& other) noexcept {
        name_detail::Entry* e = other.entry_;
        other.entry_ = nullptr;
        release();
        entry_ = e;
        key_ = other.key_;
        return *this;
    }
    ~Name() { release(); }

    const std::string& text() const { return entry_->text; }
    // std::hash of the text.
    std::size_t textHash() const { return entry_->hash; }
    // Whether the text has the form of a fresh name ("v" and a number from 1 on).
    bool freshForm() const { return entry_->freshForm; }
    const LeafPrint& print() const {
        if (!entry_->printed) name_detail::makePrint(*entry_);
        return entry_->print;
    }

    friend bool operator==(const Name& x, const Name& y) { return x.entry_ == y.entry_; }
    friend std::strong_ordering compareNames(const Name& a, const Name& b);

    // The number of distinct texts interned now.
    static std::size_t interned();

private:
    void release() noexcept {
        if (entry_ && --entry_->holders == 0) name_detail::drop(entry_);
    }

    name_detail::Entry* entry_;
    // The entry's key, kept in the handle: two names whose keys differ are
    // ordered as their keys are (the first byte where they differ is the
    // first where the texts differ, or where the shorter one has ended), so
    // most comparisons read neither entry.
    std::uint64_t key_;
};

// The order of the names' texts (std::string::compare's: characters as
// unsigned char, a proper prefix first): by their keys where they differ;
// equal when interned as one; two long ones by their places; else by their
// characters after the first eight, which the keys show equal as far as the
// shorter text goes (at most shortNameBytes of them: one text is short).
inline std::strong_ordering compareNames(const Name& a, const Name& b) {
    if (a.key_ != b.key_) return a.key_ <=> b.key_;
    if (a.entry_ == b.entry_) return std::strong_ordering::equal;
    if (a.entry_->place != 0 && b.entry_->place != 0) return a.entry_->place <=> b.entry_->place;
    const std::string& x = a.entry_->text;
    const std::string& y = b.entry_->text;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 8; i < n; ++i)
        if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) <=> static_cast<unsigned char>(y[i]);
    return x.size() <=> y.size();
}

// Hashes a name by its text's hash, for unordered containers keyed by names
// (whose equality is then that of the entries).
struct NameHash {
    std::size_t operator()(const Name& n) const { return n.textHash(); }
};

}  // namespace provana::matching
