/*
 * Keeps the table behind interned strings, the out-of-line storage work of message lists, and the
 * rendering of a syntax error as text. Interning maps equal texts to one address under a lock,
 * which lets the rest of the code compare texts by pointer. Message lists move their messages as
 * raw bytes between inline room and a heap block, with the capacity telling which of the two is in
 * use. Rendering works on a copy of the messages: it gathers their texts kind by kind, joins each
 * kind into a line and drops empty and repeated lines.
 */
#include "combinator/SyntaxError.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <memory>
#include <unordered_map>

namespace provana::combinator {

namespace detail {
// The one handle target for the empty text. Interning an empty text returns this address without
// touching the table, so it equals a default-constructed handle.
const InternedText emptyInternedText;
}

namespace {

// The interned texts. Nodes of an unordered_set never move, so a handle stays
// valid for the whole run; the table only grows.
struct InternTable {
    // Guards lookup and insertion. Reading a text through a handle needs no lock, because an
    // interned text doesn't change.
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<detail::InternedText>> texts;
};

InternTable& internTable() {
    static InternTable* table = new InternTable;  // never destroyed: handles outlive static destruction
    return *table;
}

// Indexed by character code, so the order is fixed: entry 10 is "n", which shows a line feed as
// \n.
constexpr std::array<const char*, 32> asciiControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",  "b",  "t",  "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Appends c by the character rule, inside a form quoted with `quote`; next is
// the character shown after c (the closing quote after the last one).
void showsChar(std::string& out, char32_t c, char32_t next, char quote) {
    if (c == static_cast<char32_t>(quote)) {
        out += '\\';
        out += quote;
    } else if (c == U'\\') {
        out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else if (c == 0x7F) {
        out += "\\DEL";
    } else if (c > 0x7F) {
        out += '\\';
        out += std::to_string(static_cast<std::uint32_t>(c));
        // The empty escape \& ends the number: U+00E9 before '1' gives \233\&1, where \2331 would
        // read as another character.
        if (isAsciiDigit(next)) out += "\\&";
    } else {
        out += '\\';
        out += asciiControlNames[c];
        // Code 14 followed by 'H' would otherwise read as \SOH, the name of code 1.
        if (c == 0x0E && next == U'H') out += "\\&";
    }
}

void showsQuotedText(std::string& out, std::u32string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        showsChar(out, text[i], i + 1 < text.size() ? text[i + 1] : U'"', '"');
    }
    out += '"';
}

// An item list: empty texts and repeats dropped; "a", "a or b", "a, b or c".
std::string itemList(const std::vector<std::string>& texts) {
    std::vector<const std::string*> items;
    for (const auto& t : texts) {
        if (t.empty()) continue;
        if (std::none_of(items.begin(), items.end(), [&](const std::string* s) { return *s == t; })) {
            items.push_back(&t);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " or " : ", ";
        out += *items[i];
    }
    return out;
}

}  // namespace

// Equal handles would give 1, so the caller must rule out equality first, as comparePositions
// does.
int detail::compareSourceNames(InternedString a, InternedString b) { return a < b ? -1 : 1; }

InternedString::InternedString(std::string_view text) : text_(&detail::emptyInternedText) {
    if (text.empty()) return;
    auto& table = internTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // A new text gets a null slot here, which the next line fills. If that allocation throws, the
    // slot stays null and a later call for the same text fills it.
    auto& slot = table.texts[std::string(text)];
    if (!slot) slot = std::make_unique<detail::InternedText>(detail::InternedText{std::string(text)});
    text_ = slot.get();
}

std::string ErrorMessage::text() const {
    switch (form()) {
        case Form::QuotedChar:
            return showQuotedChar(character());
        case Form::CharLiteral:
            return showCharLiteral(character());
        case Form::Placeholder:
            return std::string();
        case Form::Text:
            break;
    }
    return textHandle().str();
}

void MessageList::grow(std::size_t needed) {
    // Doubling keeps repeated appends cheap: a full inline list of 2 goes to 16, then to 32, while
    // a request for 40 from 16 gets exactly 40.
    growTo(std::max<std::size_t>({needed, 2 * std::size_t{capacity_}, 16}));
}

// The capacity must exceed the inline capacity, since isHeap() judges by it alone. The old
// messages are copied and the old block freed before data_ is set, because data_ shares its bytes
// with the inline room.
void MessageList::growTo(std::size_t capacity) {
    auto* fresh = static_cast<ErrorMessage*>(::operator new(capacity * sizeof(ErrorMessage)));
    std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data()), size_ * sizeof(ErrorMessage));
    if (isHeap()) ::operator delete(data_);
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void MessageList::setExpected(InternedString text) {
    ErrorMessage* d = data();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        // Compacts in place and keeps the order; kept never passes i, so no unread message is
        // overwritten.
        if (d[i].kind() != MessageKind::ExpectedItem) d[kept++] = d[i];
    }
    size_ = static_cast<std::uint32_t>(kept);
    if (size_ == capacity_) grow(size_ + 1);
    // Fetched again because grow may have moved the messages to a new block.
    d = data();
    std::memmove(static_cast<void*>(d + 1), static_cast<const void*>(d), size_ * sizeof(ErrorMessage));
    new (d) ErrorMessage(ErrorMessage::expectedItem(text));
    ++size_;
}

