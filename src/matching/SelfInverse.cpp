/*
 * Reduces terms by cancelling repeated arguments under the AC operators that the test `cancels`
 * accepts, and streams the results to a sink. One function gives only reduced terms, its `0`
 * counterpart also offers the term unreduced, and the two work together over argument lists,
 * recursing through the nodes that do not cancel. A sink returning false stops the whole
 * enumeration, and that false is passed up through each level. The overloads without a sink gather
 * the results into a vector.
 */
#include "matching/SelfInverse.h"

#include "matching/List.h"

namespace provana::matching {

namespace {

// Every combination that picks one element of removeSelfInverse0 for each of
// args[i..], the first argument varying slowest, into `chosen`.
bool combinations(const OpTest& cancels, const std::vector<Term>& args, std::size_t i, std::vector<Term>& chosen,
                  TermsSink sink) {
    // The sink sees the shared buffer, which later combinations overwrite, so it must copy what it
    // keeps. Two arguments with 2 and 3 choices give 6 lists; no arguments give one empty list.
    if (i == args.size()) return sink(chosen);
    return removeSelfInverse0(cancels, args[i], [&](const Term& c) {
        chosen[i] = c;
        return combinations(cancels, args, i + 1, chosen, sink);
    });
}

bool combinationsOf(const OpTest& cancels, const std::vector<Term>& args, TermsSink sink) {
    std::vector<Term> chosen(args.size());
    return combinations(cancels, args, 0, chosen, sink);
}

// The reductions of a cancelling node's arguments, as terms: none for a
// complete cancellation, the operand itself when one is left.
bool reductions(char32_t op, const std::vector<Term>& args, TermSink sink) {
    return forEachSortedRemDupls(termEquality, args, [&](std::vector<Term>&& r) {
        // True here means go on to the next reduction, not that a term was found.
        if (r.empty()) return true;
        if (r.size() == 1) return sink(r.front());
        return sink(Term(AC{op, std::move(r)}));
    });
}

template <class T, class Sink>
bool collect(std::vector<T>& out, Sink&& run) {
    return run([&](const T& x) {
        out.push_back(x);
        return true;
    });
}

}  // namespace

bool removeSelfInverse(const OpTest& cancels, const Term& t, TermSink sink) {
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var:
        case TermKind::C: return true;
        case TermKind::Appl:
            return removeSelfInverses(cancels, t.args(),
                                      [&](const std::vector<Term>& l) { return sink(apply(t.op(), l)); });
        case TermKind::AC:
            // A cancelling node is reduced at its own level only; its arguments are not searched.
            if (cancels(t.op())) return reductions(t.op(), t.args(), sink);
            return removeSelfInverses(cancels, t.args(),
                                      [&](const std::vector<Term>& l) { return sink(applyACs(t.op(), l)); });
    }
    return true;
}

bool removeSelfInverse0(const OpTest& cancels, const Term& t, TermSink sink) {
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var:
        // A leaf offers itself, since an argument without a choice would leave its parent without
        // combinations.
        case TermKind::C: return sink(t);
        case TermKind::Appl:
            if (t.args().empty()) return sink(t);
            return combinationsOf(cancels, t.args(), [&](const std::vector<Term>& l) { return sink(apply(t.op(), l)); });
        case TermKind::AC:
            if (cancels(t.op())) {
                // The node itself comes first, so a choice remains even when everything cancels.
                if (!sink(t)) return false;
                return reductions(t.op(), t.args(), sink);
            }
            return combinationsOf(cancels, t.args(),
                                  [&](const std::vector<Term>& l) { return sink(applyACs(t.op(), l)); });
    }
    return true;
}

bool removeSelfInverses(const OpTest& cancels, const std::vector<Term>& ts, TermsSink sink) {
    if (ts.empty()) return true;
    const std::vector<Term> rest(ts.begin() + 1, ts.end());
    // Tells an argument without reductions from one whose reductions were all delivered, as both
    // return true.
    bool any = false;
    bool go = removeSelfInverse(cancels, ts.front(), [&](const Term& v) {
        any = true;
        // With the first argument reduced, the later ones may each stay or reduce.
        return combinationsOf(cancels, rest, [&](const std::vector<Term>& c) {
            std::vector<Term> out;
            out.reserve(ts.size());
            out.push_back(v);
            out.insert(out.end(), c.begin(), c.end());
            return sink(out);
        });
    });
    if (!go) return false;
    if (any) return true;
    // The first argument has no reduction, so it is kept and the search moves on. For [a, f, g]
    // with a irreducible and f reducing to f', every list starts a, f'.
    return removeSelfInverses(cancels, rest, [&](const std::vector<Term>& l) {
        std::vector<Term> out;
        out.reserve(ts.size());
        out.push_back(ts.front());
        out.insert(out.end(), l.begin(), l.end());
        return sink(out);
    });
}

std::vector<Term> removeSelfInverse(const OpTest& cancels, const Term& t) {
    std::vector<Term> out;
    // The collecting sink never stops, so the list is complete.
    collect<Term>(out, [&](auto&& s) { return removeSelfInverse(cancels, t, s); });
    return out;
}

std::vector<Term> removeSelfInverse0(const OpTest& cancels, const Term& t) {
    std::vector<Term> out;
    collect<Term>(out, [&](auto&& s) { return removeSelfInverse0(cancels, t, s); });
    return out;
}

std::vector<std::vector<Term>> removeSelfInverses(const OpTest& cancels, const std::vector<Term>& ts) {
    std::vector<std::vector<Term>> out;
    collect<std::vector<Term>>(out, [&](auto&& s) { return removeSelfInverses(cancels, ts, s); });
    return out;
}

}  // namespace provana::matching
