#include "combinator/QuickRefusal.h"

#include <algorithm>

namespace provana::combinator {

namespace {

// A character that nothing read by a checked reader contains; the probes put
// it where the input has a character that begins nothing.
constexpr char32_t probeChar = U'\x01';

void addChar(std::u32string& set, char32_t c) {
    if (set.find(c) == std::u32string::npos) set.push_back(c);
}

bool shortcuts = true;

}  // namespace

bool shortcutsTaken() { return shortcuts; }

ShortcutsOff::ShortcutsOff() : before_(shortcuts) { shortcuts = false; }
ShortcutsOff::~ShortcutsOff() { shortcuts = before_; }

void StartChars::addFirst(char32_t c) {
    if (c == U'\\') {
        backslash = true;
        anyAfterBackslash = true;
    } else {
        addChar(first, c);
    }
}

void StartChars::addAfterBackslash(char32_t c) {
    backslash = true;
    addChar(afterBackslash, c);
}

void StartChars::add(const StartChars& other) {
    for (char32_t c : other.first) addChar(first, c);
    backslash = backslash || other.backslash;
    for (char32_t c : other.afterBackslash) addChar(afterBackslash, c);
    anyAfterBackslash = anyAfterBackslash || other.anyAfterBackslash;
}

QuickRefusal::CharSet::CharSet(std::u32string_view chars) {
    for (char32_t c : chars) {
        if (c < 128) {
            ascii[c >> 6] |= std::uint64_t{1} << (c & 63);
        } else {
            other.push_back(c);
        }
    }
    std::sort(other.begin(), other.end());
}

bool QuickRefusal::CharSet::contains(char32_t c) const {
    if (c < 128) return (ascii[c >> 6] >> (c & 63)) & 1;
    return std::binary_search(other.begin(), other.end(), c);
}

QuickRefusal::QuickRefusal(const StartChars& starts, Probe probe)
    : first_(starts.first),
      backslash_(starts.backslash),
      afterBackslash_(starts.afterBackslash),
      anyAfterBackslash_(starts.anyAfterBackslash),
      probe_(std::move(probe)) {}

void QuickRefusal::learnOnce() const {
    if (learnt_.load(std::memory_order_acquire)) return;
    std::call_once(once_, [&] {
        const std::u32string probeText(1, probeChar);
        other_ = learn(probeText, std::nullopt);
        otherAtEnd_ = learn(U"", std::nullopt);
        if (backslash_ && !anyAfterBackslash_) {
            backslashOther_ = learn(U"\\" + probeText, U'\\');
            backslashAtEnd_ = learn(U"\\", U'\\');
        }
        learnt_.store(true, std::memory_order_release);
    });
}

QuickRefusal::Shape QuickRefusal::learn(std::u32string_view input, std::optional<char32_t> firstFound) const {
    Shape shape;
    // The probe character must begin nothing, or the probe learns nothing.
    if (first_.contains(probeChar) || afterBackslash_.contains(probeChar)) return shape;
    ProbeReply reply = probe_(input);
    // Only a failure without consuming input at the start can be given at once.
    if (reply.ok || reply.consumed || reply.error.position != SourcePosition()) return shape;
    const ErrorMessage placeholder = ErrorMessage::unexpectedInput(probeChar);
    for (const ErrorMessage& m : reply.error.messages) {
        bool isPlaceholder = m == placeholder;
        // Besides the placeholders, only the first character may be named as found.
        if (m.kind() == MessageKind::UnexpectedInput && !isPlaceholder && !m.hasEmptyText() &&
            (!firstFound || !(m == ErrorMessage::unexpectedInput(*firstFound)))) {
            return Shape();
        }
        shape.placeholder.push_back(isPlaceholder);
    }
    shape.messages = std::move(reply.error.messages);
    shape.summary = summaryOf(shape.messages);
    shape.usable = true;
    return shape;
}

MessageList QuickRefusal::instantiate(const Shape& shape, const ErrorMessage& found) const {
    // Copying reserves the room once; the messages are then written anew.
    MessageList out(shape.messages);
    out.clear();
    for (std::size_t i = 0; i < shape.messages.size(); ++i) {
        out.push_back(shape.placeholder[i] ? found : shape.messages[i]);
    }
    return out;
}

bool QuickRefusal::refuses(const State& s, SyntaxError& error) const {
    if (!shortcuts) return false;
    const Shape* shape;
    char32_t found = 0;
    bool atEnd = false;
    if (s.atEnd()) {
        shape = &otherAtEnd_;
        atEnd = true;
    } else {
        char32_t c = s.peek();
        if (c == U'\\' && backslash_) {
            text::TextView rest = s.rest();
            if (rest.size() < 2) {
                shape = &backslashAtEnd_;
                atEnd = true;
            } else {
                // A second backslash would be named as found twice; let the parser say so.
                if (afterBackslash_.contains(rest[1]) || rest[1] == U'\\') return false;
                shape = &backslashOther_;
                found = rest[1];
            }
        } else {
            if (first_.contains(c)) return false;
            shape = &other_;
            found = c;
        }
    }
    learnOnce();
    if (!shape->usable) return false;
    if (!s.detailsAt(s.position())) {
        error = SyntaxError(s.position(), shape->summary);
    } else if (atEnd) {
        error = SyntaxError(s.position(), shape->messages);
    } else {
        error = SyntaxError(s.position(), instantiate(*shape, ErrorMessage::unexpectedInput(found)));
    }
    return true;
}

}  // namespace provana::combinator
