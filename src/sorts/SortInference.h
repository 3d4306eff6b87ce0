// Sort inference: the walks that give every node of a term or an expression
// a sort in a solver, by the sort rules of its operators, and say where that
// fails. Each binding is a variable of its own: a dummy gets its sort from
// its type (the elements of the set the type stands for), or else from its
// uses under its binder; a substituted variable from its replacement. A
// free name gets its sort from a table of free names that the walks of one
// calculation (or of one law) share, so that it has one sort across all of
// them, or from a resolver that knows where the name stands. An operand lies
// below the sort of its place (SortSolver::below): a number keeps its own
// least sort beside a larger one, and so does a component of a tuple, an
// element of a set enumeration or the term of a comprehension. Both walks
// charge the budget in force a unit a node.
#pragma once

#include "matching/Term.h"
#include "model/Expr.h"
#include "sorts/NodeTable.h"
#include "sorts/SharedParts.h"
#include "sorts/SortSolver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace provana::sorts {

// The sorts of names, by views of the names in the trees walked (which
// outlive the table).
using NameSorts = std::unordered_map<std::string_view, SortSolver::Id>;

// Where a free name of a term walked stands, for a walk that reads a part of
// a larger term (the value of a law's variable in a match): the sort of the
// variable that the occurrence stands for, or nothing where that cannot be
// told (the walk then fails).
class NameResolver {
public:
    virtual ~NameResolver() = default;
    virtual std::optional<SortSolver::Id> sortOf(const matching::Term& var) = 0;
    // The sort of the dummy that binds this occurrence in the term it was
    // read from, where a quantification (not a substitution) binds it there.
    virtual std::optional<SortSolver::Id> dummySortOf(const matching::Term&) { return std::nullopt; }
    // The sort of a node already read, where it does not depend on where the
    // node stands (NodeSorts); the walk then does not read it again.
    virtual std::optional<SortSolver::Id> nodeSort(const matching::Term&) { return std::nullopt; }
    // Whether a walk must stop: the resolver needs something done first.
    virtual bool stopped() const { return false; }
};

// The sort of each occurrence of a name that a walk of a term met, by the
// occurrence's node.
struct Occurrence {
    SortSolver::Id sort;
    bool byDummy;  // bound by a quantification's dummy (else free, or by a substitution)
    bool bound = false;  // bound in the term walked, by a dummy or a substitution
};
// A node that stands at two places of the term walked (a rewrite puts the
// value of a law variable at each place the variable stands) has a sort at
// each: the last one met by the node, those met before it kept apart.
struct OccurrenceSorts {
    std::unordered_map<const matching::TermNode*, Occurrence> last;
    std::vector<std::pair<const matching::TermNode*, Occurrence>> before;
    void record(const matching::TermNode* node, Occurrence o) {
        auto [at, fresh] = last.try_emplace(node, o);
        if (fresh) return;
        before.emplace_back(node, at->second);
        at->second = o;
    }
};
// The sort of each node of a term walked whose sort does not depend on where
// it stands: no name in it is bound outside it, and its sort has no parts (a
// set's elements, a tuple's components are made one with what the context
// relates them to, so that one node met at two places would show the
// context of the last).
using NodeSorts = NodeTable<SortSolver::Id>;
// The sort of each large type of a dummy walked that holds no name, as it
// stood when the type's walk ended: every later reading of the type makes
// it anew from there (SortSolver::make), in place of walking it.
using NodeSnapshots = std::unordered_map<const matching::TermNode*, SortSolver::Snapshot>;
// Large parts without names, by their terms' hashes: each with the sort a
// read of a step gave it where the sort has no parts, and its nodes. A
// later read of the step takes that sort for an equal part, unread: it is a
// value's sort, which lies below each of its places and keeps its own least
// sort, as a part read anew would.
struct GroundSort {
    matching::Term term;
    SortSolver::Id sort;
    std::uint64_t nodes;
};
using GroundSorts = std::unordered_map<std::size_t, std::vector<GroundSort>>;
// The nodes of a type at least, and its sort's classes at most, for a snapshot.
inline constexpr std::uint64_t snapshotFrom = 32;
inline constexpr std::size_t snapshotClasses = 32;

