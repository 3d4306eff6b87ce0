// Parsers that refer to themselves, nest, or remember their replies:
//
// Recursive grammars refer to rules that are completed later through `Rule`
// (a named forward declaration) or `lazy` (a rule built on its first use).
// A rule that refers to itself keeps itself alive; grammars are meant to be
// built once and kept.
//
// `nestingLimit` bounds the depth of nested constructs, and `memo`
// remembers a parser's replies by place within one parse.
#pragma once

#include "combinator/ParserCore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace provana::combinator {

// ---------------------------------------------------------------------------
// Recursion

namespace detail {

// The cell of a rule or a lazy parser holds a parser that may run the cell
// again, a cycle that reference counts never free. Every such cell is
// registered with `releaseAtExit`: when the program ends, after the grammars
// kept in static variables are gone, what each cell still holds is dropped,
// so the cycles are freed and a leak checker sees only real leaks.
struct SelfReferringCell {
    virtual ~SelfReferringCell() = default;
    // Drops the parser the cell holds.
    virtual void release() = 0;
};
void releaseAtExit(const std::shared_ptr<SelfReferringCell>& cell);

}  // namespace detail

// A named rule that can be used before it is defined: every copy of the rule
// (and every parser made from it) runs the definition given last to `define`.
// Running it undefined throws `InternalError` naming the rule.
template <class T>
class Rule {
public:
    explicit Rule(std::string name) : cell_(std::make_shared<Cell>()) {
        cell_->name = std::move(name);
        detail::releaseAtExit(cell_);
    }

    void define(Parser<T> p) const { cell_->definition = std::move(p); }
    Parser<T> parser() const { return Parser<T>(std::make_shared<const Node>(cell_)); }
    operator Parser<T>() const { return parser(); }

private:
    struct Cell final : detail::SelfReferringCell {
        std::string name;
        std::optional<Parser<T>> definition;
        void release() override { std::optional<Parser<T>> dropped = std::exchange(definition, std::nullopt); }
    };
    // Runs the definition; refuses where the definition refuses.
    class Node final : public ParserNode<T> {
    public:
        explicit Node(std::shared_ptr<Cell> cell) : cell_(std::move(cell)) {}
        Reply<T> run(State& s) const override { return defined().run(s); }
        bool refuses(const State& s, SyntaxError& error) const override { return defined().refuses(s, error); }
        bool addStarts(StartChars& starts) const override { return defined().addStarts(starts); }

    private:
        const Parser<T>& defined() const {
            if (!cell_->definition) throw InternalError("combinator: rule used before it was defined: " + cell_->name);
            return *cell_->definition;
        }
        std::shared_ptr<Cell> cell_;
    };
    std::shared_ptr<Cell> cell_;
};

// A parser made by make() on its first run and kept from then on, so that
// rules written as functions can refer to each other in a cycle.
template <class F>
auto lazy(F make) {
    using P = std::invoke_result_t<F&>;
    using T = typename P::Result;
    struct Cell final : detail::SelfReferringCell {
        explicit Cell(F f) : make(std::move(f)) {}
        F make;
        std::once_flag once;
        std::optional<P> parser;
        void release() override { std::optional<P> dropped = std::exchange(parser, std::nullopt); }
    };
    auto cell = std::make_shared<Cell>(std::move(make));
    detail::releaseAtExit(cell);
    return makeParser([cell](State& s) -> Reply<T> {
        std::call_once(cell->once, [&] { cell->parser.emplace(cell->make()); });
        return cell->parser->run(s);
    });
}

// ---------------------------------------------------------------------------
// Nesting

// p, one level deeper in the nesting of the parse. Readers of nested
// constructs (groups, parenthesised formulas) go through it, so that the
// depth of the reading, and with it the stack, stays bounded: when
// `maxDepth` levels are open already, it fails without consuming input, with
// the failure message `message` at the current place, instead of running p.
template <class T>
Parser<T> nestingLimit(Parser<T> p, int maxDepth, std::string_view message) {
    ErrorMessage tooDeep = ErrorMessage::failureMessage(InternedString(message));
    return makeParser([p = std::move(p), maxDepth, tooDeep](State& s) -> Reply<T> {
        if (s.depth() >= maxDepth) return emptyError<T>(SyntaxError(s.position(), {tooDeep}));
        State::Deeper deeper(s);
        return p.run(s);
    });
}

// ---------------------------------------------------------------------------
// Memoisation

// The replies remembered in one parse, by parser and place. A parse that
// looks into nested constructs remembers several replies at every level, so
// the table keeps them in room of its own, given out in large blocks and
// freed with the table, and finds them in one flat array (open addressing)
// rather than in a node per entry.
class MemoTable {
public:
    struct EntryBase {
        virtual ~EntryBase() = default;
        // The key: the parser and the place.
        const void* parser = nullptr;
        std::size_t offset = 0;
    };
    template <class T>
    struct Entry final : EntryBase {
        Entry(Reply<T> r, State::Mark e) : reply(std::move(r)), end(e) {}
        Reply<T> reply;
        State::Mark end;
    };

    MemoTable() = default;
    MemoTable(const MemoTable&) = delete;
    MemoTable& operator=(const MemoTable&) = delete;
    ~MemoTable();

    EntryBase* find(const void* parser, std::size_t offset) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(parser, offset);; i = (i + 1) & (slots_.size() - 1)) {
            EntryBase* entry = slots_[i];
            if (!entry) return nullptr;
            if (entry->parser == parser && entry->offset == offset) return entry;
        }
    }
    // Keeps an entry E made of args for (parser, offset), in place of any
    // entry kept there before.
    template <class E, class... Args>
    void emplace(const void* parser, std::size_t offset, Args&&... args) {
        void* room = room_.allocate(sizeof(E), alignof(E));
        put(parser, offset, new (room) E(std::forward<Args>(args)...));
    }

private:
    std::size_t slotOf(const void* parser, std::size_t offset) const {
        std::size_t h = reinterpret_cast<std::uintptr_t>(parser) ^ (offset * 0x9E3779B97F4A7C15ull);
        h ^= h >> 29;
        return (h * 0xBF58476D1CE4E5B9ull >> 20) & (slots_.size() - 1);
    }
    void put(const void* parser, std::size_t offset, EntryBase* entry);
    void grow();

    std::vector<EntryBase*> slots_;  // each entry holds its key
    std::size_t used_ = 0;
    std::pmr::monotonic_buffer_resource room_;
};

// p, with its reply at each input position kept for the rest of the parse:
// a second run at the same position gives the same outcome, value, error and
// end position without reading again.
template <class T>
Parser<T> memo(Parser<T> p) {
    return makeParser([p](State& s) -> Reply<T> {
        // Keyed by the inner parser, which every copy of this memo parser shares.
        const void* key = p.id();
        std::size_t offset = s.offset();
        MemoTable& table = s.memoTable();
        if (auto* found = table.find(key, offset)) {
            auto& entry = static_cast<MemoTable::Entry<T>&>(*found);
            s.reset(entry.end);
            return entry.reply;
        }
        Reply<T> r = p.run(s);
        table.emplace<MemoTable::Entry<T>>(key, offset, r, s.mark());
        return r;
    });
}

}  // namespace provana::combinator
