// The operator-precedence expression builder: a parser of expressions made
// from a table of operator rows over an operand parser.
//
// The table lists rows from the tightest to the loosest. Each row holds infix
// operators (left-, right- or non-associative), prefix operators and postfix
// operators; an operator is a parser that yields the builder of its node. The
// builder makes one parser per row, each over the parser of the rows before
// it (the first over the operand parser). A row reads:
//
// 1. a row operand: an optional prefix operator, an operand of the previous
//    row, an optional postfix operator; its value is post(pre(operand)). The
//    prefix and the postfix operators of the row are each one ordered choice
//    with the empty label, so they add no text to an "expecting" list (a row
//    without such operators tries the empty choice, which adds only an empty
//    expected item);
// 2. then, labelled "operator", one of these alternatives in this order:
//    - a right-associative operator, a row operand and possibly more such
//      pairs, grouped to the right; or, when a left- or non-associative
//      operator stands there instead, the failure "ambiguous use of a left
//      associative operator" (resp. "non");
//    - a left-associative operator, a row operand, repeated, grouped to the
//      left; or the ambiguity failure for a right- or non-associative operator;
//    - one non-associative operator and a row operand, after which an infix
//      operator of any associativity gives the ambiguity failure of its kind;
//    - nothing: the row operand alone.
//    The label applies only when nothing was read: after a chain, the failed
//    attempt to read one more operator leaves the row's own expected items,
//    as a repetition does. The ambiguity failures are tried with
//    backtracking after reading the operator, so they stand after it and fail
//    without consuming input; they take part in the errors like any other
//    alternative (where an operator reads nothing, its ambiguity message
//    stays in the error carried at that place). The operators of one
//    associativity are one ordered choice in row order. Once an operator has
//    consumed input its operand is required; an operator that succeeds
//    without consuming input and finds no operand behind it ends the row as
//    if no operator had been found.
//
// After almost every operand nothing of a row follows. Where every postfix
// and infix operator of a row has a first-character check
// (`Parser::addStarts`), the row has one for what follows its first operand,
// learnt from that part itself on probe inputs (combinator/QuickRefusal.h):
// where none of them can begin, the row ends at once with the errors that
// their attempts leave there.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "combinator/ControlWordFailures.h"
#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"

namespace provana::combinator {

enum class Assoc { None, Left, Right };

template <class T>
using BinaryBuilder = std::function<T(T, T)>;
template <class T>
using UnaryBuilder = std::function<T(T)>;

// One operator of a row: an infix operator with its associativity, or a
// prefix or postfix operator.
template <class T>
struct Operator {
    enum class Kind { Infix, Prefix, Postfix };
    Kind kind;
    Assoc assoc;
    Parser<BinaryBuilder<T>> binary;  // infix only
    Parser<UnaryBuilder<T>> unary;    // prefix and postfix only
};

template <class T>
Operator<T> infix(Parser<BinaryBuilder<T>> op, Assoc assoc) {
    return {Operator<T>::Kind::Infix, assoc, std::move(op), {}};
}
template <class T>
Operator<T> prefix(Parser<UnaryBuilder<T>> op) {
    return {Operator<T>::Kind::Prefix, Assoc::None, {}, std::move(op)};
}
template <class T>
Operator<T> postfix(Parser<UnaryBuilder<T>> op) {
    return {Operator<T>::Kind::Postfix, Assoc::None, {}, std::move(op)};
}

// Rows of operators, tightest first.
template <class T>
using OperatorTable = std::vector<std::vector<Operator<T>>>;

namespace detail {

template <class T>
class OperatorRowNode final : public ParserNode<T> {
public:
    OperatorRowNode(const std::vector<Operator<T>>& row, Parser<T> operand) : operand_(std::move(operand)) {
        std::vector<Parser<BinaryBuilder<T>>> rassoc, lassoc, nassoc;
        std::vector<Parser<UnaryBuilder<T>>> prefixes, postfixes;
        for (const auto& op : row) {
            switch (op.kind) {
                case Operator<T>::Kind::Infix:
                    (op.assoc == Assoc::Right ? rassoc : op.assoc == Assoc::Left ? lassoc : nassoc).push_back(op.binary);
                    break;
                case Operator<T>::Kind::Prefix:
                    prefixes.push_back(op.unary);
                    break;
                case Operator<T>::Kind::Postfix:
                    postfixes.push_back(op.unary);
                    break;
            }
        }
        // A class without operators is left unset: its choice would fail
        // without consuming input and with the empty error, which changes no
        // merged error, so it is not run at all.
        hasRight_ = !rassoc.empty();
        hasLeft_ = !lassoc.empty();
        hasNon_ = !nassoc.empty();
        hasPrefix_ = !prefixes.empty();
        hasPostfix_ = !postfixes.empty();
        hasInfix_ = hasRight_ || hasLeft_ || hasNon_;
        rassocOp_ = checkedAsAWhole(choice(std::move(rassoc)));
        lassocOp_ = checkedAsAWhole(choice(std::move(lassoc)));
        nassocOp_ = checkedAsAWhole(choice(std::move(nassoc)));
        prefixOp_ = checkedAsAWhole(label(choice(std::move(prefixes)), ""));
        postfixOp_ = checkedAsAWhole(label(choice(std::move(postfixes)), ""));
        if (hasRight_) ambiguousRight_ = ambiguous("right", rassocOp_);
        if (hasLeft_) ambiguousLeft_ = ambiguous("left", lassocOp_);
        if (hasNon_) ambiguousNon_ = ambiguous("non", nassocOp_);
        learnWhatFollows();
    }