// Whether sorts are read the plain way: every part of a step's terms that
// a test needs read anew (no sort kept from the step's read, NodeSorts,
// NodeSnapshots), and a set enumeration read as the unions of singletons
// that its term is. Never in the program; tests compare the two
// (PlainReading).
bool plainReading();
// The plain way for as long as it lives.
class PlainReading {
public:
    PlainReading();
    ~PlainReading();
    PlainReading(const PlainReading&) = delete;
    PlainReading& operator=(const PlainReading&) = delete;

private:
    bool before_;
};

// What a walk shares: the solver, the free names, and every binding met.
class SortWalk {
public:
    using Id = SortSolver::Id;

    // `free`: the sorts of the free names, added to as new ones are met;
    // `outer`, where given, is looked up first for a free name (the sorts of a
    // calculation, under a walk of one of its subterms).
    // While the walk lives, the solver reads (SortSolver::reading): a
    // variable written without a type takes the sorts of its places.
    SortWalk(SortSolver& solver, NameSorts& free, const NameSorts* outer = nullptr)
        : solver_(solver), free_(free), outer_(outer), wasReading_(solver.reading()) {
        solver.reading(true);
    }
    ~SortWalk() { solver_.reading(wasReading_); }
    SortWalk(const SortWalk&) = delete;
    SortWalk& operator=(const SortWalk&) = delete;

    // Whether a clash keeps its text (by default) or only that there was one:
    // the test of instances asks only whether it holds.
    void explain(bool keep) { explain_ = keep; }

    // Every binding met so far (dummies and substituted variables), in the
    // order met: the name (in the walked tree) and its sort.
    const std::vector<std::pair<std::string_view, Id>>& bindings() const { return bindings_; }
    // Binds the name to the sort around everything walked next (a name that
    // a binder outside the walked tree binds).
    void bindAround(std::string_view name, Id sort) { bind(name, sort); }
    // The text of the first clash met, once a walk has failed.
    const std::string& clash() const { return clash_; }
    // The nodes of the relation that clashed (SortSolver::relating), where
    // the walk named them; {null, null} elsewhere.
    SortSolver::RelationNodes clashNodes() const { return clashNodes_; }
    // Where the walk failed at a relation whose clash it could not tell (see
    // clashAt), that relation's number (SortSolver::relations); else 0.
    std::uint64_t replayAt() const { return replayAt_; }
    // The free names that the walk added to the table, in the order added.
    const std::vector<std::string_view>& added() const { return added_; }

protected:
    // Whether a part's sort is its value's own, to be shared with an equal
    // part elsewhere: decided (a number or a boolean), with no parts. An open
    // sort takes the sort of its places, and the parts of a set or a tuple
    // are made one with what their context relates them to.
    bool valueSort(Id sort) const {
        const SortSolver::Kind kind = solver_.kind(sort);
        return kind == SortSolver::Kind::Num || kind == SortSolver::Kind::Bool;
    }

