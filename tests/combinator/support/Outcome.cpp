/*
 * Turns an error into one compact line for comparing in tests: the position first, then the
 * messages in list order, neither sorted nor freed of repeats as the rendered error text is.
 */
#include "Outcome.h"

#include "text/Utf8.h"

namespace provana::combinator::testing {

std::string utf8(std::u32string_view text) { return text::encodeUtf8(text); }

std::string showMessages(const MessageList& messages) {
    std::string out = "{";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i) out += "; ";
        switch (messages[i].kind()) {
            case MessageKind::UnexpectedInput: out += "in "; break;
            case MessageKind::UnexpectedItem: out += "item "; break;
            case MessageKind::ExpectedItem: out += "exp "; break;
            case MessageKind::FailureMessage: out += "msg "; break;
        }
        // The end of input has an empty text, so it shows as "in " with nothing after the blank.
        out += messages[i].text();
    }
    return out + "}";
}

std::string showError(const SyntaxError& e) {
    std::string out = "@";
    out += std::to_string(e.position.line);
    out += ':';
    out += std::to_string(e.position.column);
    out += ' ';
    out += showMessages(e.messages);
    return out;
}

}  // namespace provana::combinator::testing