    // Nested formulas pass through every row, so the frames that stay on
    // the stack while an operand is read are kept small: what comes after
    // the operand is in functions of their own.
    Reply<T> run(State& s) const override {
        Reply<T> x = hasPrefix_ ? prefixedOperand(s) : operand_.run(s);
        return afterFirstOperand(std::move(x), s);
    }

private:
    // A class's choice is tried at almost every operand, and its operators
    // almost never stand there. Where each of them has a first-character
    // check, one check in front of the whole choice answers for all of them
    // (where the choice, its labels and the operators' own checks would each
    // be asked in turn), and its failures at control words that share a
    // first letter with one of its operators (\cdot and \converse) are
    // remembered per control word.
    template <class B>
    static Parser<B> checkedAsAWhole(Parser<B> p) {
        StartChars starts;
        if (!p.addStarts(starts)) return p;
        return refusingQuickly(starts, rememberingControlWordFailures(std::move(p)));
    }

    static Parser<Unit> ambiguous(const char* assoc, const Parser<BinaryBuilder<T>>& op) {
        std::string message = std::string("ambiguous use of a ") + assoc + " associative operator";
        return attempt(then(op, fail<Unit>(message)));
    }

    // The first-character check of what follows the first row operand: its
    // postfix operator and the operator part. Where none of the row's
    // postfix and infix operators can begin, each fails at once and the row
    // ends there with the errors they leave, which are learnt, as the errors
    // of any first-character check, by running that part on probe inputs.
    // Rows whose operators have no such checks have none.
    void learnWhatFollows() {
        StartChars starts;
        const bool known = (!hasPostfix_ || postfixOp_.addStarts(starts)) && (!hasRight_ || rassocOp_.addStarts(starts)) &&
                           (!hasLeft_ || lassocOp_.addStarts(starts)) && (!hasNon_ || nassocOp_.addStarts(starts));
        if (known) nothingFollowsCheck_.emplace(starts, [this](std::u32string_view input) { return probeWhatFollows(input); });
    }

    // What follows an operand that consumed nothing and carries the empty
    // error, on a probe input. At the end of the input, or of a backslash,
    // an operator might succeed without reading and its operand be read,
    // which no probe can stand for: nothing is learnt there.
    ProbeReply probeWhatFollows(std::u32string_view input) const {
        if (input.empty() || input.back() == U'\\') return {true, false, SyntaxError()};
        State s(input, SourcePosition());
        Reply<T> r = afterOperand(withPostfix(emptyOk<T>(T{}, SyntaxError(s.position())), s), s);
        // Nothing followed: the part's errors, given as a failure there.
        if (r.ok() && !r.consumed) return {false, false, std::move(r.error)};
        return {true, r.consumed, std::move(r.error)};
    }

