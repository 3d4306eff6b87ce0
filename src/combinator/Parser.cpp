/*
 * Holds the non-template part of the parser combinators: the set-up of the parse state, the hash
 * table of remembered results, and the basic parsers for characters, fixed texts, blanks and the
 * end of input. A parser built here takes the state, may move it forward, and answers with a value
 * or none, whether input was consumed, and an error. Successes can carry errors too, so that a
 * failure right after them can still tell what else was expected. Apart from that, a registry
 * shared by the whole process releases the self-referring cells still alive at exit.
 */
#include "combinator/Parser.h"

#include <algorithm>
#include <bit>

#include "text/Unicode.h"

namespace provana::combinator {

// The shift is the base-two logarithm of the character width, so the width must be a power of two:
// 4 bytes give 2. `mask_` is computed from `shift_`, and members are initialised in the order of
// their declaration, so the class must declare `shift_` first.
State::State(text::TextView input, SourcePosition start, ErrorDetail detail, int depth)
    : begin_(input.bytes()),
      cur_(input.bytes()),
      end_(input.bytes() + input.size() * input.width()),
      shift_(static_cast<unsigned>(std::countr_zero(input.width()))),
      mask_(text::TextView::maskOf(shift_)),
      position_(start),
      detail_(detail),
      depth_(depth) {}

State::~State() = default;

void State::makeMemoTable() { memo_ = std::make_unique<MemoTable>(); }

// Only the destructors run here, with no `delete`, because the room of the entries belongs to the
// table.
MemoTable::~MemoTable() {
    for (EntryBase* entry : slots_) {
        if (entry) entry->~EntryBase();
    }
}

void MemoTable::put(const void* parser, std::size_t offset, EntryBase* entry) {
    entry->parser = parser;
    entry->offset = offset;
    // Keeps the table at most half full, so the probe below always meets an empty slot and ends.
    // With 1024 slots the 513th entry makes it grow, as 2 * 513 > 1024; the very first entry does
    // so too, from no slots at all.
    if (2 * (used_ + 1) > slots_.size()) grow();
    for (std::size_t i = slotOf(parser, offset);; i = (i + 1) & (slots_.size() - 1)) {
        EntryBase*& slot = slots_[i];
        if (!slot) {
            slot = entry;
            ++used_;
            return;
        }
        if (slot->parser == parser && slot->offset == offset) {
            // The old entry's room stays with the table until it ends.
            slot->~EntryBase();
            // The new entry takes over the slot of its key, so `used_` stays as it is.
            slot = entry;
            return;
        }
    }
}

void MemoTable::grow() {
    // Sizes go 1024, 2048, 4096 and so on: the probes wrap with `size - 1` as a mask, which works
    // for powers of two only.
    std::vector<EntryBase*> old(std::max<std::size_t>(1024, 2 * slots_.size()), nullptr);
    old.swap(slots_);
    for (EntryBase* entry : old) {
        if (!entry) continue;
        std::size_t i = slotOf(entry->parser, entry->offset);
        while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
        // Keys in the old table are distinct, so the first free slot will do without comparing.
        slots_[i] = entry;
    }
}

namespace detail {

namespace {

// The registered cells; the registry's destructor runs after those of the
// static variables made after it, which all grammars are.
class CellRegistry {
public:
    ~CellRegistry() {
        std::lock_guard lock(mutex_);
        for (const auto& weak : cells_) {
            // The locked pointer keeps the cell alive until `release` returns. `release` must not
            // register another cell, since `add` would lock the mutex already held here.
            if (auto cell = weak.lock()) cell->release();
        }
        cells_.clear();
    }
    void add(const std::shared_ptr<SelfReferringCell>& cell) {
        std::lock_guard lock(mutex_);
        // Cells freed in the meantime are forgotten once the list has doubled,
        // so it stays in proportion to the cells alive.
        if (cells_.size() >= 2 * liveAtLastSweep_ + 64) {
            // The first sweep comes when 64 cells are listed; if 40 of them survive, the next
            // comes at 2 * 40 + 64 = 144.
            std::erase_if(cells_, [](const auto& weak) { return weak.expired(); });
            liveAtLastSweep_ = cells_.size();
        }
        cells_.push_back(cell);
    }

private:
    std::mutex mutex_;
    // Weak, so that being registered does not keep a cell alive.
    std::vector<std::weak_ptr<SelfReferringCell>> cells_;
    std::size_t liveAtLastSweep_ = 0;
};

}  // namespace

void releaseAtExit(const std::shared_ptr<SelfReferringCell>& cell) {
    static CellRegistry registry;
    registry.add(cell);
}

}  // namespace detail

SyntaxError failureAt(const State& s, std::string_view message) {
    return SyntaxError(s.position(), {ErrorMessage::failureMessage(InternedString(message))});
}

namespace {

// The character classes, with the ASCII range decided here without a table look-up.
bool isLetterChar(char32_t c) {
    // Setting bit 0x20 folds capitals onto small letters: `A` (0x41) becomes 0x61. The neighbours
    // stay outside: `@` gives 0x60, `[` gives 0x7B.
    if (c < 0x80) return (c | 0x20) >= U'a' && (c | 0x20) <= U'z';
    return text::isLetter(c);
}

bool isAlphaNumChar(char32_t c) {
    if (c < 0x80) return ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') || (c >= U'0' && c <= U'9');
    return text::isAlphaNum(c);
}

bool isSpaceChar(char32_t c) {
    if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
    return text::isSpace(c);
}

}  // namespace

Parser<char32_t> charP(char32_t c) {
    return satisfy([c](char32_t x) { return x == c; }, showQuotedChar(c));
}

Parser<char32_t> oneOf(std::u32string_view set) {
    // The set is copied because the parser may outlive the text the view points to.
    return satisfy([set = std::u32string(set)](char32_t x) { return set.find(x) != std::u32string::npos; });
}

Parser<char32_t> noneOf(std::u32string_view set) {
    return satisfy([set = std::u32string(set)](char32_t x) { return set.find(x) == std::u32string::npos; });
}

Parser<char32_t> anyChar() {
    return satisfy([](char32_t) { return true; });
}

Parser<char32_t> letter() {
    return satisfy(isLetterChar, "letter");
}

Parser<char32_t> digit() {
    return satisfy([](char32_t c) { return c >= U'0' && c <= U'9'; }, "digit");
}

Parser<char32_t> alphaNum() {
    return satisfy(isAlphaNumChar, "letter or digit");
}

Parser<char32_t> space() {
    return satisfy(isSpaceChar, "space");
}

Parser<Unit> spaces() {
    // skipMany of `space`, labelled "white space", in one loop.
    InternedString spaceLabel("space");
    InternedString whiteSpaceLabel("white space");
    return makeParser([spaceLabel, whiteSpaceLabel](State& s) -> Reply<Unit> {
        bool consumed = false;
        while (!s.atEnd() && isSpaceChar(s.peek())) {
            s.advance();
            consumed = true;
        }
        ErrorMessage found =
            s.atEnd() ? ErrorMessage::unexpectedEndOfInput() : ErrorMessage::unexpectedInput(s.peek());
        // A label replaces what is expected only where nothing was consumed, so after a blank the
        // inner label "space" shows.
        InternedString expected = consumed ? spaceLabel : whiteSpaceLabel;
        return {Unit{}, consumed, s.error({ErrorMessage::expectedItem(expected), found})};
    });
}

Parser<std::u32string> string(std::u32string s) {
    // Must come before the lambda, whose capture moves `s` away.
    ErrorMessage expected = ErrorMessage::expectedItem(InternedString(showQuotedText(s)));
    return makeParser([s = std::move(s), expected](State& st) -> Reply<std::u32string> {
        if (s.empty()) return emptyOk(s, SyntaxError(st.position()));
        SourcePosition start = st.position();
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (st.atEnd() || st.peek() != s[i]) {
                ErrorMessage found =
                    st.atEnd() ? ErrorMessage::unexpectedEndOfInput() : ErrorMessage::unexpectedInput(st.peek());
                // The error stands at the start of the text but shows the character that differed:
                // "abd" read against "abc" reports `d` at the place of `a`. The state stays after
                // "ab", and the failure counts as consuming.
                return {std::nullopt, i > 0, SyntaxError(start, st.messagesAt(start, {expected, found}))};
            }
            st.advance();
        }
        return consumedOk(s, SyntaxError(st.position()));
    });
}

