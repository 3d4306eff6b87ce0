#include "checker/HintAnalysis.h"

#include "checker/HintLaws.h"
#include "checker/HintWords.h"
#include "matching/List.h"
#include "model/Chars.h"
#include "laws/Laws.h"
#include "model/ExprPrint.h"
#include "texreader/TeXParse.h"

#include <map>
#include <utility>


namespace provana::checker {

using combinator::Parser;
using Text = std::u32string;

namespace {

constexpr std::string_view noInformation = "Could not extract information";
constexpr std::string_view noTheoremInformation = "Could not extract theorem information";

// What the formula lookups of the hint being read spent, added up; null
// outside the reading of a hint.
struct LookupTally {
    std::uint64_t work = 0;
    std::optional<matching::BudgetLimit> stopped;
};
thread_local LookupTally* lookupTally = nullptr;

// The THM items of the laws that the formula text instantiates; none when
// the text is no formula, or when its lookup ran out of its budget.
HintItems formulaItems(const Text& formula) {
    const FormulaLookup& lookup = formulaLaws(formula);
    if (lookupTally) {
        lookupTally->work += lookup.work;
        if (!lookupTally->stopped) lookupTally->stopped = lookup.stopped;
    }
    HintItems items;
    for (const laws::LawTerm* law : lookup.laws) items.push_back(THM{law->first});
    return items;
}

// The text of a formula in "\(" … "\)": one or more pieces up to its "\)",
// a piece being a character other than a backslash, or a backslash and the
// character after it unless that is ")" (so a line break "\\" before a ")"
// closes nothing).
Parser<Text> parenFormulaText() {
    Parser<Text> plain = combinator::map(combinator::noneOf(U"\\"), [](char32_t c) { return Text(1, c); });
    Parser<Text> escaped = combinator::attempt(combinator::combine(
        [](char32_t backslash, char32_t c) { return Text{backslash, c}; }, combinator::charP(U'\\'),
        combinator::noneOf(U")")));
    return combinator::map(combinator::many1(combinator::orElse(plain, escaped)), [](std::vector<Text> pieces) {
        Text text;
        for (const Text& piece : pieces) text += piece;
        return text;
    });
}

HintItems lawItems(std::vector<model::Law> laws) {
    HintItems items;
    items.reserve(laws.size());
    for (model::Law& law : laws) items.push_back(THM{std::move(law)});
    return items;
}

HintItems joined(std::vector<HintItems> lists) {
    if (lists.size() == 1) return std::move(lists.front());
    HintItems all;
    for (HintItems& list : lists) {
        for (HintItem& item : list) all.push_back(std::move(item));
    }
    return all;
}

// pHint and pHintItem, which call each other through groups.
struct HintGrammar {
    Parser<HintItems> hint;
    Parser<HintItems> item;

