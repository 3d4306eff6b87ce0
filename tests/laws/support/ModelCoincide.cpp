/*
 * Checks what becomes of a law when some of its variables are the same variable. `coincidences`
 * lists the ways to merge a set of names, and `checkCoinciding` takes one of them, renames
 * formula, conditions and provisos alike, and hands the merged law to `checkInModels`. Two
 * outcomes are settled before the models are tried: the renaming may bind one name twice in a
 * list, so that no formula is left, or it may break a proviso. The repeat is tested first, since
 * it makes the other questions pointless.
 */
#include "laws/support/ModelCoincide.h"

#include "laws/LawFormula.h"
#include "model/Builders.h"
#include "model/FreeVars.h"

#include <algorithm>
#include <map>

namespace provana::laws::models {

namespace {

using model::Expr;
using Renaming = std::map<std::string, std::string>;

// A name outside the map stays as it is. The lookup is a single step, and the first name of a
// block maps to itself, so renaming twice changes nothing more.
std::string renamed(const std::string& name, const Renaming& to) {
    auto it = to.find(name);
    return it == to.end() ? name : it->second;
}

// Renames the names throughout the expression; `repeated` gets the first list
// of dummies or substituted variables that names one name twice.
class Renamer {
public:
    // Keeps references to both arguments, so they must outlive the renamer. `repeated` is shared
    // by all calls on one renamer and holds the first repeat found in the formula, the conditions
    // or the provisos.
    Renamer(const Renaming& to, std::string& repeated) : to_(to), repeated_(repeated) {}

    // Builds a new expression and renames free and bound names alike, without avoiding capture:
    // merging x and y turns (∀ x | : y) into (∀ x | : x).
    Expr operator()(const Expr& e) {
        if (auto* v = model::as<model::Var>(e)) return model::mkVar(renamed(v->name, to_));
        if (auto* u = model::as<model::Un>(e)) return model::mkUn(u->op, (*this)(u->operand));
        if (auto* b = model::as<model::Bin>(e)) return model::mkBin(b->op, (*this)(b->left), (*this)(b->right));
        if (auto* va = model::as<model::VarArgs>(e)) return model::mkVarArgs(va->op, all(va->args));
        if (auto* t = model::as<model::TypeAnn>(e)) return model::mkTypeAnn((*this)(t->expr), (*this)(t->type));
        if (auto* c = model::as<model::ConjChain>(e)) {
            std::vector<model::ChainPair> links;
            for (const auto& [op, operand] : c->links) links.emplace_back(op, (*this)(operand));
            return model::mkConjChain((*this)(c->first), std::move(links));
        }
        if (auto* s = model::as<model::Subst>(e)) {
            std::vector<std::string> vars;
            for (const std::string& v : s->vars) vars.push_back(renamed(v, to_));
            // Merging x and y turns P[x, y := E, F] into P[x, x := E, F], which would give x two
            // replacements.
            noteRepeats(vars, "the substitution of ");
            return model::mkSubst((*this)(s->body), std::move(vars), all(s->replacements));
        }
        if (auto* q = model::as<model::Quant>(e))
            return model::mkQuant(q->quantifier, dummies(q->dummies), optional(q->range), (*this)(q->body));
        if (auto* en = model::as<model::SetEnum>(e)) return model::mkSetEnum(all(en->elements));
        if (auto* c = model::as<model::SetCompr>(e))
            return model::mkSetCompr(dummies(c->dummies), optional(c->range), optional(c->term));
        return e;  // IntLit, Const
    }

    std::vector<Expr> all(const std::vector<Expr>& es) {
        std::vector<Expr> out;
        for (const Expr& e : es) out.push_back((*this)(e));
        return out;
    }

private:
    const Renaming& to_;
    std::string& repeated_;

    std::optional<Expr> optional(const std::optional<Expr>& e) {
        if (!e) return std::nullopt;
        return (*this)(*e);
    }

    std::vector<model::Dummy> dummies(const std::vector<model::Dummy>& ds) {
        std::vector<model::Dummy> out;
        std::vector<std::string> names;
        // Only the name of a dummy is looked up in the map directly; its type is an expression and
        // goes through the whole renaming.
        for (const auto& [name, type] : ds) {
            out.emplace_back(renamed(name, to_), optional(type));
            names.push_back(out.back().first);
        }
        noteRepeats(names, "the dummies ");
        return out;
    }

