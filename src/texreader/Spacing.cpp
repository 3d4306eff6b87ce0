// Text spacing, math spacing, spacing groups and colour: one mutually
// recursive group of readers, built once.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "combinator/ControlWordFailures.h"
#include "combinator/QuickRefusal.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {

using namespace combinator;

namespace {

Text join(std::vector<Text> parts) {
    Text out;
    for (const Text& part : parts) out += part;
    return out;
}

// A spacing item, labelled "<spacing>", whose items can begin only as
// `starts` says. Spacing is tried after every token and is almost never
// there: at any other character (a letter, an operator, a control word such
// as "\\vee" or "\\CalcStep") and at the end of the input the item fails at
// once with the error of trying all its alternatives.
// Where a control word that begins no spacing item shares its first letter
// with one (\cdot and \color, \spot and \strut), the item's failure there
// is remembered per control word.
template <class T>
Parser<T> spacingItem(const StartChars& starts, Parser<T> item) {
    return refusingQuickly(starts, rememberingControlWordFailures(label(std::move(item), "<spacing>")));
}
static_assert(maxNesting > 2 * ControlWordFailures::rememberedDepth,
              "control-word failures are remembered only far from the nesting limits");

// Whether c is a blank: a character that is a spacing item by itself (the
// first alternatives of every spacing reader), read with nothing after it;
// runs of blanks are read in one go (`repeatWithPlainRuns`).
bool isBlank(char32_t c) {
    return c == U' ' || c == U'~' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
}

// What can begin a text-spacing item: blanks, "~", line ends, a "%" comment,
// and the control sequences \\, "\ ", \kern, \strut, \hfill, \onslide
// and \phantom.
StartChars textSpacingStarts() {
    StartChars starts;
    for (char32_t c : std::u32string_view(U" ~\t\n\r\f%")) starts.addFirst(c);
    for (char32_t c : std::u32string_view(U"\\ kshop")) starts.addAfterBackslash(c);
    return starts;
}

// What can begin a math-spacing item: text spacing, \, \; \!, \color, a
// spacing group ("{", \only, \mathop), \BREAK, \quad and \qquad.
StartChars mathSpacingStarts() {
    StartChars starts = textSpacingStarts();
    starts.addFirst(U'{');
    for (char32_t c : std::u32string_view(U",;!comBq")) starts.addAfterBackslash(c);
    return starts;
}

struct Spacing {
    Parser<Unit> mspace;
    Parser<Unit> mspaceItem;
    Parser<Unit> mspaceItemPlain;  // without the first-character check
    Parser<Text> rawspace;
    Parser<Text> texspaceItem;
    Parser<Text> texspaceItemPlain;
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
        Rule<Text> texspaceItemRule("texspaceItem");
        mspace = mspaceRule.parser();
        rawspace = rawspaceRule.parser();
        texspaceItem = texspaceItemRule.parser();
        texspace0 = makeParser([item = texspaceItem](State& s) -> Reply<Text> {
            Text text;
            auto add = [&text](const auto& piece) { text += piece; };
            Reply<Unit> r = repeatWithPlainRuns(item, s, isBlank, add, add, "many");
            if (!r.ok()) return failureAs<Text>(std::move(r));
            return {std::move(text), r.consumed, std::move(r.error)};
        });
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
            then(then(then(macro(U"phantom"), charP(U'{')), many1Chars(noneOf(U"{}"))), charP(U'}')), detail::dropped(texspace0));
        items.push_back(map(attempt(phantom), [](Unit) { return Text(U"\\phantom{}"); }));
        rawspaceRule.define(choice(std::move(items)));
        texspaceItemPlain = label(rawspace, "<spacing>");
        texspaceItemRule.define(spacingItem(textSpacingStarts(), rawspace));

        color = detail::dropped(attempt(then(then(then(then(beamerMacro(U"color"), leftBrace()), many1Chars(alphaNum())),
                                               rightBrace()),
                                          texspace0)));
        leftBraceSpaced = then(charP(U'{'), mspace);
        rightBraceSpaced = then(charP(U'}'), mspace);
        // The prefix is tried at every group that a reader looks into, and
        // mostly at a "{": \only and \mathop are refused there at once.
        StartChars prefixStarts;
        prefixStarts.addAfterBackslash(U'o');
        prefixStarts.addAfterBackslash(U'm');
        groupPrefix = choice<Unit>(
            {refusingQuickly(prefixStarts, choice<Unit>({only(), macro(U"mathop")})), pure(Unit{})});

