// What a step states after "OK:" reads back: each printed condition, put back
// into TeX, parses to the formula that the step needs, for a table of laws
// that state conditions and of operand shapes (several dummies, typed ones,
// ranges, comprehensions with and without their element, sets of pairs,
// substitutions, negative numbers).
#include "checker/support/CalcVerdicts.h"
#include "model/Terms.h"
#include "parser/Document.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace provana::checker {
namespace {

// The TeX of a printed formula: the characters and words that the report
// prints for what the TeX writes otherwise.
std::string texOf(const std::string& printed) {
    static const std::map<std::string, std::string, std::less<>> words = {
        {"true", "\\true"}, {"false", "\\false"}, {"Bool", "\\BB"}, {"fst", "\\fst"}, {"snd", "\\snd"},
    };
    static const std::map<char32_t, std::string> characters = {
        {U'{', "\\{"}, {U'}', "\\}"}, {U'₋', "-"}, {U'₊', "+"},
    };
    const std::u32string text = *text::decodeUtf8(printed);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
            std::size_t end = i;
            while (end < text.size() && ((text[end] >= U'a' && text[end] <= U'z') ||
                                         (text[end] >= U'A' && text[end] <= U'Z') || (text[end] >= U'0' && text[end] <= U'9')))
                ++end;
            const std::string word = text::encodeUtf8(text.substr(i, end - i));
            const auto hit = words.find(word);
            out += hit != words.end() ? hit->second : word;
            i = end;
            continue;
        }
        const auto hit = characters.find(c);
        out += hit != characters.end() ? hit->second : text::encodeUtf8(std::u32string(1, c));
        ++i;
    }
    return out;
}

// The term of a formula written in TeX; nothing (and a failure) where it does not parse.
std::optional<matching::Term> termOfTeX(const std::string& tex) {
    const std::string doc = "\\begin{calc}\n" + tex + "\n\\end{calc}\n";
    auto read = parser::readDocument(*text::decodeUtf8(doc), "doc.tex");
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << tex << " does not parse: " << *error;
        return std::nullopt;
    }
    const auto& items = std::get<std::vector<model::Item>>(read);
    return model::toTerm(std::get<model::Calcs>(items.at(0)).calcs.at(0).calcStart);
}

// The parts of a text that stand apart at ", " outside brackets, braces and
// parentheses.
std::vector<std::string> topLevelParts(std::string_view text) {
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (depth == 0 && text.substr(i, 2) == ", ") {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// One condition stated after "OK:": names that must not occur free in
// terms, or a formula, each term and formula in TeX.
struct Stated {
    std::string names;               // "x, y" for ¬occurs(‘x, y’, ‘…’); empty for a formula
    std::vector<std::string> terms;  // the terms of a ¬occurs, or the one formula
};
Stated notOccurs(std::string names, std::vector<std::string> terms) { return {std::move(names), std::move(terms)}; }
Stated formula(std::string tex) { return {"", {std::move(tex)}}; }

// The conditions of an "OK:" text, as they are printed.
std::vector<Stated> statedConditions(const std::string& text) {
    constexpr std::string_view opening = "¬occurs(‘", middle = "’, ‘", closing = "’)";
    std::vector<Stated> out;
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.substr(0, opening.size()) == opening) {
            const std::size_t mid = rest.find(middle), close = rest.find(closing);
            Stated s;
            s.names = std::string(rest.substr(opening.size(), mid - opening.size()));
            s.terms = topLevelParts(rest.substr(mid + middle.size(), close - mid - middle.size()));
            out.push_back(std::move(s));
            rest.remove_prefix(std::min(rest.size(), close + closing.size() + 2));
            continue;
        }
        // The stated conditions that follow the ¬occurs ones.
        for (std::string& part : topLevelParts(rest)) out.push_back(formula(std::move(part)));
        break;
    }
    return out;
}

struct Row {
    std::string name;
    std::string calc;
    std::vector<Stated> needed;
};

