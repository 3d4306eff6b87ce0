#include "checker/support/TwoSortInstances.h"

#include "model/Builders.h"
#include "model/FreeVars.h"
#include "model/Terms.h"
#include "sorts/LawSorts.h"
#include "sorts/SortInference.h"
#include "sorts/SortSolver.h"

#include <algorithm>
#include <set>
#include <utility>

namespace provana::checker::testing {

namespace {

using model::Expr;
using Kind = sorts::SortSolver::Kind;

// The sorts an instance gives a place: ℤ, ℚ, Bool, sets of ℤ and of ℚ,
// pairs whose first is ℤ and ℚ.
enum class Target { Z, Q, B, SZ, SQ, PZ, PQ };

const char* targetText(Target t) {
    switch (t) {
        case Target::Z: return "ℤ";
        case Target::Q: return "ℚ";
        case Target::B: return "Bool";
        case Target::SZ: return "set(ℤ)";
        case Target::SQ: return "set(ℚ)";
        case Target::PZ: return "ℤ × Bool";
        case Target::PQ: return "ℚ × Bool";
    }
    return "";
}

// A place of a bound name: a binder (its type in the law, if typed), a
// substitution (its replacement), or the name's free occurrences.
struct Site {
    enum class K { Binder, Subst, Free } kind;
    std::string name;
    std::optional<Expr> typeOrReplacement;
    int ordinal = 0;  // among the places of its kind of the name, from 1
};

std::string siteText(const Site& s) {
    switch (s.kind) {
        case Site::K::Binder: return "binder " + std::to_string(s.ordinal);
        case Site::K::Subst: return "substitution " + std::to_string(s.ordinal);
        case Site::K::Free: return "free";
    }
    return "";
}

// An occurrence of a name, with the innermost place that binds each name
// around it (by index into the sites).
struct Occurrence {
    std::string name;
    std::map<std::string, int> bound;
};

// The places and occurrences of a formula, in the order of a walk that
// reads a dummy's type outside its binder and a replacement outside its
// substitution.
struct Shape {
    std::vector<Site> sites;
    std::vector<Occurrence> occurrences;
};

void walk(const Expr& e, std::map<std::string, int> env, Shape& out) {
    auto binders = [&](const std::vector<model::Dummy>& ds) {
        for (const model::Dummy& d : ds)
            if (d.second) walk(*d.second, env, out);
        std::map<std::string, int> inner = env;
        for (const model::Dummy& d : ds) {
            inner[d.first] = static_cast<int>(out.sites.size());
            out.sites.push_back({Site::K::Binder, d.first, d.second});
        }
        return inner;
    };
    if (auto* v = model::as<model::Var>(e)) {
        out.occurrences.push_back({v->name, env});
    } else if (auto* u = model::as<model::Un>(e)) {
        walk(u->operand, env, out);
    } else if (auto* b = model::as<model::Bin>(e)) {
        walk(b->left, env, out);
        walk(b->right, env, out);
    } else if (auto* va = model::as<model::VarArgs>(e)) {
        for (const Expr& a : va->args) walk(a, env, out);
    } else if (auto* t = model::as<model::TypeAnn>(e)) {
        walk(t->expr, env, out);
        walk(t->type, env, out);
    } else if (auto* c = model::as<model::ConjChain>(e)) {
        walk(c->first, env, out);
        for (const auto& link : c->links) walk(link.second, env, out);
    } else if (auto* s = model::as<model::Subst>(e)) {
        for (const Expr& r : s->replacements) walk(r, env, out);
        std::map<std::string, int> inner = env;
        for (std::size_t i = 0; i < s->vars.size(); ++i) {
            inner[s->vars[i]] = static_cast<int>(out.sites.size());
            out.sites.push_back({Site::K::Subst, s->vars[i], s->replacements[i]});
        }
        walk(s->body, inner, out);
    } else if (auto* q = model::as<model::Quant>(e)) {
        const auto inner = binders(q->dummies);
        if (q->range) walk(*q->range, inner, out);
        walk(q->body, inner, out);
    } else if (auto* en = model::as<model::SetEnum>(e)) {
        for (const Expr& a : en->elements) walk(a, env, out);
    } else if (auto* sc = model::as<model::SetCompr>(e)) {
        const auto inner = binders(sc->dummies);
        if (sc->range) walk(*sc->range, inner, out);
        if (sc->term) walk(*sc->term, inner, out);
    }
}

// The formula rebuilt, with the law variables of `values` replaced (they
// are bound nowhere) and, where `apart` names a bound name, each of its
// bindings renamed to name′k (k its place in the walk) and its free
// occurrences to name′free.
class Rebuild {
public:
    Rebuild(const std::map<std::string, Expr>& values, std::string apart) : values_(values), apart_(std::move(apart)) {}

