#include "Outcome.h"

namespace provana::combinator::testing {

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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
        out += messages[i].text();
    }
    return out + "}";
}

std::string showError(const SyntaxError& e) {
    return "@" + std::to_string(e.position.line) + ":" + std::to_string(e.position.column) + " " +
           showMessages(e.messages);
}

}  // namespace provana::combinator::testing