    // After the first row operand x: where nothing of the row can follow, x
    // with the errors of the attempts, merged after its own; else the
    // postfix operator and the operator part.
    [[gnu::noinline]] Reply<T> afterFirstOperand(Reply<T>&& x, State& s) const {
        withoutPrefix(x, s);
        if (!x.ok()) return std::move(x);
        SyntaxError nothing;
        if (nothingFollowsCheck_ && (nothingFollowsCheck_->refuses(s, nothing) || nothingAtControlWord(*x.value, s, nothing))) {
            // x, then the part that read nothing, in sequence.
            mergeInto(x.error, std::move(nothing));
            return std::move(x);
        }
        return afterOperand(withPostfix(std::move(x), s), s);
    }

    // At a control word that the first-character check lets pass (\cdot,
    // where \circ may begin), whether nothing of the row follows, as
    // remembered per control word from what follows the operand x there.
    bool nothingAtControlWord(const T& x, const State& s, SyntaxError& nothing) const {
        if (!shortcutsTaken() || s.atEnd() || s.peek() != U'\\') return false;
        if (followsAtWords_.find(s, nothing)) return true;
        if (!followsAtWords_.wants(s)) return false;
        followsAtWords_.learn(whatFollows(x), s);
        return followsAtWords_.find(s, nothing);
    }

    // What follows the operand x: a failure without consuming input where
    // nothing follows, with the errors of the attempts.
    Parser<Unit> whatFollows(const T& x) const {
        return makeParser([this, x](State& s) -> Reply<Unit> {
            Reply<T> r = afterOperand(withPostfix(emptyOk<T>(T(x), SyntaxError(s.position())), s), s);
            if (r.ok() && !r.consumed) return emptyError<Unit>(std::move(r.error));
            return {r.ok() ? std::optional<Unit>(Unit{}) : std::nullopt, r.consumed, std::move(r.error)};
        });
    }

    // An optional prefix or postfix operator. Absent, it yields no builder
    // (the identity) and carries the operator's failure there, which the
    // choice's empty label leaves without expected items.
    Reply<UnaryBuilder<T>> optionalUnary(const Parser<UnaryBuilder<T>>& op, State& s) const {
        SyntaxError refused;
        if (op.refuses(s, refused)) return absentAfter(std::move(refused), s);
        Reply<UnaryBuilder<T>> r = op.run(s);
        if (r.ok() || r.consumed) return r;
        return absentAfter(std::move(r.error), s);
    }

    // The absent operator after the operator's failure without consuming input.
    static Reply<UnaryBuilder<T>> absentAfter(SyntaxError&& failure, const State& s) {
        SyntaxError none(s.position());
        mergeIntoLater(std::move(failure), none);
        return emptyOk<UnaryBuilder<T>>(UnaryBuilder<T>(), std::move(none));
    }

    [[gnu::noinline]] Reply<T> afterOperand(Reply<T>&& x, State& s) const {
        if (!hasInfix_ && shortcutsTaken()) {
            // The operator part of a row without infix operators finds nothing
            // and carries the empty error at the current place.
            SyntaxError none(s.position());
            mergeIntoLater(std::move(x.error), none);
            x.error = std::move(none);
            return std::move(x);
        }
        Reply<T> r = operatorPart(*x.value, s);
        continueSequence(x.consumed, std::move(x.error), r);
        return r;
    }

    // A row operand: an optional prefix operator, an operand of the previous
    // row, an optional postfix operator.
    Reply<T> rowOperand(State& s) const {
        Reply<T> x = hasPrefix_ ? prefixedOperand(s) : operand_.run(s);
        return rowOperandEnd(std::move(x), s);
    }

    [[gnu::noinline]] Reply<T> rowOperandEnd(Reply<T>&& x, State& s) const {
        withoutPrefix(x, s);
        if (!x.ok()) return std::move(x);
        return withPostfix(std::move(x), s);
    }

    // The operand x of a row without prefix operators: the empty choice of
    // its absent prefix fails with one empty expected item where x began,
    // which is the current place when x consumed nothing; when it consumed
    // input, that error is not needed.
    void withoutPrefix(Reply<T>& x, const State& s) const {
        if (!hasPrefix_ && !x.consumed) mergeIntoLater(absentUnary(s, s.position()), x.error);
    }

