#include "TermBuild.h"

namespace provana::matching::testing {

namespace {

void putChar(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

void put(std::string& out, const Term& t) {
    if (!t) {
        out += "<none>";
        return;
    }
    switch (t.kind()) {
        case TermKind::Const: out += t.value().get_str(); return;
        case TermKind::Var: out += t.name(); return;
        case TermKind::C: {
            auto& n = *t.get<C>();
            putChar(out, n.op);
            out += "{";
            put(out, n.left);
            out += ",";
            put(out, n.right);
            out += "}";
            return;
        }
        default: {
            putChar(out, t.op());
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

std::string show(const std::vector<Term>& ts) {
    std::string out = "[";
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (i) out += ", ";
        put(out, ts[i]);
    }
    return out + "]";
}

}  // namespace provana::matching::testing
