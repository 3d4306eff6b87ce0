/*
 * Compiles one law under one reading into a tree of nodes with solved sorts. A first pass over the
 * formula gathers the bound names; the walk then turns each expression into a node with a sort
 * variable and enters the equations its operator demands in one shared solver. After the
 * conditions, the program's sorts are equated too, the solver is closed, and the answers are
 * copied into nodes, names and law variables. Last come the change of numbers to nat or rat and
 * the dependencies of law variables on bound names. A shape the models cannot express raises
 * NotEvaluable.
 */
#include "laws/support/ModelTerm.h"

#include "laws/support/ModelLawSorts.h"
#include "laws/support/ModelSort.h"
#include "model/Chars.h"
#include "model/FreeVars.h"
#include "model/Operators.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace provana::laws::models {

namespace {

using model::Expr;
using model::ExprKind;
using NameSet = std::set<std::string>;

std::string text(char32_t c) { return model::charText(c); }

// The names that the formula binds anywhere, and those of them that are dummies.
void collectBound(const Expr& e, NameSet& bound, NameSet& dummies) {
    auto dummyList = [&](const std::vector<model::Dummy>& ds) {
        for (const auto& d : ds) {
            bound.insert(d.first);
            dummies.insert(d.first);
            if (d.second) collectBound(*d.second, bound, dummies);
        }
    };
    if (auto* u = model::as<model::Un>(e)) {
        collectBound(u->operand, bound, dummies);
    } else if (auto* b = model::as<model::Bin>(e)) {
        collectBound(b->left, bound, dummies);
        collectBound(b->right, bound, dummies);
    } else if (auto* v = model::as<model::VarArgs>(e)) {
        for (const Expr& a : v->args) collectBound(a, bound, dummies);
    } else if (auto* s = model::as<model::Subst>(e)) {
        // The variables of a substitution are bound without being dummies; such a name counts as a
        // dummy only when some quantification or comprehension introduces it too.
        bound.insert(s->vars.begin(), s->vars.end());
        collectBound(s->body, bound, dummies);
        for (const Expr& r : s->replacements) collectBound(r, bound, dummies);
    } else if (auto* q = model::as<model::Quant>(e)) {
        dummyList(q->dummies);
        if (q->range) collectBound(*q->range, bound, dummies);
        collectBound(q->body, bound, dummies);
    } else if (auto* en = model::as<model::SetEnum>(e)) {
        for (const Expr& a : en->elements) collectBound(a, bound, dummies);
    } else if (auto* c = model::as<model::SetCompr>(e)) {
        dummyList(c->dummies);
        if (c->range) collectBound(*c->range, bound, dummies);
        if (c->term) collectBound(*c->term, bound, dummies);
    }
}

// The sort of a quantification's body, by its quantifier.
enum class BodySort { Bool, Int, Set };

struct QuantRow {
    char32_t quantifier;
    BodySort body;
};
constexpr QuantRow quantRows[] = {
    {U'∀', BodySort::Bool}, {U'∃', BodySort::Bool}, {U'≣', BodySort::Bool}, {U'∑', BodySort::Int},
    {U'∏', BodySort::Int},  {U'⇊', BodySort::Int},  {U'⇈', BodySort::Int},  {U'⋂', BodySort::Set},
    {U'⋃', BodySort::Set},  {U'⨃', BodySort::Set},
};

class Compiler {
public:
    Compiler(const model::Law& law, const Reading& reading, const sorts::SortSchema& sorts, ReadAs as)
        : law_(law), reading_(reading), sorts_(sorts), as_(as), programSorts_(sorts, as) {
        // This has to be complete before compiling starts, because var decides by it whether a
        // name is bound or a law variable, even where the name occurs ahead of its binder.
        collectBound(law.formula, bound_, dummies_);
        for (const auto& c : law.conditions) {
            // These conditions are taken in before the walk because substitution consults
            // pairDummies_ while it compiles.
            if (c.kind != model::ConditionKind::RangesOverPairs) continue;
            const model::Var* z = c.operands.empty() ? nullptr : model::as<model::Var>(c.operands[0]);
            if (!z) throw NotEvaluable("a condition \"ranges over pairs\" whose operand is no variable");
            pairDummies_.insert(z->name);
        }
    }

