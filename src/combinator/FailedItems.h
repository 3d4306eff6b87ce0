// Where the loops of a failed parse gave up: a parse that fails is run a
// second time to build the messages of its error (`runParserAt`), and that
// second run need not read again what the loops read before their last item.
//
// A loop (a chain of operands, the pieces of a document) that fails because
// its item failed after consuming input answers that item's error alone,
// whatever the loop read before it. The first run notes, for each such loop,
// where its failing item began: the loop by its identity, the place where
// the loop began and the nesting depth there. The second run, which reads
// the same input by the same parsers and reaches the same loops at the same
// places and depths (success and consumption never depend on the messages
// built), has each noted loop go on at once from its failing item. A note
// costs one table entry per failed item, a look-up one probe per loop run.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>

namespace provana::combinator {

// A place in the input: the character offset with its line and column.
struct InputPlace {
    const unsigned char* at;
    int line;
    int column;
};

class FailedItems {
public:
    // Notes that the loop `loop`, begun at character offset `loopStart` at
    // nesting depth `depth`, failed at the item begun at `item`.
    void note(const void* loop, std::size_t loopStart, int depth, const InputPlace& item) {
        items_.insert_or_assign(Key{loop, loopStart, depth}, item);
    }
    // Where the loop noted so failed, or null.
    const InputPlace* find(const void* loop, std::size_t loopStart, int depth) const {
        if (items_.empty()) return nullptr;
        auto it = items_.find(Key{loop, loopStart, depth});
        return it == items_.end() ? nullptr : &it->second;
    }

private:
    struct Key {
        const void* loop;
        std::size_t start;
        int depth;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<const void*>()(k.loop);
            h ^= k.start + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h ^= static_cast<std::size_t>(k.depth) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            return h;
        }
    };
    std::unordered_map<Key, InputPlace, KeyHash> items_;
};

}  // namespace provana::combinator
