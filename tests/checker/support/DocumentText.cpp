/*
 * Writes a model expression out as calculation source text and compares expressions by their
 * terms. A recursive writer picks a form by node kind and puts parentheses around each operand
 * that does not delimit itself, so the text needs no precedence table. A node it has no spelling
 * for sets a flag that stays set through the rest of the walk, and the caller then gets no text at
 * all.
 */
#include "checker/support/DocumentText.h"

#include "model/Terms.h"
#include "text/Utf8.h"

#include <string_view>

namespace provana::checker::testing {

namespace {

using model::Expr;

// The control words of the constants that have one.
struct ConstSpelling {
    char32_t constant;
    std::string_view text;
};
constexpr ConstSpelling constSpellings[] = {
    {U'Ⓣ', "\\true"},  {U'Ⓕ', "\\false"}, {U'𝔹', "\\BB"},       {U'ℕ', "\\NN"},   {U'ℤ', "\\ZZ"},
    {U'ℚ', "\\QQ"},    {U'ℝ', "\\RR"},     {U'ℂ', "\\CC"},       {U'∅', "\\emptyset"}, {U'↙', "\\fst"},
    {U'↘', "\\snd"},   {U'⒫', "\\pos"},
};

// The prefix operators, by their node's character.
struct UnSpelling {
    char32_t op;
    std::string_view text;
};
// The space after a control word keeps it apart from a following name: ¬ on p gives "\neg p",
// where "\negp" would be a different control word.
constexpr UnSpelling unSpellings[] = {
    {U'₋', "-"}, {U'¬', "\\neg "}, {U'#', "\\# "}, {U'ℙ', "\\power "},
};

std::string utf8(char32_t c) { return text::encodeUtf8(std::u32string(1, c)); }

class Writer {
public:
    // Nothing sets this back to true, so each expression needs a fresh Writer.
    bool ok = true;

    std::string operator()(const Expr& e) {
        if (auto* v = model::as<model::Var>(e)) return v->name;
        if (auto* n = model::as<model::IntLit>(e)) {
            // The sign gets its own parentheses, and operand() adds a second pair: -3 alone gives
            // "(-3)", as an operand "((-3))".
            if (n->value < 0) return "(-" + mpz_class(-n->value).get_str() + ")";
            return n->value.get_str();
        }
        if (auto* c = model::as<model::Const>(e)) {
            for (const ConstSpelling& s : constSpellings)
                if (s.constant == c->constant) return std::string(s.text);
            return fail();
        }
        if (auto* u = model::as<model::Un>(e)) {
            for (const UnSpelling& s : unSpellings)
                if (s.op == u->op) return std::string(s.text) + operand(u->operand);
            return fail();
        }
        if (auto* b = model::as<model::Bin>(e)) {
            if (b->op == U'.') return operand(b->left) + "." + operand(b->right);
            // The braces already delimit the exponent, so it is written without operand(): "x^{a +
            // b}".
            if (b->op == U'＾') return operand(b->left) + "^{" + (*this)(b->right) + "}";
            return operand(b->left) + " " + utf8(b->op) + " " + operand(b->right);
        }
        if (auto* va = model::as<model::VarArgs>(e)) {
            if (va->op != U'⒯') return fail();
            return "(" + list(va->args) + ")";
        }
        if (auto* c = model::as<model::ConjChain>(e)) {
            std::string out = operand(c->first);
            // Links stay on one level, as in "a = b = c"; a nested Bin would come out as "(a = b)
            // = c".
            for (const auto& [op, right] : c->links) out += " " + utf8(op) + " " + operand(right);
            return out;
        }
        if (auto* s = model::as<model::Subst>(e)) {
            std::string vars;
            for (std::size_t i = 0; i < s->vars.size(); ++i) vars += (i ? ", " : "") + s->vars[i];
            return "(" + (*this)(s->body) + ")[" + vars + " := " + list(s->replacements) + "]";
        }
        if (auto* q = model::as<model::Quant>(e)) {
            return "(" + utf8(q->quantifier) + " " + dummies(q->dummies) + rangeAndBody(q->range, q->body) + ")";
        }
        if (auto* s = model::as<model::SetEnum>(e)) return "\\{" + list(s->elements) + "\\}";
        if (auto* s = model::as<model::SetCompr>(e)) {
            std::string out = "\\{" + dummies(s->dummies);
            if (s->term) return out + rangeAndBody(s->range, *s->term) + "\\}";
            // Without a term the range is the only thing left to write, so one of the two must be
            // present.
            if (!s->range) return fail();
            return out + " | " + (*this)(*s->range) + "\\}";
        }
        return fail();
    }

private:
    // Returns a placeholder so that the callers can go on joining strings; textOf drops the
    // result.
    std::string fail() {
        ok = false;
        return "?";
    }

    // Whether the written form can stand as an operand unwrapped. A kind wrongly listed here would
    // lose its parentheses and could regroup with its neighbours.
    static bool bracketed(const Expr& e) {
        return model::as<model::Var>(e) || model::as<model::Const>(e) || model::as<model::Quant>(e) ||
               model::as<model::SetEnum>(e) || model::as<model::SetCompr>(e) || model::as<model::VarArgs>(e) ||
               (model::as<model::IntLit>(e) && model::as<model::IntLit>(e)->value >= 0);
    }

    std::string operand(const Expr& e) { return bracketed(e) ? (*this)(e) : "(" + (*this)(e) + ")"; }

    std::string list(const std::vector<Expr>& es) {
        std::string out;
        for (std::size_t i = 0; i < es.size(); ++i) out += (i ? ", " : "") + (*this)(es[i]);
        return out;
    }

    std::string dummies(const std::vector<model::Dummy>& ds) {
        std::string out;
        for (std::size_t i = 0; i < ds.size(); ++i) {
            // A semicolon follows a typed dummy, a comma an untyped one: x, then y of type ℤ, then
            // z gives "x, y : \ZZ; z".
            if (i) out += ds[i - 1].second ? "; " : ", ";
            out += ds[i].first;
            if (ds[i].second) out += " : " + operand(*ds[i].second);
        }
        return out;
    }

    // A missing range is written "|•", which keeps it distinct from a range that is spelled out,
    // even "\true".
    std::string rangeAndBody(const std::optional<Expr>& range, const Expr& body) {
        if (!range) return " |• " + (*this)(body);
        return " | " + (*this)(*range) + " • " + (*this)(body);
    }
};

}  // namespace

std::optional<std::string> textOf(const Expr& e) {
    Writer w;
    std::string out = w(e);
    if (!w.ok) return std::nullopt;
    return out;
}

// Expressions with different trees still count as the same when toTerm gives equal terms for both.
bool sameTerm(const Expr& a, const Expr& b) { return model::toTerm(a) == model::toTerm(b); }

}  // namespace provana::checker::testing