    CompiledLaw run(const std::vector<model::NotOccurs>& provisos) {
        CompiledLaw out;
        out.formula = compile(law_.formula);
        solver_.unify(out.formula.sortVar, solver_.boolS(), "the formula");
        // The conditions are compiled with no name in scope. A bound name that occurs free in one
        // is therefore marked as read outside its binder.
        for (const auto& c : law_.conditions) {
            switch (c.kind) {
                case model::ConditionKind::Member: {
                    if (c.operands.size() != 2) throw NotEvaluable("a membership condition without two operands");
                    ModelCondition mc{c.kind, {compile(c.operands[0]), compile(c.operands[1])}};
                    solver_.unify(mc.operands[1].sortVar, solver_.setS(mc.operands[0].sortVar), "the condition ∈");
                    out.conditions.push_back(std::move(mc));
                    break;
                }
                case model::ConditionKind::HasInverse: {
                    if (c.operands.size() != 1) throw NotEvaluable("an inverse condition without one operand");
                    ModelCondition mc{c.kind, {compile(c.operands[0])}};
                    solver_.unify(mc.operands[0].sortVar, solver_.funS(solver_.fresh(), solver_.fresh()),
                                  "the condition \"has an inverse\"");
                    out.conditions.push_back(std::move(mc));
                    break;
                }
                case model::ConditionKind::Bijection: {
                    if (c.operands.size() != 3) throw NotEvaluable("a bijection condition without three operands");
                    ModelCondition mc{c.kind, {compile(c.operands[0]), compile(c.operands[1]), compile(c.operands[2])}};
                    // The same two variables appear in all three equations, so the function's
                    // argument sort is the element sort of the second operand and its result sort
                    // that of the third.
                    const int from = solver_.fresh(), onto = solver_.fresh();
                    solver_.unify(mc.operands[0].sortVar, solver_.funS(from, onto), "the condition \"is a bijection\"");
                    solver_.unify(mc.operands[1].sortVar, solver_.setS(from), "the condition \"is a bijection\"");
                    solver_.unify(mc.operands[2].sortVar, solver_.setS(onto), "the condition \"is a bijection\"");
                    out.conditions.push_back(std::move(mc));
                    break;
                }
                case model::ConditionKind::RangesOverPairs:  // read by the constructor
                case model::ConditionKind::Idempotent:       // read by the choice of readings
                    break;
            }
        }
        // This must come ahead of close: an operand of ≡ that the program knows to be a number but
        // the law leaves open would otherwise be defaulted to bool and then clash with the
        // program's int.
        equateProgramSorts();
        solver_.close();
        resolve(out.formula, out.usesAtoms);
        for (auto& c : out.conditions)
            for (Node& n : c.operands) resolve(n, out.usesAtoms);
        for (NameInfo& n : names_) {
            n.sort = solver_.resolve(n.sortVar);
            out.usesAtoms = out.usesAtoms || mentionsAtom(n.sort);
            // Each pair that a substitution puts in place of the dummy has a sort of its own
            // beside the dummy's.
            for (int v : n.extraVars) {
                n.extra.push_back(solver_.resolve(v));
                out.usesAtoms = out.usesAtoms || mentionsAtom(n.extra.back());
            }
        }
        for (MetaInfo& m : metas_) {
            m.sort = solver_.resolve(m.sortVar);
            out.usesAtoms = out.usesAtoms || mentionsAtom(m.sort);
        }
        // Needs the resolved sorts of names and law variables and replaces those alone; the sorts
        // stored in the nodes stay as solved, with int.
        out.renumbered = renumber();
        // Writes to names_ and metas_, so it has to run before both are moved out. The moves also
        // mean that run works once per compiler.
        dependencies(provisos);
        out.names = std::move(names_);
        out.metas = std::move(metas_);
        return out;
    }

private:
    const model::Law& law_;
    Reading reading_;
    const sorts::SortSchema& sorts_;
    ReadAs as_;
    ProgramSorts programSorts_;
    NameSet integerOperands_;  // the variables that are an operand of ⋯
    SortSolver solver_;
    NameSet bound_, dummies_, pairDummies_;
    std::map<std::string, int> slotOf_, metaOf_;
    std::vector<NameInfo> names_;
    std::vector<MetaInfo> metas_;
    std::vector<std::vector<NameSet>> metaScopes_;  // per law variable: the bound names at each occurrence
    // Used as a stack: a name bound by two nested binders stands here twice, so leaving the inner
    // one keeps the outer one in scope.
    std::vector<std::string> scope_;                // the names bound where the walk stands

