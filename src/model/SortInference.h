// Sort inference: the walks that give every node of a term or an expression
// a sort in a solver, by the sort rules of its operators, and say where that
// fails. Names get their sorts from where they are bound: a dummy from its
// type (the elements of the set the type stands for), or else from its uses
// as a new variable; a substituted variable from its replacement; a free
// name from a table of free names that the walks of one calculation (or of
// one law) share, so that a name has one sort across all of them. Both
// walks charge the budget in force a unit a node.
#pragma once

#include "matching/Term.h"
#include "model/Expr.h"
#include "model/SortSolver.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace provana::model {

// The sorts of names, by views of the names in the trees walked (which
// outlive the table).
using NameSorts = std::unordered_map<std::string_view, SortSolver::Id>;

// What a walk shares: the solver, the free names, and every binding met.
class SortWalk {
public:
    using Id = SortSolver::Id;

    // `free`: the sorts of the free names, added to as new ones are met;
    // `outer`, where given, is looked up first for a free name (the sorts of a
    // calculation, under a walk of one of its subterms).
    SortWalk(SortSolver& solver, NameSorts& free, const NameSorts* outer = nullptr)
        : solver_(solver), free_(free), outer_(outer) {}

    // Whether a clash keeps its text (by default) or only that there was one:
    // the test of instances asks only whether it holds.
    void explain(bool keep) { explain_ = keep; }

    // Every binding met so far (dummies and substituted variables), in the
    // order met: the name (in the walked tree) and its sort.
    const std::vector<std::pair<std::string_view, Id>>& bindings() const { return bindings_; }
    // The text of the first clash met, once a walk has failed.
    const std::string& clash() const { return clash_; }
    // The free names that the walk added to the table, in the order added.
    const std::vector<std::string_view>& added() const { return added_; }

protected:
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
    };
    std::unordered_map<std::string_view, int> scope_;
    std::vector<Binding> bound_;
    std::size_t indexed_ = 0;  // the bindings in the table
    std::size_t scanned_ = 0;  // the bindings looked through outside it
    std::vector<std::pair<std::string_view, Id>> bindings_;
    std::string clash_;
    std::vector<std::string_view> added_;
    bool explain_ = true;
    // The free name looked up last and its sort.
    std::string_view lastFree_;
    bool lastFreeSet_ = false;
    Id lastFreeSort_ = -1;

    Id nameSort(std::string_view name);
    void bind(std::string_view name, Id sort);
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
    // Equates found with needed; on a clash, takes the equating back and
    // keeps "sort clash in ‘whole’: ‘part’ is S but must be T", the texts of
    // whole and part written by the printer only then.
    template <class Node, class Show>
    bool expect(Id found, Id needed, const Node& whole, const Node& part, Show show) {
        const SortSolver::Mark mark = solver_.mark();
        if (solver_.unify(found, needed)) return true;
        solver_.rollback(mark);
        clashAt(found, needed, whole, part, show);
        return false;
    }
    // The same for an operator rule that failed at an operand.
    template <class Node, class Show>
    void clashAt(Id found, Id needed, const Node& whole, const Node& part, Show show) {
        if (explain_)
            keepClash(found, needed, show(whole), show(part));
        else
            clash_ = "sort clash";
    }
    void keepClash(Id found, Id needed, const std::string& whole, const std::string& part);
};

// The walk of terms (laws, their readings, the parts of a term that a match
// binds). Its clash texts print terms.
class TermSorter : public SortWalk {
public:
    using SortWalk::SortWalk;
    // The sort of the term; nothing on a clash.
    std::optional<Id> infer(const matching::Term& t);
    // Whether the term is known to be well-sorted, so that a node whose
    // operator gives one sort whatever its operands (∧, =, ∈, #, ∀, …) has
    // that sort without its operands being read.
    void shallow(bool on) { shallow_ = on; }
    // Where given, the sorts of the two operands of every = node met, in
    // the order in which its operands end before it (the order of the marks
    // of a reading of = as ≡).
    void recordEqualities(std::vector<std::pair<Id, Id>>* out) { equalities_ = out; }

private:
    bool shallow_ = false;
    std::vector<std::pair<Id, Id>>* equalities_ = nullptr;

    std::optional<Id> quantification(const matching::Term& t);
    std::optional<Id> substitution(const matching::Term& t);
    bool dummies(const matching::Term& d, std::vector<std::pair<std::string_view, Id>>& out);
};

// The walk of a document's expressions. Its clash texts print expressions
// as the report does.
class ExprSorter : public SortWalk {
public:
    using SortWalk::SortWalk;
    // The sort of the expression; nothing on a clash.
    std::optional<Id> infer(const Expr& e);

private:
    std::optional<Id> binder(const Expr& whole, char32_t q, const std::vector<Dummy>& dummies,
                             const std::optional<Expr>& range, const Expr* body, bool comprehension);
    // The operator applied to one operand, or two.
    std::optional<Id> apply(const Expr& whole, char32_t op, const Expr& first, const Expr* second = nullptr);
    // A tree of connectives (≡ ∧ ⇒ ¬ …), the commonest shape of a formula,
    // walked without recursion: each operand that is no connective has its
    // own walk and must be a boolean.
    std::optional<Id> connectives(const Expr& e);
};

}  // namespace provana::model
