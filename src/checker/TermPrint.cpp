#include "checker/TermPrint.h"

#include "matching/Budget.h"

namespace provana::checker {

namespace {

using matching::Term;
using matching::TermKind;

// Two mixings of a value into a hash (the finalisers of two well-known
// 64-bit hashes after an add), with constants of their own.
std::uint64_t mixA(std::uint64_t h, std::uint64_t x) {
    h = (h ^ x) + 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}
std::uint64_t mixB(std::uint64_t h, std::uint64_t x) {
    h = (h + x) ^ 0xc2b2ae3d27d4eb4fULL;
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdULL;
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

struct Walk {
    std::uint64_t nodes = 0;

    void add(TermPrint& p, std::uint64_t x) const {
        p.a = mixA(p.a, x);
        p.b = mixB(p.b, x);
    }
    void add(TermPrint& p, const TermPrint& q) const {
        p.a = mixA(p.a, q.a);
        p.b = mixB(p.b, q.b);
    }

    TermPrint of(const Term& t) {
        ++nodes;
        TermPrint p{0x1234567, 0x7654321};
        add(p, static_cast<std::uint64_t>(t.kind()) + 1);
        switch (t.kind()) {
            case TermKind::Const: {
                const mpz_srcptr z = t.value().get_mpz_t();
                add(p, static_cast<std::uint64_t>(mpz_sgn(z) + 2));
                for (std::size_t i = 0; i < mpz_size(z); ++i)
                    add(p, static_cast<std::uint64_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i))));
                return p;
            }
            case TermKind::Var:
                for (unsigned char ch : t.name()) add(p, ch);
                add(p, t.name().size());
                return p;
            case TermKind::C: {
                auto& c = *t.get<matching::C>();
                add(p, c.op);
                add(p, of(c.left));
                add(p, of(c.right));
                return p;
            }
            default:
                add(p, t.op());
                for (const Term& a : t.args()) add(p, of(a));
                add(p, t.args().size());
                return p;
        }
    }
};

}  // namespace

TermPrint termPrint(const Term& t) {
    Walk w;
    const TermPrint p = w.of(t);
    matching::spendWork(w.nodes / 16);
    return p;
}

}  // namespace provana::checker
