// The large parts without names that the formulas of a calculation share:
// a start and a result that both hold one long product, say. The sort of
// such a part does not depend on where it stands (it holds no name, and a
// sort without parts lies below each of its places and keeps its own least
// sort), so the read of the calculation's sorts reads it once, in the first
// formula that holds it, and gives a later formula's equal part that sort.
//
// Before the formulas are read, each is walked once (a unit a node, and a
// numeral by its length): every node gets a hash of its structure, and the
// parts of 32 nodes or more that hold no name are listed, of a chain of
// nested parts only those where the size halves (as the step's read of terms
// keeps them). A part whose hash no other formula's part has is left out.
// Equal hashes are confirmed by comparing the two parts whole, paid for by
// their size.
#pragma once

#include "model/Expr.h"
#include "sorts/SortSolver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace provana::sorts {

// A part of a formula: its node, the hash of its structure and its nodes.
struct ExprPart {
    const model::ExprNode* node;
    std::size_t hash;
    std::uint64_t nodes;
};

// The large parts without names of the expression (see above), in the order
// their walks end.
std::vector<ExprPart> exprParts(const model::Expr& e);

// Whether the two expressions are the same tree (names, numerals, operators
// and shape); a unit a node compared.
bool sameExpr(const model::Expr& a, const model::Expr& b);

// The parts shared between the formulas of one read, and their sorts as the
// read keeps them.
class SharedParts {
public:
    // Lists the parts of the formulas, in the order they are read; a part
    // whose hash no other formula's part has is left out.
    explicit SharedParts(const std::vector<const model::Expr*>& formulas);

    // Whether any part is shared at all (else the read need not ask).
    bool empty() const { return watched_.empty(); }
    // Whether the node is a part that a formula shares with another.
    bool watched(const model::ExprNode* node) const;
    // The sort kept for a part equal to the expression, by a formula read
    // before the one being read; nothing where none is.
    std::optional<SortSolver::Id> kept(const model::Expr& e) const;
    // Keeps the sort of the part, for the formulas read after this one once
    // its read holds (keepFormula); its sort must have no parts.
    void keep(const model::Expr& e, SortSolver::Id sort);
    // The read of the formula held: what it kept stays. Else (dropFormula)
    // it is forgotten with the sorts the read took back.
    void keepFormula();
    void dropFormula() { pending_.clear(); }

private:
    struct Kept {
        model::Expr part;
        SortSolver::Id sort;
        std::uint64_t nodes;
    };
    std::unordered_map<const model::ExprNode*, ExprPart> watched_;
    std::unordered_map<std::size_t, std::vector<Kept>> kept_;
    std::vector<std::pair<std::size_t, Kept>> pending_;
};

}  // namespace provana::sorts
