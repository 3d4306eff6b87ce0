// What the report prints reads back. What a step states after "OK:": each
// printed condition, put back into TeX, parses to the formula that the step
// needs, for a table of laws that state conditions and of operand shapes
// (several dummies, typed ones, ranges, comprehensions with and without their
// element, sets of pairs, substitutions, negative numbers, ⒫, tuples). A
// formula line and the formula a sort clash is quoted in parse to the formula
// as written, with its grouping, in text and HTML alike.
#include "checker/support/CalcVerdicts.h"
#include "model/ExprPrint.h"
#include "model/Print.h"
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
        {"set", "\\SET "},
    };
    static const std::map<char32_t, std::string> characters = {
        {U'{', "\\{"}, {U'}', "\\}"}, {U'₋', "-"}, {U'₊', "+"}, {U'⒫', "\\pos "},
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

// The formula written in TeX; nothing (and a failure) where it does not parse.
std::optional<model::Expr> exprOfTeX(const std::string& tex) {
    const std::string doc = "\\begin{calc}\n" + tex + "\n\\end{calc}\n";
    auto read = parser::readDocument(*text::decodeUtf8(doc), "doc.tex");
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << tex << " does not parse: " << *error;
        return std::nullopt;
    }
    const auto& items = std::get<std::vector<model::Item>>(read);
    return std::get<model::Calcs>(items.at(0)).calcs.at(0).calcStart;
}

// The term of a formula written in TeX; nothing (and a failure) where it does not parse.
std::optional<matching::Term> termOfTeX(const std::string& tex) {
    const std::optional<model::Expr> e = exprOfTeX(tex);
    if (!e) return std::nullopt;
    return model::toTerm(*e);
}

// A message as the text report prints it: every character through opShows.
std::string reportText(const std::string& message) {
    const std::u32string decoded = *text::decodeUtf8(message);
    std::string out;
    for (char32_t c : decoded) model::opShows(c, out);
    return out;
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
        distributes("positive", R"tex((\pos.a \wedge \pos.(b + 1)))tex"),
        distributes("a sum under a substitution", R"tex((a + b)[a := 2] = c)tex"),
        distributes("a name under a substitution", R"tex(p[y := q])tex"),
        distributes("a substitution under a substitution", R"tex(p[y := q][z := a + 1])tex"),
        distributes("a negated substitution", R"tex(-(b + c)[b := 1] \in \NN)tex"),
        distributes("a pair within a pair", R"tex((a, (b + 1, c)) = d)tex"),
        distributes("an application to a pair", R"tex(g(w + p, \emptyset) = d)tex"),
        distributes("a pair under a substitution", R"tex((a, b)[a := 1] = d)tex"),
        distributes("a chain with an annotated operand", R"tex(((z : \BB) \equiv (p \equiv q)))tex"),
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
        {"(8.14) at a positive",
         R"tex((\forall x : \BB \mid x = \pos.a \bullet g.x) \CalcStep{=}{(8.14)} (g.x)[x := \pos.a])tex",
         {notOccurs("x", {R"tex(\pos.a)tex"}), formula(R"tex(\pos.a \in \BB)tex")}},
        {"(8.14) at a sum under a substitution",
         R"tex((\forall x : \NN \mid x = (a + b)[a := 2] \bullet f.x) \CalcStep{=}{(8.14)} f.((a + b)[a := 2]))tex",
         {notOccurs("x", {"(a + b)[a := 2]"}), formula(R"tex((a + b)[a := 2] \in \NN)tex")}},
        {"(8.14) at a negated substitution",
         R"tex((\forall x : \ZZ \mid x = -(b + c)[b := 1] \bullet f.x) \CalcStep{=}{(8.14)} f.(-(b + c)[b := 1]))tex",
         {notOccurs("x", {"-(b + c)[b := 1]"}), formula(R"tex(-(b + c)[b := 1] \in \ZZ)tex")}},
        {"(8.14) at a pair within a pair",
         R"tex((\forall x : \NN \times (\NN \times \NN) \mid x = (a, (b + 1, c)) \bullet f.x) \CalcStep{=}{(8.14)} )tex"
         R"tex(f.(a, (b + 1, c)))tex",
         {notOccurs("x", {"(a, (b + 1, c))"}), formula(R"tex((a, (b + 1, c)) \in \NN \times (\NN \times \NN))tex")}},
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
        const std::string stated = reportText(testing::statedOf(got.lines));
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
        // And each prints as a formula line prints what it reads back as:
        // no parentheses beyond those, such as ((a + b))[a := 2].
        for (const Stated& c : statedConditions(stated)) {
            for (const std::string& t : c.terms) {
                if (const std::optional<model::Expr> e = exprOfTeX(texOf(t))) {
                    EXPECT_EQ(t, reportText(model::showExpr(*e))) << row.name << ": " << stated;
                }
            }
        }
    }
}

