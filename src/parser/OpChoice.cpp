/*
 * Turns operator rows into recognisers and records the characters with which each can begin. The
 * row functions pair the parsed spellings with a builder, `recogniser` gathers the starts through
 * the functions here, and `checked` refuses by those starts before the plain parser runs. A start
 * left out would make the check refuse a spelling that the plain parser accepts.
 */
#include "parser/OpChoice.h"

namespace provana::parser {

using namespace combinator;

void addStarts(StartChars& starts, const Spelling& spelling) {
    const std::u32string& t = spelling.text;
    switch (spelling.kind) {
        case SpellingKind::Char:
            starts.addFirst(t[0]);
            return;
        case SpellingKind::NegChar:
        case SpellingKind::NegControlWord:
            // Both negated kinds begin with "\not", so the stored text does not count: "\not\leq"
            // is kept as "leq" but begins with a backslash and n.
            starts.addAfterBackslash(U'n');
            return;
        case SpellingKind::ControlWord:
        case SpellingKind::ControlSymbol:
        case SpellingKind::BareControlWord:
            starts.addAfterBackslash(t[0]);
            return;
        case SpellingKind::Text:
            // The size test keeps `t[1]` in range when the text is a lone backslash.
            if (t[0] != U'\\' || t.size() == 1) {
                starts.addFirst(t[0]);
            } else {
                starts.addAfterBackslash(t[1]);
            }
            return;
    }
}

void addGroupOpeners(StartChars& starts) {
    starts.addFirst(U'{');
    starts.addAfterBackslash(U'o');  // \only
    starts.addAfterBackslash(U'm');  // \mathop
}

Recogniser<model::BinBuilder> binaryRecogniser(const OpRow& row) {
    return recogniser(parseSpellings(row.spellings), model::binaryBuilder(row.op), row.inGroups);
}

Recogniser<model::UnBuilder> unaryRecogniser(const UnaryOpRow& row) {
    // The function pointer is wrapped here so that the recogniser's result type is
    // `model::UnBuilder`.
    return recogniser(parseSpellings(row.spellings), model::UnBuilder(row.builder));
}

std::vector<Parser<model::BinBuilder>> checkedAll(const std::vector<Recogniser<model::BinBuilder>>& rs) {
    std::vector<Parser<model::BinBuilder>> out;
    out.reserve(rs.size());
    for (const auto& r : rs) out.push_back(checked(r));
    return out;
}

}  // namespace provana::parser