    // The optional prefix operator and the operand, the operator applied.
    [[gnu::noinline]] Reply<T> prefixedOperand(State& s) const {
        Reply<UnaryBuilder<T>> pre = optionalUnary(prefixOp_, s);
        if (!pre.ok()) return failureAs<T>(std::move(pre));
        Reply<T> x = operand_.run(s);
        return afterPrefix(std::move(pre), std::move(x));
    }

    [[gnu::noinline]] static Reply<T> afterPrefix(Reply<UnaryBuilder<T>>&& pre, Reply<T>&& x) {
        continueSequence(pre.consumed, std::move(pre.error), x);
        if (x.ok() && *pre.value) x.value = (*pre.value)(std::move(*x.value));
        return std::move(x);
    }

    // The optional postfix operator after the operand x; in a row without
    // postfix operators, their empty choice fails with one empty expected
    // item.
    Reply<T> withPostfix(Reply<T>&& x, State& s) const {
        if (!hasPostfix_) {
            mergeInto(x.error, absentUnary(s, s.position()));
            return std::move(x);
        }
        Reply<UnaryBuilder<T>> post = optionalUnary(postfixOp_, s);
        continueSequence(x.consumed, std::move(x.error), post);
        if (!post.ok()) return failureAs<T>(std::move(post));
        if (*post.value) x.value = (*post.value)(std::move(*x.value));
        return {std::move(x.value), post.consumed, std::move(post.error)};
    }

    // The error of the empty choice of absent prefix or postfix operators at p.
    static SyntaxError absentUnary(const State& s, const SourcePosition& p) {
        return SyntaxError(p, s.messagesAt(p, {ErrorMessage::expectedItem(InternedString())}));
    }

    // The failures without consuming input of each class's operator at the
    // place where the operator part begins. Every attempt of the part at an
    // operator stands at that place until one consumes input, and a parser
    // answers the same at the same place, so each class's operator is run
    // there once: its ambiguity alternative, which reads the operator and
    // then fails, fails with the operator's own error where the operator
    // fails.
    struct FirstFailures {
        std::optional<SyntaxError> right, left, non;
        std::optional<SyntaxError>& of(Assoc a) { return a == Assoc::Right ? right : a == Assoc::Left ? left : non; }
    };

    const Parser<BinaryBuilder<T>>& operatorOf(Assoc a) const {
        return a == Assoc::Right ? rassocOp_ : a == Assoc::Left ? lassocOp_ : nassocOp_;
    }
    bool has(Assoc a) const { return a == Assoc::Right ? hasRight_ : a == Assoc::Left ? hasLeft_ : hasNon_; }

    // The first attempt at an operator of class a where the operator part
    // begins; its failure is remembered in `first`.
    Reply<BinaryBuilder<T>> firstOperator(Assoc a, FirstFailures& first, State& s) const {
        if (first.of(a)) return emptyError<BinaryBuilder<T>>(SyntaxError(*first.of(a)));
        Reply<BinaryBuilder<T>> f = operatorOf(a).run(s);
        if (!f.ok() && !f.consumed) first.of(a) = f.error;
        return f;
    }

    // The ambiguity alternative of class a where the operator part begins;
    // its error is merged into e.
    void runAmbiguity(Assoc a, FirstFailures& first, SyntaxError& e, State& s) const {
        if (!has(a)) return;
        if (!first.of(a)) {
            State::Mark start = s.mark();
            Reply<BinaryBuilder<T>> f = operatorOf(a).run(s);
            if (f.ok()) {
                // The operator stands here: the alternative fails after it.
                s.reset(start);
                const Parser<Unit>& ambiguity =
                    a == Assoc::Right ? ambiguousRight_ : a == Assoc::Left ? ambiguousLeft_ : ambiguousNon_;
                mergeInto(e, std::move(ambiguity.run(s).error));
                return;
            }
            if (f.consumed) {
                // Given back, as the alternative's backtracking does.
                s.reset(start);
                mergeInto(e, std::move(f.error));
                return;
            }
            first.of(a) = std::move(f.error);
        }
        mergeInto(e, SyntaxError(*first.of(a)));
    }