    Expr operator()(const Expr& e) { return go(e, {}); }

private:
    const std::map<std::string, Expr>& values_;
    std::string apart_;
    int site_ = 0;

    std::string renamed(int site) const { return apart_ + "′" + std::to_string(site); }

    std::optional<Expr> opt(const std::optional<Expr>& e, const std::map<std::string, std::string>& env) {
        if (!e) return std::nullopt;
        return go(*e, env);
    }

    std::vector<model::Dummy> dummies(const std::vector<model::Dummy>& ds, std::map<std::string, std::string>& env) {
        std::vector<model::Dummy> out;
        for (const model::Dummy& d : ds) out.push_back({d.first, opt(d.second, env)});
        for (model::Dummy& d : out) {
            const int site = site_++;
            if (!apart_.empty() && d.first == apart_) {
                env[d.first] = renamed(site);
                d.first = renamed(site);
            } else {
                env.erase(d.first);
            }
        }
        return out;
    }

    Expr go(const Expr& e, std::map<std::string, std::string> env) {
        if (auto* v = model::as<model::Var>(e)) {
            if (auto hit = env.find(v->name); hit != env.end()) return model::mkVar(hit->second);
            if (!apart_.empty() && v->name == apart_) return model::mkVar(apart_ + "′free");
            // A value holds no law variable, and no binder: only the bound
            // name, which is renamed where it stands.
            if (auto value = values_.find(v->name); value != values_.end()) return go(value->second, env);
            return e;
        }
        if (auto* u = model::as<model::Un>(e)) return model::mkUn(u->op, go(u->operand, env));
        if (auto* b = model::as<model::Bin>(e)) {
            Expr left = go(b->left, env);
            return model::mkBin(b->op, std::move(left), go(b->right, env));
        }
        if (auto* va = model::as<model::VarArgs>(e)) {
            std::vector<Expr> args;
            for (const Expr& a : va->args) args.push_back(go(a, env));
            return model::mkVarArgs(va->op, std::move(args));
        }
        if (auto* t = model::as<model::TypeAnn>(e)) {
            Expr x = go(t->expr, env);
            return model::mkTypeAnn(std::move(x), go(t->type, env));
        }
        if (auto* c = model::as<model::ConjChain>(e)) {
            Expr first = go(c->first, env);
            std::vector<model::ChainPair> links;
            for (const auto& link : c->links) links.emplace_back(link.first, go(link.second, env));
            return model::mkConjChain(std::move(first), std::move(links));
        }
        if (auto* s = model::as<model::Subst>(e)) {
            std::vector<Expr> replacements;
            for (const Expr& r : s->replacements) replacements.push_back(go(r, env));
            std::vector<std::string> vars = s->vars;
            for (std::string& var : vars) {
                const int site = site_++;
                if (!apart_.empty() && var == apart_) {
                    env[var] = renamed(site);
                    var = renamed(site);
                } else {
                    env.erase(var);
                }
            }
            return model::mkSubst(go(s->body, env), std::move(vars), std::move(replacements));
        }
        if (auto* q = model::as<model::Quant>(e)) {
            std::vector<model::Dummy> ds = dummies(q->dummies, env);
            std::optional<Expr> range = opt(q->range, env);
            return model::mkQuant(q->quantifier, std::move(ds), std::move(range), go(q->body, env));
        }
        if (auto* en = model::as<model::SetEnum>(e)) {
            std::vector<Expr> elements;
            for (const Expr& a : en->elements) elements.push_back(go(a, env));
            return model::mkSetEnum(std::move(elements));
        }
        if (auto* sc = model::as<model::SetCompr>(e)) {
            std::vector<model::Dummy> ds = dummies(sc->dummies, env);
            std::optional<Expr> range = opt(sc->range, env);
            return model::mkSetCompr(std::move(ds), std::move(range), opt(sc->term, env));
        }
        return e;
    }
};

Expr num(long n) { return model::mkIntLit(mpz_class(n)); }
Expr half(long n) { return model::mkBin(U'/', num(n), num(2)); }
Expr minusOne() { return model::mkUn(U'₋', num(1)); }

// A formula (or a number, or a set, as the carrier's sort is) over the name
// that gives it the target sort; two variants, so that two carriers of one
// instance stand for two different formulas.
std::optional<Expr> form(Kind carrier, Target t, const std::string& name, int variant) {
    const Expr v = model::mkVar(name);
    const bool first = variant % 2 == 0;
    const Expr integer = first ? model::mkBin(U'+', v, num(0)) : model::mkBin(U'·', v, num(1));
    const Expr rational = model::mkBin(U'+', v, half(first ? 1 : 3));
    auto pair = [&](const Expr& component) {
        return model::mkBin(U'=', v, model::tuple({component, first ? model::trueOp() : model::falseOp()}));
    };
    std::optional<Expr> number, boolean;
    switch (t) {
        case Target::Z:
            number = integer;
            boolean = model::mkBin(U'=', integer, v);
            break;
        case Target::Q:
            number = rational;
            boolean = model::mkBin(U'=', v, half(first ? 1 : 3));
            break;
        case Target::B:
            boolean = first ? model::mkBin(U'∨', v, model::mkUn(U'¬', v)) : model::mkBin(U'⇒', v, v);
            break;
        case Target::SZ: boolean = model::mkBin(U'∈', first ? minusOne() : num(2), v); break;
        case Target::SQ: boolean = model::mkBin(U'∈', half(first ? 1 : 3), v); break;
        case Target::PZ: boolean = pair(first ? minusOne() : num(2)); break;
        case Target::PQ: boolean = pair(half(first ? 1 : 3)); break;
    }
    switch (carrier) {
        case Kind::Bool:
        case Kind::Any: return boolean;
        case Kind::Num:
        case Kind::SetOrNum: return number;
        case Kind::Set:
            if (number) return model::mkSetEnum({*number});
            if (boolean) return model::mkSetEnum({*boolean});
            break;
        default: break;
    }
    return std::nullopt;
}

// The type of a typed binder of the target sort, where there is one.
std::optional<Expr> typeOf(Target t) {
    switch (t) {
        case Target::Z: return model::integer();
        case Target::Q: return model::rational();
        case Target::B: return model::boolOp();
        case Target::SZ: return model::power(model::integer());
        case Target::SQ: return model::power(model::rational());
        default: return std::nullopt;
    }
}

// A value of the target sort, where there is one.
std::optional<Expr> valueOf(Target t) {
    switch (t) {
        case Target::Z: return minusOne();
        case Target::Q: return half(1);
        case Target::B: return model::trueOp();
        case Target::SZ: return model::mkSetEnum({minusOne()});
        case Target::SQ: return model::mkSetEnum({half(1)});
        default: return std::nullopt;
    }
}

// A sort read at a place: open (nothing decides it), a number sort, Bool,
// a set or a tuple of sorts read, or another sort.
struct Read {
    enum class K { Open, Num, Bool, Set, Tuple, Other } kind = K::Open;
    sorts::NumLevel level = sorts::NumLevel::Nat;
    std::vector<Read> parts;
};

Read readSort(const sorts::SortSolver& s, sorts::SortSolver::Id id, int depth = 0) {
    Read r;
    switch (s.kind(id)) {
        case Kind::Num:
            r.kind = Read::K::Num;
            r.level = s.lowest(id);
            return r;
        case Kind::Bool: r.kind = Read::K::Bool; return r;
        case Kind::Set:
        case Kind::Tuple:
            r.kind = s.kind(id) == Kind::Set ? Read::K::Set : Read::K::Tuple;
            if (depth > 8) return Read{};
            for (std::size_t i = 0; i < s.arity(id); ++i) r.parts.push_back(readSort(s, s.arg(id, i), depth + 1));
            return r;
        case Kind::Any:
        case Kind::SetOrNum: return r;
        default: r.kind = Read::K::Other; return r;
    }
}

std::string readText(const Read& r) {
    switch (r.kind) {
        case Read::K::Open: return "α";
        case Read::K::Num: return std::string(sorts::levelSymbol(r.level));
        case Read::K::Bool: return "Bool";
        case Read::K::Set: return "set(" + readText(r.parts.at(0)) + ")";
        case Read::K::Tuple: {
            std::string out;
            for (std::size_t i = 0; i < r.parts.size(); ++i) out += (i ? " × " : "") + readText(r.parts[i]);
            return out;
        }
        case Read::K::Other: return "a function";
    }
    return "";
}

// Whether the two sorts can be one (an open part is any sort); with
// `below`, whether a value of the first may stand where the second is read:
// a number of a lower sort, in a set or a tuple too.
bool fits(const Read& a, const Read& b, bool below) {
    if (a.kind == Read::K::Open || b.kind == Read::K::Open) return true;
    if (a.kind != b.kind || a.parts.size() != b.parts.size()) return false;
    if (a.kind == Read::K::Num) return below ? a.level <= b.level : a.level == b.level;
    if (a.kind == Read::K::Other) return false;
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        if (!fits(a.parts[i], b.parts[i], below)) return false;
    return true;
}
bool sameSort(const Read& a, const Read& b) { return fits(a, b, false); }

// The law and what the generator knows of it.
class Generator {
public:
    Generator(const laws::LawTerm& law, Skipped& skipped) : law_(law), skipped_(skipped) {
        walk(law.first.formula, {}, shape_);
        for (const Site& s : shape_.sites) boundNames_.insert(s.name);
        provisos_ = model::lawProvisos(law.first);
        sorts_ = sorts::lawSorts(law.second, sorts::lawSortMarks(law.first));
        if (auto* b = model::as<model::Bin>(law.first.formula); b && (b->op == U'=' || b->op == U'≡'))
            sides_ = {b->left, b->right};
    }

