// Text spacing, math spacing, spacing groups and colour: one mutually
// recursive group of readers, built once.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "texreader/TeXParse.h"

namespace provana::texreader {

using namespace combinator;

namespace {

Text join(std::vector<Text> parts) {
    Text out;
    for (const Text& part : parts) out += part;
    return out;
}

template <class T>
Parser<Unit> dropped(Parser<T> p) {
    return map(std::move(p), [](T&&) { return Unit{}; });
}

// A spacing item, labelled "<spacing>", that can begin only with one of the
// characters `starts`. At any other character, and at the end of the input,
// every alternative of the item fails there without consuming input, so the
// item fails at once with what the rendered error of trying them all shows:
// the character found (or the end of the input) and "<spacing>". This is the
// common case after every token.
template <class T>
Parser<T> spacingItem(std::u32string_view starts, Parser<T> item) {
    ErrorMessage expected = ErrorMessage::expectedItem(InternedString("<spacing>"));
    return makeParser([starts = Text(starts), item = label(std::move(item), "<spacing>"),
                       expected](State& s) -> Reply<T> {
        if (s.atEnd()) return emptyError<T>(s.error({expected, ErrorMessage::unexpectedEndOfInput()}));
        char32_t c = s.peek();
        if (starts.find(c) == Text::npos) return emptyError<T>(s.error({expected, ErrorMessage::unexpectedInput(c)}));
        return item.run(s);
    });
}

// The characters that can begin a text-spacing item, and a math-spacing item.
constexpr std::u32string_view textSpacingStarts = U" ~\t\n\r\f%\\";
constexpr std::u32string_view mathSpacingStarts = U" ~\t\n\r\f%\\{";

struct Spacing {
    Parser<Unit> mspace;
    Parser<Unit> mspaceItem;
    Parser<Text> rawspace;
    Parser<Text> texspaceItem;
    Parser<Text> texspace0;
    Parser<Text> texspace;
    Parser<Text> linebreak0;
    Parser<Unit> color;
    Parser<Unit> leftBraceSpaced;
    Parser<Unit> rightBraceSpaced;
    Parser<Unit> groupPrefix;

    Spacing() {
        Rule<Unit> mspaceRule("mspace");
        Rule<Text> rawspaceRule("rawspace");
        mspace = mspaceRule.parser();
        rawspace = rawspaceRule.parser();

        texspaceItem = spacingItem(textSpacingStarts, rawspace);
        texspace0 = map(many(texspaceItem), join);
        texspace = map(many1(texspaceItem), join);

        Parser<Text> bracketedLength =
            before(before(then(charP(U'['), texLength()), charP(U']')), mspace);
        linebreak0 = concatText(attempt(string(U"\\\\")),
                                option(Text(), map(bracketedLength, [](Text l) { return joinTexts({U"[", l, U"]"}); })));

        std::vector<Parser<Text>> items;
        for (char32_t c : {U' ', U'~', U'\t', U'\n', U'\r', U'\f'}) items.push_back(char0(c));
        items.push_back(linebreak0);
        items.push_back(concatText(char0(U'%'), line0()));
        items.push_back(charMacro0(U' '));
        items.push_back(kern());
        items.push_back(macro0(U"strut"));
        items.push_back(macro0(U"hfill"));
        items.push_back(attempt(concatText(macro0(U"onslide"), optionalOverlayText())));
        Parser<Unit> phantom = then(
            then(then(then(macro(U"phantom"), charP(U'{')), many1Chars(noneOf(U"{}"))), charP(U'}')), dropped(texspace0));
        items.push_back(map(attempt(phantom), [](Unit) { return Text(U"\\phantom{}"); }));
        rawspaceRule.define(choice(std::move(items)));

        color = dropped(attempt(then(then(then(then(beamerMacro(U"color"), leftBrace()), many1Chars(alphaNum())),
                                               rightBrace()),
                                          texspace0)));
        leftBraceSpaced = then(charP(U'{'), mspace);
        rightBraceSpaced = then(charP(U'}'), mspace);
        groupPrefix = choice<Unit>({only(), macro(U"mathop"), pure(Unit{})});

        // The spacing group: `wrap` applied to math spacing, with backtracking,
        // one level of `formulaNesting`.
        // Its outcome is remembered by position: the group runs math spacing
        // several times at the same place, and without the memory nested
        // groups would cost exponential time in their depth. For the same
        // reason the repeated copies of one error are dropped.
        Parser<Unit> inside = before(then(mspace, mspace), mspace);
        Parser<Unit> spacingGroup = detail::rememberedAtGroup(detail::withDistinctMessages(
            formulaNesting(attempt(then(groupPrefix, before(then(leftBraceSpaced, inside), rightBraceSpaced))))));

        mspaceItem = spacingItem(mathSpacingStarts,
                                 choice<Unit>({dropped(rawspace), charMacro(U','), charMacro(U';'), charMacro(U'!'),
                                               color, spacingGroup, macro(U"BREAK"), macro(U"quad"), macro(U"qquad")}));
        mspaceRule.define(skipMany(mspaceItem));
    }
};

// Lists up to this length are left as they are: short lists cost nothing to
// merge, and most errors never reach the user.
constexpr std::size_t shortMessageList = 8;

const Spacing& spacing() {
    static const Spacing grammar;
    return grammar;
}

}  // namespace

bool detail::mayOpenGroup(std::u32string_view rest) {
    if (rest.empty()) return false;
    if (rest[0] == U'{') return true;
    return rest.starts_with(U"\\only") || rest.starts_with(U"\\mathop");
}

void detail::dropRepeatedMessages(SyntaxError& error) {
    if (error.messages.size() <= shortMessageList) return;
    std::vector<ErrorMessage> kept;
    std::set<std::pair<MessageKind, std::string>> seen;
    for (const ErrorMessage& m : error.messages) {
        if (seen.emplace(m.kind(), m.text()).second) kept.push_back(m);
    }
    if (kept.size() == error.messages.size()) return;
    error.messages.clear();
    for (const ErrorMessage& m : kept) error.messages.push_back(m);
}

Parser<Text> char0(char32_t c) {
    return map(charP(c), [](char32_t x) { return Text(1, x); });
}

Parser<Text> rawspace() { return spacing().rawspace; }
Parser<Text> texspaceItem() { return spacing().texspaceItem; }
Parser<Text> texspace0() { return spacing().texspace0; }
Parser<Text> texspace() { return spacing().texspace; }
Parser<Text> linebreak0() { return spacing().linebreak0; }

Parser<Unit> linebreak() {
    static const Parser<Unit> p = dropped(linebreak0());
    return p;
}

Parser<Unit> mspace() { return spacing().mspace; }
Parser<Unit> mspaceItem() { return spacing().mspaceItem; }
Parser<Unit> color() { return spacing().color; }
Parser<Unit> leftBraceSpaced() { return spacing().leftBraceSpaced; }
Parser<Unit> rightBraceSpaced() { return spacing().rightBraceSpaced; }
Parser<Unit> detail::groupPrefix() { return spacing().groupPrefix; }

}  // namespace provana::texreader