    bool inScope(const std::string& name) const { return std::find(scope_.begin(), scope_.end(), name) != scope_.end(); }

    // Binders that use the same name share one slot and so one sort variable. Callers get an index
    // because names_ may grow and move its elements.
    int slot(const std::string& name) {
        auto [it, added] = slotOf_.emplace(name, static_cast<int>(names_.size()));
        if (added) {
            NameInfo n;
            n.name = name;
            n.sortVar = solver_.fresh();
            names_.push_back(std::move(n));
        }
        return it->second;
    }

    int meta(const std::string& name) {
        auto [it, added] = metaOf_.emplace(name, static_cast<int>(metas_.size()));
        if (added) {
            MetaInfo m;
            m.name = name;
            m.sortVar = solver_.fresh();
            metas_.push_back(std::move(m));
            // metaScopes_ is indexed like metas_, so the two must grow together.
            metaScopes_.emplace_back();
        }
        return it->second;
    }

    // Equates the sort of each law variable and bound name with its program
    // sort. A dummy that a substitution replaces by a pair (and that the law
    // does not say ranges over pairs) has the program sort of that pair: the
    // program gives the dummy the sort of what replaces it, while the models
    // let the dummy range over its own sort too.
    void equateProgramSorts() {
        auto equate = [&](int sortVar, int node, const std::string& name) {
            // Taken before unify, which may have joined parts of the sort by the time it fails.
            const std::string own = solver_.show(sortVar);
            // Left outside the try, so a program sort with no reading stays a plain NotEvaluable
            // and only a failed equation is reported as SortsDisagree.
            const int program = programSorts_.read(solver_, node, name);
            try {
                solver_.unify(sortVar, program, name);
            } catch (const NotEvaluable&) {
                throw SortsDisagree("the program's sort of " + name + " is " + showProgramSort(sorts_, node) +
                                    " but the models' own is " + own + ": one of the two inferences is wrong");
            }
        };
        for (const auto& [name, node] : sorts_.roots) {
            if (auto s = slotOf_.find(name); s != slotOf_.end()) {
                const NameInfo& n = names_[static_cast<std::size_t>(s->second)];
                if (n.extraVars.empty()) {
                    equate(n.sortVar, node, name);
                } else {
                    // With pair replacements the program's sort goes to the pairs, and the dummy's
                    // own sort variable gets no equation here.
                    for (int v : n.extraVars) equate(v, node, name);
                }
            } else if (auto m = metaOf_.find(name); m != metaOf_.end()) {
                equate(metas_[static_cast<std::size_t>(m->second)].sortVar, node, name);
            }
        }
    }

