// The records that carry a parsed document through the system: document items,
// declarations, calculations with their goals and steps, the reports that hold
// every verdict, and the not-occurs provisos. All are immutable values; a stage
// that changes one builds a new value. Fields stand in their design order.
#pragma once

#include "model/Expr.h"
#include "model/TeX.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace provana::model {

// The outcome of one check: the lines that say why, and whether it succeeded.
struct Report {
    std::vector<std::string> message;
    bool confirmedOK = false;
};

// A goal or \ThisIs statement; every field optional.
struct CalcGoal {
    std::optional<std::string> goalNr;  // theorem number as written between its parentheses
    std::optional<std::string> goalName;
    std::optional<Expr> goalExpr;
};

// The goal with no field present.
inline const CalcGoal noGoal{};

// One step: relation, hint as TeX tokens, verdict (empty and unconfirmed until
// checked), and the expression the step arrives at.
struct CalcStep {
    char32_t calcOp;
    TeXs calcHint;
    Report provana;
    Expr calcResult;
};

// One calculation.
struct Calc {
    CalcGoal calcGoal;                 // noGoal when none is stated
    std::vector<Report> calcGoalCheck;  // empty until checked
    CalcGoal calcStartDecl;            // \ThisIs after the start expression
    CalcGoal calcEndDecl;              // \ThisIs after the last step
    Expr calcStart;
    std::vector<CalcStep> calcSteps;  // may be empty
};

// A declaration of the types of variables.
struct DeclType {
    std::vector<std::string> names;
    Expr type;
    std::optional<std::string> remark;
};
// A declared equation; its right side is kept either as text or as an expression.
struct DeclEqu {
    Expr left;
    char32_t op;
    std::variant<std::string, Expr> right;
    std::optional<std::string> remark;
};
using Decl = std::variant<DeclType, DeclEqu>;

// The calculations of one calc environment, in document order.
struct Calcs {
    std::vector<Calc> calcs;
};
// The declarations of one decls environment, in document order.
struct Decls {
    std::vector<Decl> decls;
};
// A `\begin{calc}` that the document reader passed over as text, so that
// the environment after it is neither checked nor counted: its line and its
// text as written, from the backslash to the closing brace.
struct CalcAsText {
    int line = 0;
    std::string written;
};
// One piece of a parsed document; a document is a list of items in order.
using Item = std::variant<Calcs, Decls, CalcAsText>;

// States that none of the variables occurs free in any of the expressions.
struct NotOccurs {
    std::vector<std::string> notOccVars;
    std::vector<Expr> notOccExprs;
};

// The kind of a calculation relation: its own converse, or with another converse.
struct COSym {};
struct COConverse {
    char32_t converse;
};
using CalcOpKind = std::variant<COSym, COConverse>;

// Copies of a goal with one field set (replacing any value it had), the other two kept.
CalcGoal goalAddNr(std::string nr, CalcGoal goal);
CalcGoal goalAddName(std::string name, CalcGoal goal);
CalcGoal goalAddExpr(Expr e, CalcGoal goal);
// Whether no field of the goal is present.
bool isNoGoal(const CalcGoal& goal);

// A Calcs item with f applied to its calculations; a Decls item unchanged.
Item mapCalcs(const std::function<std::vector<Calc>(const std::vector<Calc>&)>& f, const Item& item);
// The calculations of each Calcs item, in document order (an empty item gives an empty list).
std::vector<std::vector<Calc>> calcItems(const std::vector<Item>& items);

}  // namespace provana::model
