/*
 * Renders parsed model values as compact one-line text with the grouping spelled out, so that
 * differently nested results give different strings. Everything rests on tree, which visits the
 * variant inside an expression and calls itself on the parts. The show overloads for goals, steps,
 * calculations, declarations and items add their own labels and hand the expressions within to
 * tree. Absent optional parts appear as "-" where their position matters and are left out where a
 * label names them.
 */
#include "GrammarOutcome.h"

#include <variant>

#include "model/TeX.h"
#include "text/Utf8.h"

namespace provana::parser::grammartest {

using model::Expr;

namespace {

// The view points at the parameter itself, so it is valid only during this call.
std::string ch(char32_t c) { return utf8(std::u32string_view(&c, 1)); }

std::string optTree(const std::optional<Expr>& e) { return e ? tree(*e) : "-"; }

// The separator goes before each element but the first, and an empty list gives "[]".
std::string dummies(const std::vector<model::Dummy>& ds) {
    std::string out = "[";
    for (std::size_t i = 0; i < ds.size(); ++i) out += (i ? " " : "") + show(ds[i]);
    return out + "]";
}

std::string trees(const std::vector<Expr>& es, const char* sep) {
    std::string out;
    for (std::size_t i = 0; i < es.size(); ++i) out += (i ? sep : "") + tree(es[i]);
    return out;
}

}  // namespace

// Compound nodes are written operator first inside brackets, so no precedence is needed to read
// them: "+" over a and b gives "(+ a b)".
std::string tree(const Expr& e) {
    struct Visitor {
        std::string operator()(const model::Var& v) const { return v.name; }
        std::string operator()(const model::IntLit& n) const { return n.value.get_str(); }
        std::string operator()(const model::Const& c) const { return ch(c.constant); }
        std::string operator()(const model::Un& u) const { return "(" + ch(u.op) + " " + tree(u.operand) + ")"; }
        std::string operator()(const model::Bin& b) const {
            return "(" + ch(b.op) + " " + tree(b.left) + " " + tree(b.right) + ")";
        }
        std::string operator()(const model::VarArgs& v) const { return "(" + ch(v.op) + " " + trees(v.args, " ") + ")"; }
        std::string operator()(const model::TypeAnn& t) const { return "(ann " + tree(t.expr) + " " + tree(t.type) + ")"; }
        // A chain stays flat, with its links in order: a followed by the links "= b" and "< c"
        // gives "(chain a = b < c)", which cannot be confused with nested binary nodes.
        std::string operator()(const model::ConjChain& c) const {
            std::string out = "(chain " + tree(c.first);
            for (const auto& [op, x] : c.links) out += " " + ch(op) + " " + tree(x);
            return out + ")";
        }
        // Variables and replacements are listed separately, so replacing p and q by 2 and s ends
        // in "[p q] [2 s]", and lists of unequal length would show as such.
        std::string operator()(const model::Subst& s) const {
            std::string vars;
            for (std::size_t i = 0; i < s.vars.size(); ++i) vars += (i ? " " : "") + s.vars[i];
            return "(subst " + tree(s.body) + " [" + vars + "] [" + trees(s.replacements, " ") + "])";
        }
        // A missing range is written as "-", which keeps the body in the same place with or
        // without one.
        std::string operator()(const model::Quant& q) const {
            return "(" + ch(q.quantifier) + " " + dummies(q.dummies) + " " + optTree(q.range) + " " + tree(q.body) + ")";
        }
        std::string operator()(const model::SetEnum& s) const { return "{" + trees(s.elements, " ") + "}"; }
        std::string operator()(const model::SetCompr& s) const {
            return "{compr " + dummies(s.dummies) + " " + optTree(s.range) + " " + optTree(s.term) + "}";
        }
    };
    // std::visit needs the visitor to accept each alternative, so a new kind of expression does
    // not compile until it has a case above.
    return std::visit(Visitor{}, e->alt);
}

std::string show(const Expr& e) { return tree(e); }
std::string show(char32_t c) { return ch(c); }
std::string show(const std::string& s) { return "\"" + s + "\""; }
std::string show(const model::Dummy& d) { return d.first + (d.second ? ":" + tree(*d.second) : ""); }

std::string show(const model::CalcGoal& g) {
    if (!g.goalNr && !g.goalName && !g.goalExpr) return "-";
    std::string out = "goal(";
    std::string sep;
    // The comma joins the text and the separator into one statement, so sep becomes a space only
    // after a part has been written. A goal with number 3 and expression p gives goal(nr="3"
    // expr=p).
    if (g.goalNr) out += "nr=\"" + *g.goalNr + "\"", sep = " ";
    if (g.goalName) out += sep + "name=\"" + *g.goalName + "\"", sep = " ";
    if (g.goalExpr) out += sep + "expr=" + tree(*g.goalExpr);
    return out + ")";
}

std::string show(const model::CalcStep& step) {
    std::string hint;
    model::showsTeXs(step.calcHint, hint);
    std::string out = ch(step.calcOp) + "{" + hint + "} " + tree(step.calcResult);
    // The mark appears as soon as a step carries a message or a confirmation, so it tells that a
    // check result is attached, not that the check succeeded.
    if (!step.provana.message.empty() || step.provana.confirmedOK) out += " (checked!)";
    return out;
}

// Goal and declarations are written only when present, always in this order and after the steps.
std::string show(const model::Calc& c) {
    std::string out = "calc(" + tree(c.calcStart);
    for (const auto& step : c.calcSteps) out += " ; " + show(step);
    if (model::isNoGoal(c.calcGoal) == false) out += " goal=" + show(c.calcGoal);
    if (!model::isNoGoal(c.calcStartDecl)) out += " startDecl=" + show(c.calcStartDecl);
    if (!model::isNoGoal(c.calcEndDecl)) out += " endDecl=" + show(c.calcEndDecl);
    if (!c.calcGoalCheck.empty()) out += " (checked!)";
    return out + ")";
}

std::string show(const model::Decl& d) {
    std::string out;
    if (const auto* t = std::get_if<model::DeclType>(&d)) {
        out = "type [";
        for (std::size_t i = 0; i < t->names.size(); ++i) out += (i ? " " : "") + t->names[i];
        out += "] " + tree(t->type);
        if (t->remark) out += " remark=\"" + *t->remark + "\"";
        return out;
    }
    // An equation is the one alternative left at this point; std::get throws if the variant holds
    // anything else.
    const auto& q = std::get<model::DeclEqu>(d);
    out = "equ " + tree(q.left) + " " + ch(q.op) + " ";
    // The right side is either plain text or an expression, and the text prefix keeps a text "x"
    // apart from a variable x.
    if (const auto* text = std::get_if<std::string>(&q.right)) {
        out += "text\"" + *text + "\"";
    } else {
        out += tree(std::get<Expr>(q.right));
    }
    if (q.remark) out += " remark=\"" + *q.remark + "\"";
    return out;
}

std::string show(const model::Item& item) {
    if (const auto* c = std::get_if<model::Calcs>(&item)) return "calcs" + show(c->calcs);
    if (const auto* d = std::get_if<model::Decls>(&item)) return "decls" + show(d->decls);
    const auto& t = std::get<model::CalcAsText>(item);
    return "text " + t.written + " line " + std::to_string(t.line);
}

// A builder is shown by the operator that unBin recovers from it.
std::string show(const model::BinBuilder& b) { return ch(model::unBin(b)); }

}  // namespace provana::parser::grammartest
