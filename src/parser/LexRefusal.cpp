/*
 * Stores the failure learnt at the probe character and rebuilds it for another character by
 * replacing only the messages that named the probe.
 */
#include "parser/LexRefusal.h"

namespace provana::parser {

using namespace combinator;

void Refusal::record(const MessageList& messages) {
    const ErrorMessage probeFound = ErrorMessage::unexpectedInput(probe);
    messages_ = messages;
    summary_ = summaryOf(messages);
    isFound_.clear();
    for (const auto& m : messages) {
        // A refused item names what a parser read: no fixed shape.
        if (m.kind() == MessageKind::UnexpectedItem) usable_ = false;
        // One flag per message, in the same order, because `at` indexes both lists together.
        isFound_.push_back(m == probeFound);
    }
}

SyntaxError Refusal::at(const State& s, char32_t found) const {
    // No message list is built here; the stored summary stands in.
    if (!s.detailsAt(s.position())) return SyntaxError(s.position(), summary_);
    const ErrorMessage foundMessage = ErrorMessage::unexpectedInput(found);
    MessageList messages;
    for (std::size_t i = 0; i < messages_.size(); ++i) messages.push_back(isFound_[i] ? foundMessage : messages_[i]);
    return SyntaxError(s.position(), std::move(messages));
}

}  // namespace provana::parser
