// Terms: the first-order form in which every calculation step is judged.
// A term is an immutable tree of shared nodes with five alternatives, in this
// order: Const (an unbounded integer), Appl (an operator character applied to
// arguments in the order written), AC (an associative-commutative operator over
// a flattened argument list in ascending term order), C (a commutative
// two-argument operator, arguments in ascending order) and Var (a name).
// Terms are ordered by alternative in that order, then field by field, so that
// terms built with the normalising constructors (applyAC, applyACs, applyC,
// applyCs) are equal trees exactly when they are equal modulo associativity and
// commutativity. The bare alternatives, apply, var and mkAC build nodes as given.
//
// The leaves read at every visit cost no more for being long: a variable
// holds its name interned (Name), so that two names are equal when their
// entries are and two long names are ordered by the places their entries
// keep, and a constant keeps the print of its value (LeafPrint), so that two
// constants whose prints differ are told apart at once. What still costs a
// leaf's length, the order of two long constants of one length and the
// equality of two whose prints agree, spends units by that length.
#pragma once

#include <gmpxx.h>

#include "matching/Budget.h"
#include "matching/LeafPrint.h"
#include "matching/Name.h"
#include "matching/NodePool.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace provana::matching {

struct TermNode;
struct Const;
struct Appl;
struct AC;
struct C;
struct Var;

// A handle on an immutable term node. Copies share the node, which counts
// its handles and ends with the last. The count is not atomic: the terms of
// a run are worked on by one thread at a time (the program's work runs on
// one thread while the first waits for it). A default-made handle holds no
// node; it serves only as a placeholder and is never a term.
class Term;

enum class TermKind : unsigned char { Const, Appl, AC, C, Var };

class Term {
public:
    Term() = default;
    Term(Const alt);
    Term(Appl alt);
    Term(AC alt);
    Term(C alt);
    Term(Var alt);
    Term(const Term& other) noexcept;
    Term(Term&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    Term& operator=(const Term& other) noexcept;
    Term& operator=(Term&& other) noexcept;
    ~Term() { release(); }

    explicit operator bool() const { return node_ != nullptr; }
    TermKind kind() const;
    const TermNode& node() const { return *node_; }
    // The alternative when the term is one, else nullptr.
    template <class Alt>
    const Alt* get() const;
    template <class Alt>
    bool is() const { return get<Alt>() != nullptr; }

    // Field access for the alternatives that have the field.
    char32_t op() const;                       // Appl, AC, C
    const std::vector<Term>& args() const;     // Appl, AC
    const std::string& name() const;           // Var
    const mpz_class& value() const;            // Const

    // The structural hash: equal terms have equal hashes. Its lowest bit says
    // whether the term holds a variable named as a fresh name of matching is
    // (see holdsFreshFormName).
    std::size_t hash() const;
    // A summary of the symbols (operators, variable names, constants) the
    // term holds, one bit per symbol: a term that holds a symbol has its bit
    // set, so a term whose bits are not all among another's holds a symbol
    // the other lacks. The pending substitution's operator has a bit of its
    // own (substitutionBit), so that bit is set exactly where one is held;
    // so is binderBit where a quantifier is.
    std::uint64_t symbolBits() const;
    // False when the term holds no node of the operator (by its bit).
    bool mayHold(char32_t op) const;

    // True when this is the only handle on its node.
    bool onlyHandle() const;
    // True when both handles hold the very same node.
    friend bool sameNode(const Term& a, const Term& b) { return a.node_ == b.node_; }

private:
    // The node of an alternative, with its structural hash, counting one handle.
    template <class Alt>
    static const TermNode* makeNode(Alt&& alt);
    // Drops this handle's count, ending the node with its last handle.
    void release() noexcept;
    // Ends a node whose last handle went. The nodes that end with it (its
    // arguments whose last handle it held, theirs, and so on) end one after
    // another in a loop, not each inside its parent's end, so that ending a
    // term takes the same stack at any depth: while the loop runs, a node
    // whose last handle goes only joins the list of those waiting.
    static void destroy(const TermNode* node) noexcept;

    const TermNode* node_ = nullptr;
};

struct Const {
    // Makes the print, spending a unit for every eight limbs of a value
    // longer than eight.
    Const(mpz_class v);
    mpz_class value;
    // The print of the value: its sign and limbs (LeafPrint).
    LeafPrint print;
};
struct Appl {
    char32_t op;
    std::vector<Term> args;
};
struct AC {
    char32_t op;
    std::vector<Term> args;
};
struct C {
    char32_t op;
    Term left;
    Term right;
};
struct Var {
    Name name;
};

struct TermNode {
    std::variant<Const, Appl, AC, C, Var> alt;
    // A structural hash, equal for equal terms, computed when the node is built;
    // it lets equality reject most unequal terms at once.
    std::size_t hash = 0;
    std::uint64_t symbolBits = 0;
    // The handles on the node (see Term); once none is left and the node
    // waits to end, the next node waiting (Term::destroy).
    mutable std::size_t handles = 1;
    static_assert(sizeof(std::size_t) >= sizeof(std::uintptr_t));

