#include "combinator/QuickRefusal.h"

#include <algorithm>

#include "text/Unicode.h"

namespace provana::combinator {

namespace {

// A character that nothing read by a checked reader contains; the probes put
// it where the input has a character that begins nothing.
constexpr char32_t probeChar = U'\x01';

void addChar(std::u32string& set, char32_t c) {
    if (set.find(c) == std::u32string::npos) set.push_back(c);
}

}  // namespace

bool detail::shortcutsOn = true;

ShortcutsOff::ShortcutsOff() : before_(detail::shortcutsOn) { detail::shortcutsOn = false; }
ShortcutsOff::~ShortcutsOff() { detail::shortcutsOn = before_; }

StartChars StartChars::of(std::u32string_view chars) {
    StartChars starts;
    for (char32_t c : chars) starts.addFirst(c);
    return starts;
}

StartChars StartChars::lettersAnd(std::u32string_view chars) {
    StartChars starts = of(chars);
    starts.letters = true;
    return starts;
}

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
    letters = letters || other.letters;
    backslash = backslash || other.backslash;
    for (char32_t c : other.afterBackslash) addChar(afterBackslash, c);
    anyAfterBackslash = anyAfterBackslash || other.anyAfterBackslash;
}

QuickRefusal::CharSet::CharSet(std::u32string_view chars, bool letters) : letters(letters) {
    if (letters) {
        for (char32_t c = 0; c < 128; ++c) {
            if (text::isAsciiLetter(c)) ascii[c >> 6] |= std::uint64_t{1} << (c & 63);
        }
    }
    for (char32_t c : chars) {
        if (c < 128) {
            ascii[c >> 6] |= std::uint64_t{1} << (c & 63);
        } else {
            other.push_back(c);
        }
    }
    std::sort(other.begin(), other.end());
}

bool QuickRefusal::CharSet::containsOther(char32_t c) const {
    return (letters && text::isLetter(c)) || std::binary_search(other.begin(), other.end(), c);
}

namespace {

// The first characters of `starts`, with the backslash where anything may follow it.
std::u32string firstChars(const StartChars& starts) {
    std::u32string chars = starts.first;
    if (starts.anyAfterBackslash) chars.push_back(U'\\');
    return chars;
}

}  // namespace

QuickRefusal::QuickRefusal(const StartChars& starts, Probe probe)
    : first_(firstChars(starts), starts.letters),
      backslash_(starts.backslash && !starts.anyAfterBackslash),
      afterBackslash_(starts.afterBackslash, false),
      probe_(std::move(probe)) {}

void QuickRefusal::learnAll() const {
    std::call_once(once_, [&] {
        const std::u32string probeText(1, probeChar);
        other_ = learn(probeText, std::nullopt);
        otherAtEnd_ = learn(U"", std::nullopt);
        if (backslash_) {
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
    // Only a failure without consuming input can be given at once, where the
    // reader started or right after the first character.
    if (reply.ok || reply.consumed) return shape;
    const SourcePosition start;
    if (reply.error.position != start) {
        if (input.empty() || reply.error.position != advance(start, input.front())) return shape;
        // The reader read the first character alone: one more character
        // after the input changes nothing.
        std::u32string longer(input);
        longer.push_back(probeChar);
        ProbeReply again = probe_(longer);
        if (again.ok || again.consumed || again.error.position != reply.error.position ||
            again.error.messages != reply.error.messages) {
            return shape;
        }
        shape.afterFirst = true;
    }
    // Messages compare by kind and text, whatever form holds the text.
    const ErrorMessage probeFound = ErrorMessage::unexpectedInput(probeChar);
    const ErrorMessage probeRefused = ErrorMessage::unexpectedItem(probeChar);
    auto namesFirst = [&](const ErrorMessage& m) {
        return firstFound && (m == ErrorMessage::unexpectedInput(*firstFound) || m == ErrorMessage::unexpectedItem(*firstFound));
    };
    for (const ErrorMessage& m : reply.error.messages) {
        Found found = Found::No;
        if (m == probeFound) {
            found = Found::Input;
        } else if (m == probeRefused) {
            found = Found::Item;
        } else if ((m.kind() == MessageKind::UnexpectedInput || m.kind() == MessageKind::UnexpectedItem) &&
                   !m.hasEmptyText() && !namesFirst(m)) {
            // Besides the placeholders, only the first character may be named
            // as found or refused.
            return Shape();
        }
        shape.placeholder.push_back(found);
    }
    shape.messages = std::move(reply.error.messages);
    shape.summary = summaryOf(shape.messages);
    shape.usable = true;
    return shape;
}

void QuickRefusal::appendMessages(const Shape& shape, char32_t found, MessageList& out) {
    for (std::size_t i = 0; i < shape.messages.size(); ++i) {
        switch (shape.placeholder[i]) {
            case Found::No:
                out.push_back(shape.messages[i]);
                break;
            case Found::Input:
                out.push_back(ErrorMessage::unexpectedInput(found));
                break;
            case Found::Item:
                out.push_back(ErrorMessage::unexpectedItem(found));
                break;
        }
    }
}

MessageList QuickRefusal::instantiate(const Shape& shape, char32_t found) const {
    // Copying reserves the room once; the messages are then written anew.
    MessageList out(shape.messages);
    out.clear();
    appendMessages(shape, found, out);
    return out;
}

bool QuickRefusal::refuses(const State& s, SyntaxError& error) const {
    if (!shortcutsTaken() || !answersAt(s)) return false;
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
    // A failure after the first character stands after the character there
    // (the shape at the end of the input is learnt from a probe that has none).
    const SourcePosition where = shape->afterFirst ? advance(s.position(), s.peek()) : s.position();
    if (!s.detailsAt(where)) {
        error.position = where;
        error.messages = shape->summary;
        return true;
    }
    refusalWithMessages(*shape, where, atEnd, found, error);
    return true;
}

void QuickRefusal::refusalWithMessages(const Shape& shape, const SourcePosition& where, bool atEnd, char32_t found,
                                       SyntaxError& error) const {
    if (atEnd) {
        error = SyntaxError(where, shape.messages);
    } else {
        error = SyntaxError(where, instantiate(shape, found));
    }
}

void QuickRefusal::mergeFailureAtFirst(const State& s, SyntaxError& error) const {
    const bool atEnd = s.atEnd();
    const Shape& shape = atEnd ? otherAtEnd_ : other_;
    const SourcePosition where = positionOf(shape, s);
    // As mergeInto(error, the failure's error), whose messages are appended
    // where they stand.
    if (shape.messages.empty()) {
        if (error.empty() && comparePositions(error.position, where) < 0) error.position = where;
        return;
    }
    if (!error.empty() && error.position != where) {
        if (comparePositions(error.position, where) > 0) return;
        error.messages.clear();
    }
    error.position = where;
    if (!s.detailsAt(where)) {
        error.messages.append(shape.summary);
        return;
    }
    // At the end of the input no message names a character found.
    appendMessages(shape, atEnd ? 0 : s.peek(), error.messages);
}

}  // namespace provana::combinator
