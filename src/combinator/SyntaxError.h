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
extern const std::string emptyInternedText;
}

class InternedString {
public:
    InternedString() : text_(&detail::emptyInternedText) {}  // the empty text
    explicit InternedString(std::string_view text);

    const std::string& str() const { return *text_; }
    std::string_view view() const { return *text_; }
    bool empty() const { return text_->empty(); }

    friend bool operator==(InternedString a, InternedString b) { return a.text_ == b.text_; }
    friend std::strong_ordering operator<=>(InternedString a, InternedString b) {
        if (a.text_ == b.text_) return std::strong_ordering::equal;
        return a.str() <=> b.str();
    }

private:
    const std::string* text_;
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
// compact form and rendered by `text()`.
class ErrorMessage {
public:
    // The found character c in double-quoted form.
    static ErrorMessage unexpectedInput(char32_t c) { return {MessageKind::UnexpectedInput, Form::QuotedChar, c, nullptr}; }
    // The end of the input: an `UnexpectedInput` with the empty text.
    static ErrorMessage unexpectedEndOfInput() { return {MessageKind::UnexpectedInput, InternedString()}; }
    // The refused character c in single-quoted form.
    static ErrorMessage unexpectedItem(char32_t c) { return {MessageKind::UnexpectedItem, Form::CharLiteral, c, nullptr}; }
    static ErrorMessage expectedItem(InternedString text) { return {MessageKind::ExpectedItem, text}; }
    static ErrorMessage failureMessage(InternedString text) { return {MessageKind::FailureMessage, text}; }

    // A message of any kind whose text is given as it is shown.
    ErrorMessage(MessageKind kind, InternedString text)
        : kind_(kind), form_(Form::Text), char_(0), text_(&text.str()) {}

    MessageKind kind() const { return kind_; }
    // The text as the rendered error shows it.
    std::string text() const;
    // Whether the text is empty (the end of the input, or an empty label).
    bool hasEmptyText() const { return form_ == Form::Text && text_->empty(); }

    // Equal kind and equal text. (Sorting and labelling look at the kind alone.)
    friend bool operator==(const ErrorMessage& a, const ErrorMessage& b) {
        return a.kind_ == b.kind_ && a.text() == b.text();
    }

private:
    enum class Form : std::uint8_t { Text, QuotedChar, CharLiteral };
    ErrorMessage(MessageKind kind, Form form, char32_t c, const std::string* text)
        : kind_(kind), form_(form), char_(c), text_(text) {}

    MessageKind kind_;
    Form form_;
    char32_t char_;
    const std::string* text_;
};

// An ordered list of messages that keeps up to two messages without a heap
// allocation (a failed character test makes exactly two).
class MessageList {
public:
    MessageList() = default;
    MessageList(std::initializer_list<ErrorMessage> messages);
    MessageList(const MessageList& other);
    MessageList(MessageList&& other) noexcept;
    MessageList& operator=(const MessageList& other);
    MessageList& operator=(MessageList&& other) noexcept;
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
    // Appends all messages of other, in order.
    void append(const MessageList& other);
    void clear() { size_ = 0; }
    // Removes every `ExpectedItem` and puts one `ExpectedItem` with text at the front.
    void setExpected(InternedString text);

    std::vector<ErrorMessage> toVector() const { return {begin(), end()}; }

private:
    static constexpr std::uint32_t inlineCapacity = 2;
    bool isHeap() const { return capacity_ > inlineCapacity; }
    ErrorMessage* data() { return isHeap() ? data_ : reinterpret_cast<ErrorMessage*>(inline_); }
    const ErrorMessage* data() const { return isHeap() ? data_ : reinterpret_cast<const ErrorMessage*>(inline_); }
    void grow(std::size_t needed);

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = inlineCapacity;
    union {
        ErrorMessage* data_;
        alignas(ErrorMessage) unsigned char inline_[inlineCapacity * sizeof(ErrorMessage)];
    };
};

// The error value of every parser: where and what.
struct SyntaxError {
    SourcePosition position;
    MessageList messages;

    SyntaxError() = default;
    explicit SyntaxError(SourcePosition position) : position(position) {}
    SyntaxError(SourcePosition position, MessageList messages) : position(position), messages(std::move(messages)) {}

    // No messages: the error that a success without alternatives carries.
    bool empty() const { return messages.empty(); }
};

// Merges e2 into e1 (the earlier error first), leaving the result in e1: an
// error without messages yields to one with messages; otherwise the error at
// the later position survives whole, and at equal positions e1's messages are
// followed by e2's.
inline void mergeInto(SyntaxError& e1, SyntaxError&& e2) {
    if (e2.empty() && !e1.empty()) return;
    if (e1.empty() && !e2.empty()) {
        e1 = std::move(e2);
        return;
    }
    auto order = e1.position <=> e2.position;
    if (order < 0) {
        e1 = std::move(e2);
    } else if (order == 0) {
        e1.messages.append(e2.messages);
    }
}

// The same merge with the result left in e2 (e1 is the earlier error).
inline void mergeIntoLater(SyntaxError&& e1, SyntaxError& e2) {
    if (e1.empty() && !e2.empty()) return;
    if (e2.empty() && !e1.empty()) {
        e2 = std::move(e1);
        return;
    }
    auto order = e1.position <=> e2.position;
    if (order > 0) {
        e2 = std::move(e1);
    } else if (order == 0 && !e1.messages.empty()) {
        e1.messages.append(e2.messages);
        e2.messages = std::move(e1.messages);
    }
}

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
