// The printing of terms: the fully bracketed form of internal-error texts
// with its leaf printers, and the text and HTML forms with the fewest
// parentheses that reports use. In the text form sets and quantifications
// read as the formula lines write them, so that the text reads back as the
// term: an enumeration {1, 2} (not the singletons joined by ⊍ of the term), a
// comprehension { x : ℕ | x > 0 • x + 1} or, where its element is its dummy
// or the tuple of its dummies, { x : ℕ | x > 0 }, a quantification
// (∀ x, y : ℕ | x < y • p ) (the dummies joined by commas, runs of one type
// by semicolons, a range true left out).
#include "model/Terms.h"

#include "matching/TermPrint.h"
#include "model/Chars.h"
#include "model/Operators.h"
#include "model/Print.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace provana::model {

void showStringDict(const std::string& name, std::string& out) {
    out += '"';
    bool afterCode = false;  // the last thing written is a decimal code
    for (char32_t c : codePoints(name)) {
        if (afterCode && c >= U'0' && c <= U'9') out += "\\&";
        afterCode = false;
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c > U'~') {
            out += '\\';
            out += std::to_string(static_cast<std::uint32_t>(c));
            afterCode = true;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

namespace {

// The standard character literal: 'c', or a backslash and the decimal code above '~'.
void showCharLiteral(char32_t c, std::string& out) {
    out += '\'';
    if (c > U'~') {
        out += '\\';
        out += std::to_string(static_cast<std::uint32_t>(c));
    } else {
        if (c == U'\'' || c == U'\\') out += '\\';
        out += static_cast<char>(c);
    }
    out += '\'';
}

}  // namespace

const matching::LeafPrinters& termLeafPrinters() {
    static const matching::LeafPrinters p{
        [](std::string& o, const std::string& n) { showStringDict(n, o); },
        [](std::string& o, char32_t c) { showCharLiteral(c, o); },
        [](std::string& o, const mpz_class& k) { showsConst(k, o); },
    };
    return p;
}

namespace {

// Whether an operand of equal level chains with its operator without
// parentheses: only a substitution's body that is a substitution itself,
// p[y := q][z := 1], as the formula lines print it.
bool chainsInTerms(char32_t op, char32_t enclosing) { return op == U'⇇' && enclosing == U'⇇'; }

// The first character of a stand-in leaf's name (no name the reader makes
// holds a control character).
constexpr char heldMark = '\x01';
bool showsOwnForm(const Term& t, std::string& out);

// Appends t; a leaf of the mark stands for the form of that index in `held`.
void showsTermWith(bool html, int context, const Term& t, std::string& out,
                   const std::vector<const Term*>& held = {}) {
    matching::showsPrecTerm(
        [](int a, int b) { return a <=> b; },
        [html, &held](std::string& o, const std::string& n) {
            if (!held.empty() && n.size() > 1 && n.front() == heldMark)
                showsOwnForm(*held.at(std::stoul(n.substr(1))), o);
            else if (html)
                showsTextHTML(n, o);
            else
                o += n;
        },
        [](std::string& o, const mpz_class& k) { showsConst(k, o); },
        [html](std::string& o, char32_t c, const Operands& args) {
            if (html)
                showsOpHTML(c, args, o);
            else
                showsOp(c, args, o);
        },
        [html](std::string& o, char32_t c) {
            if (html)
                showsTermHTML1(c, o);
            else
                infixOp(c, o);
        },
        chainsInTerms, opPrec, operandSetApart, enclosedApplication, std::nullopt, context, t, out);
}

}  // namespace

void showsTermPlain(const Term& t, std::string& out) { matching::showsTerm(termLeafPrinters(), t, out); }

namespace {

// The singleton set of one element, and the operator that joins singletons
// into the term of a set enumeration.
constexpr char32_t singletonOp = U'︷';
constexpr char32_t enumerationJoin = U'⊍';
// The quantifier of a set comprehension: the join of the singletons of its
// elements.
constexpr char32_t comprehensionOp = U'⨃';

bool isSingleton(const Term& t) {
    const auto* a = t.get<matching::Appl>();
    return a != nullptr && a->op == singletonOp && a->args.size() == 1;
}

// The elements of a set enumeration's term, a singleton or the join of a
// singleton and such a term, in order; false for any other term.
bool enumerationElements(const Term& t, std::vector<const Term*>& elements) {
    for (const Term* at = &t;;) {
        if (isSingleton(*at)) {
            elements.push_back(&at->args().front());
            return true;
        }
        const auto* a = at->get<matching::Appl>();
        if (a == nullptr || a->op != enumerationJoin || a->args.size() != 2 || !isSingleton(a->args[0]))
            return false;
        elements.push_back(&a->args[0].args().front());
        at = &a->args[1];
    }
}

// A set comprehension's term: its quantifier over dummies, range and the
// singleton of its element.
bool isComprehension(const Term& t) {
    const auto* a = t.get<matching::Appl>();
    return a != nullptr && a->op == comprehensionOp && a->args.size() == 3 && isSingleton(a->args[2]);
}

// A quantification's term: a quantifier symbol over dummies, range and body.
bool isQuantification(const Term& t) {
    const auto* a = t.get<matching::Appl>();
    return a != nullptr && a->op != comprehensionOp && a->args.size() == 3 && quantToBin(a->op).has_value();
}

// Whether the term may hold a set or a quantification (by the bits of their heads).
bool mayHoldBinderOrSet(const Term& t) {
    static const std::uint64_t heads = [] {
        std::uint64_t bits = matching::operatorBit(singletonOp);
        for (char32_t q : std::u32string_view(U"≣∏∑⋂⋃⇊⇈∀∃★⨃")) bits |= matching::operatorBit(q);
        return bits;
    }();
    return (t.symbolBits() & heads) != 0;
}

// The dummies of a binder's term in the order they print: the arguments of
// their ∾ node, or the one dummy.
std::vector<const Term*> dummyList(const Term& dummies) {
    std::vector<const Term*> list;
    if (const auto* ac = dummies.get<matching::AC>(); ac != nullptr && ac->op == U'∾') {
        for (const Term& d : ac->args) list.push_back(&d);
    } else {
        list.push_back(&dummies);
    }
    return list;
}

// The dummies of a binder as a quantification lists them: runs of dummies of
// one type joined by "; ", the names of a run by ", ", its type after " : ".
void showsDummies(const Term& dummies, std::string& out) {
    const std::vector<const Term*> list = dummyList(dummies);
    auto typeOf = [](const Term& d) -> const Term* {
        return typedDummyName(d) != nullptr ? &d.args()[1] : nullptr;
    };
    for (std::size_t i = 0; i < list.size();) {
        const Term* type = typeOf(*list[i]);
        std::size_t end = i + 1;
        while (end < list.size()) {
            const Term* next = typeOf(*list[end]);
            if ((type == nullptr) != (next == nullptr) || (type != nullptr && !matching::termEquals(*type, *next)))
                break;
            ++end;
        }
        if (i > 0) out += "; ";
        for (std::size_t k = i; k < end; ++k) {
            if (k > i) out += commaSepText;
            const Term* name = typedDummyName(*list[k]);
            showsTermText(0, name != nullptr ? *name : *list[k], out);
        }
        if (type != nullptr) {
            out += " : ";
            showsTermText(opPrec(typedDummyOp), *type, out);
        }
        i = end;
    }
}

bool isTrueTerm(const Term& t) {
    const auto* a = t.get<matching::Appl>();
    return a != nullptr && a->op == U'Ⓣ' && a->args.empty();
}

// Whether a comprehension's element is what its dummies make when it is left
// out: the one dummy, or the tuple of the dummies in the order they print.
bool elementOfDummies(const Term& dummies, const Term& element) {
    const std::vector<const Term*> list = dummyList(dummies);
    auto nameOf = [](const Term& d) { return typedDummyName(d) != nullptr ? typedDummyName(d) : &d; };
    if (list.size() == 1) return matching::termEquals(*nameOf(*list.front()), element);
    const auto* tuple = element.get<matching::Appl>();
    if (tuple == nullptr || tuple->op != U'⒯' || tuple->args.size() != list.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!matching::termEquals(*nameOf(*list[i]), tuple->args[i])) return false;
    return true;
}

// The dummies, range and body of a binder as the formula lines write them:
// " dummies |", the range between blanks unless it is true, "• " and the
// body unless it is left out.
void showsBinderParts(const Term& dummies, const Term& range, const Term* body, std::string& out) {
    out += ' ';
    showsDummies(dummies, out);
    out += " |";
    if (!isTrueTerm(range)) {
        out += ' ';
        showsTermText(0, range, out);
        out += ' ';
    }
    if (body != nullptr) {
        out += "• ";
        showsTermText(0, *body, out);
    }
}

// The formula lines' own forms: an enumeration, a comprehension and a
// quantification print with braces or parentheses of their own, never as an
// operand of the operators around them. Each is held aside while the rest of
// the term prints, and printed where its stand-in leaf comes: every byte of a
// nested form is written once, straight into the output.

// Writes t as the formula lines write it, if it is one of their own forms.
bool showsOwnForm(const Term& t, std::string& out) {
    std::vector<const Term*> elements;
    if (enumerationElements(t, elements)) {
        out += '{';
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) out += commaSepText;
            showsTermText(0, *elements[i], out);
        }
        out += '}';
        return true;
    }
    if (isComprehension(t)) {
        // {x | R} for {x | R • x}, as the formula lines write it.
        const std::vector<Term>& parts = t.args();
        const Term& element = parts[2].args().front();
        out += '{';
        showsBinderParts(parts[0], parts[1], elementOfDummies(parts[0], element) ? nullptr : &element, out);
        out += '}';
        return true;
    }
    if (isQuantification(t)) {
        const std::vector<Term>& parts = t.args();
        out += '(';
        appendUtf8(t.op(), out);
        showsBinderParts(parts[0], parts[1], &parts[2], out);
        out += " )";
        return true;
    }
    return false;
}

bool isOwnForm(const Term& t) {
    std::vector<const Term*> elements;
    return enumerationElements(t, elements) || isComprehension(t) || isQuantification(t);
}

// The term with each of the formula lines' own forms in it replaced by a
// stand-in leaf (the mark and its index in `held`, where the form is kept),
// and every other node kept with its operands in their order; the term
// itself where it holds none of them. The forms are not entered.
Term asWritten(const Term& t, std::vector<const Term*>& held) {
    if (!mayHoldBinderOrSet(t)) return t;
    switch (t.kind()) {
        case matching::TermKind::Const:
        case matching::TermKind::Var: return t;
        case matching::TermKind::C: {
            const auto& c = *t.get<matching::C>();
            Term left = asWritten(c.left, held), right = asWritten(c.right, held);
            if (sameNode(left, c.left) && sameNode(right, c.right)) return t;
            return Term(matching::C{c.op, std::move(left), std::move(right)});
        }
        case matching::TermKind::AC:
        case matching::TermKind::Appl: break;
    }
    if (isOwnForm(t)) {
        held.push_back(&t);
        return matching::var(std::string(1, heldMark) + std::to_string(held.size() - 1));
    }
    std::vector<Term> args;
    args.reserve(t.args().size());
    bool changed = false;
    for (const Term& a : t.args()) {
        args.push_back(asWritten(a, held));
        changed = changed || !sameNode(args.back(), a);
    }
    if (!changed) return t;
    if (t.kind() == matching::TermKind::AC) return Term(matching::AC{t.op(), std::move(args)});
    return Term(matching::Appl{t.op(), std::move(args)});
}

}  // namespace

void showsTermText(int context, const Term& t, std::string& out) {
    // A form of its own needs no parentheses from any context.
    if (showsOwnForm(t, out)) return;
    std::vector<const Term*> held;
    const Term written = asWritten(t, held);
    showsTermWith(false, context, written, out, held);
}

std::string showTermText(const Term& t) {
    std::string s;
    showsTermText(0, t, s);
    return s;
}

void showTermList(const std::vector<Term>& ts, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (i > 0) out += ',';
        showsTermText(0, ts[i], out);
    }
    out += ']';
}

void showsTermHTML(const Term& t, std::string& out) { showsTermWith(true, 0, t, out); }

}  // namespace provana::model