// Every grouping of e shown, for comparing formulas as written.
std::string grouped(const model::Expr& e) { return model::showExprGrouped(e); }

// The grouped texts of e and of every formula within it; a link of a chain
// of relations counts as the chain of that one link.
void formulasWithin(const model::Expr& e, std::vector<std::string>& out) {
    using namespace model;
    out.push_back(grouped(e));
    auto each = [&out](const auto& es) {
        for (const Expr& x : es) formulasWithin(x, out);
    };
    auto dummies = [&out](const std::vector<Dummy>& ds) {
        for (const Dummy& d : ds)
            if (d.second) formulasWithin(*d.second, out);
    };
    if (const auto* u = as<Un>(e)) formulasWithin(u->operand, out);
    if (const auto* b = as<Bin>(e)) each(std::vector<Expr>{b->left, b->right});
    if (const auto* v = as<VarArgs>(e)) each(v->args);
    if (const auto* t = as<TypeAnn>(e)) each(std::vector<Expr>{t->expr, t->type});
    if (const auto* c = as<ConjChain>(e)) {
        formulasWithin(c->first, out);
        for (std::size_t i = 0; i < c->links.size(); ++i) {
            const Expr& before = i == 0 ? c->first : c->links[i - 1].second;
            out.push_back(grouped(mkConjChain(before, {c->links[i]})));
            formulasWithin(c->links[i].second, out);
        }
    }
    if (const auto* sub = as<Subst>(e)) {
        formulasWithin(sub->body, out);
        each(sub->replacements);
    }
    if (const auto* q = as<Quant>(e)) {
        dummies(q->dummies);
        if (q->range) formulasWithin(*q->range, out);
        formulasWithin(q->body, out);
    }
    if (const auto* se = as<SetEnum>(e)) each(se->elements);
    if (const auto* sc = as<SetCompr>(e)) {
        dummies(sc->dummies);
        if (sc->range) formulasWithin(*sc->range, out);
        if (sc->term) formulasWithin(*sc->term, out);
    }
}

// The parentheses of a text, in order.
std::string parenthesesOf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c == '(' || c == ')') out += c;
    return out;
}

