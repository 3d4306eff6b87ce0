#include "matching/Term.h"

#include <algorithm>
#include <bit>
#include <mutex>

#include "InternalError.h"

namespace provana::matching {

namespace {

// Comparing argument lists element by element is work that a budget counts.
std::strong_ordering compareArgs(const std::vector<Term>& xs, const std::vector<Term>& ys) {
    const std::size_t n = std::min(xs.size(), ys.size());
    spendWork(1 + n / 4);
    for (std::size_t i = 0; i < n; ++i) {
        auto c = compareTerm(xs[i], ys[i]);
        if (c != 0) return c;
    }
    return xs.size() <=> ys.size();
}

bool argsEqual(const std::vector<Term>& xs, const std::vector<Term>& ys) {
    if (xs.size() != ys.size()) return false;
    spendWork(1 + xs.size() / 4);
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!termEquals(xs[i], ys[i])) return false;
    return true;
}

// The arguments a term contributes to an AC node of op.
void contribute(char32_t op, const Term& t, std::vector<Term>& out) {
    if (auto* ac = t.get<AC>(); ac && ac->op == op)
        out.insert(out.end(), ac->args.begin(), ac->args.end());
    else
        out.push_back(t);
}

// Calls f with the name of every variable leaf of t, in order, repeats kept.
template <class F>
void forEachVarName(const Term& t, F& f) {
    switch (t.kind()) {
        case TermKind::Const: return;
        case TermKind::Var: f(t.name()); return;
        case TermKind::C: {
            auto& c = *t.get<C>();
            forEachVarName(c.left, f);
            forEachVarName(c.right, f);
            return;
        }
        default:
            for (auto& a : t.args()) forEachVarName(a, f);
    }
}

void collectVars(const Term& t, VarSet& out) {
    auto insert = [&](const std::string& name) { out.insert(name); };
    forEachVarName(t, insert);
}

}  // namespace