    // The ambiguity alternatives run where a chain step failed without
    // consuming input; they always fail so. Their errors are merged into e.
    void runAmbiguities(bool right, bool left, bool non, FirstFailures& first, SyntaxError& e, State& s) const {
        if (right) runAmbiguity(Assoc::Right, first, e, s);
        if (left) runAmbiguity(Assoc::Left, first, e, s);
        if (non) runAmbiguity(Assoc::None, first, e, s);
    }

    // The same after the operator part has read input.
    void runAmbiguities(bool right, bool left, bool non, SyntaxError& e, State& s) const {
        if (right && hasRight_) mergeInto(e, std::move(ambiguousRight_.run(s).error));
        if (left && hasLeft_) mergeInto(e, std::move(ambiguousLeft_.run(s).error));
        if (non && hasNon_) mergeInto(e, std::move(ambiguousNon_.run(s).error));
    }

    // A chain of right- or left-associative operators after x. Fails without
    // consuming input when no operator of the class (and its operand) follows.
    Reply<T> chain(const T& x, bool right, FirstFailures& firstFailures, State& s) const {
        const Parser<BinaryBuilder<T>>& op = right ? rassocOp_ : lassocOp_;
        std::vector<std::pair<BinaryBuilder<T>, T>> pending;  // right: builders and operands, folded at the end
        T value{};  // left: the value read so far, after the first step
        bool first = true;
        SyntaxError error;  // of the steps read, each of which consumed input
        for (;;) {
            Reply<BinaryBuilder<T>> f = !(right ? hasRight_ : hasLeft_)
                                            ? emptyError<BinaryBuilder<T>>(SyntaxError(s.position()))
                                        : first ? firstOperator(right ? Assoc::Right : Assoc::Left, firstFailures, s)
                                                : op.run(s);
            SyntaxError failure;
            bool failureConsumed = f.consumed;
            if (f.ok()) {
                Reply<T> y = rowOperand(s);
                continueSequence(f.consumed, std::move(f.error), y);
                if (y.ok()) {
                    // Every operand consumed input, so the chain would never end.
                    if (!y.consumed) {
                        throw InternalError(
                            "buildExpressionParser: an operator and its operand succeeded without consuming input");
                    }
                    error = std::move(y.error);
                    if (right) {
                        pending.emplace_back(std::move(*f.value), std::move(*y.value));
                    } else {
                        value = (*f.value)(first ? x : std::move(value), std::move(*y.value));
                    }
                    first = false;
                    continue;
                }
                failure = std::move(y.error);
                failureConsumed = y.consumed;
            } else {
                failure = std::move(f.error);
            }
            if (failureConsumed) return consumedError<T>(std::move(failure));
            // No further operator: the alternatives of an ambiguous operator,
            // then (after the first step) the value read so far.
            if (first) {
                // Still where the operator part began.
                runAmbiguities(!right, right, true, firstFailures, failure, s);
                return emptyError<T>(std::move(failure));
            }
            if (right) {
                runAmbiguities(false, true, true, failure, s);
            } else {
                runAmbiguities(true, false, true, failure, s);
            }
            SyntaxError none(s.position());
            mergeIntoLater(std::move(failure), none);
            mergeInto(error, std::move(none));
            break;
        }
        if (right) {
            // x f1 z1 f2 z2 ... fk zk is f1(x, f2(z1, ... fk(z(k-1), zk))).
            T acc = std::move(pending.back().second);
            for (std::size_t i = pending.size() - 1; i > 0; --i) {
                acc = pending[i].first(std::move(pending[i - 1].second), std::move(acc));
            }
            value = pending.front().first(x, std::move(acc));
        }
        return consumedOk<T>(std::move(value), std::move(error));
    }

    // One non-associative operator and its operand after x.
    Reply<T> nonAssociative(const T& x, FirstFailures& firstFailures, State& s) const {
        if (!hasNon_) return emptyError<T>(SyntaxError(s.position()));
        Reply<BinaryBuilder<T>> f = firstOperator(Assoc::None, firstFailures, s);
        if (!f.ok()) return failureAs<T>(std::move(f));
        Reply<T> y = rowOperand(s);
        continueSequence(f.consumed, std::move(f.error), y);
        if (!y.ok()) return y;
        SyntaxError after(s.position());
        runAmbiguities(true, true, true, after, s);
        SyntaxError none(s.position());
        mergeIntoLater(std::move(after), none);
        Reply<T> out = emptyOk<T>((*f.value)(x, std::move(*y.value)), std::move(none));
        continueSequence(y.consumed, std::move(y.error), out);
        return out;
    }

