// Names of variables, interned. A Name is a handle on the one entry kept for
// each distinct text while some handle holds it: two names are equal exactly
// when they hold the same entry, so equality is a comparison of pointers
// whatever the length of the names. The entry keeps what is read off a
// name's text at every use, made once when the text is first interned: the
// text's hash (std::hash of the text), whether it has the form of a fresh
// name (freshNamePosition of Term.h), and its print (LeafPrint). Making a
// name from a text costs the text's length (its hash and a comparison with
// the entry found); copying, comparing for equality and dropping one are a
// few instructions. The order of names is that of their texts
// (compareNames, Term.h).
//
// Like terms, names are made, copied and dropped by one thread at a time
// (see Term); the table of entries is shared by the threads and never ends,
// since terms held by objects of static duration may end after every other
// object.
#pragma once

#include "matching/LeafPrint.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace provana::matching {

namespace name_detail {
struct Entry {
    std::string text;
    std::size_t hash;
    LeafPrint print;
    bool freshForm;
    std::size_t holders;
};
// Gives the entry back to the table: its last handle ended.
void drop(Entry* entry) noexcept;
}  // namespace name_detail

class Name {
public:
    explicit Name(std::string_view text);
    Name(const Name& other) noexcept : entry_(other.entry_) { ++entry_->holders; }
    Name(Name&& other) noexcept : entry_(other.entry_) { other.entry_ = nullptr; }
    Name& operator=(const Name& other) noexcept {
        ++other.entry_->holders;
        release();
        entry_ = other.entry_;
        return *this;
    }
    Name& operator=(Name&& other) noexcept {
        name_detail::Entry* e = other.entry_;
        other.entry_ = nullptr;
        release();
        entry_ = e;
        return *this;
    }
    ~Name() { release(); }

    const std::string& text() const { return entry_->text; }
    // std::hash of the text.
    std::size_t textHash() const { return entry_->hash; }
    // Whether the text has the form of a fresh name ("v" and a number from 1 on).
    bool freshForm() const { return entry_->freshForm; }
    const LeafPrint& print() const { return entry_->print; }

    friend bool operator==(const Name& x, const Name& y) { return x.entry_ == y.entry_; }

    // The number of distinct texts interned now.
    static std::size_t interned();

private:
    void release() noexcept {
        if (entry_ && --entry_->holders == 0) name_detail::drop(entry_);
    }

    name_detail::Entry* entry_;
};

// Hashes a name by its text's hash, for unordered containers keyed by names
// (whose equality is then that of the entries).
struct NameHash {
    std::size_t operator()(const Name& n) const { return n.textHash(); }
};

}  // namespace provana::matching