// Two expected items and one failure message give a placeholder followed by the failure message,
// which still fits inline.
MessageList summaryOf(const ErrorMessage* begin, const ErrorMessage* end) {
    MessageList out;
    bool others = false;
    for (const ErrorMessage* m = begin; m != end; ++m) others = others || m->kind() != MessageKind::FailureMessage;
    if (others) out.push_back(ErrorMessage::placeholder());
    for (const ErrorMessage* m = begin; m != end; ++m) {
        if (m->kind() == MessageKind::FailureMessage) out.push_back(*m);
    }
    return out;
}

std::string showQuotedText(std::u32string_view text) {
    std::string out;
    showsQuotedText(out, text);
    return out;
}

std::string showQuotedChar(char32_t c) {
    std::u32string_view one(&c, 1);
    return showQuotedText(one);
}

std::string showCharLiteral(char32_t c) {
    if (c == U'\'') return "'\\''";
    std::string out = "'";
    // The closing quote counts as the next character, so no \& is added here. A double quote stays
    // unescaped in this form.
    showsChar(out, c, U'\'', '\'');
    out += '\'';
    return out;
}

std::string showSyntaxError(const SyntaxError& e) {
    const SourcePosition& p = e.position;
    std::string out;
    if (!p.sourceName.empty()) {
        out += '"';
        out += p.sourceName.str();
        out += "\" ";
    }
    out += "(line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + "):";
    if (e.messages.empty()) {
        out += "unknown parse error";
        return out;
    }

    std::vector<ErrorMessage> sorted = e.messages.toVector();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ErrorMessage& a, const ErrorMessage& b) { return a.kind() < b.kind(); });
    auto textsOf = [&](MessageKind kind) {
        std::vector<std::string> texts;
        for (const auto& m : sorted) {
            if (m.kind() == kind) texts.push_back(m.text());
        }
        return texts;
    };
    auto prefixed = [](const char* prefix, const std::string& items) {
        return items.empty() ? std::string() : prefix + items;
    };

    std::vector<std::string> unexpectedInputs = textsOf(MessageKind::UnexpectedInput);
    std::vector<std::string> unexpectedItems = textsOf(MessageKind::UnexpectedItem);
    std::string inputLine;
    // Unexpected items suppress this line. Otherwise the first unexpected input alone is shown,
    // and its empty text means the end of the input.
    if (unexpectedItems.empty() && !unexpectedInputs.empty()) {
        inputLine = "unexpected " + (unexpectedInputs.front().empty() ? std::string("end of input")
                                                                      : unexpectedInputs.front());
    }
    // The array fixes the order of the lines. An unexpected "x" with the expected items digit and
    // letter gives the line unexpected "x", then expecting digit or letter; the other two stay
    // empty and are skipped.
    std::array<std::string, 4> lines = {
        inputLine,
        prefixed("unexpected ", itemList(unexpectedItems)),
        prefixed("expecting ", itemList(textsOf(MessageKind::ExpectedItem))),
        itemList(textsOf(MessageKind::FailureMessage)),
    };
    std::vector<const std::string*> shown;
    for (const auto& line : lines) {
        if (line.empty()) continue;
        // A failure message worded exactly like an earlier line is shown once.
        if (std::none_of(shown.begin(), shown.end(), [&](const std::string* s) { return *s == line; })) {
            shown.push_back(&line);
        }
    }
    for (const auto* line : shown) {
        out += '\n';
        out += *line;
    }
    return out;
}

}  // namespace provana::combinator