    template <class Alt>
    TermNode(Alt&& a, std::size_t h, std::uint64_t bits) : alt(std::forward<Alt>(a)), hash(h), symbolBits(bits) {}
    // Gives its bytes back to the budget.
    ~TermNode();
};

// A pair of terms: (left side, right side) of an equation, or (pattern, term)
// of a matching problem.
using Equation = std::pair<Term, Term>;

// ---- equality and order ------------------------------------------------------

// Structural equality: same alternative, equal fields, argument lists element by element.
bool termEquals(const Term& x, const Term& y);
// termEquals once the node identity and the hashes have not decided.
bool termEqualsDeep(const Term& x, const Term& y);
// The total order of terms: Const < Appl < AC < C < Var, then the fields left
// to right; argument lists lexicographically, a proper prefix first.
std::strong_ordering compareTerm(const Term& x, const Term& y);
// compareTerm once the node identity and two variables' names have not decided.
std::strong_ordering compareTermDeep(const Term& x, const Term& y);

inline bool operator==(const Term& x, const Term& y) { return termEquals(x, y); }

struct TermEquality {
    bool operator()(const Term& x, const Term& y) const { return termEquals(x, y); }
};
struct TermHash {
    std::size_t operator()(const Term& t) const { return t.hash(); }
};
struct TermOrder {
    bool operator()(const Term& x, const Term& y) const { return compareTerm(x, y) < 0; }
};
inline constexpr TermEquality termEquality{};
inline constexpr TermOrder termOrder{};
// Sorts the terms by termOrder, equal ones kept in their order (as
// std::stable_sort does); up to 16 of them by insertion, with no buffer to
// allocate.
void sortTerms(std::vector<Term>::iterator first, std::vector<Term>::iterator last);

// ---- building ----------------------------------------------------------------

Term var(std::string_view name);
Term apply(char32_t op, std::vector<Term> args);
// The name of a Var term; none for every other term.
std::optional<std::string> unVar(const Term& t);

// The only element of a one-element list, else the AC node over the list as
// given (not flattened, not sorted). An empty list is an internal error.
Term mkAC(char32_t op, std::vector<Term> args);
// The normal AC node of op over both terms: an AC node of op contributes its
// arguments, anything else itself; the contributions are merged in ascending order.
Term applyAC(char32_t op, const Term& x, const Term& y);
// applyAC folded from the right over a non-empty list; one term gives itself.
Term applyACs(char32_t op, const std::vector<Term>& ts);
// applyACs over a list it takes over: the same node, with the very argument
// nodes in the same places; when none is an AC node of op the terms are
// moved into it instead of copied.
Term applyACsTaking(char32_t op, std::vector<Term> ts);
// The arguments of one AC node of op gathered term by term, then built into
// the node once: the node applyACs gives over the terms added, without the
// nodes that a fold of applyAC makes on the way.
class ACParts {
public:
    // Room is made for `expected` arguments.
    explicit ACParts(char32_t op, std::size_t expected = 0) : op_(op) { args_.reserve(expected); }
    // How many arguments t adds to a node of op.
    static std::size_t countOf(char32_t op, const Term& t);
    // An AC node of op adds its arguments, anything else itself.
    void add(const Term& t);
    // The node over what was added (at least two arguments), which it takes;
    // spends a unit per 2 arguments (each copied in and compared with the one
    // before it), and where they do not come in ascending order, sorting them
    // a unit per 4 comparisons of about n·log(n).
    Term build() &&;

private:
    char32_t op_;
    std::vector<Term> args_;
};
// The C node of op with the two terms in ascending order.
Term applyC(char32_t op, const Term& a, const Term& b);
// applyC over a list of exactly two terms; any other length is an internal error.
Term applyCs(char32_t op, const std::vector<Term>& ts);

// ---- queries -----------------------------------------------------------------

using VarSet = std::set<std::string, std::less<>>;

// The variables of a term.
VarSet vars(const Term& t);
// True when every variable occurrence passes the test (first argument first, stopping at a failure).
bool allVars(const std::function<bool(const std::string&)>& test, const Term& t);
// True when every variable of the right side occurs in the left side.
bool noNewVars(const Equation& e);
// True when the variable occurs in the term.
bool varInTerm(std::string_view v, const Term& t);

// The position of the supply of fresh names (Match.h) that a variable name
// stands at, when it has the form of a fresh name: "v" and a number from 1 on,
// without leading zeros.
std::optional<std::uint64_t> freshNamePosition(std::string_view name);
// Whether some variable of t is named as a fresh name is (freshNamePosition),
// read off the lowest bit of its hash: most terms hold none, and the scope of
// fresh names then passes over them without walking them.
inline bool holdsFreshFormName(const Term& t);

// The size of the top node: 1 for Const and Var, 4 for C, 2 plus the number of
// arguments for Appl and AC.
std::size_t termSize(const Term& t);
// Larger terms first; equal sizes compare equal whatever the terms.
std::strong_ordering compareBySize(const Term& x, const Term& y);
// By the sizes of the left sides (larger first), then of the right sides (smaller first).
std::strong_ordering compareTermPair(const Equation& x, const Equation& y);

// Whether two constants are equal: by their prints, then by their limbs,
// spending a unit for every eight limbs where they are longer than eight.
bool constantsEqual(const Const& a, const Const& b);
// The numerical order of two constants; of two as long as each other and
// longer than eight limbs, a unit for every eight limbs.
std::strong_ordering compareConstants(const Const& a, const Const& b);

// True for two Const with equal constants, and for two Appl, two AC or two C
// nodes with equal operators (arguments are not looked at).
bool headEqual(const Term& p, const Term& t);

// The list without its element at position i (which it must have).
inline std::vector<Term> withoutPosition(const std::vector<Term>& ts, std::size_t i) {
    std::vector<Term> rest;
    rest.reserve(ts.size() - 1);
    const auto at = ts.begin() + static_cast<std::ptrdiff_t>(i);
    rest.insert(rest.end(), ts.begin(), at);
    rest.insert(rest.end(), at + 1, ts.end());
    return rest;
}

// For every element t_i of ts with headEqual(p, t_i), in list order: the
// alternative (t_i, ts without position i). The sink returns whether to go on;
// the result is false when the sink stopped the walk.
using FindOpSink = std::function<bool(const Term& chosen, const std::vector<Term>& rest)>;
bool findOp(const Term& p, const std::vector<Term>& ts, const FindOpSink& sink);

// For every element of ts that is an AC node of op holding an argument equal to
// t, in list order: the alternative (that node's arguments without the first
// one equal to t, ts without that node). Other elements are skipped.
using FindInACSink = std::function<bool(const std::vector<Term>& nodeArgs, const std::vector<Term>& others)>;
bool findInAC(char32_t op, const Term& t, const std::vector<Term>& ts, const FindInACSink& sink);

// ---- inline definitions --------------------------------------------------------

std::size_t hashOf(const Const& alt);
std::size_t hashOf(const Appl& alt);
std::size_t hashOf(const AC& alt);
std::size_t hashOf(const C& alt);
std::size_t hashOf(const Var& alt);
std::uint64_t symbolBitsOf(const Const& alt);
std::uint64_t symbolBitsOf(const Appl& alt);
std::uint64_t symbolBitsOf(const AC& alt);
std::uint64_t symbolBitsOf(const C& alt);
std::uint64_t symbolBitsOf(const Var& alt);
// The hash and the symbol bits of a node together: for a constant and a
// variable both come of one hash of the value or the name.
struct HashAndBits {
    std::size_t hash;
    std::uint64_t bits;
};
HashAndBits hashAndBitsOf(const Const& alt);
HashAndBits hashAndBitsOf(const Var& alt);
// Of an application and an AC node both in one pass over the arguments.
HashAndBits hashAndBitsOf(const Appl& alt);
HashAndBits hashAndBitsOf(const AC& alt);
template <class Alt>
HashAndBits hashAndBitsOf(const Alt& alt) {
    return {hashOf(alt), symbolBitsOf(alt)};
}

// The work of building a node and of freeing it when it ends (paid here, so
// that a search that drops what it built has paid for the drop): a unit for a
// leaf or a C node; for an application or an AC node two units and one more
// for every three arguments it holds, each copied in and released again.
inline std::uint64_t nodeWork(const Const&) { return 1; }
inline std::uint64_t nodeWork(const Var&) { return 1; }
inline std::uint64_t nodeWork(const C&) { return 1; }
inline std::uint64_t nodeWork(const Appl& a) { return 2 + a.args.size() / 3; }
inline std::uint64_t nodeWork(const AC& a) { return 2 + a.args.size() / 3; }

// The bytes a node counts against a budget: 80 for itself and 16 for each
// argument. These are the sizes of a node beside a shared count and of a
// handle of two pointers, as terms were first laid out; a node and a handle
// take less now, but the limits of the checks stay where they were.
inline std::uint64_t nodeBytes(std::size_t args) { return 80 + args * 16; }
inline std::size_t argCount(const Const&) { return 0; }
inline std::size_t argCount(const Var&) { return 0; }
inline std::size_t argCount(const C&) { return 0; }
inline std::size_t argCount(const Appl& a) { return a.args.size(); }
inline std::size_t argCount(const AC& a) { return a.args.size(); }

inline TermNode::~TermNode() {
    releaseTermBytes(nodeBytes(std::visit([](const auto& a) { return argCount(a); }, alt)));
}

using TermNodeBlocks = NodeBlocks<sizeof(TermNode), alignof(TermNode)>;

template <class Alt>
inline const TermNode* Term::makeNode(Alt&& alt) {
    spendWork(nodeWork(alt));
    holdTermBytes(nodeBytes(argCount(alt)));
    const HashAndBits key = hashAndBitsOf(alt);
    // Built in place: a node gives its bytes back once, when it ends.
    void* block = TermNodeBlocks::take();
    try {
        return new (block) TermNode(std::forward<Alt>(alt), key.hash, key.bits);
    } catch (...) {
        TermNodeBlocks::give(block);
        throw;
    }
}
inline void Term::release() noexcept {
    if (node_ && --node_->handles == 0) destroy(node_);
}
inline bool Term::onlyHandle() const { return node_ && node_->handles == 1; }
inline Term::Term(const Term& other) noexcept : node_(other.node_) {
    if (node_) ++node_->handles;
}
inline Term& Term::operator=(const Term& other) noexcept {
    // Counted before this handle lets go: other may live inside this handle's node.
    const TermNode* node = other.node_;
    if (node) ++node->handles;
    release();
    node_ = node;
    return *this;
}
inline Term& Term::operator=(Term&& other) noexcept {
    const TermNode* node = other.node_;
    other.node_ = nullptr;
    release();
    node_ = node;
    return *this;
}
inline Term::Term(Const alt) : node_(makeNode(std::move(alt))) {}
inline Term::Term(Appl alt) : node_(makeNode(std::move(alt))) {}
inline Term::Term(AC alt) : node_(makeNode(std::move(alt))) {}
inline Term::Term(C alt) : node_(makeNode(std::move(alt))) {}
inline Term::Term(Var alt) : node_(makeNode(std::move(alt))) {}

inline std::size_t Term::hash() const { return node_->hash; }
inline bool holdsFreshFormName(const Term& t) { return (t.hash() & 1) != 0; }
inline std::uint64_t Term::symbolBits() const { return node_->symbolBits; }
std::uint64_t operatorBit(char32_t op);
// The operator of a pending substitution body[x, … := e, …], and its bit,
// which no other symbol has.
inline constexpr char32_t substitutionOp = U'⇇';
inline constexpr std::uint64_t substitutionBit = std::uint64_t{1} << 63;
// The operators that bind names (∀, ∃, ∑, ∏, ⋂, ⋃, ⇊, ⇈, ≣, ★, ⨃: the
// quantifiers of the formulas), and the bit that a term has exactly where it
// holds a node of one, which no other symbol has.
bool bindsNames(char32_t op);
inline constexpr std::uint64_t binderBit = std::uint64_t{1} << 62;
// Whether the term holds no binder: no quantification and no pending
// substitution (by the two bits that say so exactly).
inline bool holdsNoBinder(const Term& t) { return (t.symbolBits() & (substitutionBit | binderBit)) == 0; }
inline bool Term::mayHold(char32_t op) const { return (node_->symbolBits & operatorBit(op)) != 0; }

inline bool termEquals(const Term& x, const Term& y) {
    if (sameNode(x, y)) return true;
    if (x.hash() != y.hash()) return false;
    return termEqualsDeep(x, y);
}

inline TermKind Term::kind() const { return static_cast<TermKind>(node_->alt.index()); }

template <class Alt>
const Alt* Term::get() const {
    return std::get_if<Alt>(&node_->alt);
}

// The commonest comparisons, of a node with itself and of two variables, are made here without a call.
inline std::strong_ordering compareTerm(const Term& x, const Term& y) {
    if (sameNode(x, y)) return std::strong_ordering::equal;
    const auto* vx = x.get<Var>();
    const auto* vy = y.get<Var>();
    if (vx && vy) return compareNames(vx->name, vy->name);
    return compareTermDeep(x, y);
}

[[noreturn]] void throwWrongAlternative(const char* field);

inline char32_t Term::op() const {
    switch (node_->alt.index()) {
        case 1: return std::get_if<Appl>(&node_->alt)->op;
        case 2: return std::get_if<AC>(&node_->alt)->op;
        case 3: return std::get_if<C>(&node_->alt)->op;
        default: throwWrongAlternative("op");
    }
}

inline const std::vector<Term>& Term::args() const {
    switch (node_->alt.index()) {
        case 1: return std::get_if<Appl>(&node_->alt)->args;
        case 2: return std::get_if<AC>(&node_->alt)->args;
        default: throwWrongAlternative("args");
    }
}

inline const std::string& Term::name() const {
    if (auto* v = std::get_if<Var>(&node_->alt)) return v->name.text();
    throwWrongAlternative("name");
}

inline const mpz_class& Term::value() const {
    if (auto* k = std::get_if<Const>(&node_->alt)) return k->value;
    throwWrongAlternative("value");
}

}  // namespace provana::matching