    SortSolver& solver_;
    NameSorts& free_;
    const NameSorts* outer_;
    // The names bound around the node: for each name its innermost binding,
    // each binding with its sort and the binding of the name that it hides
    // (-1: none), in the order bound. Names are views of the walked tree.
    // Bindings enter the table of names only when a name is first looked up
    // under them: a long list of dummies that its body never reads costs no
    // look-ups.
    struct Binding {
        std::string_view name;
        Id sort;
        int hidden;
        bool dummy;  // a quantification's (else a substitution's, or bound around)
    };
    std::unordered_map<std::string_view, int> scope_;
    std::vector<Binding> bound_;
    std::size_t indexed_ = 0;  // the bindings in the table
    std::size_t scanned_ = 0;  // the bindings looked through outside it
    std::vector<std::pair<std::string_view, Id>> bindings_;
    std::string clash_;
    SortSolver::RelationNodes clashNodes_{nullptr, nullptr};
    std::vector<std::string_view> added_;
    bool explain_ = true;
    bool wasReading_;
    std::uint64_t replayAt_ = 0;
    // The node a relation is made at and its part that must fit, for the
    // clashes that a later settle may find.
    static SortSolver::Cause causeOf(const model::Expr& e) { return {&e, false}; }
    static SortSolver::Cause causeOf(const matching::Term& t) { return {&t, true}; }
    template <class Node>
    void relating(const Node& whole, const Node& part) {
        solver_.relating(causeOf(whole), causeOf(part));
    }
    // The atom being read: the outermost node that is no connective and no
    // binder, whose relations are the cause of what they raise (for
    // messages: "‘x’ is ℚ here (x ∈ {1 / 2})"). A binder's range and body
    // hold atoms of their own.
    bool atomOpen_ = false;
    template <class Node>
    bool openAtom(const Node& n, bool atom) {
        if (atomOpen_ || !atom) return false;
        atomOpen_ = true;
        solver_.cause(causeOf(n));
        return true;
    }
    void closeAtom(bool opened, SortSolver::Cause was) {
        if (!opened) return;
        atomOpen_ = false;
        solver_.cause(was);
    }
    // Around a binder's range and body: no atom open.
    struct InBinder {
        SortWalk& walk;
        bool was;
        explicit InBinder(SortWalk& w) : walk(w), was(w.atomOpen_) { w.atomOpen_ = false; }
        ~InBinder() { walk.atomOpen_ = was; }
    };
    // While a binder's range is read: the sets of naturals met there anchor
    // what is drawn from them (SortSolver::anchoring).
    struct InRange {
        SortSolver& solver;
        bool was;
        explicit InRange(SortSolver& s) : solver(s), was(s.anchoring()) { s.anchoring(true); }
        ~InRange() { solver.anchoring(was); }
    };
    // A cell of the walk's own that stands above values (a tuple's
    // component, a set's elements): an operator's result.
    Id resultCell() {
        const Id c = solver_.any();
        if (solver_.softReading()) solver_.result(c);
        return c;
    }
    // The free name looked up last and its sort.
    std::string_view lastFree_;
    bool lastFreeSet_ = false;
    Id lastFreeSort_ = -1;
    // How far the walk has come in what it adds to (a point to return to
    // where the sorts made since are rolled back): the free names added and
    // the bindings met.
    struct Reached {
        std::size_t added, bindings;
    };
    Reached reached() const { return {added_.size(), bindings_.size()}; }
    // Forgets the free names added and the bindings met since that point,
    // whose sorts a rollback took back.
    void forgetSince(const Reached& at) {
        for (; added_.size() > at.added; added_.pop_back()) free_.erase(added_.back());
        bindings_.resize(at.bindings);
        lastFreeSet_ = false;
    }

    Id nameSort(std::string_view name);
    // The sort of the innermost binding of the name in force; -1 for none.
    Id boundSort(std::string_view name) {
        const int at = boundIndex(name);
        return at < 0 ? -1 : bound_[static_cast<std::size_t>(at)].sort;
    }
    // The index in bound_ of the innermost binding of the name in force; -1 for none.
    int boundIndex(std::string_view name);
    // The sort of a free name, from the tables.
    Id freeSort(std::string_view name);
    void bind(std::string_view name, Id sort, bool dummy = false);
    // How many bindings are in force, and the return to that many.
    std::size_t depth() const { return bound_.size(); }
    void unbindTo(std::size_t depth) {
        while (bound_.size() > depth) {
            if (bound_.size() <= indexed_) {
                const Binding& b = bound_.back();
                if (b.hidden >= 0)
                    scope_[b.name] = b.hidden;
                else
                    scope_.erase(b.name);
                --indexed_;
            }
            bound_.pop_back();
        }
    }
    // Enters the bindings not in the table yet.
    void index();
    // Equates found with needed (or, `below`, makes found lie below
    // needed); on a clash, keeps "sort clash in ‘whole’: ‘part’ is S but
    // must be T", the texts of whole and part written by the printer only
    // then (see clashAt).
    template <class Node, class Show>
    bool expect(Id found, Id needed, const Node& whole, const Node& part, Show show, bool below = false) {
        relating(whole, part);
        if (below ? solver_.below(found, needed) : solver_.unify(found, needed)) return true;
        clashAt(found, needed, whole, part, show);
        return false;
    }
    // A fresh sort above each of these: the components of a tuple, the
    // elements of a set.
    std::optional<Id> above(Id sort) {
        const Id fresh = resultCell();
        if (!solver_.below(sort, fresh)) return std::nullopt;
        return fresh;
    }
    // The same for an operator rule that failed at an operand. A relation
    // that failed on its own may have left the sorts half changed: its clash
    // is told only where failAt refused it with the sorts as they were, and
    // otherwise the walk notes its number, for a caller that explains the
    // clash to walk again with it refused (replayAt).
    template <class Node, class Show>
    void clashAt(Id found, Id needed, const Node& whole, const Node& part, Show show) {
        clashNodes_ = SortSolver::nodesOf(causeOf(whole), causeOf(part));
        if (explain_ && solver_.refusedAtOnce()) {
            keepClash(found, needed, show(whole), show(part));
            if (const Node* f = differenceApplied(whole, part)) adviseDifference(found, needed, show(*f));
        } else {
            clash_ = "sort clash";
            replayAt_ = solver_.relations();
        }
    }
    void keepClash(Id found, Id needed, const std::string& whole, const std::string& part);
    // The function applied, where the whole applies one to a difference
    // (f.(n - 1)); null elsewhere.
    static const model::Expr* differenceApplied(const model::Expr& whole, const model::Expr& part);
    static const matching::Term* differenceApplied(const matching::Term& whole, const matching::Term& part);
    // Where an integer difference is given to a function of the naturals,
    // says how to write it.
    void adviseDifference(Id found, Id needed, const std::string& function);
};

