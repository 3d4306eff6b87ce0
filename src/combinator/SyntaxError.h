// Syntax errors: the error value that every parser produces, carries and
// merges, and the text in which a syntax error reaches the user.
//
// A `SyntaxError` is a source position and an ordered list of messages of
// four kinds. Errors are created on every failed attempt of a parse and
// almost all of them are dropped again, so they are built to be cheap: a
// message is a small trivially copyable record (its kind plus either a
// character, rendered on demand, or a handle to an interned text), the
// message list keeps a few messages inline, and the source name is an
// interned handle compared by pointer. No text is formatted until
// `showSyntaxError` renders the error.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace provana::combinator {

// A handle to an immutable text kept for the whole run of the program. Equal
// texts share one handle, so copying is a pointer copy and equality a pointer
// comparison. Interning takes a lock; do it when a grammar is built or when a
// rare failure message is made, not per character.
namespace detail {
// An interned text; over-aligned so that a message can keep its tag in the
// low bits of a pointer to it.
struct alignas(16) InternedText {
    std::string text;
};
extern const InternedText emptyInternedText;
}  // namespace detail

class InternedString {
public:
    InternedString() : text_(&detail::emptyInternedText) {}  // the empty text
    explicit InternedString(std::string_view text);

    const std::string& str() const { return text_->text; }
    std::string_view view() const { return text_->text; }
    bool empty() const { return text_->text.empty(); }

    friend bool operator==(InternedString a, InternedString b) { return a.text_ == b.text_; }
    friend std::strong_ordering operator<=>(InternedString a, InternedString b) {
        if (a.text_ == b.text_) return std::strong_ordering::equal;
        return a.str() <=> b.str();
    }

private:
    friend class ErrorMessage;
    explicit InternedString(const detail::InternedText* text) : text_(text) {}
    const detail::InternedText* text_;
};

// A place in the input: source name, line (1 for the first line) and column
// (1 for the first character of a line). Positions are ordered by source
// name, then line, then column.
struct SourcePosition {
    InternedString sourceName;
    int line = 1;
    int column = 1;

    SourcePosition() = default;
    SourcePosition(InternedString name, int line, int column) : sourceName(name), line(line), column(column) {}
    SourcePosition(std::string_view name, int line, int column)
        : sourceName(name), line(line), column(column) {}

    friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
    friend std::strong_ordering operator<=>(const SourcePosition& a, const SourcePosition& b) {
        if (auto c = a.sourceName <=> b.sourceName; c != 0) return c;
        if (auto c = a.line <=> b.line; c != 0) return c;
        return a.column <=> b.column;
    }
};

namespace detail {
// The order of two different source names, -1 or 1.
int compareSourceNames(InternedString a, InternedString b);
}  // namespace detail

// The order of two positions as a negative, zero or positive number; the
// source names are compared as texts only when they differ. Errors are
// compared by place at almost every merge, so the comparison is made in place.
[[gnu::always_inline]] inline int comparePositions(const SourcePosition& a, const SourcePosition& b) {
    if (a.sourceName != b.sourceName) [[unlikely]] return detail::compareSourceNames(a.sourceName, b.sourceName);
    if (a.line != b.line) return a.line < b.line ? -1 : 1;
    return (a.column > b.column) - (a.column < b.column);
}

// The position after consuming c at p: a line feed starts the next line at
// column 1, a tab moves to the next of the columns 1, 9, 17, ..., and every
// other character (the carriage return included) moves one column on.
inline SourcePosition advance(SourcePosition p, char32_t c) {
    if (c == U'\n') {
        ++p.line;
        p.column = 1;
    } else if (c == U'\t') {
        p.column += 8 - ((p.column - 1) % 8);
    } else {
        ++p.column;
    }
    return p;
}

// The four kinds of message, in the order in which a rendered error lists them.
enum class MessageKind : std::uint8_t {
    UnexpectedInput,  // what a character or fixed-text test met instead
    UnexpectedItem,   // what a must-not-follow test refused
    ExpectedItem,     // a label, or the expected character or fixed text
    FailureMessage,   // an explicit failure of a grammar rule
};

