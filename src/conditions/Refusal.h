// Why a match of a law is no instance of it: a refusal's kind and its text.
// The text is what the reports print after "proviso violated: "; the kind
// says what failed, whatever the words, for the code (and the tests) that
// must tell a refusal for a sort from one for a condition.
#pragma once

#include <cstdint>
#include <string>

namespace provana::conditions {

enum class RefusalKind : std::uint8_t {
    // Decided conditions (LawConditions.h).
    NamesMadeOne,     // two bound names the law keeps apart made one: "distinct(‘c’, ‘c’)"
    NotOneVariable,   // a list or a term where one variable must stand: "variable(‘x, y’)"
    NameInDummyType,  // a name free in the type of another's dummy: "occurs(‘n’, ‘{n}’)"
    // The sorts of the instance (sorts/SortInstance.h).
    SortBound,      // a value's number sort past the law's own bound: "… but (15.201.2) takes ℤ at most"
    SortClash,      // a value's sort that is not its law variable's, or one variable read at two sorts
    SortUndecided,  // nothing tells whether a value is a set or a number
    NoSort,         // a part of the instance without a sort there, or with one that holds itself
    // The step's own: its two sides read one dummy at two sorts (checker).
    DummyAtTwoSorts,  // "‘x’ is ℚ in ‘…’ but ℤ in ‘…’"
};

// Whether the refusal is for the instance's sorts (else for a decided condition).
constexpr bool isSortRefusal(RefusalKind kind) { return kind >= RefusalKind::SortBound; }

struct Refusal {
    RefusalKind kind;
    std::string text;
};

}  // namespace provana::conditions