TEST(ConditionsReadBack, EveryPrintedConditionParsesToTheFormulaTheStepNeeds) {
    // (9.5) with a quantification over y on the left and P on the right of ∨.
    auto distributes = [](const std::string& name, const std::string& operand) {
        return Row{name,
                   "(\\forall y \\mid r \\bullet q) \\vee " + operand + " \\CalcStep{=}{(9.5)} (\\forall y \\mid r \\bullet q \\vee " +
                       operand + ")",
                   {notOccurs("y", {operand})}};
    };
    const std::vector<Row> rows = {
        distributes("two dummies", R"tex((\forall z, w \mid \bullet p))tex"),
        distributes("three dummies, typed and untyped", R"tex((\exists z, w : \NN; v \mid z < w \bullet p))tex"),
        distributes("three typed dummies, one type", R"tex((\forall z, w, v : \ZZ \mid z < w \wedge w < v \bullet p))tex"),
        distributes("a range and a body", R"tex((\forall z \mid z > 0 \bullet z \geq 1))tex"),
        distributes("a quantification in a body", R"tex((\forall z \mid \bullet (\exists w \mid z < w \bullet p)))tex"),
        distributes("a sum over a range type", R"tex((\sum i : 1 \upto 3 \mid \bullet i) = 6)tex"),
        distributes("a comprehension without its element", R"tex(\{z \mid z > 0\} = S)tex"),
        distributes("a comprehension with its element", R"tex(\{z \mid z > 0 \bullet z + 1\} = S)tex"),
        distributes("a comprehension of pairs", R"tex(\{z, w \mid z < w\} = S)tex"),
        distributes("a comprehension of pairs the other way round", R"tex(\{z, w \mid z < w \bullet (w, z)\} = S)tex"),
        distributes("a typed comprehension of three", R"tex(\{z : \NN; w, v : \ZZ \mid z < w \} = S)tex"),
        distributes("a comprehension without a range", R"tex(\{z \mid \bullet z \cdot z\} = S)tex"),
        distributes("an enumeration of pairs", R"tex((1, 2) \in \{(1, 2), (3, 4)\})tex"),
        distributes("a substitution", R"tex((p \vee s)[s := \true])tex"),
        distributes("a quantification under a substitution", R"tex((\forall z, w \mid \bullet z = s)[s := 1])tex"),
        distributes("a negative number", R"tex(-a + b = 0)tex"),
        distributes("the empty set", R"tex(x \in \emptyset)tex"),
        {"(8.14) over a comprehension without its element",
         R"tex((\forall x : \{z \mid z > 0\} \mid x = a \bullet f.x) \CalcStep{=}{(8.14)} f.a)tex",
         {notOccurs("x", {"a"}), formula(R"tex(a \in \{z \mid z > 0\})tex")}},
        {"(8.14) over a set of pairs",
         R"tex((\forall x : \{z, w \mid z < w\} \mid x = (a, b) \bullet f.x) \CalcStep{=}{(8.14)} f.(a, b))tex",
         {notOccurs("x", {"(a, b)"}), formula(R"tex((a, b) \in \{z, w \mid z < w\})tex")}},
        {"(8.14) over a typed comprehension of three",
         R"tex((\forall x : \{z : \NN; w, v \mid z < w \bullet z + w + v\} \mid x = a \bullet f.x) \CalcStep{=}{(8.14)} f.a)tex",
         {notOccurs("x", {"a"}), formula(R"tex(a \in \{z : \NN; w, v \mid z < w \bullet z + w + v\})tex")}},
        {"(8.14) over a range",
         R"tex((\forall x : 1 \upto n \mid x = a \bullet f.x) \CalcStep{=}{(8.14)} f.a)tex",
         {notOccurs("x", {"a"}), formula(R"tex(a \in 1 \upto n)tex")}},
        {"(8.14) over a product",
         R"tex((\forall x : \NN \times \ZZ \mid x = (a, -b) \bullet f.x) \CalcStep{=}{(8.14)} f.(a, -b))tex",
         {notOccurs("x", {"(a, -b)"}), formula(R"tex((a, -b) \in \NN \times \ZZ)tex")}},
        {"(8.14) over a power set",
         R"tex((\forall x : \power \NN \mid x = \{a\} \bullet \# x = 1) \CalcStep{=}{(8.14)} \# \{a\} = 1)tex",
         {notOccurs("x", {R"tex(\{a\})tex"}), formula(R"tex(\{a\} \in \power \NN)tex")}},
        {"(9.13) of a quantification",
         R"tex((\forall x : \BB \mid \bullet x \vee \neg x) \Rightarrow (x \vee \neg x)[x := (\forall z, w \mid \bullet z = w)])tex"
         R"tex( \CalcStep{=}{(9.13)} \true)tex",
         {formula(R"tex((\forall z, w \mid \bullet z = w) \in \BB)tex")}},
        {"(11.13) over a comprehension",
         R"tex(S \subseteq T \CalcStep{=}{(11.13)} (\forall x : \{z \mid z > 0\} \mid x \in S \bullet x \in T))tex",
         {notOccurs("x", {"S", "T"}), formula(R"tex(S \in \power \{z \mid z > 0\})tex")}},
        {"(14.3), a set of pairs",
         R"tex(S \times T \CalcStep{=}{(14.3)} \{ b : \NN, c : \ZZ \mid b \in S \wedge c \in T \})tex",
         {notOccurs("b, c", {"S", "T"}), formula(R"tex(S \in \power \NN)tex"), formula(R"tex(T \in \power \ZZ)tex")}},
        // Memberships under the binders of dummies bound outside the step.
        {"(8.14) under an untyped binder",
         R"tex((\exists z \mid \bullet (\forall x : \NN \mid x = z \bullet P)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\exists z \mid \bullet P[x := z]))tex",
         {notOccurs("x", {"z"}), formula(R"tex((\forall z \mid \bullet z \in \NN))tex")}},
        {"(8.14) under a binder with a range",
         R"tex((\forall z : \ZZ; w : \NN \mid w > 0 \bullet (\forall x : \NN \mid x = z \bullet x < w)))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall z : \ZZ; w : \NN \mid w > 0 \bullet (x < w)[x := z]))tex",
         {notOccurs("x", {"z"}), formula(R"tex((\forall z : \ZZ; w : \NN \mid w > 0 \bullet z \in \NN))tex")}},
        {"(8.14) under nested binders",
         R"tex((\forall n : \NN \mid \bullet (\forall z : \ZZ \mid \bullet (\forall x : \NN \mid x = z + n \bullet P))))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall n : \NN \mid \bullet (\forall z : \ZZ \mid \bullet P[x := z + n])))tex",
         {notOccurs("x", {"z + n"}),
          formula(R"tex((\forall n : \NN \mid \bullet (\forall z : \ZZ \mid \bullet z + n \in \NN)))tex")}},
        {"(8.14) under a binder whose type reads another",
         R"tex((\forall n : \NN \mid \bullet (\exists z : 0 \upto n \mid \bullet (\forall x : \ZZ \mid x = z \bullet P))))tex"
         R"tex( \CalcStep{=}{(8.14)} (\forall n : \NN \mid \bullet (\exists z : 0 \upto n \mid \bullet P[x := z])))tex",
         {notOccurs("x", {"z"}),
          formula(R"tex((\forall n : \NN \mid \bullet (\forall z : 0 \upto n \mid \bullet z \in \ZZ)))tex")}},
        {"(15.6a), a negation",
         R"tex((\exists x : \ZZ \mid \bullet x + b = 0) \CalcStep{=}{(15.6a)} \true)tex",
         {notOccurs("x", {"b"}), formula(R"tex(-b \in \ZZ)tex")}},
    };
    for (const Row& row : rows) {
        const testing::Checked got = testing::check(row.calc);
        const std::string stated = testing::statedOf(got.lines);
        ASSERT_TRUE(got.fullyChecked && !stated.empty()) << row.name << "\n" << testing::joined(got.lines);
        // Each condition as the terms read back from its text, and as the
        // terms of what the step needs, compared in one order.
        auto keys = [&](const std::vector<Stated>& conditions, bool printed) {
            std::vector<std::string> out;
            for (const Stated& c : conditions) {
                std::vector<std::string> terms;
                for (const std::string& t : c.terms) {
                    const std::optional<matching::Term> term = termOfTeX(printed ? texOf(t) : t);
                    terms.push_back(term ? model::showTermText(*term) : "(does not parse: " + t + ")");
                }
                std::sort(terms.begin(), terms.end());
                std::string key = c.names + " ¦";
                for (const std::string& t : terms) key += " " + t + " ¦";
                out.push_back(std::move(key));
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(keys(statedConditions(stated), true), keys(row.needed, false)) << row.name << ": " << stated;
    }
}

}  // namespace
}  // namespace provana::checker
