/*
 * Renders terms as text by one recursive walk that appends to a shared string. The bracket shape
 * tells the node kinds apart: AC nodes use [ ], C nodes { }, and other applications ( ). Thus x +
 * 1 shows as +[x,1] for rawAC but +{x,1} for rawC.
 */
#include "TermBuild.h"

#include "Printers.h"

namespace provana::matching::testing {

namespace {

void put(std::string& out, const Term& t) {
    // Must precede t.kind(), so that an empty term prints a marker instead of being inspected.
    if (!t) {
        out += "<none>";
        return;
    }
    switch (t.kind()) {
        case TermKind::Const: out += t.value().get_str(); return;
        case TermKind::Var: out += t.name(); return;
        case TermKind::C: {
            auto& n = *t.get<C>();
            appendUtf8(out, n.op);
            out += "{";
            put(out, n.left);
            out += ",";
            put(out, n.right);
            out += "}";
            return;
        }
        default: {
            appendUtf8(out, t.op());
            out += t.kind() == TermKind::AC ? "[" : "(";
            bool first = true;
            for (auto& a : t.args()) {
                if (!first) out += ",";
                first = false;
                put(out, a);
            }
            out += t.kind() == TermKind::AC ? "]" : ")";
        }
    }
}

}  // namespace

std::string show(const Term& t) {
    std::string out;
    put(out, t);
    return out;
}

// Separates terms with a comma and a space, while arguments inside a term have a bare comma; an
// empty list gives [].
std::string show(const std::vector<Term>& ts) {
    std::string out = "[";
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (i) out += ", ";
        put(out, ts[i]);
    }
    return out + "]";
}

}  // namespace provana::matching::testing
