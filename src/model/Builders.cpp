/*
 * Builds expression nodes from operator characters, and recovers a character by running a builder
 * on dummy operands and inspecting the node that comes out. The named unary builders, binary and
 * the tuple builders make nodes directly or through binaryBuilder. The chain functions split a
 * chain into links of two operands.
 */
#include "model/Builders.h"

#include "InternalError.h"
#include "model/Chars.h"

namespace provana::model {

Expr preMinus(const Expr& e) { return mkUn(U'₋', e); }
Expr prePlus(const Expr& e) { return mkUn(U'₊', e); }
Expr relRTC(const Expr& e) { return mkUn(U'⁻', e); }
Expr relTC(const Expr& e) { return mkUn(U'⁺', e); }
Expr relConv(const Expr& e) { return mkUn(U'˘', e); }
Expr setType(const Expr& e) { return mkUn(U'¶', e); }
Expr power(const Expr& e) { return mkUn(U'ℙ', e); }
Expr setSize(const Expr& e) { return mkUn(U'#', e); }
Expr setCompl(const Expr& e) { return mkUn(U'∼', e); }
Expr lnot(const Expr& e) { return mkUn(U'¬', e); }

BinBuilder binaryBuilder(char32_t c) {
    // The check runs when the builder is requested, not when it is applied, so an unsupported
    // character fails before there are operands.
    if (binaryBuilderOps.find(c) == std::u32string_view::npos)
        throw InternalError("binaryBuilder: no builder for " + charText(c));
    return [c](const Expr& l, const Expr& r) { return mkBin(c, l, r); };
}

Expr binary(char32_t c, const Expr& left, const Expr& right) { return binaryBuilder(c)(left, right); }

Expr pair(const Expr& a, const Expr& b) { return mkVarArgs(U'⒯', {a, b}); }
Expr tuple(const std::vector<Expr>& elements) { return mkVarArgs(U'⒯', elements); }

namespace {

// Stands in for the operands in unBin and unUn, which look only at the root node; one shared
// instance serves every call.
const Expr& placeholder() {
    static const Expr p = mkVar("");
    return p;
}

}  // namespace

void unBinError() { throw InternalError("unBin"); }
void unUnError() { throw InternalError("unUn"); }
void unConstError() { throw InternalError("unConst"); }
void unChainEmptyError() { throw InternalError("unChain: empty ConjChain"); }

char32_t unBin(const BinBuilder& builder) {
    const Expr e = builder(placeholder(), placeholder());
    if (const Bin* b = as<Bin>(e)) return b->op;
    unBinError();
}

char32_t unUn(const UnBuilder& builder) {
    const Expr e = builder(placeholder());
    if (const Un* u = as<Un>(e)) return u->op;
    unUnError();
}

char32_t unConst(const Expr& e) {
    if (const Const* c = as<Const>(e)) return c->constant;
    unConstError();
}

std::vector<ChainLink> chainLinks(const Expr& first, const std::vector<ChainPair>& pairs) {
    std::vector<ChainLink> links;
    links.reserve(pairs.size());
    // Points at the operand shared with the next link. Binding the pairs by reference keeps the
    // address valid after each round. From a with (≤, b) and (<, c) come (≤, (a, b)) and (<, (b,
    // c)).
    const Expr* before = &first;
    for (const auto& [rel, operand] : pairs) {
        links.push_back({rel, {*before, operand}});
        before = &operand;
    }
    return links;
}

std::vector<ChainLink> unChain(const Expr& first, const std::vector<ChainPair>& pairs) {
    if (pairs.empty()) unChainEmptyError();
    return chainLinks(first, pairs);
}

}  // namespace provana::model