    HintGrammar() {
        combinator::Rule<HintItems> hintRule("pHint");
        Parser<HintItems> contents = hintRule.parser();

        Parser<HintItems> theoremNumber = combinator::map(pThNum(), lawItems);
        // A formula ends at the next "$", or, opened by "\(", at its "\)".
        Parser<HintItems> formula = combinator::map(
            texreader::pTeXMathWrap(combinator::many1Chars(combinator::noneOf(U"$")), parenFormulaText()),
            [](const texreader::MathWrapped<Text>& wrapped) { return formulaItems(wrapped.second); });
        item = combinator::choice<HintItems>({theoremNumber, formula, texreader::brace(contents),
                                              texreader::onlyWrap(contents), otherHint()});
        hint = combinator::map(combinator::many(item), joined);
        hintRule.define(hint);
    }
};

const HintGrammar& grammar() {
    static const HintGrammar g;
    return g;
}

HintAnalysis unreadable() { return HintAnalysis{std::string(noInformation), false, false, {}}; }

}  // namespace

Parser<HintItems> pHint() { return grammar().hint; }
Parser<HintItems> pHintItem() { return grammar().item; }

combinator::ParseResult<HintItems> parseHint(char32_t op, std::u32string_view text) {
    if (op != U'=') return combinator::ParseResult<HintItems>(HintItems{});
    return combinator::runParser(pHint(), "", text);
}

std::pair<HintFlags, std::vector<model::Law>> sepHI(const HintItems& items) {
    std::pair<HintFlags, std::vector<model::Law>> out;
    for (const HintItem& item : items) {
        if (const auto* thm = std::get_if<THM>(&item)) {
            out.second.push_back(thm->law);
        } else if (std::holds_alternative<SUBST>(item)) {
            out.first.hasSubst = true;
        } else {
            out.first.hasParen = true;
        }
    }
    return out;
}

std::string showRule(const model::Law& law) {
    std::string out = law.numbers.empty() ? std::string() : law.numbers.front();
    out += ' ';
    if (!law.names.empty()) {
        out += law.names.front();
    } else {
        out += model::showExpr(law.formula);
    }
    return out;
}

std::string showRules(std::string_view separator, const std::vector<model::Law>& laws) {
    // The form over typed dummies of a law is named by the law where both are
    // cited: a hint that cites a law without a name by its number names it
    // once, by the formula the textbook states (a name names both alike).
    std::vector<bool> typedForm(laws.size());
    for (std::size_t i = 0; i < laws.size(); ++i) typedForm[i] = laws[i].names.empty() && laws::isTypedForm(laws[i]);
    auto lawCited = [&](const model::Law& form) {
        for (std::size_t j = 0; j < laws.size(); ++j)
            if (!typedForm[j] && !laws[j].numbers.empty() && laws[j].numbers.front() == form.numbers.front())
                return true;
        return false;
    };
    std::vector<std::string> texts;
    texts.reserve(laws.size());
    for (std::size_t i = 0; i < laws.size(); ++i)
        if (!typedForm[i] || laws[i].numbers.empty() || !lawCited(laws[i])) texts.push_back(showRule(laws[i]));
    texts = matching::nubOrd([](const std::string& a, const std::string& b) { return a.compare(b); }, texts);
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += separator;
        out += texts[i];
    }
    return out;
}

namespace {

// The hint tokens printed back as text.
std::string hintText(const model::TeXs& calcHint) {
    std::string text;
    model::showsTeXs(calcHint, text);
    return text;
}

HintAnalysis analyseItems(const combinator::ParseResult<HintItems>& read) {
    if (!read.ok() || read.value().empty()) return unreadable();
    auto [flags, cited] = sepHI(read.value());
    if (cited.empty()) return HintAnalysis{std::string(noTheoremInformation), flags.hasSubst, flags.hasParen, {}};
    std::string message = showRules(", ", cited);
    return HintAnalysis{std::move(message), flags.hasSubst, flags.hasParen, std::move(cited)};
}

HintAnalysis analyseHintText(const std::string& hintText) {
    const Text text = model::codePoints(hintText);
    LookupTally tally;
    struct Counting {
        LookupTally* outer;
        ~Counting() { lookupTally = outer; }
    } counting{std::exchange(lookupTally, &tally)};
    HintAnalysis analysis = analyseItems(parseHint(U'=', text));
    analysis.lookupWork = tally.work;
    analysis.lookupStopped = tally.stopped;
    return analysis;
}

}  // namespace

HintAnalysis readHint(const model::TeXs& calcHint) { return analyseHintText(hintText(calcHint)); }

const HintAnalysis& hintRules(char32_t calcOp, const model::TeXs& calcHint) {
    // The analyses live for the run; steps read them where they stand.
    if (calcOp != U'=') {
        static std::map<char32_t, HintAnalysis> otherRelations;
        auto it = otherRelations.find(calcOp);
        if (it == otherRelations.end()) {
            std::string message = "Cannot handle CalcStep operator ‶";
            model::appendUtf8(calcOp, message);
            message += "″ yet";
            it = otherRelations.emplace(calcOp, HintAnalysis{std::move(message), false, false, {}}).first;
        }
        return it->second;
    }
    static std::map<std::string, HintAnalysis, std::less<>> analysed;
    std::string text = hintText(calcHint);
    auto it = analysed.find(text);
    if (it == analysed.end()) {
        HintAnalysis analysis = analyseHintText(text);
        it = analysed.emplace(std::move(text), std::move(analysis)).first;
    }
    return it->second;
}

}  // namespace provana::checker