        // The spacing group: `wrap` applied to math spacing, with backtracking,
        // one level of `formulaNesting`.
        // Its outcome is remembered by position: the group runs math spacing
        // several times at the same place, and without the memory nested
        // groups would cost exponential time in their depth. For the same
        // reason the repeated copies of one error are dropped.
        Parser<Unit> inside = before(then(mspace, mspace), mspace);
        Parser<Unit> spacingGroup = detail::rememberedAtGroup(detail::withDistinctMessages(
            formulaNesting(attempt(then(groupPrefix, before(then(leftBraceSpaced, inside), rightBraceSpaced))))));

        Parser<Unit> mathItems = choice<Unit>({detail::dropped(rawspace), charMacro(U','), charMacro(U';'), charMacro(U'!'), color,
                                           spacingGroup, macro(U"BREAK"), macro(U"quad"), macro(U"qquad")});
        mspaceItemPlain = label(mathItems, "<spacing>");
        mspaceItem = spacingItem(mathSpacingStarts(), mathItems);
        // Math spacing is read several times at the place after each "{" of
        // nested groups (by the group itself and by every reader that looks
        // into groups), and at a "{" it tries every item before the spacing
        // group: its reply is remembered there (a shortcut).
        Parser<Unit> spacings = makeParser([item = mspaceItem](State& s) {
            auto drop = [](const auto&) {};
            return repeatWithPlainRuns(item, s, isBlank, drop, drop, "skipMany");
        });
        Parser<Unit> remembered = detail::rememberedAtGroup(spacings);
        // Where no blank stands and the item refuses, which is after almost
        // every token, the spacing is empty and carries that refusal (at a
        // "{", where the item never refuses, the reply is remembered).
        mspaceRule.define(makeParser([spacings, remembered, item = mspaceItem](State& s) -> Reply<Unit> {
            if (!shortcutsTaken()) return spacings.run(s);
            if (!s.atEnd() && !isBlank(s.peek()) && s.peek() != U'{') {
                Reply<Unit> refused{Unit{}, false, SyntaxError()};
                if (item.refuses(s, refused.error)) return refused;
            }
            return remembered.run(s);
        }));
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

bool detail::beginsWithGroupPrefix(text::TextView rest) {
    using namespace std::string_view_literals;
    return rest.starts_with(U"\\only"sv) || rest.starts_with(U"\\mathop"sv);
}

void detail::dropRepeatedMessages(SyntaxError& error) {
    const std::size_t n = error.messages.size();
    if (n <= shortMessageList) return;
    // Messages with the same key are equal, and messages of one kind held in
    // one form are equal only then: the keys kept are looked up in a table
    // (open addressing; no key is 0), and the kept messages are compared one
    // by one only where a kind is held in more than one form.
    std::vector<std::uint64_t> table(std::bit_ceil(2 * n), 0);
    const std::size_t mask = table.size() - 1;
    std::array<const ErrorMessage*, 4> formOfKind{};  // the first kept message of each kind
    std::array<bool, 4> mixedForms{};                 // whether a kind is kept in more than one form
    std::vector<ErrorMessage> kept;
    kept.reserve(n);
    for (const ErrorMessage& m : error.messages) {
        const std::uint64_t key = m.key();
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (table[slot] != 0 && table[slot] != key) slot = (slot + 1) & mask;
        if (table[slot] == key) continue;
        const auto kind = static_cast<std::size_t>(m.kind());
        const ErrorMessage*& first = formOfKind[kind];
        if (first && !first->sameForm(m)) mixedForms[kind] = true;
        if (mixedForms[kind] && std::find(kept.begin(), kept.end(), m) != kept.end()) continue;
        table[slot] = key;
        kept.push_back(m);
        if (!first) first = &kept.back();
    }
    if (kept.size() == n) return;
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
    static const Parser<Unit> p = detail::dropped(linebreak0());
    return p;
}

Parser<Unit> mspace() { return spacing().mspace; }
Parser<Unit> mspaceItem() { return spacing().mspaceItem; }
Parser<Unit> detail::mspaceItemPlain() { return spacing().mspaceItemPlain; }
Parser<Text> detail::texspaceItemPlain() { return spacing().texspaceItemPlain; }
Parser<Unit> color() { return spacing().color; }
Parser<Unit> leftBraceSpaced() { return spacing().leftBraceSpaced; }
Parser<Unit> rightBraceSpaced() { return spacing().rightBraceSpaced; }
Parser<Unit> detail::groupPrefix() { return spacing().groupPrefix; }

}  // namespace provana::texreader