    std::vector<TwoSortRow> rows() {
        std::vector<TwoSortRow> out;
        std::map<std::string, int> occurrences;
        for (const Occurrence& o : shape_.occurrences) ++occurrences[o.name];
        for (const auto& [name, count] : occurrences) {
            if (boundNames_.count(name)) continue;
            if (count >= 2)
                ++skipped_["a law variable bound nowhere: its places differ only through the names bound around them"];
        }
        for (const std::string& name : boundNames_) {
            std::vector<int> places;
            int binders = 0, substs = 0;
            for (std::size_t i = 0; i < shape_.sites.size(); ++i) {
                Site& s = shape_.sites[i];
                if (s.name != name) continue;
                s.ordinal = s.kind == Site::K::Binder ? ++binders : ++substs;
                places.push_back(static_cast<int>(i));
            }
            if (std::any_of(shape_.occurrences.begin(), shape_.occurrences.end(),
                            [&](const Occurrence& o) { return o.name == name && !o.bound.count(name); })) {
                freeSite_ = Site{Site::K::Free, name, std::nullopt, 1};
                places.push_back(freeIndex);
            } else {
                freeSite_.reset();
            }
            if (places.size() < 2) {
                if (occurrences[name] >= 1)
                    ++skipped_["a bound name of one binding: its occurrences are one variable"];
                continue;
            }
            for (std::size_t i = 0; i < places.size(); ++i)
                for (std::size_t j = i + 1; j < places.size(); ++j) pairRows(name, places, places[i], places[j], out);
        }
        return out;
    }

private:
    static constexpr int freeIndex = -1;