// One message of a syntax error: a kind and a text. The text is held in a
// compact form (one word: a character, or a handle to an interned text, with
// the kind and the form in the low bits) and rendered by `text()`.
class ErrorMessage {
public:
    // The found character c in double-quoted form.
    static ErrorMessage unexpectedInput(char32_t c) { return ErrorMessage(MessageKind::UnexpectedInput, Form::QuotedChar, c); }
    // The end of the input: an `UnexpectedInput` with the empty text.
    static ErrorMessage unexpectedEndOfInput() { return {MessageKind::UnexpectedInput, InternedString()}; }
    // The refused character c in single-quoted form.
    static ErrorMessage unexpectedItem(char32_t c) { return ErrorMessage(MessageKind::UnexpectedItem, Form::CharLiteral, c); }
    static ErrorMessage expectedItem(InternedString text) { return {MessageKind::ExpectedItem, text}; }
    static ErrorMessage failureMessage(InternedString text) { return {MessageKind::FailureMessage, text}; }
    // What stands for the messages of an error whose messages are not built
    // (see `ErrorDetail`): an `UnexpectedInput` that is never shown.
    static ErrorMessage placeholder() { return ErrorMessage(MessageKind::UnexpectedInput, Form::Placeholder, 0); }

    // A message of any kind whose text is given as it is shown.
    ErrorMessage(MessageKind kind, InternedString text)
        : bits_(reinterpret_cast<std::uintptr_t>(text.text_) | tag(kind, Form::Text)) {}

    MessageKind kind() const { return static_cast<MessageKind>(bits_ & 3); }
    // The text as the rendered error shows it.
    std::string text() const;
    // Whether the text is empty (the end of the input, or an empty label).
    bool hasEmptyText() const { return form() == Form::Text && textHandle().empty(); }
    bool isPlaceholder() const { return form() == Form::Placeholder; }
    // The compact form as a number: messages with the same key are equal.
    std::uint64_t key() const { return bits_; }
    // Whether two messages hold their texts in the same form (a text, a
    // character in one of its quoted forms, a placeholder). Messages of one
    // kind held in one form are equal exactly when their keys are.
    bool sameForm(const ErrorMessage& other) const { return form() == other.form(); }

    // Equal kind and equal text. (Sorting and labelling look at the kind alone.)
    friend bool operator==(const ErrorMessage& a, const ErrorMessage& b) {
        if (a.bits_ == b.bits_) return true;
        if (a.kind() != b.kind()) return false;
        // Texts are interned, so two texts are equal exactly when their
        // handles are, and two characters of one form when they are equal.
        if (a.form() == b.form()) return false;
        return a.text() == b.text();
    }

private:
    enum class Form : std::uint8_t { Text, QuotedChar, CharLiteral, Placeholder };
    static constexpr std::uint64_t tag(MessageKind kind, Form form) {
        return static_cast<std::uint64_t>(kind) | (static_cast<std::uint64_t>(form) << 2);
    }
    ErrorMessage(MessageKind kind, Form form, char32_t c) : bits_((std::uint64_t{c} << 4) | tag(kind, form)) {}
    Form form() const { return static_cast<Form>((bits_ >> 2) & 3); }
    char32_t character() const { return static_cast<char32_t>(bits_ >> 4); }
    InternedString textHandle() const {
        return InternedString(reinterpret_cast<const detail::InternedText*>(static_cast<std::uintptr_t>(bits_ & ~std::uint64_t{15})));
    }

    std::uint64_t bits_;
};

static_assert(sizeof(ErrorMessage) == 8);