    // Makes nat, in every reading, the number sorts of the law variables and
    // bound names that are ℕ at most in the program's sorts. Then at the
    // rationals makes rat those that reach ℚ, but those of the operands of ⋯;
    // at the naturals makes nat those that admit ℕ. The names made so by the
    // reading (not those ℕ at most), at the rationals or the naturals.
    std::vector<std::string> renumber() {
        std::vector<std::string> out;
        for (const auto& [name, node] : sorts_.roots) {
            Sort* sort = nullptr;
            if (auto s = slotOf_.find(name); s != slotOf_.end()) {
                // A dummy replaced by a pair has the program's sort in the pairs only.
                NameInfo& n = names_[static_cast<std::size_t>(s->second)];
                if (n.extraVars.empty()) sort = &n.sort;
            } else if (auto m = metaOf_.find(name); m != metaOf_.end()) {
                sort = &metas_[static_cast<std::size_t>(m->second)].sort;
            }
            if (!sort) continue;
            // The flag natural is not used further: turning ℕ into nat happens in every reading
            // and is no sign that this one changed something. For the sort ℕ, naturalsOnly yields
            // nat, naturals then finds no int left, and the name is not reported; for ℕ…ℤ under
            // Nat it is.
            bool natural = false, changed = false;
            *sort = programSorts_.naturalsOnly(*sort, node, natural);
            // An operand of ⋯ stays int at the rationals, as the operator gives a set of integers.
            if (as_ == ReadAs::Rat && !integerOperands_.count(name)) *sort = programSorts_.rationals(*sort, node, changed);
            if (as_ == ReadAs::Nat) *sort = programSorts_.naturals(*sort, node, changed);
            if (changed) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A sort variable of -1 means not yet known; the builder must replace it before returning,
    // because resolve later uses it as an index.
    static Node leaf(Node::K k, int sortVar) {
        Node n;
        n.k = k;
        n.sortVar = sortVar;
        return n;
    }

    Node compile(const Expr& e) {
        switch (model::kindOf(e)) {
            case ExprKind::Var: return var(model::as<model::Var>(e)->name);
            case ExprKind::IntLit: {
                const mpz_class& v = model::as<model::IntLit>(e)->value;
                // GMP's get_si keeps just the low bits of a larger number, so the range is tested
                // first.
                if (!v.fits_slong_p()) throw NotEvaluable("an integer literal beyond 64 bits");
                Node n = leaf(Node::K::Literal, solver_.intS());
                n.literal = v.get_si();
                return n;
            }
            case ExprKind::Const: return constant(model::as<model::Const>(e)->constant);
            case ExprKind::Un: return unary(*model::as<model::Un>(e));
            case ExprKind::Bin: return binary(*model::as<model::Bin>(e));
            case ExprKind::VarArgs: {
                const auto& va = *model::as<model::VarArgs>(e);
                if (va.op != U'⒯' || va.args.size() != 2) throw NotEvaluable("the argument list " + text(va.op) + " of " + std::to_string(va.args.size()));
                Node n = leaf(Node::K::Tuple, -1);
                n.kids = {compile(va.args[0]), compile(va.args[1])};
                n.sortVar = solver_.pairS(n.kids[0].sortVar, n.kids[1].sortVar);
                return n;
            }
            case ExprKind::TypeAnn: throw NotEvaluable("a type annotation");
            case ExprKind::ConjChain: throw NotEvaluable("a conjunctional chain");
            case ExprKind::Subst: return substitution(*model::as<model::Subst>(e));
            case ExprKind::Quant: return quantification(*model::as<model::Quant>(e));
            case ExprKind::SetEnum: {
                Node n = leaf(Node::K::Enumeration, -1);
                // All elements share one sort. With no elements it stays open, and the empty
                // enumeration takes its element sort from the context or becomes a set of atoms.
                const int element = solver_.fresh();
                for (const Expr& x : model::as<model::SetEnum>(e)->elements) {
                    n.kids.push_back(compile(x));
                    solver_.unify(n.kids.back().sortVar, element, "a set enumeration");
                }
                n.sortVar = solver_.setS(element);
                return n;
            }
            case ExprKind::SetCompr: return comprehension(*model::as<model::SetCompr>(e));
        }
        model::unexpectedKind("compile");
    }

    Node var(const std::string& name) {
        // A name that the formula binds anywhere is a bound name at every occurrence; where none
        // of its binders is around it, it is read from outside, which the slot records.
        if (bound_.count(name)) {
            Node n = leaf(Node::K::Name, -1);
            n.index = slot(name);
            n.sortVar = names_[n.index].sortVar;
            if (!inScope(name)) names_[n.index].outerRead = true;
            return n;
        }
        Node n = leaf(Node::K::Meta, -1);
        n.index = meta(name);
        n.sortVar = metas_[n.index].sortVar;
        // The surroundings of each occurrence are kept for dependencies, which works out from them
        // the bound names a law variable may vary with.
        metaScopes_[n.index].push_back(NameSet(scope_.begin(), scope_.end()));
        return n;
    }

    Node constant(char32_t c) {
        Node n = leaf(Node::K::Constant, -1);
        n.op = c;
        switch (c) {
            case U'Ⓣ':
            case U'Ⓕ': n.sortVar = solver_.boolS(); break;
            case U'∅':
            // Each occurrence gets its own element sort, so two ∅ in one law may be sets of
            // different things.
            case U'𝐔': n.sortVar = solver_.setS(solver_.fresh()); break;
            case U'ℕ':
            // ℕ and ℤ look alike to the solver, which works with a single number sort.
            case U'ℤ': n.sortVar = solver_.setS(solver_.intS()); break;
            case U'𝔹': n.sortVar = solver_.setS(solver_.boolS()); break;
            default: throw NotEvaluable("the constant " + text(c) + " where it is not applied");
        }
        return n;
    }

    Node unary(const model::Un& u) {
        Node n = leaf(Node::K::Unary, -1);
        n.op = u.op;
        n.kids = {compile(u.operand)};
        const int a = n.kids[0].sortVar;
        const std::string ctx = "the operand of " + text(u.op);
        switch (u.op) {
            case U'¬':
                solver_.unify(a, solver_.boolS(), ctx);
                n.sortVar = solver_.boolS();
                break;
            case U'₋':
                solver_.unify(a, solver_.intS(), ctx);
                n.sortVar = solver_.intS();
                break;
            case U'#':
                solver_.unify(a, solver_.setS(solver_.fresh()), ctx);
                n.sortVar = solver_.intS();
                break;
            case U'∼':
                solver_.unify(a, solver_.setS(solver_.fresh()), ctx);
                n.sortVar = a;
                break;
            case U'ℙ':
                solver_.unify(a, solver_.setS(solver_.fresh()), ctx);
                n.sortVar = solver_.setS(a);
                break;
            case U'˘': {
                // The components change places: an operand of sort set((int × bool)) gives
                // set((bool × int)).
                const int x = solver_.fresh(), y = solver_.fresh();
                solver_.unify(a, solver_.setS(solver_.pairS(x, y)), ctx);
                n.sortVar = solver_.setS(solver_.pairS(y, x));
                break;
            }
            default: throw NotEvaluable("the unary operator " + text(u.op));
        }
        return n;
    }

    Node binary(const model::Bin& b) {
        // A constant function on the left of the application does not become a node of its own;
        // compiling it by itself would throw in constant.
        if (b.op == U'.') {
            if (auto* c = model::as<model::Const>(b.left)) return apply(c->constant, b.right);
        }
        Node n = leaf(Node::K::Binary, -1);
        // The operator ⋆ is replaced by the reading's before anything is decided by it, so the
        // sorts below are those of the concrete operator.
        n.op = b.op == U'⋆' ? reading_.op : b.op;
        n.kids = {compile(b.left), compile(b.right)};
        const int l = n.kids[0].sortVar, r = n.kids[1].sortVar;
        const std::string ctx = "the operands of " + text(n.op);
        auto both = [&](int s) {
            solver_.unify(l, s, ctx);
            solver_.unify(r, s, ctx);
        };
        switch (n.op) {
            case U'≡':
            case U'≢':
                // Operands left open by the rest of the law become bool with ≡ and atoms with =,
                // which makes no note for close.
                solver_.unify(l, r, ctx);
                solver_.preferBool(l);
                n.sortVar = solver_.boolS();
                break;
            case U'=':
            case U'≠':
                solver_.unify(l, r, ctx);
                n.sortVar = solver_.boolS();
                break;
            case U'⇒':
            case U'⇐':
            case U'⇏':
            case U'⇍':
            case U'∧':
            case U'∨':
                both(solver_.boolS());
                n.sortVar = solver_.boolS();
                break;
            case U'∈':
            case U'∉':
                solver_.unify(r, solver_.setS(l), ctx);
                n.sortVar = solver_.boolS();
                break;
            case U'⊆':
            case U'⊂':
            case U'⊇':
            case U'⊃':
            case U'⊈':
            case U'⊄':
            case U'⊉':
            case U'⊅':
                both(solver_.setS(solver_.fresh()));
                n.sortVar = solver_.boolS();
                break;
            case U'∪':
            case U'∩':
            case U'⊖':
            case U'⊍':
                both(solver_.setS(solver_.fresh()));
                n.sortVar = l;
                break;
            case U'-':
                solver_.unify(l, r, ctx);
                // The same sign serves numbers and sets, so only the equality of both operands is
                // fixed now; close picks int if nothing else decides and refuses other sorts.
                solver_.integerOrSet(l, ctx);
                n.sortVar = l;
                break;
            case U'+':
            case U'·':
            case U'/':
            case U'＾':
            case U'↑':
            case U'↓':
                both(solver_.intS());
                n.sortVar = solver_.intS();
                break;
            case U'<':
            case U'>':
            case U'≤':
            case U'≥':
            case U'≮':
            case U'≯':
            case U'≰':
            case U'≱':
                both(solver_.intS());
                n.sortVar = solver_.boolS();
                break;
            case U'⋯':
                // Only an operand that is itself a name is noted: for m ⋯ n both m and n are, for
                // m + 1 ⋯ n just n.
                for (const Node& k : n.kids) {
                    if (k.k == Node::K::Name) integerOperands_.insert(names_[k.index].name);
                    if (k.k == Node::K::Meta) integerOperands_.insert(metas_[k.index].name);
                }
                both(solver_.intS());
                n.sortVar = solver_.setS(solver_.intS());
                break;
            case U'×': {
                const int x = solver_.fresh(), y = solver_.fresh();
                solver_.unify(l, solver_.setS(x), ctx);
                solver_.unify(r, solver_.setS(y), ctx);
                n.sortVar = solver_.setS(solver_.pairS(x, y));
                break;
            }
            case U'↔': {
                const int x = solver_.fresh(), y = solver_.fresh();
                solver_.unify(l, solver_.setS(x), ctx);
                solver_.unify(r, solver_.setS(y), ctx);
                n.sortVar = solver_.setS(solver_.setS(solver_.pairS(x, y)));
                break;
            }
            case U'⨾': {
                // The shared y makes the second components on the left agree with the first ones
                // on the right: set((int × bool)) with set((bool × U)) gives set((int × U)).
                const int x = solver_.fresh(), y = solver_.fresh(), z = solver_.fresh();
                solver_.unify(l, solver_.setS(solver_.pairS(x, y)), ctx);
                solver_.unify(r, solver_.setS(solver_.pairS(y, z)), ctx);
                n.sortVar = solver_.setS(solver_.pairS(x, z));
                break;
            }
            case U'.': {
                // The result sort comes out of the equation: f of sort (int → bool) applied to an
                // int gives bool. f.f is refused, as the sort of f would have to contain itself.
                const int result = solver_.fresh();
                solver_.unify(l, solver_.funS(r, result), ctx);
                n.sortVar = result;
                break;
            }
            default: throw NotEvaluable("the binary operator " + text(n.op));
        }
        return n;
    }

    // One of the constant functions applied to an argument.
    Node apply(char32_t f, const Expr& argument) {
        Node n = leaf(Node::K::Apply, -1);
        n.op = f;
        n.kids = {compile(argument)};
        const int a = n.kids[0].sortVar;
        const std::string ctx = "the argument of " + text(f);
        const int x = solver_.fresh(), y = solver_.fresh();
        switch (f) {
            case U'↙':
                solver_.unify(a, solver_.pairS(x, y), ctx);
                n.sortVar = x;
                break;
            case U'↘':
                solver_.unify(a, solver_.pairS(x, y), ctx);
                n.sortVar = y;
                break;
            case U'⇙':
                solver_.unify(a, solver_.setS(solver_.pairS(x, y)), ctx);
                n.sortVar = solver_.setS(x);
                break;
            case U'⇘':
                solver_.unify(a, solver_.setS(solver_.pairS(x, y)), ctx);
                n.sortVar = solver_.setS(y);
                break;
            case U'𝕀':
                solver_.unify(a, solver_.setS(x), ctx);
                n.sortVar = solver_.setS(solver_.pairS(x, x));
                break;
            case U'⒫':
                solver_.unify(a, solver_.intS(), ctx);
                n.sortVar = solver_.boolS();
                break;
            default: throw NotEvaluable("the constant " + text(f) + " applied");
        }
        return n;
    }

    Node substitution(const model::Subst& s) {
        if (s.vars.size() != s.replacements.size()) throw NotEvaluable("a substitution with unequal lists");
        Node n = leaf(Node::K::Substitution, -1);
        std::vector<Node> replacements;
        // The replacements stand outside the substitution's scope, so they are compiled before its
        // variables are pushed: in P[x := x + 1] the x on the right is the outer one.
        for (const Expr& r : s.replacements) replacements.push_back(compile(r));
        for (std::size_t i = 0; i < s.vars.size(); ++i) {
            const int z = slot(s.vars[i]);
            n.binds.push_back(z);
            const Node& e = replacements[i];
            // A dummy that is replaced by a pair may itself range over a sort that is no pair, so
            // the two are not equated and the pair's sort is kept as an extra one. For a dummy the
            // law says ranges over pairs, the sorts are unified as usual.
            if (dummies_.count(s.vars[i]) && e.k == Node::K::Tuple && !pairDummies_.count(s.vars[i])) {
                names_[z].extraVars.push_back(e.sortVar);
            } else {
                solver_.unify(names_[z].sortVar, e.sortVar, "the substitution of " + s.vars[i]);
            }
        }
        scope_.insert(scope_.end(), s.vars.begin(), s.vars.end());
        // The body becomes kid 0 although it is compiled last, so the replacement for binds[i] is
        // kid i + 1.
        n.kids.push_back(compile(s.body));
        scope_.resize(scope_.size() - s.vars.size());
        n.sortVar = n.kids[0].sortVar;
        for (Node& r : replacements) n.kids.push_back(std::move(r));
        return n;
    }

    // The dummies of a quantification or comprehension: their types (outside
    // their scope), their slots; the dummies are then in scope.
    void dummies(const std::vector<model::Dummy>& ds, Node& n) {
        // None of these dummies is pushed while the types are compiled, not even an earlier one of
        // the same list; all are pushed together at the end. The caller has to take them off
        // scope_ again.
        for (const auto& d : ds) {
            const int z = slot(d.first);
            n.binds.push_back(z);
            if (d.second) {
                // types runs parallel to binds and holds a position in kids, or -1 for a dummy
                // without a type.
                n.types.push_back(static_cast<int>(n.kids.size()));
                n.kids.push_back(compile(*d.second));
                solver_.unify(n.kids.back().sortVar, solver_.setS(names_[z].sortVar), "the type of " + d.first);
            } else {
                n.types.push_back(-1);
            }
        }
        for (const auto& d : ds) scope_.push_back(d.first);
    }

    // Must run after dummies, since a range may mention them. Without a range n.range keeps its
    // initial value.
    void rangeOf(const std::optional<Expr>& range, Node& n) {
        if (!range) return;
        n.range = static_cast<int>(n.kids.size());
        n.kids.push_back(compile(*range));
        solver_.unify(n.kids.back().sortVar, solver_.boolS(), "a range");
    }

    Node quantification(const model::Quant& q) {
        Node n = leaf(Node::K::Quantification, -1);
        char32_t quantifier = q.quantifier == U'⋆' ? reading_.quantifier : q.quantifier;
        // A sign that names a binary operator is exchanged for its quantifier before the table is
        // searched.
        if (auto asQuant = model::binToQuant(quantifier)) quantifier = *asQuant;
        n.op = quantifier;
        const QuantRow* row = nullptr;
        for (const QuantRow& r : quantRows)
            if (r.quantifier == quantifier) row = &r;
        if (!row) throw NotEvaluable("the quantifier " + text(quantifier));
        dummies(q.dummies, n);
        // Types, range and body are appended to kids in this order, and each position is noted as
        // the size before its push. With two typed dummies and a range, the types are 0 and 1, the
        // range 2 and the body 3.
        rangeOf(q.range, n);
        n.body = static_cast<int>(n.kids.size());
        n.kids.push_back(compile(q.body));
        scope_.resize(scope_.size() - q.dummies.size());
        const int body = n.kids.back().sortVar;
        switch (row->body) {
            case BodySort::Bool: solver_.unify(body, solver_.boolS(), "the body of " + text(quantifier)); break;
            case BodySort::Int: solver_.unify(body, solver_.intS(), "the body of " + text(quantifier)); break;
            case BodySort::Set:
                solver_.unify(body, solver_.setS(solver_.fresh()), "the body of " + text(quantifier));
                break;
        }
        // The value has the body's sort: bool for ∀, int for ∑, a set for ⋃.
        n.sortVar = body;
        return n;
    }

    Node comprehension(const model::SetCompr& c) {
        Node n = leaf(Node::K::Comprehension, -1);
        dummies(c.dummies, n);
        rangeOf(c.range, n);
        if (c.term) {
            n.body = static_cast<int>(n.kids.size());
            n.kids.push_back(compile(*c.term));
            n.sortVar = solver_.setS(n.kids.back().sortVar);
        } else if (c.dummies.size() == 1) {
            // Without a term the elements are the values of the single dummy, so a comprehension
            // over x with the range x < 3 is a set of the sort of x; several dummies would leave
            // open which value is meant.
            n.sortVar = solver_.setS(names_[n.binds[0]].sortVar);
        } else {
            throw NotEvaluable("a comprehension of several dummies without a term");
        }
        scope_.resize(scope_.size() - c.dummies.size());
        return n;
    }

    // Needs a closed solver. The flag only rises, so it ends up true when a node anywhere in the
    // tree mentions atoms.
    void resolve(Node& n, bool& usesAtoms) {
        n.sort = solver_.resolve(n.sortVar);
        usesAtoms = usesAtoms || mentionsAtom(n.sort);
        for (Node& k : n.kids) resolve(k, usesAtoms);
    }

    // What each law variable depends on, and which bound names are read outside their binders.
    void dependencies(const std::vector<model::NotOccurs>& provisos) {
        // Keyed by the variable the proviso speaks of: that x does not occur in P puts x into the
        // set of P.
        std::map<std::string, NameSet> excluded;
        for (const model::NotOccurs& p : provisos) {
            for (const Expr& e : p.notOccExprs) {
                for (const std::string& v : model::freeVars(e)) {
                    if (std::find(p.notOccVars.begin(), p.notOccVars.end(), v) != p.notOccVars.end())
                        throw NotEvaluable("a proviso that never holds: " + v + " occurs in itself");
                    excluded[v].insert(p.notOccVars.begin(), p.notOccVars.end());
                }
            }
        }
        for (std::size_t m = 0; m < metas_.size(); ++m) {
            NameSet deps;
            // The union is taken over all occurrences: P under ∀x in one place and under ∃y in
            // another may depend on both x and y unless a proviso rules one out.
            for (const NameSet& s : metaScopes_[m]) deps.insert(s.begin(), s.end());
            for (const std::string& x : excluded[metas_[m].name]) deps.erase(x);
            for (const std::string& d : deps) {
                // The lookup cannot miss, because slot is called for a name before it is put in
                // scope.
                const int z = slotOf_.at(d);
                metas_[m].deps.push_back(z);
                // An occurrence that lies outside the binder of d still needs a value for d. In
                // (∀x :: P) ⇒ P the second P has no x around it, so x is marked as read outside.
                for (const NameSet& s : metaScopes_[m])
                    if (!s.count(d)) names_[z].outerRead = true;
            }
        }
    }
};

}  // namespace

std::set<std::string> boundNames(const model::Expr& formula) {
    NameSet bound, dummies;
    collectBound(formula, bound, dummies);
    return bound;
}

// Each call has a compiler of its own, so sorts and slots of one reading never reach another.
// Throws NotEvaluable, or SortsDisagree where the program's sort clashes with the inferred one.
CompiledLaw compileReading(const model::Law& law, const Reading& reading,
                           const std::vector<model::NotOccurs>& provisos, const sorts::SortSchema& sorts,
                           ReadAs as) {
    return Compiler(law, reading, sorts, as).run(provisos);
}

}  // namespace provana::laws::models