// The walk of terms (laws, their readings, the parts of a term that a match
// binds). Its clash texts print terms.
class TermSorter : public SortWalk {
public:
    using SortWalk::SortWalk;
    // The sort of the term; nothing on a clash.
    std::optional<Id> infer(const matching::Term& t);
    // The sort of a quantification, and the sorts its dummies were bound to,
    // in the order written.
    // Where `placed`, each occurrence of its dummies takes also the sort that
    // the resolver places it at (DocNames::dummySortOf).
    std::optional<Id> inferQuantification(const matching::Term& q,
                                          std::vector<std::pair<std::string_view, Id>>& dummies, bool placed);
    // Whether the term is known to be well-sorted, so that a node whose
    // operator gives one sort whatever its operands (∧, =, ∈, #, ∀, …) has
    // that sort without its operands being read.
    void shallow(bool on) { shallow_ = on; }
    // While shallow, a node whose symbol bits meet these is read whole all
    // the same (it may hold a name bound by the binder being read).
    void deepFor(std::uint64_t bits) { deepBits_ = bits; }
    // Where given, the sorts of the two operands of every = node met, in
    // the order in which its operands end before it (the order of the marks
    // of a reading of = as ≡).
    void recordEqualities(std::vector<std::pair<Id, Id>>* out) { equalities_ = out; }
    // Where given, the sort of every occurrence of a name met.
    void recordOccurrences(OccurrenceSorts* out) { occurrences_ = out; }
    // Where given, the sort of every node met whose names are all free or
    // bound within it.
    void recordNodes(NodeSorts* out) { nodes_ = out; }
    // Where given (with recordNodes), the snapshots of the types of dummies
    // (NodeSnapshots).
    void recordSnapshots(NodeSnapshots* out) { snapshots_ = out; }
    // Where given (with recordNodes), the parts of snapshotFrom nodes or more
    // that hold no name and whose sorts have no parts go to `out`; a part
    // equal to one that `earlier` holds (kept by an earlier read in the same
    // solver) takes the sort kept there.
    void recordGround(GroundSorts* out, std::vector<const GroundSorts*> earlier) {
        ground_ = out;
        earlier_ = std::move(earlier);
    }
    // Where given, free names are looked up there rather than in the tables.
    void resolveWith(NameResolver* resolver) { resolver_ = resolver; }


private:
    bool shallow_ = false;
    std::uint64_t deepBits_ = 0;
    // The bindings of the dummies of the quantification that
    // inferQuantification reads, by their indexes in bound_.
    std::size_t rootFrom_ = 0, rootTo_ = 0;
    std::vector<std::pair<Id, Id>>* equalities_ = nullptr;
    OccurrenceSorts* occurrences_ = nullptr;
    NodeSorts* nodes_ = nullptr;
    NodeSnapshots* snapshots_ = nullptr;
    GroundSorts* ground_ = nullptr;
    std::vector<const GroundSorts*> earlier_;
    // The sort that an earlier read kept for a part equal to t, if any.
    std::optional<Id> keptGround(const matching::Term& t) const;
    // The parts for ground_ whose parents are being read (each parent keeps
    // some of its children's, settleGround), the hashes of those kept in
    // ground_ in the order kept, and the reads of nodes under way.
    std::vector<GroundSort> groundPending_;
    std::vector<std::size_t> groundKept_;
    std::size_t walking_ = 0;
    // Keeps in ground_ those of the parts pending from pendingFrom on that
    // the node whose read ended (with `part`, its own, where it is one)
    // does not stand for, and makes `part` pending (kept at once at the root).
    void settleGround(std::size_t pendingFrom, std::optional<GroundSort> part);
    // Takes back the parts pending and kept since those sizes.
    void forgetGroundSince(std::size_t pendingFrom, std::size_t keptFrom);
    // The nodes walked and the names met so far (for recordSnapshots).
    std::uint64_t nodesMet_ = 0, namesMet_ = 0;
    // Whether the node walked next is a type to take a snapshot of.
    bool snapshotNext_ = false;
    // The lowest index in bound_ of a binding that the node being walked
    // reads (for recordNodes).
    std::size_t lowestRead_ = ~std::size_t{0};
    std::optional<Id> inferNode(const matching::Term& t);
    // The read of a node, its atom opened (infer).
    std::optional<Id> inferRead(const matching::Term& t);
    // Where a node's read began (for recordNodes): what infer keeps of the
    // node once it is read (keepRead), kept out of the frame of the walk
    // that nests as deep as the term.
    struct ReadStart {
        std::size_t lowestRead, depth;
        std::uint64_t nodes, names;
        std::size_t pending;
        bool snapshot;  // the node is a type to take a snapshot of
    };
    [[gnu::noinline]] void keepRead(const matching::Term& t, const std::optional<Id>& sort, const ReadStart& start);
    // A name's occurrence, read (inferNode).
    [[gnu::noinline]] std::optional<Id> inferName(const matching::Term& t);
    // A node of more than four operands, read (inferNode).
    [[gnu::noinline]] std::optional<Id> inferOperands(const matching::Term& t, const matching::C* pair, std::size_t n);
    // The sort of the node from its operands' sorts; its clash where none.
    [[gnu::noinline]] std::optional<Id> applyOperator(const matching::Term& t, const matching::C* pair, const Id* sorts,
                                                      std::size_t n);
    NameResolver* resolver_ = nullptr;

