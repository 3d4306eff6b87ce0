/*
 * Produces variants of a document's formulas and brings report lines into a form in which the
 * variants' reports can be compared. One recursive copy, rebuilt, takes a hook for names and a
 * hook for binary nodes; shuffling and renaming differ in these hooks, and eachFormula carries
 * them through the calculations and declarations. Renaming fills a map from new names to old ones,
 * which namedBack applies to the report. That must happen before compared, which sorts the
 * characters of quoted formulas and so breaks up the new names.
 */
#include "checker/support/Readings.h"

#include "model/Expr.h"

#include <algorithm>
#include <set>
#include <utility>

namespace provana::checker::testing {

namespace {

using model::Expr;

// The expression rebuilt with `leaf` for its names and `chain` deciding
// the operands of each binary node (their order and the node); binders'
// names and substituted variables through `name`.
template <class Name, class Node>
Expr rebuilt(const Expr& e, Name&& name, Node&& node) {
    // The hooks are passed on as they are, so state they refer to, such as a generator or a set of
    // names, is shared by the whole tree.
    auto go = [&](const Expr& x) { return rebuilt(x, name, node); };
    auto opt = [&](const std::optional<Expr>& x) { return x ? std::optional<Expr>(go(*x)) : std::nullopt; };
    auto dummies = [&](const std::vector<model::Dummy>& ds) {
        std::vector<model::Dummy> out;
        for (const model::Dummy& d : ds) out.push_back({name(d.first), opt(d.second)});
        return out;
    };
    switch (model::kindOf(e)) {
        case model::ExprKind::Var: return model::mkVar(name(model::as<model::Var>(e)->name));
        case model::ExprKind::IntLit:
        case model::ExprKind::Const: return e;
        case model::ExprKind::Un: {
            const auto& u = *model::as<model::Un>(e);
            return model::mkUn(u.op, go(u.operand));
        }
        // There is no recursion into the operands here: the hook receives go and must call it on
        // what it keeps, which lets it visit them in another order or take a whole chain at once.
        case model::ExprKind::Bin: return node(*model::as<model::Bin>(e), go);
        case model::ExprKind::VarArgs: {
            const auto& v = *model::as<model::VarArgs>(e);
            std::vector<Expr> args;
            for (const Expr& a : v.args) args.push_back(go(a));
            return model::mkVarArgs(v.op, std::move(args));
        }
        case model::ExprKind::TypeAnn: {
            const auto& t = *model::as<model::TypeAnn>(e);
            return model::mkTypeAnn(go(t.expr), go(t.type));
        }
        case model::ExprKind::ConjChain: {
            const auto& c = *model::as<model::ConjChain>(e);
            std::vector<model::ChainPair> links;
            // The links stay in place with their operators, so shuffling changes such a chain just
            // inside its operands.
            for (const auto& [op, x] : c.links) links.emplace_back(op, go(x));
            return model::mkConjChain(go(c.first), std::move(links));
        }
        case model::ExprKind::Subst: {
            const auto& s = *model::as<model::Subst>(e);
            std::vector<std::string> vars;
            for (const std::string& v : s.vars) vars.push_back(name(v));
            std::vector<Expr> replacements;
            for (const Expr& r : s.replacements) replacements.push_back(go(r));
            return model::mkSubst(go(s.body), std::move(vars), std::move(replacements));
        }
        case model::ExprKind::Quant: {
            const auto& q = *model::as<model::Quant>(e);
            return model::mkQuant(q.quantifier, dummies(q.dummies), opt(q.range), go(q.body));
        }
        case model::ExprKind::SetEnum: {
            std::vector<Expr> elements;
            for (const Expr& x : model::as<model::SetEnum>(e)->elements) elements.push_back(go(x));
            return model::mkSetEnum(std::move(elements));
        }
        case model::ExprKind::SetCompr: {
            const auto& s = *model::as<model::SetCompr>(e);
            return model::mkSetCompr(dummies(s.dummies), opt(s.range), opt(s.term));
        }
    }
    model::unexpectedKind("rebuilt");
}

// The operands of a chain of one associative operator, in order.
void chainOf(const Expr& e, char32_t op, std::vector<Expr>& out) {
    // Both sides are opened while the operator is the same, so a ∧ (b ∧ c) and (a ∧ b) ∧ c both
    // give a, b, c. A node of another operator ends the descent and counts as one operand.
    const auto* b = model::as<model::Bin>(e);
    if (b && b->op == op) {
        chainOf(b->left, op, out);
        chainOf(b->right, op, out);
    } else {
        out.push_back(e);
    }
}

// Every formula of the items, through f.
template <class F>
std::vector<model::Item> eachFormula(std::vector<model::Item> items, F&& f, bool statements) {
    auto goal = [&](model::CalcGoal& g) {
        if (g.goalExpr) g.goalExpr = f(*g.goalExpr);
    };
    for (model::Item& item : items) {
        if (auto* calcs = std::get_if<model::Calcs>(&item)) {
            for (model::Calc& c : calcs->calcs) {
                c.calcStart = f(c.calcStart);
                for (model::CalcStep& s : c.calcSteps) s.calcResult = f(s.calcResult);
                goal(c.calcGoal);
                // Shuffling passes false, so the start and end declarations keep their written
                // form. Renaming passes true, since an old name left there would no longer match
                // the formulas.
                if (statements) {
                    goal(c.calcStartDecl);
                    goal(c.calcEndDecl);
                }
            }
        } else if (auto* decls = std::get_if<model::Decls>(&item)) {
            // The right side of an equation may hold something other than a formula, which is left
            // alone. The names a type declaration introduces are strings and do not pass through
            // f, so renamedItems treats them itself.
            for (model::Decl& d : decls->decls) {
                if (auto* t = std::get_if<model::DeclType>(&d)) {
                    t->type = f(t->type);
                } else if (auto* q = std::get_if<model::DeclEqu>(&d)) {
                    q->left = f(q->left);
                    if (auto* r = std::get_if<Expr>(&q->right)) *r = f(*r);
                }
            }
        }
    }
    return items;
}

}  // namespace

Expr shuffled(const Expr& e, std::mt19937& random) {
    auto keep = [](const std::string& n) { return n; };
    return rebuilt(e, keep, [&](const model::Bin& b, auto&& go) -> Expr {
        if (b.op == U'∧' || b.op == U'∨' || b.op == U'≡') {
            // The chain is collected from its topmost node and built up again to the left:
            // operands drawn as c, a, b give (c ∧ a) ∧ b. There are at least two operands, so
            // front() is valid, and none has this operator at its top, so go does not shuffle the
            // same chain again.
            std::vector<Expr> operands;
            chainOf(b.left, b.op, operands);
            chainOf(b.right, b.op, operands);
            std::shuffle(operands.begin(), operands.end(), random);
            Expr out = go(operands.front());
            for (std::size_t i = 1; i < operands.size(); ++i) out = model::mkBin(b.op, out, go(operands[i]));
            return out;
        }
        // About half of the equalities are swapped. Other operators keep their sides, since
        // swapping could change what the formula says.
        if ((b.op == U'=' || b.op == U'≠') && random() % 2 == 0) return model::mkBin(b.op, go(b.right), go(b.left));
        return model::mkBin(b.op, go(b.left), go(b.right));
    });
}

std::vector<model::Item> shuffledItems(std::vector<model::Item> items, unsigned seed) {
    // One generator runs through all the formulas, so two equal formulas in the items may come out
    // in different orders.
    std::mt19937 random(seed);
    return eachFormula(std::move(items), [&](const Expr& e) { return shuffled(e, random); }, false);
}

std::vector<model::Item> renamedItems(std::vector<model::Item> items, std::map<std::string, std::string>& back) {
    // Every name, then each the new name of the opposite rank.
    std::set<std::string> names;
    // The name is returned unchanged, because the first pass is run for the names it records.
    auto collect = [&](const std::string& n) {
        names.insert(n);
        return n;
    };
    auto same = [](const model::Bin& b, auto&& go) { return model::mkBin(b.op, go(b.left), go(b.right)); };
    items = eachFormula(std::move(items), [&](const Expr& e) { return rebuilt(e, collect, same); }, true);
    // A declared name that no formula uses is missed by the pass above, and to.at would throw for
    // it below.
    for (const model::Item& item : items)
        if (const auto* decls = std::get_if<model::Decls>(&item))
            for (const model::Decl& d : decls->decls)
                if (const auto* t = std::get_if<model::DeclType>(&d)) names.insert(t->names.begin(), t->names.end());
    std::map<std::string, std::string> to;
    std::size_t rank = names.size();
    // The set runs in ascending order while rank counts down: a, b, c become rn000002, rn000001,
    // rn000000. Padding to six digits makes the order of the strings that of the numbers and gives
    // the eight characters namedBack looks up, for up to a million names.
    for (const std::string& n : names) {
        std::string fresh = std::to_string(--rank);
        fresh = "rn" + std::string(6 - std::min<std::size_t>(fresh.size(), 6), '0') + fresh;
        to[n] = fresh;
        back[fresh] = n;
    }
    // at throws for a name that was not collected, so both passes must visit the same formulas,
    // with statements true in each.
    auto rename = [&](const std::string& n) { return to.at(n); };
    items = eachFormula(std::move(items), [&](const Expr& e) { return rebuilt(e, rename, same); }, true);
    for (model::Item& item : items)
        if (auto* decls = std::get_if<model::Decls>(&item))
            for (model::Decl& d : decls->decls)
                if (auto* t = std::get_if<model::DeclType>(&d))
                    for (std::string& n : t->names) n = to.at(n);
    return items;
}

std::string namedBack(std::string text, const std::map<std::string, std::string>& back) {
    for (std::size_t at = text.find("rn"); at != std::string::npos; at = text.find("rn", at + 1)) {
        // A new name is "rn" and six digits; with fewer than eight characters left, no later match
        // can be whole either.
        if (at + 8 > text.size()) break;
        auto hit = back.find(text.substr(at, 8));
        // An "rn" inside an ordinary word has no entry and stays as it is.
        if (hit == back.end()) continue;
        text.replace(at, 8, hit->second);
    }
    return text;
}

namespace {

// The characters of a formula's text, sorted, without blanks and parentheses.
std::string sortedChars(std::string text) {
    // Shuffling changes grouping and spacing, so these go: a ∧ (b ∧ c) and (c ∧ a) ∧ b leave the
    // same characters. The sort is by bytes and splits the operators' encodings, which does no
    // harm as the result is just compared.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '(' || c == ')'; }),
               text.end());
    std::sort(text.begin(), text.end());
    return text;
}

}  // namespace