Parser<Unit> eof() {
    InternedString endLabel("end of input");
    return makeParser([endLabel](State& s) -> Reply<Unit> {
        if (s.atEnd()) {
            return emptyOk(Unit{}, s.error({ErrorMessage::expectedItem(endLabel), ErrorMessage::unexpectedEndOfInput()}));
        }
        return emptyError<Unit>(s.error({ErrorMessage::expectedItem(endLabel), ErrorMessage::unexpectedItem(s.peek())}));
    });
}

Parser<std::u32string> manyChars(Parser<char32_t> p) {
    return detail::repeat<char32_t, detail::TextAcc>(std::nullopt, std::move(p), "manyChars");
}

Parser<std::u32string> many1Chars(Parser<char32_t> p) {
    return detail::repeat<char32_t, detail::TextAcc>(p, p, "many1Chars");
}

namespace {

// Succeeds where `q` fails, even if `q` failed after consuming, and fails where `q` succeeds by
// consuming. A `q` that succeeds on nothing does not refuse: the parser succeeds and carries the
// refusal as its error. The state ends at the start in each case.
template <class T, class Refuse>
Parser<Unit> notFollowedByWith(Parser<T> q, Refuse refuse) {
    return makeParser([q = std::move(q), refuse](State& s) -> Reply<Unit> {
        State::Mark start = s.mark();
        SourcePosition startPosition = s.position();
        Reply<T> r = q.run(s);
        if (!r.ok()) {
            s.reset(start);
            SyntaxError error(startPosition);
            mergeIntoLater(std::move(r.error), error);
            return emptyOk(Unit{}, std::move(error));
        }
        // The refused item is shown only where messages are built.
        SyntaxError refused =
            s.detailsAt(s.position()) ? s.error({refuse(*r.value)}) : s.error({ErrorMessage::placeholder()});
        mergeIntoLater(std::move(r.error), refused);
        // Only now, as the refusal above takes its position from where `q` ended.
        s.reset(start);
        if (r.consumed) return emptyError<Unit>(std::move(refused));
        SyntaxError carried(startPosition);
        mergeIntoLater(std::move(refused), carried);
        return emptyOk(Unit{}, std::move(carried));
    });
}

}  // namespace

Parser<Unit> notFollowedBy(Parser<char32_t> q) {
    return notFollowedByWith(std::move(q), [](char32_t c) { return ErrorMessage::unexpectedItem(c); });
}

Parser<Unit> notFollowedBy(Parser<std::u32string> q) {
    return notFollowedByWith(std::move(q), [](const std::u32string& t) {
        return ErrorMessage(MessageKind::UnexpectedItem, InternedString(showQuotedText(t)));
    });
}

}  // namespace provana::combinator