    void noteRepeats(std::vector<std::string> names, const char* what) {
        if (!repeated_.empty()) return;
        // Sorting a copy brings equal names side by side, while the message keeps the written
        // order: x, y, x is reported as "the dummies x, y, x".
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
        repeated_ = what;
        for (std::size_t i = 0; i < names.size(); ++i) repeated_ += (i ? ", " : "") + names[i];
    }
};

// The partitions of n elements as restricted growth strings (block of each
// element, each block numbered after those of the elements before it).
void partitions(std::vector<int>& blockOf, std::size_t i, int blocks, std::vector<std::vector<int>>& out) {
    if (i == blockOf.size()) {
        out.push_back(blockOf);
        return;
    }
    // Values below `blocks` join an open block and b = blocks opens a new one, so each partition
    // comes out once. For three elements: 000, 001, 010, 011, 012.
    for (int b = 0; b <= blocks; ++b) {
        blockOf[i] = b;
        partitions(blockOf, i + 1, std::max(blocks, b + 1), out);
    }
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

}  // namespace

// Two blocks read "p and q made one, x and y made one". The text is part of the label of each
// verdict.
std::string showCoincidence(const Coincidence& c) {
    std::string out;
    for (std::size_t i = 0; i < c.blocks.size(); ++i) out += (i ? ", " : "") + joinNames(c.blocks[i]) + " made one";
    return out;
}

std::vector<Coincidence> coincidences(const std::set<std::string>& names) {
    // The set hands the names over in sorted order, so every block is sorted too and its first
    // name, which replaces the others, is its least.
    const std::vector<std::string> list(names.begin(), names.end());
    std::vector<int> blockOf(list.size(), 0);
    std::vector<std::vector<int>> all;
    // The number of partitions grows fast: 5 for three names, 15 for four, 52 for five. Each
    // becomes a full check of the law if the caller tries them all.
    if (!list.empty()) partitions(blockOf, 0, 0, all);
    std::vector<Coincidence> pairs, others;
    for (const std::vector<int>& p : all) {
        std::map<int, std::vector<std::string>> blocks;
        for (std::size_t i = 0; i < list.size(); ++i) blocks[p[i]].push_back(list[i]);
        Coincidence c;
        for (auto& [b, members] : blocks)
            if (members.size() > 1) c.blocks.push_back(std::move(members));
        // No block with two names means that all names stay apart, which is the law as it stands.
        if (c.blocks.empty()) continue;
        (c.blocks.size() == 1 && c.blocks[0].size() == 2 ? pairs : others).push_back(std::move(c));
    }
    // Merging just two names comes before the larger merges. For a, b and c the order is ab, ac,
    // bc, abc, although abc is the first partition made.
    pairs.insert(pairs.end(), others.begin(), others.end());
    return pairs;
}

CoincidenceVerdict checkCoinciding(const model::Law& law, std::size_t position, const Coincidence& c,
                                   const Limits& limits) {
    Renaming to;
    for (const auto& block : c.blocks)
        for (const std::string& name : block) to[name] = block.front();
    CoincidenceVerdict verdict;
    const std::string label = lawLabel(law, position) + ", " + showCoincidence(c);
    std::string repeated;
    Renamer rename(to, repeated);

    model::Law merged = law;
    merged.formula = rename(law.formula);
    // The renamed provisos go to `checkInModels` as an argument and take the place of the law's
    // own.
    merged.provisos.clear();
    for (model::LawCondition& condition : merged.conditions) condition.operands = rename.all(condition.operands);
    // Taken from the law before merging and then renamed, so that a proviso is kept even where the
    // merged formula would no longer lead to it.
    std::vector<model::NotOccurs> provisos = model::lawProvisos(law);
    for (model::NotOccurs& p : provisos) {
        for (std::string& v : p.notOccVars) v = renamed(v, to);
        p.notOccExprs = rename.all(p.notOccExprs);
    }
    if (!repeated.empty()) {
        verdict.kind = CoincidenceVerdict::Kind::NotAFormula;
        verdict.text = label + ": " + repeated + " names a name twice";
        return verdict;
    }
    for (const model::NotOccurs& p : provisos) {
        const model::NameSet free = model::freeVarss(p.notOccExprs);
        for (const std::string& v : p.notOccVars) {
            // A renamed variable that is free in the renamed expressions breaks the proviso in
            // every model. With E and x made one, ¬occurs(x, E) becomes ¬occurs(E, E), as E sorts
            // before x. The first broken proviso ends the check.
            if (!free.count(v)) continue;
            verdict.kind = CoincidenceVerdict::Kind::NoInstance;
            std::string exprs;
            for (std::size_t i = 0; i < p.notOccExprs.size(); ++i) {
                if (i) exprs += ", ";
                showsLawFormula(p.notOccExprs[i], exprs);
            }
            verdict.text = label + ": the proviso ¬occurs(" + v + ", " + exprs + ") never holds";
            return verdict;
        }
    }
    // Passing the law's own position keeps its label, which is cut off below, and its sampling
    // seeds.
    const Verdict v = checkInModels(merged, position, provisos, limits);
    verdict.evaluated = v.evaluated;
    switch (v.kind) {
        case Verdict::Kind::Holds: verdict.kind = CoincidenceVerdict::Kind::Holds; break;
        case Verdict::Kind::False: verdict.kind = CoincidenceVerdict::Kind::False; break;
        case Verdict::Kind::NotEvaluable: verdict.kind = CoincidenceVerdict::Kind::NotEvaluable; break;
    }
    verdict.text = label;
    if (v.kind != Verdict::Kind::Holds) {
        // The verdict's text begins with the law's label.
        const std::string own = lawLabel(law, position);
        // The label is already in front, followed by the names made one, so the law's own copy is
        // dropped and just the rest is added, such as " is false" with the counter-model.
        verdict.text += v.text.compare(0, own.size(), own) == 0 ? v.text.substr(own.size()) : ": " + v.text;
    }
    return verdict;
}

}  // namespace provana::laws::models