namespace {

inline std::size_t mix(std::size_t h, std::size_t x) {
    h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// The lowest bit of a hash: whether the term holds a fresh-form name.
constexpr std::size_t freshFormBit = 1;
inline std::size_t withFreshFormBit(std::size_t h, bool holds) { return (h & ~freshFormBit) | (holds ? freshFormBit : 0); }

std::size_t hashArgs(std::size_t seed, char32_t op, const std::vector<Term>& args) {
    std::size_t h = mix(seed, op);
    std::size_t fresh = 0;
    for (auto& a : args) {
        h = mix(h, a.hash());
        fresh |= a.hash();
    }
    return withFreshFormBit(h, (fresh & freshFormBit) != 0);
}

std::size_t varHash(const Name& name) { return withFreshFormBit(mix(0x5005, name.textHash()), name.freshForm()); }


}  // namespace

std::optional<std::uint64_t> freshNamePosition(std::string_view name) {
    if (name.size() < 2 || name.size() > 20 || name[0] != 'v' || name[1] < '1' || name[1] > '9') return std::nullopt;
    std::uint64_t n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        char ch = name[i];
        if (ch < '0' || ch > '9') return std::nullopt;
        std::uint64_t d = static_cast<std::uint64_t>(ch - '0');
        if (n > (UINT64_MAX - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

Const::Const(mpz_class v) : value(std::move(v)) {
    const mpz_srcptr z = value.get_mpz_t();
    // Making the print walks the limbs.
    if (mpz_size(z) > 8) spendWork(mpz_size(z) / 8);
    print = leafPrint(mpz_limbs_read(z), mpz_size(z) * sizeof(mp_limb_t), static_cast<std::uint64_t>(mpz_sgn(z) + 2));
}

std::size_t hashOf(const Const& alt) {
    const mpz_srcptr z = alt.value.get_mpz_t();
    std::size_t h = mix(mix(0x1001, mpz_get_ui(z)), static_cast<std::size_t>(mpz_size(z) * 2 + (mpz_sgn(z) < 0)));
    // The lowest limb and the length alone tell most constants apart; the
    // print tells the longer ones apart by all their limbs.
    if (mpz_size(z) > 1) h = mix(h, alt.print.a);
    return withFreshFormBit(h, false);
}
std::size_t hashOf(const Appl& alt) { return hashArgs(0x2002, alt.op, alt.args); }
std::size_t hashOf(const AC& alt) { return hashArgs(0x3003, alt.op, alt.args); }
std::size_t hashOf(const C& alt) {
    return withFreshFormBit(mix(mix(mix(0x4004, alt.op), alt.left.hash()), alt.right.hash()),
                            ((alt.left.hash() | alt.right.hash()) & freshFormBit) != 0);
}
std::size_t hashOf(const Var& alt) { return varHash(alt.name); }

namespace {

// The bit that stands for a symbol with this hash: one of the 62 lower bits.
std::uint64_t symbolBit(std::size_t h) { return std::uint64_t{1} << (((h * 0x9e3779b97f4a7c15ULL) >> 32) % 62); }

// The bit of an operator: the highest bit is the pending substitution's
// alone, so that whether a term holds one is read off its bits exactly.
std::uint64_t opBit(char32_t op) { return op == substitutionOp ? substitutionBit : symbolBit(op); }

// The bits that a node of the operator adds to its arguments': its own,
// and binderBit for an operator that binds names.
std::uint64_t nodeBits(char32_t op) { return opBit(op) | (bindsNames(op) ? binderBit : 0); }

std::uint64_t argBits(std::uint64_t bits, const std::vector<Term>& args) {
    for (auto& a : args) bits |= a.symbolBits();
    return bits;
}

}  // namespace

std::uint64_t operatorBit(char32_t op) { return opBit(op); }

bool bindsNames(char32_t op) {
    switch (op) {
        case U'∀': case U'∃': case U'∑': case U'∏': case U'⋂': case U'⋃':
        case U'⇊': case U'⇈': case U'≣': case U'★': case U'⨃':
            return true;
        default:
            return false;
    }
}

std::uint64_t symbolBitsOf(const Const& alt) { return symbolBit(hashOf(alt)); }
std::uint64_t symbolBitsOf(const Appl& alt) { return argBits(nodeBits(alt.op), alt.args); }
std::uint64_t symbolBitsOf(const AC& alt) { return argBits(nodeBits(alt.op), alt.args); }
std::uint64_t symbolBitsOf(const C& alt) { return nodeBits(alt.op) | alt.left.symbolBits() | alt.right.symbolBits(); }
std::uint64_t symbolBitsOf(const Var& alt) { return symbolBit(alt.name.textHash()); }

HashAndBits hashAndBitsOf(const Const& alt) {
    const std::size_t h = hashOf(alt);
    return {h, symbolBit(h)};
}
HashAndBits hashAndBitsOf(const Var& alt) { return {varHash(alt.name), symbolBit(alt.name.textHash())}; }

namespace {
// hashArgs and argBits over one walk of the arguments.
HashAndBits argsHashAndBits(std::size_t seed, char32_t op, const std::vector<Term>& args) {
    std::size_t h = mix(seed, op);
    std::size_t fresh = 0;
    std::uint64_t bits = nodeBits(op);
    for (const Term& a : args) {
        const TermNode& n = a.node();
        h = mix(h, n.hash);
        fresh |= n.hash;
        bits |= n.symbolBits;
    }
    return {withFreshFormBit(h, (fresh & freshFormBit) != 0), bits};
}
}  // namespace

HashAndBits hashAndBitsOf(const Appl& alt) { return argsHashAndBits(0x2002, alt.op, alt.args); }
HashAndBits hashAndBitsOf(const AC& alt) { return argsHashAndBits(0x3003, alt.op, alt.args); }

void* node_blocks_detail::newChunk(std::size_t size, std::size_t count) {
    // Chunks are never given back: term nodes held by objects of static
    // duration may end after every other object. The list keeps them
    // reachable to the end of the run.
    static std::mutex guard;
    static std::vector<void*>& chunks = *new std::vector<void*>;
    void* chunk = ::operator new(size * count);
    const std::lock_guard<std::mutex> hold(guard);
    chunks.push_back(chunk);
    return chunk;
}

namespace {
// On this thread: 0 while no node is ending; else 1 or the last node waiting
// to end, each waiting node holding the next in its count of handles (spent,
// as it has none), the list ending at 1.
thread_local std::uintptr_t waitingToEnd = 0;
}  // namespace

void Term::destroy(const TermNode* node) noexcept {
    if (waitingToEnd != 0) {
        node->handles = waitingToEnd;
        waitingToEnd = reinterpret_cast<std::uintptr_t>(node);
        return;
    }
    waitingToEnd = 1;
    for (;;) {
        node->~TermNode();
        TermNodeBlocks::give(const_cast<TermNode*>(node));
        if (waitingToEnd == 1) break;
        node = reinterpret_cast<const TermNode*>(waitingToEnd);
        waitingToEnd = node->handles;
    }
    waitingToEnd = 0;
}

void throwWrongAlternative(const char* field) {
    throw InternalError(std::string("Internal error: term has no field ") + field);
}

bool termEqualsDeep(const Term& x, const Term& y) {
    const auto& ax = x.node().alt;
    const auto& ay = y.node().alt;
    if (ax.index() != ay.index()) return false;
    switch (ax.index()) {
        case 0: return constantsEqual(*std::get_if<Const>(&ax), *std::get_if<Const>(&ay));
        case 1: {
            auto* a = std::get_if<Appl>(&ax);
            auto* b = std::get_if<Appl>(&ay);
            return a->op == b->op && argsEqual(a->args, b->args);
        }
        case 2: {
            auto* a = std::get_if<AC>(&ax);
            auto* b = std::get_if<AC>(&ay);
            return a->op == b->op && argsEqual(a->args, b->args);
        }
        case 3: {
            auto* a = std::get_if<C>(&ax);
            auto* b = std::get_if<C>(&ay);
            return a->op == b->op && termEquals(a->left, b->left) && termEquals(a->right, b->right);
        }
        default: return std::get_if<Var>(&ax)->name == std::get_if<Var>(&ay)->name;  // interned
    }
}

std::strong_ordering compareTermDeep(const Term& x, const Term& y) {
    const auto& ax = x.node().alt;
    const auto& ay = y.node().alt;
    if (ax.index() != ay.index()) return ax.index() <=> ay.index();
    switch (ax.index()) {
        case 0: return compareConstants(*std::get_if<Const>(&ax), *std::get_if<Const>(&ay));
        case 1: {
            auto* a = std::get_if<Appl>(&ax);
            auto* b = std::get_if<Appl>(&ay);
            if (a->op != b->op) return a->op <=> b->op;
            return compareArgs(a->args, b->args);
        }
        case 2: {
            auto* a = std::get_if<AC>(&ax);
            auto* b = std::get_if<AC>(&ay);
            if (a->op != b->op) return a->op <=> b->op;
            return compareArgs(a->args, b->args);
        }
        case 3: {
            auto* a = std::get_if<C>(&ax);
            auto* b = std::get_if<C>(&ay);
            if (a->op != b->op) return a->op <=> b->op;
            auto c = compareTerm(a->left, b->left);
            if (c != 0) return c;
            return compareTerm(a->right, b->right);
        }
        default: return compareNames(std::get_if<Var>(&ax)->name, std::get_if<Var>(&ay)->name);
    }
}

bool constantsEqual(const Const& a, const Const& b) {
    if (a.print != b.print) return false;
    const std::size_t limbs = mpz_size(a.value.get_mpz_t());
    if (limbs > 8) spendWork(limbs / 8);
    return cmp(a.value, b.value) == 0;
}

std::strong_ordering compareConstants(const Const& a, const Const& b) {
    const std::size_t limbs = mpz_size(a.value.get_mpz_t());
    if (limbs > 8 && limbs == mpz_size(b.value.get_mpz_t())) spendWork(limbs / 8);
    return cmp(a.value, b.value) <=> 0;
}

Term var(std::string_view name) { return Term(Var{Name(name)}); }

Term apply(char32_t op, std::vector<Term> args) { return Term(Appl{op, std::move(args)}); }

std::optional<std::string> unVar(const Term& t) {
    if (auto* v = t.get<Var>()) return v->name.text();
    return std::nullopt;
}

Term mkAC(char32_t op, std::vector<Term> args) {
    if (args.empty()) throw InternalError("``Impossible'': mkAC []");
    if (args.size() == 1) return std::move(args.front());
    return Term(AC{op, std::move(args)});
}

Term applyAC(char32_t op, const Term& x, const Term& y) {
    // Each contribution is one argument or the sorted argument list of an op node.
    const Term* xs = &x;
    const Term* xe = xs + 1;
    const Term* ys = &y;
    const Term* ye = ys + 1;
    if (auto* ac = x.get<AC>(); ac && ac->op == op) {
        xs = ac->args.data();
        xe = xs + ac->args.size();
    }
    if (auto* ac = y.get<AC>(); ac && ac->op == op) {
        ys = ac->args.data();
        ye = ys + ac->args.size();
    }
    std::vector<Term> merged;
    merged.reserve(static_cast<std::size_t>((xe - xs) + (ye - ys)));
    // The merge of two ascending lists; on a tie the element of the second list
    // comes first (equal terms are equal trees, so this cannot show).
    while (xs != xe && ys != ye) {
        if (compareTerm(*xs, *ys) < 0)
            merged.push_back(*xs++);
        else
            merged.push_back(*ys++);
    }
    merged.insert(merged.end(), xs, xe);
    merged.insert(merged.end(), ys, ye);
    // The merge compared and copied every argument, beside what building the node costs.
    spendWork(1 + merged.size() / 4);
    return Term(AC{op, std::move(merged)});
}

void sortTerms(std::vector<Term>::iterator first, std::vector<Term>::iterator last) {
    if (last - first > 16) {
        std::stable_sort(first, last, termOrder);
        return;
    }
    for (auto i = first; i != last; ++i)
        for (auto j = i; j != first && termOrder(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
}

Term applyACs(char32_t op, const std::vector<Term>& ts) {
    if (ts.empty()) throw InternalError("Internal error: applyACs called with an empty list");
    if (ts.size() == 1) return ts.front();
    if (ts.size() == 2) return applyAC(op, ts[0], ts[1]);
    // Folding applyAC from the right yields the ascending list of all
    // contributions; equal terms are equal trees, so one sort gives the same node.
    std::size_t count = 0;
    for (auto& t : ts) count += ACParts::countOf(op, t);
    std::vector<Term> all;
    all.reserve(count);
    for (auto& t : ts) contribute(op, t, all);
    // The contributions copied, and sorted by about count·log(count) comparisons.
    spendWork(1 + count * std::bit_width(count) / 4);
    sortTerms(all.begin(), all.end());
    return Term(AC{op, std::move(all)});
}

Term applyACsTaking(char32_t op, std::vector<Term> ts) {
    const bool flat = std::none_of(ts.begin(), ts.end(), [op](const Term& t) {
        const auto* ac = t.get<AC>();
        return ac && ac->op == op;
    });
    if (!flat || ts.size() < 2) return applyACs(op, ts);
    if (ts.size() == 2) {
        // applyAC's merge of two single contributions: on a tie the second comes first.
        if (compareTerm(ts[0], ts[1]) >= 0) std::swap(ts[0], ts[1]);
    } else {
        // About n·log(n) comparisons.
        spendWork(1 + ts.size() * std::bit_width(ts.size()) / 4);
        sortTerms(ts.begin(), ts.end());
    }
    return Term(AC{op, std::move(ts)});
}

void ACParts::add(const Term& t) { contribute(op_, t, args_); }

std::size_t ACParts::countOf(char32_t op, const Term& t) {
    const auto* ac = t.get<AC>();
    return ac && ac->op == op ? ac->args.size() : 1;
}

Term ACParts::build() && {
    if (args_.size() < 2) throw InternalError("Internal error: an AC node of fewer than two arguments");
    const std::size_t n = args_.size();
    // Each argument was copied in, and is compared with the one before it.
    spendWork(1 + n / 2);
    if (!std::is_sorted(args_.begin(), args_.end(), termOrder)) {
        spendWork(n * std::bit_width(n) / 4);
        sortTerms(args_.begin(), args_.end());
    }
    return Term(AC{op_, std::move(args_)});
}

Term applyC(char32_t op, const Term& a, const Term& b) {
    if (compareTerm(a, b) > 0) return Term(C{op, b, a});
    return Term(C{op, a, b});
}

Term applyCs(char32_t op, const std::vector<Term>& ts) {
    if (ts.size() != 2)
        throw InternalError("Internal error: applyCs called with " + std::to_string(ts.size()) + " arguments");
    return applyC(op, ts[0], ts[1]);
}

VarSet vars(const Term& t) {
    VarSet out;
    collectVars(t, out);
    return out;
}

bool allVars(const std::function<bool(const std::string&)>& test, const Term& t) {
    switch (t.kind()) {
        case TermKind::Const: return true;
        case TermKind::Var: return test(t.name());
        case TermKind::C: {
            auto& c = *t.get<C>();
            return allVars(test, c.left) && allVars(test, c.right);
        }
        default:
            for (auto& a : t.args())
                if (!allVars(test, a)) return false;
            return true;
    }
}

bool noNewVars(const Equation& e) {
    // Looked at for every rule made: a name is interned, so the address of
    // its text stands for it, and a sorted list of those finds it.
    std::vector<const std::string*> left, right;
    auto pushLeft = [&](const std::string& name) { left.push_back(&name); };
    auto pushRight = [&](const std::string& name) { right.push_back(&name); };
    forEachVarName(e.first, pushLeft);
    forEachVarName(e.second, pushRight);
    std::sort(left.begin(), left.end(), std::less<>());
    for (const std::string* v : right)
        if (!std::binary_search(left.begin(), left.end(), v, std::less<>())) return false;
    return true;
}

bool varInTerm(std::string_view v, const Term& t) {
    switch (t.kind()) {
        case TermKind::Const: return false;
        case TermKind::Var: return t.name() == v;
        case TermKind::C: {
            auto& c = *t.get<C>();
            return varInTerm(v, c.left) || varInTerm(v, c.right);
        }
        default:
            for (auto& a : t.args())
                if (varInTerm(v, a)) return true;
            return false;
    }
}

std::size_t termSize(const Term& t) {
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var: return 1;
        case TermKind::C: return 4;
        default: return 2 + t.args().size();
    }
}

std::strong_ordering compareBySize(const Term& x, const Term& y) { return termSize(y) <=> termSize(x); }

std::strong_ordering compareTermPair(const Equation& x, const Equation& y) {
    auto c = compareBySize(x.first, y.first);
    if (c != 0) return c;
    return compareBySize(y.second, x.second);
}

bool headEqual(const Term& p, const Term& t) {
    const auto& ap = p.node().alt;
    const auto& at = t.node().alt;
    if (ap.index() != at.index()) return false;
    switch (ap.index()) {
        case 0: return constantsEqual(*std::get_if<Const>(&ap), *std::get_if<Const>(&at));
        case 1: return std::get_if<Appl>(&ap)->op == std::get_if<Appl>(&at)->op;
        case 2: return std::get_if<AC>(&ap)->op == std::get_if<AC>(&at)->op;
        case 3: return std::get_if<C>(&ap)->op == std::get_if<C>(&at)->op;
        default: return false;
    }
}

bool findOp(const Term& p, const std::vector<Term>& ts, const FindOpSink& sink) {
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (!headEqual(p, ts[i])) continue;
        if (!sink(ts[i], withoutPosition(ts, i))) return false;
    }
    return true;
}

bool findInAC(char32_t op, const Term& t, const std::vector<Term>& ts, const FindInACSink& sink) {
    for (std::size_t i = 0; i < ts.size(); ++i) {
        auto* ac = ts[i].get<AC>();
        if (!ac || ac->op != op) continue;
        auto hit = std::find_if(ac->args.begin(), ac->args.end(), [&](const Term& a) { return termEquals(t, a); });
        if (hit == ac->args.end()) continue;
        const auto at = static_cast<std::size_t>(hit - ac->args.begin());
        if (!sink(withoutPosition(ac->args, at), withoutPosition(ts, i))) return false;
    }
    return true;
}

}  // namespace provana::matching