    const laws::LawTerm& law_;
    Skipped& skipped_;
    Shape shape_;
    std::set<std::string> boundNames_;
    std::vector<model::NotOccurs> provisos_;
    std::optional<sorts::SortSchema> sorts_;
    std::optional<std::pair<Expr, Expr>> sides_;
    std::optional<Site> freeSite_;  // of the name whose rows are made

    const Site& site(int i) const { return i == freeIndex ? *freeSite_ : shape_.sites[static_cast<std::size_t>(i)]; }
    static bool isValue(const Site& s) { return s.kind != Site::K::Binder; }

    bool barred(const std::string& name, const std::string& var) const {
        for (const model::NotOccurs& p : provisos_) {
            if (std::find(p.notOccVars.begin(), p.notOccVars.end(), name) == p.notOccVars.end()) continue;
            if (model::freeVarss(p.notOccExprs).count(var)) return true;
        }
        return false;
    }

    Kind lawKind(const std::string& var) const {
        if (!sorts_) return Kind::Any;
        const auto* root = sorts_->root(var);
        if (!root) return Kind::Any;
        return sorts_->nodes[static_cast<std::size_t>(root->second)].kind;
    }

    // What an instance replaces, and the context around it.
    struct Plan {
        std::map<std::string, Expr> values;
        std::optional<model::Dummy> context;
        int forms = 0;
        std::vector<std::string> carriers;  // the law variables that stand for formulas over the name
    };

