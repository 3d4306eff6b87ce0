#include "checker/TermPrint.h"

#include "matching/Budget.h"

#include <bit>

namespace provana::checker {

namespace {

using matching::Term;
using matching::LeafPrint;
using matching::TermKind;

// The two lanes of a fingerprint, each with a mixing of its own: a value is
// taken in by a multiplication and a rotation (cheap, and different in each
// lane), and a node's lanes are finished by the finalisers of two well-known
// 64-bit hashes, so that every bit of a node's print depends on every bit of
// what it took in before its parent takes it in.
struct Lanes {
    std::uint64_t a, b;

    void take(std::uint64_t x) {
        a = std::rotl((a ^ x) * 0x9e3779b97f4a7c15ULL, 29);
        b = std::rotl((b + x) * 0xc2b2ae3d27d4eb4fULL, 31);
    }
    void take(const TermPrint& p) {
        a = std::rotl((a ^ p.a) * 0x9e3779b97f4a7c15ULL, 29);
        b = std::rotl((b + p.b) * 0xc2b2ae3d27d4eb4fULL, 31);
    }
    TermPrint finish() const {
        std::uint64_t x = a, y = b;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        y = (y ^ (y >> 33)) * 0xff51afd7ed558ccdULL;
        y = (y ^ (y >> 33)) * 0xc4ceb9fe1a85ec53ULL;
        return {x ^ (x >> 31), y ^ (y >> 33)};
    }
};

// The first value a node's lanes take in: its kind, and its operator or its
// count of limbs, characters or arguments.
std::uint64_t header(TermKind kind, std::uint64_t what, std::uint64_t count) {
    return (static_cast<std::uint64_t>(kind) + 1) | (what << 8) | (count << 40);
}

struct Walk {
    std::uint64_t nodes = 0;

    TermPrint of(const Term& t) {
        ++nodes;
        Lanes p{0x1234567, 0x7654321};
        switch (t.kind()) {
            // A leaf's fingerprint is the print it keeps: made from its bytes
            // with a seed of their own for names and for each sign of a
            // numeral, it tells the kinds apart, and it is mixed already.
            case TermKind::Const: {
                const LeafPrint& k = t.get<matching::Const>()->print;
                return {k.a, k.b};
            }
            case TermKind::Var: {
                const LeafPrint& n = t.get<matching::Var>()->name.print();
                return {n.a, n.b};
            }
            case TermKind::C: {
                auto& c = *t.get<matching::C>();
                p.take(header(t.kind(), c.op, 2));
                p.take(of(c.left));
                p.take(of(c.right));
                return p.finish();
            }
            default:
                p.take(header(t.kind(), t.op(), t.args().size()));
                for (const Term& a : t.args()) p.take(of(a));
                return p.finish();
        }
    }
};

}  // namespace

TermPrint termPrint(const Term& t) {
    Walk w;
    const TermPrint p = w.of(t);
    matching::spendWork(w.nodes);
    return p;
}

}  // namespace provana::checker