// The room of a list's inline messages is not cleared when it is made, and
// copies take it whole, also where it holds fewer messages than it has room
// for; its pointer to a heap block is read only where the list has one. GCC
// cannot follow that and warns of values that may be used uninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// An ordered list of messages that keeps up to two messages without a heap
// allocation: a failed character test makes two, and an error whose messages
// are not built holds a placeholder and seldom more than one failure message.
// Lists are moved far more often than they grow, and a move copies the room
// of the inline messages whole, so that room is kept small.
class MessageList {
public:
    // Empty; user-provided, so that value-initialising a list does not clear
    // the room of its messages first.
    MessageList() noexcept {}
    MessageList(std::initializer_list<ErrorMessage> messages) {
        if (messages.size() > inlineCapacity) grow(messages.size());
        for (const auto& m : messages) new (data() + size_++) ErrorMessage(m);
    }
    // A copy takes the room of the messages alone: copies are kept (in the
    // memo table of a parse) rather than merged further.
    MessageList(const MessageList& other) {
        if (other.size_ > inlineCapacity) {
            growTo(other.size_);
            append(other);
            return;
        }
        copyFew(other);
    }
    [[gnu::always_inline]] MessageList(MessageList&& other) noexcept : size_(other.size_), capacity_(other.capacity_) {
        takeMessages(other);
    }
    MessageList& operator=(const MessageList& other) {
        if (this == &other) return *this;
        if (other.size_ <= inlineCapacity) {
            copyFew(other);
        } else {
            size_ = 0;
            append(other);
        }
        return *this;
    }
    [[gnu::always_inline]] MessageList& operator=(MessageList&& other) noexcept {
        if (this == &other) return *this;
        if (isHeap()) ::operator delete(data_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        takeMessages(other);
        return *this;
    }
    ~MessageList() {
        if (isHeap()) ::operator delete(data_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ErrorMessage& operator[](std::size_t i) const { return data()[i]; }
    const ErrorMessage* begin() const { return data(); }
    const ErrorMessage* end() const { return data() + size_; }

    void push_back(const ErrorMessage& m) {
        if (size_ == capacity_) grow(size_ + 1);
        new (data() + size_) ErrorMessage(m);
        ++size_;
    }
    // Appends all messages of other, in order. A placeholder alone is not
    // appended after a placeholder: it stands for any number of messages.
    // Where messages are not built, that is what almost every merge meets,
    // so that test is made in place and the copy in a call.
    [[gnu::always_inline]] void append(const MessageList& other) {
        if (other.size_ == 0) return;
        if (other.size_ == 1 && size_ > 0 && other.data()[0].isPlaceholder() && data()[size_ - 1].isPlaceholder()) return;
        appendAll(other);
    }
    void clear() { size_ = 0; }
    // Removes every `ExpectedItem` and puts one `ExpectedItem` with text at the front.
    void setExpected(InternedString text);

    std::vector<ErrorMessage> toVector() const { return {begin(), end()}; }

    // The same messages in the same order.
    friend bool operator==(const MessageList& a, const MessageList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr std::uint32_t inlineCapacity = 2;
    bool isHeap() const { return capacity_ > inlineCapacity; }
    ErrorMessage* data() { return isHeap() ? data_ : reinterpret_cast<ErrorMessage*>(inline_); }
    const ErrorMessage* data() const { return isHeap() ? data_ : reinterpret_cast<const ErrorMessage*>(inline_); }
    // Appends the messages of other, which holds some.
    [[gnu::noinline]] void appendAll(const MessageList& other) {
        if (size_ + other.size_ > capacity_) grow(size_ + other.size_);
        if (other.size_ == 1) {  // the common case, without a call to memcpy
            new (data() + size_) ErrorMessage(other.data()[0]);
            ++size_;
            return;
        }
        std::memcpy(static_cast<void*>(data() + size_), static_cast<const void*>(other.data()),
                    other.size_ * sizeof(ErrorMessage));
        size_ += other.size_;
    }
    // Room for at least `needed` messages: twice the room, at least 16.
    void grow(std::size_t needed);
    // Room for exactly `capacity` messages, no fewer than it holds.
    void growTo(std::size_t capacity);
    // Copies the messages of other, which holds no more than fit inline (and
    // so no more than this list has room for), without a call: the room of
    // `inlineCapacity` messages is copied whole.
    [[gnu::always_inline]] void copyFew(const MessageList& other) {
        std::memcpy(static_cast<void*>(data()), static_cast<const void*>(other.data()), sizeof inline_);
        size_ = other.size_;
    }
    // Takes over the messages of other, whose size and capacity this list has
    // already copied: the room of its inline messages is copied whole, which
    // holds the pointer to its heap block where it has one. Other is left
    // empty, with inline storage.
    [[gnu::always_inline]] void takeMessages(MessageList& other) noexcept {
        std::memcpy(inline_, other.inline_, sizeof inline_);
        other.size_ = 0;
        other.capacity_ = inlineCapacity;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = inlineCapacity;
    // The room of the messages is not cleared: only the first size_ of them
    // are ever read, and copies take the room whole as bytes.
    union {
        ErrorMessage* data_;
        alignas(ErrorMessage) unsigned char inline_[inlineCapacity * sizeof(ErrorMessage)];
    };
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The error value of every parser: where and what.
struct SyntaxError {
    SourcePosition position;
    MessageList messages;

    SyntaxError() noexcept {}  // user-provided: see MessageList()
    explicit SyntaxError(SourcePosition position) : position(position) {}
    SyntaxError(const SyntaxError&) = default;
    SyntaxError& operator=(const SyntaxError&) = default;
    [[gnu::always_inline]] SyntaxError(SyntaxError&& other) noexcept
        : position(other.position), messages(std::move(other.messages)) {}
    [[gnu::always_inline]] SyntaxError& operator=(SyntaxError&& other) noexcept {
        position = other.position;
        messages = std::move(other.messages);
        return *this;
    }
    SyntaxError(SourcePosition position, MessageList messages) : position(position), messages(std::move(messages)) {}

    // No messages: the error that a success without alternatives carries.
    bool empty() const { return messages.empty(); }
};

// Whether `e` has messages and all of them are grammar rules' failure
// messages (which an error whose messages are not built keeps too, see
// `summaryOf`): a rule refused what it read, and nothing else was tried there.
inline bool onlyFailures(const SyntaxError& e) {
    if (e.messages.empty()) return false;
    for (const ErrorMessage& m : e.messages)
        if (m.kind() != MessageKind::FailureMessage) return false;
    return true;
}

// Merges e2 into e1 (the earlier error first), leaving the result in e1: an
// error without messages yields to one with messages; otherwise the error at
// the later position survives whole, and at equal positions e1's messages are
// followed by e2's.
[[gnu::always_inline]] inline void mergeInto(SyntaxError& e1, SyntaxError&& e2) {
    if (e2.empty() && !e1.empty()) return;
    if (e1.empty() && !e2.empty()) {
        e1 = std::move(e2);
        return;
    }
    int order = comparePositions(e1.position, e2.position);
    if (order < 0) {
        e1 = std::move(e2);
    } else if (order == 0) {
        e1.messages.append(e2.messages);
    }
}

// The same merge with the result left in e2 (e1 is the earlier error).
[[gnu::always_inline]] inline void mergeIntoLater(SyntaxError&& e1, SyntaxError& e2) {
    if (e1.empty() && !e2.empty()) return;
    if (e2.empty() && !e1.empty()) {
        e2 = std::move(e1);
        return;
    }
    int order = comparePositions(e1.position, e2.position);
    if (order > 0) {
        e2 = std::move(e1);
    } else if (order == 0 && !e1.messages.empty()) {
        e1.messages.append(e2.messages);
        e2.messages = std::move(e1.messages);
    }
}

// The messages that stand for `messages` in an error whose messages are not
// built: its failure messages, after one placeholder for all the others (if
// any). Empty exactly when `messages` is.
MessageList summaryOf(const ErrorMessage* begin, const ErrorMessage* end);
inline MessageList summaryOf(const MessageList& messages) { return summaryOf(messages.begin(), messages.end()); }

// The merging rule as a function of two errors, the earlier one first.
inline SyntaxError mergeSyntaxErrors(SyntaxError e1, SyntaxError e2) {
    mergeInto(e1, std::move(e2));
    return e1;
}

// The text of a syntax error: the position part, a colon, and either
// "unknown parse error" or the message lines, each after a line feed.
std::string showSyntaxError(const SyntaxError& e);

// Shown forms of texts and characters, as syntax errors write them.
// Double-quoted form of a text (UTF-8 result; characters above U+007F are
// written as decimal escapes, so the result is ASCII).
std::string showQuotedText(std::u32string_view text);
// Double-quoted form of one character (a text of one character).
std::string showQuotedChar(char32_t c);
// Single-quoted form of a character (its character-literal form).
std::string showCharLiteral(char32_t c);

}  // namespace provana::combinator
