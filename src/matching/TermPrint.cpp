/*
 * Turns a term tree into text by recursion, in two layouts. In the first, print hands each node's
 * operator and precedence down as the context of its operands, and bracket compares that context
 * with the operand's own precedence before the body is written. Arguments of an Appl node take a
 * detour: showAppl receives an Args view, and each show call on it leads back into print. The
 * second layout, in showsTerm, brackets without looking at context.
 */
#include "matching/TermPrint.h"

#include "InternalError.h"

namespace provana::matching {

namespace {

// Holds the caller's functions by reference, so the recursion passes on only what changes from
// node to node. An instance must not outlive the showsPrecTerm call that makes it.
struct PrecPrinter {
    const PrecOrder& precOrder;
    const ShowsVar& showVar;
    const ShowsConst& showConst;
    const ShowsAppl& showAppl;
    const ShowsOp& showInfix;
    const ChainTest& chains;
    const PrecOf& prec;
    const SetApartTest& setApart;
    const EnclosedTest& enclosed;

    void print(std::optional<char32_t> enclosing, int context, const Term& t, std::string& out) const {
        switch (t.kind()) {
            case TermKind::Const: showConst(out, t.value()); return;
            case TermKind::Var: showVar(out, t.name()); return;
            case TermKind::Appl: {
                auto& a = *t.get<Appl>();
                // With no arguments the node is written bare in any context and prec is not
                // consulted. The 0 is a filler, since no index is valid in this view.
                if (a.args.empty()) {
                    showAppl(out, a.op, Args(*this, a, 0));
                    return;
                }
                const Args args(*this, a, prec(a.op));
                // A layout with its own parentheses gets no second pair, whatever the context. Its
                // arguments still print under the operator's precedence unless setApart frees
                // them.
                if (enclosed(a.op, a.args.size()))
                    showAppl(out, a.op, args);
                else
                    bracket(a.op, args.prec, enclosing, context, out, [&] { showAppl(out, a.op, args); });
                return;
            }
            case TermKind::AC: {
                auto& a = *t.get<AC>();
                if (a.args.empty()) throw InternalError("showsPrecTerm: AC node without arguments");
                const int p = prec(a.op);
                // Every operand gets this node's operator and precedence as its context, so for a
                // nested node of equal precedence chains alone decides about parentheses.
                bracket(a.op, p, enclosing, context, out, [&] {
                    for (std::size_t i = 0; i < a.args.size(); ++i) {
                        if (i > 0) showInfix(out, a.op);
                        print(a.op, p, a.args[i], out);
                    }
                });
                return;
            }
            case TermKind::C: {
                auto& c = *t.get<C>();
                const int p = prec(c.op);
                // Both operands get the same context, so the side an operand stands on has no
                // influence on its parentheses.
                bracket(c.op, p, enclosing, context, out, [&] {
                    print(c.op, p, c.left, out);
                    showInfix(out, c.op);
                    print(c.op, p, c.right, out);
                });
                return;
            }
        }
    }

    // The arguments of an Appl node, each printed within the node's operator
    // and precedence, or as at the top where the layout sets it apart.
    struct Args final : ShownArgs {
        const PrecPrinter& printer;
        const Appl& node;
        int prec;
        Args(const PrecPrinter& printer, const Appl& node, int prec) : printer(printer), node(node), prec(prec) {}
        std::size_t size() const override { return node.args.size(); }
        void show(std::size_t i, std::string& o) const override {
            // Passing nullopt with 0 removes the surrounding operator: chains is not asked, and
            // only the rank of 0 against the argument's precedence counts.
            if (printer.setApart(node.op, node.args.size(), i))
                printer.print(std::nullopt, 0, node.args[i], o);
            else
                printer.print(node.op, prec, node.args[i], o);
        }
    };

    template <class Body>
    void bracket(char32_t op, int p, std::optional<char32_t> enclosing, int context, std::string& out,
                 Body&& body) const {
        // The context goes first, so a positive result means that the surroundings bind tighter.
        // In plain integer order, context 5 with p 3 gives parentheses and context 3 with p 5
        // gives none; 5 with 5 gives them unless there is an enclosing operator and chains accepts
        // the pair.
        auto c = precOrder(context, p);
        bool parens = c > 0 || (c == 0 && !(enclosing && chains(op, *enclosing)));
        if (parens) out += '(';
        body();
        if (parens) out += ')';
    }
};

}  // namespace

void showsPrecTerm(const PrecOrder& precOrder, const ShowsVar& showVar, const ShowsConst& showConst,
                   const ShowsAppl& showAppl, const ShowsOp& showInfix, const ChainTest& chains,
                   const PrecOf& prec, const SetApartTest& setApart, const EnclosedTest& enclosed,
                   std::optional<char32_t> enclosing, int context, const Term& t, std::string& out) {
    PrecPrinter{precOrder, showVar, showConst, showAppl, showInfix, chains, prec, setApart, enclosed}.print(
        enclosing, context, t, out);
}

void showsTerm(const LeafPrinters& printers, const Term& t, std::string& out) {
    switch (t.kind()) {
        case TermKind::Const: printers.constant(out, t.value()); return;
        case TermKind::Var: printers.var(out, t.name()); return;
        case TermKind::Appl: {
            auto& a = *t.get<Appl>();
            if (a.args.size() == 0) {
                printers.op(out, a.op);
            } else if (a.args.size() == 1) {
                printers.op(out, a.op);
                showsTerm(printers, a.args[0], out);
            } else if (a.args.size() == 2) {
                out += '(';
                showsTerm(printers, a.args[0], out);
                out += ' ';
                printers.op(out, a.op);
                out += ' ';
                showsTerm(printers, a.args[1], out);
                out += ')';
            } else {
                printers.op(out, a.op);
                out += '(';
                for (std::size_t i = 0; i < a.args.size(); ++i) {
                    if (i > 0) out += ", ";
                    showsTerm(printers, a.args[i], out);
                }
                out += ')';
            }
            return;
        }
        case TermKind::AC: {
            auto& a = *t.get<AC>();
            if (a.args.empty()) throw InternalError("showsTerm: AC node without arguments");
            // The brackets do not depend on the number of arguments: a single argument a prints as
            // "(a)".
            out += '(';
            for (std::size_t i = 0; i < a.args.size(); ++i) {
                if (i > 0) {
                    out += ' ';
                    printers.op(out, a.op);
                    out += ' ';
                }
                showsTerm(printers, a.args[i], out);
            }
            out += ')';
            return;
        }
        case TermKind::C: {
            auto& c = *t.get<C>();
            out += '(';
            showsTerm(printers, c.left, out);
            out += ' ';
            printers.op(out, c.op);
            out += ' ';
            showsTerm(printers, c.right, out);
            out += ')';
            return;
        }
    }
}

}  // namespace provana::matching
