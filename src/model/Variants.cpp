/*
 * Enumerates the readings of a term in which each = node either stays or becomes ≡. The = nodes
 * are numbered in post-order, left operand before right and operands before their node, and
 * Builder and markEqualities must visit them in this same order because marks are matched by
 * position alone. forEachEquEquiv steps through the mark vectors and has equivVariant build each
 * reading.
 */
#include "model/Variants.h"

#include <string>

namespace provana::model {

namespace {

namespace m = matching;

std::size_t countEq(const Term& t) {
    switch (t.kind()) {
        case m::TermKind::Appl:
        case m::TermKind::AC: {
            std::size_t n = 0;
            for (const Term& a : t.args()) n += countEq(a);
            return n;
        }
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            return countEq(c.left) + countEq(c.right) + (c.op == U'=' ? 1 : 0);
        }
        default: return 0;
    }
}

struct Builder {
    const std::vector<bool>& marks;
    std::size_t decided;  // the = nodes from this one on stand as variables
    // Post-order index of the next = node. Every way out of build must advance it by the count of
    // t, or later siblings read the wrong marks.
    std::size_t next = 0;

    // Rebuilds t, consuming the marks of its = nodes in post-order.
    Term build(const Term& t) {
        const std::size_t k = countEq(t);
        if (k == 0) return t;
        // A = node comes after the ones below it: its own mark is the last.
        if (t.kind() == m::TermKind::C && t.op() == U'=' && next + k - 1 >= decided) {
            // The whole node goes, with the = nodes below it. In (a = b) = c with decided 1, the
            // outer node has index 1 and becomes " open 2"; the advanced index keeps these names
            // distinct within one build.
            next += k;
            return m::var(" open " + std::to_string(next));
        }
        // A subtree reaching past the decided nodes must be rebuilt whatever its marks. Otherwise
        // the loop stays below decided, so marks needs at least that many entries.
        bool any = next + k > decided;
        for (std::size_t i = next; i < next + k && !any; ++i) any = marks[i];
        if (!any) {
            next += k;
            return t;
        }
        switch (t.kind()) {
            case m::TermKind::Appl: {
                std::vector<Term> args;
                for (const Term& a : t.args()) args.push_back(build(a));
                return m::apply(t.op(), std::move(args));
            }
            case m::TermKind::AC: {
                std::vector<Term> args;
                for (const Term& a : t.args()) args.push_back(build(a));
                return m::applyACs(t.op(), args);
            }
            default: {
                const auto& c = *t.get<m::C>();
                // Two statements, since both calls move next and C++ leaves the order of
                // evaluating function arguments open.
                const Term l = build(c.left);
                const Term r = build(c.right);
                // The test of the operator comes first so that another C node consumes no mark.
                const bool equiv = c.op == U'=' && marks[next++];
                return equiv ? m::applyAC(U'≡', l, r) : m::applyC(c.op, l, r);
            }
        }
    }
};

void markEqualities(const Term& t, EqualityOperands& out) {
    switch (t.kind()) {
        case m::TermKind::Appl:
        case m::TermKind::AC:
            for (const Term& a : t.args()) markEqualities(a, out);
            return;
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            markEqualities(c.left, out);
            markEqualities(c.right, out);
            if (c.op != U'=') return;
            out.nonBoolean.push_back(knownNonBoolean(c.left) || knownNonBoolean(c.right));
            return;
        }
        default: return;
    }
}

}  // namespace

std::size_t equalityNodes(const Term& t) { return countEq(t); }

EqualityOperands equalityOperands(const Term& t) {
    EqualityOperands out;
    markEqualities(t, out);
    return out;
}

Term equivVariant(const Term& t, const std::vector<bool>& asEquiv) {
    return Builder{asEquiv, asEquiv.size()}.build(t);
}

Term partialEquivVariant(const Term& t, const std::vector<bool>& asEquiv, std::size_t decided) {
    return Builder{asEquiv, decided}.build(t);
}

bool forEachEquEquiv(const Term& t, const std::function<bool(const Term&)>& sink) {
    std::vector<bool> marks(countEq(t), false);
    for (;;) {
        if (!sink(equivVariant(t, marks))) return false;
        // Next reading: count up in binary, the last = node in post-order varying fastest.
        std::size_t i = marks.size();
        while (i > 0 && marks[i - 1]) marks[--i] = false;
        // All marks were set, so the last reading is done. Two nodes give 00, 01, 10, 11; with
        // none, the sink still sees t once.
        if (i == 0) return true;
        marks[i - 1] = true;
    }
}

// Holds all 2^n readings at once, 1024 for ten = nodes; the first is t itself.
std::vector<Term> equEquiv(const Term& t) {
    std::vector<Term> all;
    forEachEquEquiv(t, [&](const Term& v) {
        all.push_back(v);
        return true;
    });
    return all;
}

}  // namespace provana::model