    // The operator part where every operator class of the row fails without
    // consuming input at the place where the part begins: the errors of the
    // alternatives merged as `operatorPart` merges them, each class's first
    // failure standing for every attempt of that class there. Empty when some
    // class's operator stands there (or reads input); the place is then as
    // it was, with the failures met so far in `first`.
    std::optional<Reply<T>> nothingFollows(T& x, FirstFailures& first, State& s) const {
        const State::Mark start = s.mark();
        for (Assoc a : {Assoc::Right, Assoc::Left, Assoc::None}) {
            if (!has(a)) continue;
            SyntaxError refused;
            if (operatorOf(a).refuses(s, refused)) {
                first.of(a) = std::move(refused);
                continue;
            }
            Reply<BinaryBuilder<T>> f = operatorOf(a).run(s);
            if (f.ok() || f.consumed) {
                s.reset(start);
                return std::nullopt;
            }
            first.of(a) = std::move(f.error);
        }
        // Where a class's attempt fails, the other classes' ambiguity
        // alternatives fail with their operators' errors.
        auto failures = [&](Assoc a, Assoc b, Assoc c) {
            SyntaxError e = has(a) ? *first.of(a) : SyntaxError(s.position());
            if (has(b)) mergeInto(e, SyntaxError(*first.of(b)));
            if (has(c)) mergeInto(e, SyntaxError(*first.of(c)));
            return e;
        };
        SyntaxError error = failures(Assoc::Right, Assoc::Left, Assoc::None);
        mergeInto(error, failures(Assoc::Left, Assoc::Right, Assoc::None));
        mergeInto(error, has(Assoc::None) ? SyntaxError(*first.of(Assoc::None)) : SyntaxError(s.position()));
        SyntaxError none(s.position());
        mergeIntoLater(std::move(error), none);
        Reply<T> r = emptyOk<T>(std::move(x), std::move(none));
        applyLabel(r, operatorLabel_, s);
        return r;
    }

    // The operator part after a row operand x, labelled "operator".
    Reply<T> operatorPart(T& x, State& s) const {
        FirstFailures firstFailures;
        if (shortcutsTaken()) {
            if (std::optional<Reply<T>> r = nothingFollows(x, firstFailures, s)) return std::move(*r);
        }
        SyntaxError error(s.position());
        Reply<T> r = chain(x, true, firstFailures, s);
        if (!r.ok() && !r.consumed) {
            error = std::move(r.error);
            r = chain(x, false, firstFailures, s);
            if (!r.ok() && !r.consumed) {
                mergeInto(error, std::move(r.error));
                r = nonAssociative(x, firstFailures, s);
                if (!r.ok() && !r.consumed) {
                    mergeInto(error, std::move(r.error));
                    r = emptyOk<T>(std::move(x), SyntaxError(s.position()));
                }
            }
        }
        if (!r.consumed) mergeIntoLater(std::move(error), r.error);
        applyLabel(r, operatorLabel_, s);
        return r;
    }

    Parser<T> operand_;
    Parser<BinaryBuilder<T>> rassocOp_, lassocOp_, nassocOp_;
    Parser<UnaryBuilder<T>> prefixOp_, postfixOp_;
    Parser<Unit> ambiguousRight_, ambiguousLeft_, ambiguousNon_;
    bool hasRight_, hasLeft_, hasNon_, hasPrefix_, hasPostfix_, hasInfix_;
    InternedString operatorLabel_{"operator"};
    std::optional<QuickRefusal> nothingFollowsCheck_;  // set last: learnt by running the row
    // What follows the first operand where nothing does, per control word.
    mutable ControlWordFailures followsAtWords_;
};

}  // namespace detail

// The expression parser of `table` (rows tightest first) over `operand`.
template <class T>
Parser<T> buildExpressionParser(const OperatorTable<T>& table, Parser<T> operand) {
    Parser<T> p = std::move(operand);
    for (const auto& row : table) {
        p = Parser<T>(std::make_shared<detail::OperatorRowNode<T>>(row, std::move(p)));
    }
    return p;
}

}  // namespace provana::combinator