std::string compared(const std::string& line) {
    static const std::string open = "‘", close = "’";
    // The conditions after "OK:" are formulas printed from terms.
    if (const std::size_t ok = line.find("OK: "); ok != std::string::npos)
        return line.substr(0, ok + 4) + sortedChars(line.substr(ok + 4));
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = line.find(open, at);
        if (start == std::string::npos) break;
        const std::size_t end = line.find(close, start + open.size());
        if (end == std::string::npos) break;
        out += line.substr(at, start - at) + open;
        out += sortedChars(line.substr(start + open.size(), end - start - open.size())) + close;
        at = end + close.size();
    }
    // The rest is copied unchanged, including a quotation that is never closed.
    out += line.substr(at);
    // A cause: "here (…)" up to its closing parenthesis.
    for (std::size_t here = out.find(" here ("); here != std::string::npos; here = out.find(" here (", here + 1)) {
        // here + 6 is the opening parenthesis, and the count finds its partner: "x here (a (b)) y"
        // becomes "x here y". Quoted formulas have lost their parentheses by now and cannot upset
        // the count. A cause without a closing parenthesis stays.
        int depth = 0;
        std::size_t i = here + 6;
        for (; i < out.size(); ++i) {
            if (out[i] == '(') ++depth;
            if (out[i] == ')' && --depth == 0) break;
        }
        if (i < out.size()) out.erase(here + 5, i - here - 4);
    }
    return out;
}

}  // namespace provana::checker::testing