    std::optional<Id> tupleOf(const Id* sorts, std::size_t n);
    // A set enumeration in a step's read (see inferNode): its sort, or
    // nothing where it is read as the unions it is.
    std::optional<std::optional<Id>> enumeration(const matching::Term& t);

    std::optional<Id> quantification(const matching::Term& t,
                                     std::vector<std::pair<std::string_view, Id>>* dummiesOut = nullptr,
                                     bool root = false);
    std::optional<Id> substitution(const matching::Term& t);
    bool dummies(const matching::Term& d, std::vector<std::pair<std::string_view, Id>>& out);
};

// The walk of a document's expressions. Its clash texts print expressions
// as the report does.
class ExprSorter : public SortWalk {
public:
    using SortWalk::SortWalk;
    // The sort of the expression; nothing on a clash.
    std::optional<Id> infer(const model::Expr& e);
    // Where given (and not empty), the parts that the formulas of the read
    // share: a part an earlier formula read takes the sort kept there, and
    // this walk keeps the sorts of those it reads (SharedParts).
    void shareParts(SharedParts* parts) { shared_ = parts && !parts->empty() ? parts : nullptr; }

private:
    SharedParts* shared_ = nullptr;
    std::optional<Id> inferNode(const model::Expr& e);
    // The read of a node, its atom opened (infer).
    std::optional<Id> inferRead(const model::Expr& e);
    // A part that the formulas share (infer).
    [[gnu::noinline]] std::optional<Id> sharedPart(const model::Expr& e);
    // The sort of a node that is no operator's (infer).
    [[gnu::noinline]] std::optional<Id> inferOther(const model::Expr& e);
    std::optional<Id> binder(const model::Expr& whole, char32_t q, const std::vector<model::Dummy>& dummies,
                             const std::optional<model::Expr>& range, const model::Expr* body, bool comprehension);
    // The operator applied to one operand, or two.
    std::optional<Id> apply(const model::Expr& whole, char32_t op, const model::Expr& first, const model::Expr* second = nullptr);
    // A tree of connectives (≡ ∧ ⇒ ¬ …), the commonest shape of a formula,
    // walked without recursion: each operand that is no connective has its
    // own walk and must be a boolean.
    std::optional<Id> connectives(const model::Expr& e);
};

}  // namespace provana::sorts