// A formula line reads back as the formula written (with its grouping where
// the formula has no sort), and the page puts the same parentheses; a
// formula without a sort is refused, its clash quoted in a formula the
// author wrote, which reads back as it.
// Chains of ≡ and ≢ around an annotated operand or 𝐔, tuples, substitutions,
// and the operators ∘ ⊕ ⊗ ➝ ／ ＼ with and without their sorts.
TEST(ReportsReadBack, FormulaLinesAndClashQuotesParseToTheFormulaAsWritten) {
    struct Row {
        const char* name;
        std::string formula;
        bool hasSort;
    };
    const std::vector<Row> rows = {
        {"an annotated operand before a chain of ≢", R"tex((x : \NN) \nequiv (p \nequiv q))tex", false},
        {"an annotated operand after a chain of ≢", R"tex((p \nequiv q) \nequiv (x : \ZZ))tex", false},
        {"an annotated operand in a chain of ≡", R"tex(((x : \NN) \equiv p) \equiv q)tex", false},
        {"an annotated operand within a chain of ≡", R"tex(p \equiv ((x : \NN) \equiv q))tex", false},
        {"a boolean annotated operand", R"tex((x : \BB) \equiv (p \equiv q))tex", true},
        {"the universe before a chain of ≡", R"tex(\Universe \equiv (p \equiv q))tex", false},
        {"the universe after a chain of ≢", R"tex((p \nequiv q) \nequiv \Universe)tex", false},
        {"a sum before a chain of ≡", R"tex(x + 1 \equiv (p \equiv q))tex", false},
        {"the empty set before a chain of ≡", R"tex(\emptyset \equiv (p \equiv q))tex", false},
        {"pairs within pairs and an application to a pair", R"tex((a, (b, c)) = g(x + p, \emptyset))tex", true},
        {"a pair of pairs", R"tex(((a, b), c + 1) = d)tex", true},
        {"substitutions", R"tex((a + b)[a := 2] = -(b + c)[b := 1] \wedge (a, b)[a := 1] = d)tex", true},
        {"a substitution of a substitution", R"tex(p[y := q][z := a + 1] \wedge f.(p[y := q]))tex", true},
        {"positive", R"tex(\pos.a \wedge (g.x)[x := \pos.a])tex", true},
        {"a set of pairs", R"tex(\SET (a \times b) = (a, (b, c)))tex", false},
        // The operators that took any sort: each takes the sorts of what it stands for.
        {"composition with a number", R"tex(f \circ 3 = f)tex", false},
        {"composition equated with a value", R"tex((\forall f : \ZZ \rightarrow \ZZ \mid \bullet f \circ f = f.1))tex", false},
        {"composition with a set", R"tex(f \circ g = \{1\})tex", false},
        {"composition of functions", R"tex((f \circ g).x = f.(g.x))tex", true},
        {"composition of three typed functions",
         R"tex((\forall f, g : \ZZ \rightarrow \BB \mid \bullet (f \circ (h \circ g)).1 = f.(h.(g.1))))tex", true},
        {"composition of functions that do not fit",
         R"tex((\forall f : \ZZ \rightarrow \BB; g : \ZZ \rightarrow \ZZ \mid \bullet f \circ (f \circ g) = g))tex",
         false},
        {"the pseudo-complement of relations", R"tex(R \rightarrowtriangle S = R \cup S \wedge (1, 2) \in R)tex", true},
        {"the pseudo-complement of sets of numbers", R"tex(\{1\} \rightarrowtriangle \{2\} = S)tex", false},
        {"the pseudo-complement of a boolean", R"tex((p \rightarrowtriangle q) \vee r)tex", false},
        {"the residuals", R"tex(R \fcmp (R \relRRes S) \subseteq S \wedge (S \relLRes R) \fcmp R \subseteq S)tex", true},
        {"a residual of a number", R"tex(R \relRRes 1 = S)tex", false},
        {"a residual equated with a number", R"tex(S \relLRes R = 1)tex", false},
        {"a right residual whose left sorts differ",
         R"tex(R \relRRes S = T \wedge R = \{(1, 2)\} \wedge S = \{(\true, 3)\})tex", false},
        {"a left residual with its sorts", R"tex(S \relLRes R = \{(1, \true)\} \wedge R = \{(\true, 3)\})tex", true},
        {"the set operators on sets", R"tex(\{1\} \oplus \{\true\} = \{(1, 2)\} \otimes S)tex", true},
        {"a set operator on numbers", R"tex(1 \oplus 2 = S)tex", false},
        {"a set operator as a boolean", R"tex(p \wedge S \otimes T)tex", false},
    };
    for (const Row& row : rows) {
        const std::optional<model::Expr> written = exprOfTeX(row.formula);
        ASSERT_TRUE(written) << row.name;
        const std::string line = reportText(model::showExpr(*written));
        const std::optional<model::Expr> read = exprOfTeX(texOf(line));
        ASSERT_TRUE(read) << row.name << ": " << line;
        // The report drops the grouping of ≡ chains and the like, where
        // the term has none; where a formula has no sort, its clash is
        // named in a part of it, and its grouping must show.
        EXPECT_TRUE(model::sameTerm(model::toTerm(*read), model::toTerm(*written))) << row.name << ": " << line;
        if (!row.hasSort) {
            EXPECT_EQ(grouped(*read), grouped(*written)) << row.name << ": " << line;
        }
        std::string page;
        model::showsExprHTML(*written, page);
        EXPECT_EQ(parenthesesOf(page), parenthesesOf(line)) << row.name << ": " << page;

        const testing::Checked got = testing::check(row.formula);
        const std::string said = reportText(testing::joined(got.lines));
        EXPECT_EQ(got.fullyChecked, row.hasSort) << row.name << "\n" << said;
        EXPECT_EQ(said.find("set(("), std::string::npos) << row.name << "\n" << said;
        constexpr std::string_view clash = "sort clash in ‘", closing = "’";
        const std::size_t at = said.find(clash);
        EXPECT_EQ(at != std::string::npos, !row.hasSort) << row.name << "\n" << said;
        if (at == std::string::npos) continue;
        const std::size_t from = at + clash.size(), to = said.find(closing, from);
        const std::string quoted = said.substr(from, to - from);
        const std::optional<model::Expr> quotedRead = exprOfTeX(texOf(quoted));
        ASSERT_TRUE(quotedRead) << row.name << ": " << quoted;
        std::vector<std::string> within;
        formulasWithin(*written, within);
        EXPECT_NE(std::find(within.begin(), within.end(), grouped(*quotedRead)), within.end())
            << row.name << ": the clash is quoted in ‘" << quoted << "’, read back as " << grouped(*quotedRead)
            << ", no formula within " << grouped(*written);
    }
}

}  // namespace
}  // namespace provana::checker