    // Whether the law variable stands at two places of the name or more.
    bool atTwoPlaces(const std::string& name, const std::string& var) const {
        std::set<int> places;
        for (const Occurrence& o : shape_.occurrences) {
            if (o.name != var) continue;
            auto at = o.bound.find(name);
            places.insert(at == o.bound.end() ? freeIndex : at->second);
        }
        return places.size() >= 2;
    }

    // Gives the place of the name the target sort, by the carrier of the
    // given rank where the place is an untyped binder; false where nothing
    // can. `carriers` is set to the number of carriers the place has.
    bool set(const std::string& name, int place, Target t, std::size_t rank, Plan& plan, std::size_t& carriers) const {
        carriers = 1;
        const Site& s = site(place);
        auto lawVariable = [&](const std::optional<Expr>& e) -> const std::string* {
            if (!e) return nullptr;
            auto* v = model::as<model::Var>(*e);
            if (!v || boundNames_.count(v->name) || plan.values.count(v->name)) return nullptr;
            return &v->name;
        };
        switch (s.kind) {
            case Site::K::Free:
                if (plan.context || !typeOf(t)) return false;
                plan.context = model::Dummy{name, typeOf(t)};
                return true;
            case Site::K::Subst:
                if (const std::string* e = lawVariable(s.typeOrReplacement); e && valueOf(t)) {
                    plan.values[*e] = *valueOf(t);
                    return true;
                }
                return false;
            case Site::K::Binder:
                if (s.typeOrReplacement) {
                    if (const std::string* type = lawVariable(s.typeOrReplacement); type && typeOf(t)) {
                        plan.values[*type] = *typeOf(t);
                        return true;
                    }
                    return false;
                }
                break;
        }
        // A carrier: a law variable under the binder that the name may occur
        // in and that can stand for a formula of the sort; those under this
        // binder alone first.
        std::vector<std::pair<bool, std::string>> found;
        for (const Occurrence& o : shape_.occurrences) {
            auto at = o.bound.find(name);
            if (at == o.bound.end() || at->second != place || boundNames_.count(o.name) || plan.values.count(o.name) ||
                barred(name, o.name) || !form(lawKind(o.name), t, name, 0))
                continue;
            auto underThisOne = [&](const Occurrence& p) {
                if (p.name != o.name) return true;
                auto b = p.bound.find(name);
                return b != p.bound.end() && b->second == place;
            };
            const bool alone = std::all_of(shape_.occurrences.begin(), shape_.occurrences.end(), underThisOne);
            found.emplace_back(!alone, o.name);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        carriers = found.size();
        if (rank >= found.size()) return false;
        const std::string& carrier = found[rank].second;
        plan.values[carrier] = *form(lawKind(carrier), t, name, plan.forms++);
        plan.carriers.push_back(carrier);
        return true;
    }

    // The sorts that the instance gives the places of the name, read as the
    // author's formula is read; nothing where it has no sort.
    std::optional<std::vector<Read>> readPlaces(const std::string& name, const std::vector<int>& places,
                                                const Plan& plan) const {
        Rebuild apart(plan.values, name);
        Expr probe = apart(law_.first.formula);
        if (plan.context)
            probe = model::mkQuant(U'∀', {{name + "′free", plan.context->second}}, std::nullopt, probe);
        const matching::Term term = model::toTerm(probe);
        // Read as the author's formulas are read.
        sorts::SortSolver s;
        s.softReading(true);
        sorts::NameSorts free;
        std::vector<std::pair<std::string, sorts::SortSolver::Id>> bindings;
        const sorts::SortSolver::Mark mark = s.mark();
        {
            sorts::TermSorter w(s, free);
            w.explain(false);
            if (!w.infer(term)) return std::nullopt;
            for (const auto& [n, id] : w.bindings()) bindings.emplace_back(std::string(n), id);
        }
        if (s.cyclicSince(mark) || !s.finishReading(mark)) return std::nullopt;
        s.commit(mark);
        std::vector<Read> out;
        for (int place : places) {
            const std::string renamed = name + "′" + (place == freeIndex ? "free" : std::to_string(place));
            std::optional<sorts::SortSolver::Id> id;
            for (const auto& [n, i] : bindings)
                if (n == renamed) id = i;
            if (!id)
                if (auto hit = free.find(renamed); hit != free.end()) id = hit->second;
            out.push_back(id ? readSort(s, *id) : Read{});
        }
        return out;
    }

    // Whether the sorts read make no instance: two binders at two sorts, or
    // a value above a binder's sort.
    bool wrong(const std::vector<int>& places, const std::vector<Read>& read) const {
        for (std::size_t i = 0; i < places.size(); ++i)
            for (std::size_t j = 0; j < places.size(); ++j) {
                if (i == j || read[i].kind == Read::K::Open || read[j].kind == Read::K::Open) continue;
                const bool vi = isValue(site(places[i])), vj = isValue(site(places[j]));
                if (!vi && !vj && !sameSort(read[i], read[j])) return true;
                if (vi && !vj && !fits(read[i], read[j], true)) return true;
            }
        return false;
    }

    void pairRows(const std::string& name, const std::vector<int>& places, int a, int b, std::vector<TwoSortRow>& out) {
        if (isValue(site(a)) && isValue(site(b))) {
            ++skipped_["two values of one name and no binder between them: both lie below its one sort"];
            return;
        }
        const std::pair<Target, Target> targets[] = {
            {Target::Z, Target::Q},   {Target::Q, Target::Z},   {Target::B, Target::Z},
            {Target::SZ, Target::SQ}, {Target::SQ, Target::SZ}, {Target::PZ, Target::PQ},
            {Target::PQ, Target::PZ}, {Target::Z, Target::Z}};
        for (const auto& [ta, tb] : targets) {
            // Each carrier of the first place, then each of the second.
            for (std::size_t ra = 0, na = 1; ra < na; ++ra) {
                for (std::size_t rb = 0, nb = 1; rb < nb; ++rb) {
                    Plan plan;
                    if (set(name, a, ta, ra, plan, na) && set(name, b, tb, rb, plan, nb)) {
                        addRow(name, places, {a, ta}, {b, tb}, plan, out);
                    } else if (ra == 0 && rb == 0) {
                        ++skipped_["a place whose sort no instance of the law sets"];
                    }
                }
            }
        }
    }

    // The row of the plan that gives the places a and b their targets,
    // unless the instance has no sort or its places read one sort, or an
    // equal row was made already.
    void addRow(const std::string& name, const std::vector<int>& places, std::pair<int, Target> a,
                std::pair<int, Target> b, const Plan& plan, std::vector<TwoSortRow>& out) {
        const auto read = readPlaces(name, places, plan);
        if (!read) {
            ++skipped_["the instance has no sort"];
            return;
        }
        auto readAt = [&](int place) {
            return (*read)[static_cast<std::size_t>(std::find(places.begin(), places.end(), place) - places.begin())];
        };
        if (a.second != b.second && sameSort(readAt(a.first), readAt(b.first))) {
            ++skipped_["the two places read one sort"];
            return;
        }
        TwoSortRow row;
        row.label = name + ": " + siteText(site(a.first)) + " at " + targetText(a.second) + ", " +
                    siteText(site(b.first)) + " at " + targetText(b.second);
        Rebuild instantiate(plan.values, "");
        row.instance = instantiate(law_.first.formula);
        if (sides_) {
            Rebuild left(plan.values, ""), right(plan.values, "");
            row.sides = std::make_pair(left(sides_->first), right(sides_->second));
        }
        row.context = plan.context;
        row.wrong = wrong(places, *read);
        row.sharedCarrier = std::any_of(plan.carriers.begin(), plan.carriers.end(),
                                        [&](const std::string& c) { return atTwoPlaces(name, c); });
        for (std::size_t i = 0; i < places.size(); ++i)
            row.read += (i ? ", " : "") + siteText(site(places[i])) + " " + readText((*read)[i]);
        const bool seen = std::any_of(out.begin(), out.end(), [&](const TwoSortRow& r) {
            return r.read == row.read && model::toTerm(r.instance) == model::toTerm(row.instance) &&
                   r.context.has_value() == row.context.has_value();
        });
        if (!seen) out.push_back(std::move(row));
    }
};

}  // namespace

std::vector<TwoSortRow> twoSortRows(const laws::LawTerm& law, Skipped& skipped) {
    return Generator(law, skipped).rows();
}

}  // namespace provana::checker::testing
