#include "matching/Name.h"

#include "InternalError.h"
#include "matching/Budget.h"
#include "matching/NodePool.h"
#include "matching/Term.h"

#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

namespace provana::matching {

namespace {

// The entries by the hash of their texts: open addressing with linear
// probing over a power of two of slots, at most half of them used; an
// entry taken out moves the entries after it back (no marks of removal).
struct NameTable {
    std::vector<name_detail::Entry*> slots = std::vector<name_detail::Entry*>(64, nullptr);
    std::size_t used = 0;

    std::size_t mask() const { return slots.size() - 1; }

    name_detail::Entry* find(std::string_view text, std::size_t hash, std::size_t& at) const {
        for (at = hash & mask(); slots[at]; at = (at + 1) & mask())
            if (slots[at]->hash == hash && slots[at]->text == text) return slots[at];
        return nullptr;
    }

    void grow() {
        std::vector<name_detail::Entry*> old(slots.size() * 2, nullptr);
        old.swap(slots);
        for (name_detail::Entry* e : old) {
            if (!e) continue;
            std::size_t at = e->hash & mask();
            while (slots[at]) at = (at + 1) & mask();
            slots[at] = e;
        }
    }

    void erase(const name_detail::Entry* entry) {
        std::size_t i = entry->hash & mask();
        while (slots[i] != entry) i = (i + 1) & mask();
        // Each entry after it in its run moves back into the hole unless its
        // own slot lies (cyclically) after the hole, up to where it stands.
        for (std::size_t j = (i + 1) & mask(); slots[j]; j = (j + 1) & mask()) {
            const std::size_t home = slots[j]->hash & mask();
            const bool stays = i <= j ? i < home && home <= j : i < home || home <= j;
            if (stays) continue;
            slots[i] = slots[j];
            i = j;
        }
        slots[i] = nullptr;
        --used;
    }
};

// Never ends: names held by terms of static duration may end after it would.
NameTable& table() {
    static NameTable& t = *new NameTable;
    return t;
}

// The entries of the long texts in the order of their texts, each with a
// place that ascends with it: a new one takes the place halfway between its
// neighbours', or one step past the last or before the first. Where its
// neighbours have no room between them, the entries of the smallest range
// of 2^i places around them that holds at most (4/3)^i of them, the new one
// counted, are spread evenly over that range; so a place is given again
// O(log n) times for each name made, amortised, whatever the order the
// names come in.
struct LongNames {
    struct ByText {
        bool operator()(const name_detail::Entry* a, const name_detail::Entry* b) const { return a->text < b->text; }
    };
    using Order = std::set<name_detail::Entry*, ByText>;
    Order order;

    static constexpr std::uint64_t step = std::uint64_t{1} << 32;
    static constexpr std::uint64_t last = std::numeric_limits<std::uint64_t>::max();

    void add(name_detail::Entry* e) {
        const auto at = order.insert(e).first;
        const std::uint64_t below = at == order.begin() ? 0 : (*std::prev(at))->place;
        const bool top = std::next(at) == order.end();
        const std::uint64_t above = top ? last : (*std::next(at))->place;
        if (above - below < 2)
            spreadAround(at, below);
        else if (top && above - below > step)
            e->place = below + step;
        else if (at == order.begin() && above - below > step)
            e->place = above - step;
        else
            e->place = below + (above - below) / 2;
    }

    // Spreads the entries of the smallest range of places around `at` (the
    // new entry, without a place yet; `below` the place before it, 0 at the
    // first) that holds few enough of them.
    void spreadAround(Order::iterator at, std::uint64_t below) {
        auto first = at, end = std::next(at);  // the entries of the range, in order
        std::size_t count = 1;
        double most = 1;
        for (unsigned i = 1; i <= 64; ++i) {
            most *= 4.0 / 3.0;
            const std::uint64_t low = i == 64 ? 0 : below >> i << i;
            const std::uint64_t high = i == 64 ? last : low + ((std::uint64_t{1} << i) - 1);
            while (first != order.begin() && (*std::prev(first))->place >= low) --first, ++count;
            while (end != order.end() && (*end)->place <= high) ++end, ++count;
            if (static_cast<double>(count) > most) continue;
            const std::uint64_t gap = (high - low) / (count + 1);
            std::uint64_t place = low;
            for (auto it = first; it != end; ++it) (*it)->place = place += gap;
            return;
        }
        throw InternalError("Internal error: no room among the places of the long names");
    }

    void remove(name_detail::Entry* e) { order.erase(e); }
};

LongNames& longNames() {
    static LongNames& l = *new LongNames;
    return l;
}

// The entries' memory, taken and given back as term nodes' is (NodePool.h):
// names are made and dropped as often as the nodes that hold them.
using EntryBlocks = NodeBlocks<sizeof(name_detail::Entry), alignof(name_detail::Entry)>;

void destroy(name_detail::Entry* entry) noexcept {
    entry->~Entry();
    EntryBlocks::give(entry);
}

}  // namespace

Name::Name(std::string_view text) {
    // Hashing the text, and comparing it with an entry's, walk it.
    if (text.size() > shortNameBytes) spendWork(text.size() / 64);
    NameTable& t = table();
    const std::size_t hash = std::hash<std::string_view>{}(text);
    std::size_t at = 0;
    if (name_detail::Entry* e = t.find(text, hash, at)) {
        ++e->holders;
        entry_ = e;
        key_ = e->key;
        return;
    }
    void* block = EntryBlocks::take();
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    key_ = key;
    try {
        entry_ = new (block)
            name_detail::Entry{std::string(text), hash, {}, false, freshNamePosition(text).has_value(), 1, 0, key};
    } catch (...) {
        EntryBlocks::give(block);
        throw;
    }
    if (text.size() > shortNameBytes) {
        try {
            longNames().add(entry_);
        } catch (...) {
            destroy(entry_);
            throw;
        }
    }
    t.slots[at] = entry_;
    if (++t.used * 2 > t.slots.size()) t.grow();
}

void name_detail::drop(Entry* entry) noexcept {
    table().erase(entry);
    if (entry->place != 0) longNames().remove(entry);
    destroy(entry);
}

void name_detail::makePrint(Entry& entry) noexcept {
    entry.print = leafPrint(entry.text.data(), entry.text.size(), 0x4e414d45);
    entry.printed = true;
}

std::size_t Name::interned() { return table().used; }

}  // namespace provana::matching
