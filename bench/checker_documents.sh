#!/usr/bin/env bash
# End-to-end benchmarks of checking: times the built program on whole
# documents, each run pinned to one core when taskset is there.
#
#   bench/checker_documents.sh [PROGRAM] [RUNS]
#   bench/checker_documents.sh --write FOLDER
#   bench/checker_documents.sh --check-growth [PROGRAM]
#   bench/checker_documents.sh --reading-cost [PROGRAM]
#
# PROGRAM defaults to build-bench/provana (`make bench`), RUNS to 5. With
# --write the documents are only written to FOLDER (as calculations.tex,
# checker-*.tex and the others named below), for other benchmarks to run on.
# --reading-cost prints the instructions of reading each of the reader's
# documents (below), in all and per byte (callgrind).
# --check-growth runs the documents of long names, numerals, numbers,
# one-point steps, absorption beside other operands, declared names, compared
# values, the hint's order, matching places, substitutions written inside
# a one-point rule's body and the step search's remaining shapes (below)
# against their limits (see the check itself, after --write).
# The documents:
#   calculations  200 calculations as an author writes them: propositional and
#                 integer laws, goals and \ThisIs statements, mostly justified
#                 steps and some wrong ones (written by this script);
#   chain         one unjustified step over a ten-operand ∧ chain citing
#                 Idempotency of ∧, whose rules include p → p ∧ p;
#   membership    one step citing (11.2e), twenty laws with up to twenty
#                 equalities each; membership-wrong, the same law for a step
#                 that does not hold; membership-conjunct-wrong, the same
#                 beside other conjuncts, one of them left out.
# The reader's documents (deep and long formulas, written by this script):
#   long-chains   one = step between two ∧ chains of 30,000 operands;
#   nested-sets   typed set enumerations \{x : \{x : … y\}…\} 18 deep;
#   open-braces   a calc holding 100,000 "{" never closed (a syntax error);
#   negations     \neg 12,000 times before p, a (3.5) step to p;
#   implications  a ⇒ chain of 16,000 operands (nested to the right);
#   differences   a − chain of 16,000 operands (nested to the left);
#   substitutions p[p := q] with its suffix repeated 1,000 times;
#   bold-name     100,000 nested \textbf{ in a goal name;
#   huge-chain    a ⇒ chain of 5,000,000 operands without its last operand
#                 (a syntax error);
#   calcs-as-text-line-N
#                 $x$ followed by N copies of " \begin{calc}" on one line
#                 (N = 8,000, 32,000 and 128,000; 416 KB at 32,000), each
#                 read as text and reported with its line;
#                 calcs-as-text-lines-32000, the same 32,000 each on a line
#                 of its own after $x$.
# The reader's documents of nested set braces and of large sets (one step each
# by (3.36), written by this script), whose reading cost many thousand
# instructions a byte where the rest of the grammar costs hundreds:
#   nested-braces-N     x = \{\{…\{1\}…\}\} ∧ p to p ∧ x = …, braces N deep,
#                       N = 1,000, 4,000 and 11,900 (OK);
#   set-elements-N      x ∈ \{a0, …, a(N−1)\} ∧ p to p ∧ x ∈ …, N = 1,000,
#                       10,000 and 100,000 elements (OK).
# The search's documents (one step each, written by this script), whose
# search grew exponentially or with the square of the depth:
#   substituted-set     x ∈ {a, b}[a := c] by (11.2e), beside the twenty
#                       membership laws;
#   membership-12       x ∈ {a, …, l} by (11.2e), a wrong last element;
#   membership-16       x ∈ {a, …, p} by (11.2e) to x = a ∨ … ∨ x = p (justified;
#                       the laws of other lengths have 2ⁿ readings of = as ≡ each);
#   distributivity-12   eleven operands ∧ (∃x | r • q) by (9.21), wrong;
#   symmetry-16         p1 ∧ … ∧ p16 by (3.36) to its reverse ∧ q;
#   golden-14           the ∧ chain of 14 operands by (3.35) to their ∨ chain;
#   negations-3000, negations-12000
#                       ¬…¬p by (3.12) to four negations fewer;
#   idempotency-22      22 operands by (3.38) to all but the last;
#   golden-typo-12      p ∧ q ∧ … (12 operands) by (3.35) to p ≡ q ∧ … ≡ p ∧ q ∧ …;
#   golden-shorter-14   an ∨ chain of 14 operands by (3.35) to all but the last;
#   substituted-30      p[p := q] ∧ … (thirty operands) by Substitution to q ∧ …
#                       (2^30 ways of carrying out some of the substitutions);
#   golden-16           the ∧ chain of 16 operands by (3.35) to their ∨ chain;
#   golden-split-40     p1 ∧ … ∧ p40 by (3.35) to (p1 ∧ … ∧ p20) ∨ (p21 ∧ … ∧ p40)
#                       ≡ p1 ∧ … ∧ p20 ≡ p21 ∧ … ∧ p40 (justified);
#   substituted-chain-20
#                       g(p ∧ a_0 < … < c_0 ∧ q)[p, q := q, p] (twenty relations)
#                       by (3.35) to p ∧ q;
#   substituted-one-point
#                       (x + y·x)[x := 8] + (p ∧ q)[p, q := q, p]·y·(p ∧ q)[p, q := q, p]
#                       by (8.14) and (3.26) to p ∧ q;
#   substituted-chain-membership
#                       (p ∧ a_0 < … < a_4 ∧ q)[p, q := q, p] (four relations)
#                       by (1.2), (11.2e) and (3.35) to p ∧ q, beside the twenty
#                       membership laws, whose readings of = as ≡ run into
#                       millions of rules.
# The \ThisIs documents (one (3.5) step from p to a statement, written by this
# script), whose check grew with the readings of = as ≡ (2^n for n equations):
#   thisis-22           p \ThisIs{x = a_0 ∧ … ∧ x = c_1}, 22 equations (no law);
#   thisis-law-22       p \ThisIs{E ≡ E}, E 11 such equations: an instance of
#                       (3.5) with 22 equations that does not match;
#   thisis-equal-22     the same at (F ≡ F), F the 11 equations y = g_i;
#   thisis-equiv-22     the same at (G ≡ G), G the 11 equivalences y ≡ g_i;
#   thisis-mixed-14, thisis-mixed-40
#                       p \ThisIs{E ≡ E} at (F ≡ F), E 14 / 40 equations x = a_i,
#                       F as many, equations y = g_i and equivalences y ≡ g_i
#                       in turn: a reading of = as ≡ matches;
#   thisis-symmetry-16  (A) ≡ (B) \ThisIs{p ∧ q ≡ q ∧ p}, A and B ∧ chains of
#                       16 operands that differ in their last: no match.
# The matcher's wide documents (one step each, written by this script) at four
# widths, whose work at the budget grew with the width of their terms:
#   thisis-wide-N       thisis-symmetry-16 at N = 100, 1,000, 10,000, 100,000
#                       operands a side: not decided at the budget;
#   thisis-wide-equal-N the same with both sides equal: a match;
#   golden-repeat-N     p0 ∧ … ∧ q_0 ∧ q_1 ∧ q_1 ∧ q_3 (N = 24, 100, 1,000,
#                       10,000 operands) by (3.35) to (…) ∨ (…) ≡ … ≡ …, the
#                       chain split in halves with q_2 for the second q_1:
#                       not decided at the budget;
#   golden-split-N      the same step from the chain with q_2: justified at 24
#                       and 100 operands; from 430 on, the look-ahead of
#                       matching the two halves spends the budget (not decided).
# The documents of wide and deep terms (one step each, written by this
# script), four sizes each, whose checks ran past their budget's time or were
# cut off by it, the work growing with the width or the square of the depth:
#   membership-wide-N   x ∈ {a0, …, a(N−1)} by (11.2e) to x = a0 ∨ … ∨ x = a(N−1),
#                       N = 100 … 100,000 (the laws go up to twenty elements:
#                       not decided at the budget);
#   substituted-wide-N  p[p := q] ∧ … (thirty) ∧ a0 ∧ … ∧ a(N−1) by Substitution
#                       to q ∧ … (twenty-nine) ∧ r ∧ a0 ∧ … (could not justify);
#   substituted-p-wide-N
#                       the same with p for r, which no symbol rules out (not
#                       decided at the budget);
#   nested-N            p0 ∧ (p1 ∨ (p2 ∧ … (¬¬a)…)), N = 1,000 … 11,900 deep, by
#                       (3.12) to the same with a (justified);
#   substituted-r-n     p[p := q] ∧ … (n operands) by Substitution to q ∧ …
#                       (n − 1) ∧ r, n = 17 … 30 (could not justify).
# The documents of the families whose matching grew exponentially or whose
# proviso work grew with the square of the dummies (one step each, written by
# this script; A is a chain of N operands a0, a1, …):
#   hint-idempotency-N  p ∨ p by the hint $(A) ∨ (A) ≡ A$ (an instance of
#                       (3.26), cited by its formula alone) to p, A of ∨;
#   hint-distributivity-N
#                       p ∧ q ∧ r by $A ∧ q ∧ r ≡ A ∧ q ∧ A ∧ r$ ((3.41)) to
#                       p ∧ q ∧ p ∧ r, A of ∧; hint-distributivity-apart-N, the
#                       second A ending in z instead (no law);
#   hint-absorption-N   p ∧ (p ∨ q) by $(A) ∧ (A ∨ q) ≡ A$ ((3.43a)) to p;
#   dummies-nesting-N   (∀ x0, …, x(N−1) | r ∧ s • P) by (8.20) to
#                       (∀ x0 | r • (∀ x1, … | s • P)), N = 10,000, 40,000 and
#                       100,000 dummies; dummies-distributivity-N,
#                       a ∨ (∀ x0, … | r • q) by (9.5); dummies-interchange-N,
#                       two lists of N/2 swapped by (8.19);
#                       dummies-distributivity-chain-N, (9.5) with an ∧ chain
#                       of N for a (each OK with ¬occurs(…));
#   dummies-halves-100  (8.20) splitting 100 dummies in halves (OK), and
#                       dummies-halves-violated-100, the outer range naming
#                       the last dummy (proviso violated);
#   absorption-N        (A) ∧ (A ∨ q) by (3.43a) to A, A of ∨;
#                       absorption-and-N, (A) ∨ (A ∧ q) by (3.43b);
#   distributivity-and-N
#                       A ∧ q ∧ r by (3.41) to A ∧ q ∧ A ∧ r;
#   equivalence-absorption-N
#                       (A) ∧ (q ≡ A) by (3.50) to (A) ∧ q, A of ≡;
#   thisis-absorption-N p by (3.5) to (A) ∧ (A ∨ q) ≡ A \ThisIs{(3.43a)};
#   thisis-formula-N    p by (3.5) to E \ThisIs{$E$}, E = (A) ∨ (A) ≡ A;
#   (each right, N = 24 and 1,000; thisis-formula at 24 and 100) and wrong:
#   absorption-apart-N, distributivity-and-apart-N,
#   equivalence-absorption-apart-N (one operand of the second A changed),
#   thisis-symmetry-apart-N (A ≡ A′ \ThisIs{(3.24)}, A′ differing in its
#   last), thisis-formula-apart-N (E \ThisIs{$(A) ∨ (A) ≡ A$} with A′ for
#   the last A: not decided at the budget).
# The documents of checks whose work the budget bounds (one step each but
# golden-right-8, written by this script; A and B are ∧ chains of the first
# and the second half of the operands p0, p1, …):
#   golden-equiv-c-N    (a0 ∧ … ∧ a(N−1)) ≡ c by (3.35) to (a0 ∨ … ∨ a(N−1)) ≡ c,
#                       N = 10 (could not justify) and 12 (not decided at the
#                       budget); golden-equiv-one-12, the same with ≡ 1;
#   golden-right-8      fifty calculations of p0 ∧ … ∧ p7 by (3.35) to
#                       (A) ∨ (B) ≡ A ≡ B (each justified);
#   two-rewrites-N      p0 ∧ … ∧ p(N−1) by (3.12), (3.35) to ¬¬(A) ≡ (B) ≡ (A) ∨ (B),
#                       N = 15 and 20; two-rewrites-outside-N, the same with
#                       ¬¬ around (A) ∨ (B), N = 17 and 20;
#                       two-rewrites-idempotency-20, by (3.26), (3.35) to
#                       (A) ≡ (B) ≡ (A) ∨ (A) ∨ (B) (each justified);
#   membership-whole-14 four calculations of the whole instance of (11.2e) at
#                       14 elements, x + 1 ∈ {m + 1, …, m + 14} ≡ x + 1 = m + 1
#                       ∨ … ∨ x + 1 = m + 14, by (11.2e) to true: as a step, in
#                       a context (q ∧ …), as a goal and as a final \ThisIs
#                       (each justified; the rules of the forms of 1 to 13
#                       elements, 2¹⁴ readings in all, once ran the budget out).
# The documents of quoted formulas whose lookup runs out, of dummy lists split
# by the other side of a law, and of steps whose own terms are large (one step
# each, written by this script):
#   lookup-beside-law-96
#                       p ∧ q by the hint (3.36), $G$ to q ∧ p (OK), G a Golden
#                       Rule formula of 96 operands whose conjunction differs
#                       from its halves in its last operand: its lookup, which
#                       once ran out, finds that G is no instance of the law,
#                       and it cites nothing; lookup-alone-wrong-96, p ∧ q by
#                       $G$ alone to p ∨ q (could not justify);
#   lookup-halves-alone-96
#                       the same with H for G, whose conjunction holds both
#                       halves and z: either half may be p's, its lookup runs
#                       out, and the step is not decided;
#   hint-nesting-N      (∀ x, y | r ∧ s • P) to (∀ x | r • (∀ y | s • P)) by the
#                       hint $(∀ x0, … | r ∧ s • P) = (∀ x0, … | r • (∀ … | s •
#                       P))$, (8.20) over N dummies split in halves, N = 20, 30;
#   thisis-nesting-N    p by (3.5) to that instance of (8.20) \ThisIs{(8.20)},
#                       N = 24, 30 (matches);
#   typed-nesting-N     dummies-nesting-N with every dummy typed, x0 : \ZZ, …,
#                       N = 10,000 and 100,000;
#   dummies-halves-N, typed-halves-N
#                       (8.20) splitting N dummies in halves, untyped and
#                       typed, N = 1,000 and 100,000 (each OK);
#   copies-C            an ≡ of C copies of (X ∧ … ∧ X ∧ r), 7,000 X each, by
#                       (3.26) to r, C = 100 (6.3 MB: could not justify) and
#                       1,000 (63 MB: its start's term does not fit in the
#                       memory of the check, not decided).
# The documents of long names and long numerals (one step each, written by
# this script), N = 1,000, 10,000 and 100,000 letters or digits, whose checks
# once cost the length of a name or a numeral for each unit of the budget:
#   long-names-N        18 ∧-operands, each a name of N letters (all but the
#                       last the same), by (3.35) to their ∨ chain (not
#                       decided at the budget; 3.6 MB at 100,000);
#   long-numerals-N     the same of 18 equations x = 77…7k, numerals of N
#                       digits that differ in their last two (not decided);
#   long-names-swapped-N, long-numerals-swapped-N
#                       the 18 operands by (3.36) to the same in reverse order
#                       (OK).
# The documents of long numbers (one step each, written by this script),
# whose checks once worked out numbers of any length before testing their
# length, and printed each numeral converting it anew:
#   numeral-quotient-N  (∀ x : ℤ | x = D / E • f.x) by (8.14) to f.(D / E), D
#                       and E numerals of N digits, N = 10,000, 100,000 and
#                       1,000,000 (OK, D / E ∈ ℤ stated as too long to work
#                       out, and not counted as checked);
#   numeral-conjunct-N  x = D ∧ p by (3.36) to p ∧ x = D (OK);
#   fraction-product-K  (∀ x : ℤ | x = 2 / 3 · … · 2 / 3 • f.x) by (8.14) to
#                       f.(2 / 3 · …), K = 1,000, 5,000 and 10,000 fractions
#                       (proviso violated: no integer, at every K).
# bench/numeral_documents.sh runs more shapes of long numbers, either side
# of the length worked out, whole runs measured.
# The documents of one-point steps where many places match (one step each by
# (8.14), written by this script), whose search once rebuilt the whole formula
# for a rewrite at each place:
#   one-point-and-N     (∀ x | x = 0 • f.x) ∧ … ∧ (∀ x | x = N−1 • f.x) to the
#                       same with f.(N−1) for the last, N = 1,000, 3,000, 6,000;
#   one-point-implies-N (∀ x | x = 0 • f.x) ⇒ … ⇒ (∀ x | x = 0 • f.x), N
#                       operands, to the same with f.0 for the last, N = 1,000,
#                       5,000, 20,000;
#   one-point-shadowed-N
#                       N binders (∀ z : ℤ | z = z • …) around (∀ x : ℕ | x = z
#                       • f.x), to the same with f.z inside, N = 500, 2,000, 5,000;
#   one-point-nested-N  N nested (∀ zi : ℤ | zi = 1 • …) around f.z(N−1), the
#                       innermost to f.1, N = 1,500, 3,000, 4,500 (each OK).
# The documents of absorption beside other operands (one step each by (3.43a),
# written by this script; A is the ∨ chain a0 ∨ … ∨ a(N−1)), whose matching
# once tried every part of A as the share of the law's p:
#   absorption-beside-N (A) ∧ (A ∨ q) ∧ z to (A) ∧ z, N = 18, 24, 30 (OK);
#   absorption-beside-apart-N
#                       the same with the last operand of the second A
#                       changed (could not justify).
# The documents of the step search's hint order and matching places (one
# step each, written by this script; A and B the first and the second half
# of the chain), whose check once depended on the order of the hint's laws,
# or rebuilt the target's argument list at each place:
#   hint-order-two-N    p0 ∧ … ∧ p(N−1) by (3.35), (3.12) to ¬¬(A) ≡ (B) ≡
#                       (A) ∨ (B), N = 15, 20, 24 (the Golden Rule cited
#                       first; OK);
#   hint-order-equiv-N  (a0 ∧ … ∧ a(N−1)) ≡ c the same way to … ≡ c (OK);
#   places-LAW-N        N operands, each an instance of the law's left side,
#                       by the law to the same with the last one rewritten,
#                       N = 1,000, 2,500, 5,000: negation ¬¬ai by (3.12),
#                       or-over-and ai ∨ (bi ∧ ci) by (3.45), times-over-plus
#                       ai · (bi + ci) by (15.5a) (a + chain), membership
#                       ai ∈ {x | r • f.x} by (11.3), range-split
#                       (∀ y | qi ∨ ri • P) by (8.18) (OK).
# The documents of substitutions written inside a one-point rule's body (one
# step each by (8.14), written by this script), whose search listed 2^N
# variants of each term and read every kept sort of the step for each node
# an instance test asked for, and refused the right step:
#   one-point-through-N (∀ y | y = 0 • (f0.x)[x := y] ∧ …) to (f0.x)[x := 0]
#                       ∧ …, N = 4, 16, 64 operands (OK);
#   one-point-kept-N    (∀ x | x = 0 • f.x ∧ q0[q0 := r0] ∧ …) to f.0 ∧
#                       q0[q0 := r0] ∧ …, N = 7, 28, 112 of them (OK).
# Prints the fastest and the median wall time of the runs of each document,
# and for the search's documents and those of wide and deep terms the
# resident memory of one more run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/timed_runs.sh"
source "$here/numeral_digits.sh"

# One calculation of each kind, its variables written @P@, @Q@, @R@ (propositions)
# and @A@, @B@, @C@ (integers).
templates() {
  cat <<'TEX'
\begin{calc}[(3.66) Absorption: $@P@ \wedge (@P@ \Rightarrow @Q@) \equiv @P@ \wedge @Q@$]
  @P@ \wedge (@P@ \Rightarrow @Q@)
\CalcStep{=}{Definition of $\Rightarrow$ (3.59)}
  @P@ \wedge (\neg @P@ \vee @Q@)
\CalcStep{=}{Absorption (3.44a)}
  @P@ \wedge @Q@
\end{calc}

\begin{calc}
  \neg (\neg @P@ \wedge \neg @Q@)
\CalcStep{=}{De Morgan (3.47)}
  \neg \neg @P@ \vee \neg \neg @Q@
\CalcStep{=}{Double negation (3.12), twice}
  @P@ \vee @Q@
\end{calc}

\begin{calc}
  @P@ \vee (@Q@ \wedge @R@)
\CalcStep{=}{Distributivity of $\vee$ over $\wedge$ (3.45)}
  (@P@ \vee @Q@) \wedge (@P@ \vee @R@)
\CalcStep{=}{Symmetry of $\vee$ (3.24)}
  (@Q@ \vee @P@) \wedge (@R@ \vee @P@)
\end{calc}

\begin{calc}
  @P@ \Rightarrow @Q@
\CalcStep{=}{Contrapositive (3.61)}
  @Q@ \Rightarrow @P@
\end{calc}

\begin{calc}
  @P@ \equiv @Q@ \equiv @Q@ \ThisIs{(3.3)}
\CalcStep{=}{Symmetry of $\equiv$ (3.2)}
  @P@
\end{calc}

\begin{calc}
  (@P@ \vee @Q@) \vee @R@
\CalcStep{=}{Parentheses}
  @P@ \vee (@Q@ \vee @R@)
\CalcStep{=}{Idempotency of $\vee$ (3.26)}
  @P@ \vee @Q@ \vee @R@ \vee @R@
\end{calc}

\begin{calc}
  (@A@ + 0) \cdot 1
\CalcStep{=}{Identity of $\cdot$ (15.4b)}
  @A@ + 0
\CalcStep{=}{Identity of $+$ (15.3b)}
  @A@
\end{calc}

\begin{calc}[$@A@ \cdot (@B@ + @C@) = @C@ \cdot @A@ + @A@ \cdot @B@$]
  @A@ \cdot (@B@ + @C@)
\CalcStep{=}{Distributivity (15.5a)}
  @A@ \cdot @B@ + @A@ \cdot @C@
\CalcStep{=}{Symmetry of $+$ (15.2a), Symmetry of $\cdot$ (15.2b)}
  @C@ \cdot @A@ + @A@ \cdot @B@
\end{calc}

\begin{calc}
  @A@ + @B@ \cdot 0
\CalcStep{=}{Zero of $\cdot$ (15.9)}
  @A@ + 0
\CalcStep{=}{Identity of $+$ (15.3a)}
  @A@ + @B@
\end{calc}

\begin{calc}
  (@P@ \wedge @Q@)[@P@ := @R@]
\CalcStep{=}{Substitution}
  @R@ \wedge @Q@
\CalcStep{=}{Symmetry of $\wedge$ (3.36)}
  @Q@ \wedge @R@
\end{calc}

TEX
}

write_calculations() {
  {
    echo '\documentclass{article}'
    echo '\begin{document}'
    local i=0 sets=("p q r a b c" "s t u x y z")
    for set in "${sets[@]}"; do
      for k in 0 1 2 3 4 5 6 7 8 9; do
        read -r P Q R A B C <<<"$set"
        templates | sed -e "s/@P@/${P}_$k/g" -e "s/@Q@/${Q}_$k/g" -e "s/@R@/${R}_$k/g" \
                        -e "s/@A@/${A}_$k/g" -e "s/@B@/${B}_$k/g" -e "s/@C@/${C}_$k/g"
        i=$((i + 1))
      done
    done
    echo '\end{document}'
  } >"$1"
}

# The reader's documents. ---------------------------------------------------

# n copies of the text, one after another.
repeat_text() { T="$2" awk -v n="$1" 'BEGIN { t = ENVIRON["T"]; for (i = 0; i < n; i++) printf "%s", t }'; }
# A document around its body.
document() { printf '%s\n' '\documentclass{article}' '\begin{document}' "$1" '\end{document}'; }
# One calculation: start, hint, result.
one_step() { document "$(printf '\\begin{calc}\n%s\n\\CalcStep{=}{%s}\n%s\n\\end{calc}' "$1" "$2" "$3")"; }

write_reader_documents() {
  local chain set=y i
  chain="$(seq 0 29998 | sed 's/.*/a& \\wedge /' | tr -d '\n')a29999"
  one_step "$chain" 'Symmetry of $\wedge$ (3.36)' "$chain" >"$1/long-chains.tex"
  for ((i = 0; i < 18; i++)); do set="\\{x : $set\\}"; done
  one_step "$set" '' "$set" >"$1/nested-sets.tex"
  document "$(printf '\\begin{calc}\np\n%s\n\\end{calc}' "$(repeat_text 100000 '{')")" >"$1/open-braces.tex"
  one_step "$(repeat_text 12000 '\neg ')p" '(3.5)' p >"$1/negations.tex"
  one_step "$(repeat_text 15999 'p \Rightarrow ')p" '(3.5)' p >"$1/implications.tex"
  one_step "$(repeat_text 15999 'a - ')a" '(3.5)' a >"$1/differences.tex"
  one_step "p$(repeat_text 1000 '[p := q]')" '(3.5)' q >"$1/substitutions.tex"
  document "$(printf '\\begin{calc}[%sx%s]\np\n\\CalcStep{=}{(3.5)}\np\n\\end{calc}' \
    "$(repeat_text 100000 '\textbf{')" "$(repeat_text 100000 '}')")" >"$1/bold-name.tex"
  {
    printf '%s\n' '\documentclass{article}' '\begin{document}' '\begin{calc}'
    repeat_text 5000000 'p \Rightarrow '
    printf '\n%s\n%s\n' '\end{calc}' '\end{document}'
  } >"$1/huge-chain.tex"
  for n in 8000 32000 128000; do
    document "\$x\$$(repeat_text "$n" ' \begin{calc}')" >"$1/calcs-as-text-line-$n.tex"
  done
  document "$(repeat_text 32000 '$x$ \begin{calc}
')" >"$1/calcs-as-text-lines-32000.tex"
}

reader_documents="long-chains nested-sets open-braces negations implications differences substitutions bold-name huge-chain
  calcs-as-text-line-8000 calcs-as-text-line-32000 calcs-as-text-line-128000 calcs-as-text-lines-32000"

# The reader's documents of nested set braces and of large sets. -------------

write_braces_documents() {
  local n A S
  for n in $braces_depths; do
    A="$(repeat_text "$n" '\{')1$(repeat_text "$n" '\}')"
    one_step "x = $A \\wedge p" '(3.36)' "p \\wedge x = $A" >"$1/nested-braces-$n.tex"
  done
  for n in $set_sizes; do
    S=$(numbered "$n" 'a%d' ', ')
    one_step "x \\in \\{$S\\} \\wedge p" '(3.36)' "p \\wedge x \\in \\{$S\\}" >"$1/set-elements-$n.tex"
  done
}

braces_depths="1000 4000 11900"
set_sizes="1000 10000 100000"
braces_documents=""
for n in $braces_depths; do braces_documents+=" nested-braces-$n"; done
for n in $set_sizes; do braces_documents+=" set-elements-$n"; done

# The search's documents. ---------------------------------------------------

# The arguments after the first joined by the first.
joined() {
  local sep=$1 out=$2
  shift 2
  for x in "$@"; do out+="$sep$x"; done
  printf '%s' "$out"
}
# The variables p1 … pn.
operands() { seq 1 "$1" | sed 's/^/p/'; }

write_search_documents() {
  local e p reversed=() equations=() n
  one_step 'x \in \{a, b\}[a := c]' 'Membership (11.2e)' 'x = a \vee x = b' >"$1/substituted-set.tex"
  e=(a b c d e f g h i j k l)
  for x in "${e[@]:0:11}" z; do equations+=("x = $x"); done
  one_step "x \\in \\{$(joined ', ' "${e[@]}")\\}" '(11.2e)' "$(joined ' \vee ' "${equations[@]}")" \
    >"$1/membership-12.tex"
  e=(a b c d e f g h i j k l m n o p)
  equations=()
  for x in "${e[@]}"; do equations+=("x = $x"); done
  one_step "x \\in \\{$(joined ', ' "${e[@]}")\\}" '(11.2e)' "$(joined ' \vee ' "${equations[@]}")" \
    >"$1/membership-16.tex"
  e=(a b c d e f g h i j k)
  one_step "$(joined ' \wedge ' "${e[@]}") \\wedge (\\exists x | r \\bullet q)" \
    'Distributivity of $\wedge$ over $\exists$ (9.21)' \
    "(\\exists x | r \\bullet $(joined ' \wedge ' z "${e[@]:1}" q))" >"$1/distributivity-12.tex"
  mapfile -t p < <(operands 16)
  for ((i = 15; i >= 0; i--)); do reversed+=("${p[i]}"); done
  one_step "$(joined ' \wedge ' "${p[@]}")" '(3.36)' "$(joined ' \wedge ' "${reversed[@]}" q)" >"$1/symmetry-16.tex"
  mapfile -t p < <(operands 14)
  one_step "$(joined ' \wedge ' "${p[@]}")" 'Golden rule (3.35)' "$(joined ' \vee ' "${p[@]}")" >"$1/golden-14.tex"
  for n in 3000 12000; do
    one_step "$(repeat_text "$n" '\neg ')p" '(3.12)' "$(repeat_text $((n - 4)) '\neg ')p" >"$1/negations-$n.tex"
  done
  mapfile -t p < <(operands 22)
  one_step "$(joined ' \wedge ' "${p[@]}")" 'Idempotency of $\wedge$ (3.38)' "$(joined ' \wedge ' "${p[@]:0:21}")" \
    >"$1/idempotency-22.tex"
  e=(p q r s t u v w x y z a)
  one_step "$(joined ' \wedge ' "${e[@]}")" 'Golden rule (3.35)' \
    "p \\equiv $(joined ' \wedge ' "${e[@]:1}") \\equiv $(joined ' \wedge ' "${e[@]}")" >"$1/golden-typo-12.tex"
  mapfile -t p < <(operands 14)
  one_step "$(joined ' \vee ' "${p[@]}")" '(3.35)' "$(joined ' \vee ' "${p[@]:0:13}")" >"$1/golden-shorter-14.tex"
  mapfile -t p < <(yes 'p[p := q]' | head -30)
  mapfile -t e < <(yes q | head -30)
  one_step "$(joined ' \wedge ' "${p[@]}")" 'Substitution' "$(joined ' \wedge ' "${e[@]}")" >"$1/substituted-30.tex"
  mapfile -t p < <(operands 16)
  one_step "$(joined ' \wedge ' "${p[@]}")" 'Golden rule (3.35)' "$(joined ' \vee ' "${p[@]}")" >"$1/golden-16.tex"
  mapfile -t p < <(operands 40)
  e=$(joined ' \wedge ' "${p[@]:0:20}")
  f=$(joined ' \wedge ' "${p[@]:20}")
  one_step "$(joined ' \wedge ' "${p[@]}")" 'Golden rule (3.35)' "($e) \\vee ($f) \\equiv $e \\equiv $f" \
    >"$1/golden-split-40.tex"
  mapfile -t e < <(for l in a b; do seq 0 9 | sed "s/^/${l}_/"; done; echo c_0)
  one_step "g(p \wedge $(joined ' < ' "${e[@]}") \wedge q)[p, q := q, p]" 'Golden rule (3.35)' 'p \wedge q' \
    >"$1/substituted-chain-20.tex"
  one_step '(x + y \cdot x)[x := 8] + (p \wedge q)[p, q := q, p] \cdot y \cdot (p \wedge q)[p, q := q, p]' \
    'One-point rule (8.14), Idempotency of $\vee$ (3.26)' 'p \wedge q' >"$1/substituted-one-point.tex"
  one_step "(p \wedge $(joined ' < ' "${e[@]:0:5}") \wedge q)[p, q := q, p]" \
    'Reflexivity (1.2), Membership (11.2e), Golden rule (3.35)' 'p \wedge q' >"$1/substituted-chain-membership.tex"
}

search_documents="substituted-set membership-12 membership-16 distributivity-12 symmetry-16 golden-14 negations-3000 negations-12000
  idempotency-22 golden-typo-12 golden-shorter-14 substituted-30 golden-16 golden-split-40 substituted-chain-20
  substituted-one-point substituted-chain-membership"

# The documents of wide and deep terms. ---------------------------------------

# The terms of the printf format (of i = 0 … n − 1) joined by the separator
# (both read from the environment, where awk leaves backslashes alone).
numbered() {
  F="$2" S="$3" awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) printf "%s" ENVIRON["F"], (i ? ENVIRON["S"] : ""), i
  }'
}
# p0 ∧ (p1 ∨ (p2 ∧ … (leaf)…)), n deep.
nested() {
  L="$2" awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) printf "p%d %s (", i, (i % 2 ? "\\vee" : "\\wedge")
    printf "%s", ENVIRON["L"]
    for (i = 0; i < n; i++) printf ")"
  }'
}

write_wide_documents() {
  local n elements substituted
  substituted=$(numbered 30 'p[p := q]' ' \wedge ')
  for n in 100 1000 10000 100000; do
    elements=$(numbered "$n" 'a%d' ' \wedge ')
    one_step "x \\in \\{$(numbered "$n" 'a%d' ', ')\\}" '(11.2e)' "$(numbered "$n" 'x = a%d' ' \vee ')" \
      >"$1/membership-wide-$n.tex"
    one_step "$substituted \\wedge $elements" 'Substitution' "$(numbered 29 q ' \wedge ') \\wedge r \\wedge $elements" \
      >"$1/substituted-wide-$n.tex"
    one_step "$substituted \\wedge $elements" 'Substitution' "$(numbered 29 q ' \wedge ') \\wedge p \\wedge $elements" \
      >"$1/substituted-p-wide-$n.tex"
  done
  for n in 1000 3000 7000 11900; do
    one_step "$(nested "$n" '\neg \neg a')" '(3.12)' "$(nested "$n" a)" >"$1/nested-$n.tex"
  done
  for n in 17 20 23 30; do
    one_step "$(numbered "$n" 'p[p := q]' ' \wedge ')" 'Substitution' "$(numbered $((n - 1)) q ' \wedge ') \\wedge r" \
      >"$1/substituted-r-$n.tex"
  done
}

wide_documents=""
for n in 100 1000 10000 100000; do wide_documents+=" membership-wide-$n"; done
for n in 100 1000 10000 100000; do wide_documents+=" substituted-wide-$n"; done
for n in 100 1000 10000 100000; do wide_documents+=" substituted-p-wide-$n"; done
for n in 1000 3000 7000 11900; do wide_documents+=" nested-$n"; done
for n in 17 20 23 30; do wide_documents+=" substituted-r-$n"; done

# The \ThisIs documents. -----------------------------------------------------

# The conjunction of n relations (x R v), v running through the names a_0 … a_9,
# b_0 … b_9, c_0 …, d_0 … (g_0 … h_9, k_0 …, l_0 … when the fifth argument is
# g); R alternates between = and ≡ when it is "mixed".
relations() {
  local x=$1 r=$2 n=$3 letters=(a b c d) names=() i
  [ "${4:-a}" = g ] && letters=(g h k l)
  for ((i = 0; i < n; i++)); do
    local ri=$r
    [ "$r" = mixed ] && { ri='='; ((i % 2)) && ri='\equiv'; }
    names+=("($x $ri ${letters[i / 10]}_$((i % 10)))")
  done
  joined ' \wedge ' "${names[@]}"
}

write_thisis_documents() {
  local e f g
  one_step p '(3.5)' "p \\ThisIs{\$$(relations x = 22)\$}" >"$1/thisis-22.tex"
  e=$(relations x = 11)
  one_step p '(3.5)' "p \\ThisIs{\$($e) \\equiv ($e)\$}" >"$1/thisis-law-22.tex"
  f=$(relations y = 11 g)
  one_step p '(3.5)' "($f) \\equiv ($f) \\ThisIs{\$($e) \\equiv ($e)\$}" >"$1/thisis-equal-22.tex"
  g=$(relations y '\equiv' 11 g)
  one_step p '(3.5)' "($g) \\equiv ($g) \\ThisIs{\$($e) \\equiv ($e)\$}" >"$1/thisis-equiv-22.tex"
  for n in 14 40; do
    e=$(relations x = "$n")
    f=$(relations y mixed "$n" g)
    one_step p '(3.5)' "($f) \\equiv ($f) \\ThisIs{\$($e) \\equiv ($e)\$}" >"$1/thisis-mixed-$n.tex"
  done
  e=$(joined ' \wedge ' $(operands 16))
  f=$(joined ' \wedge ' $(operands 15) z)
  one_step "($e) \\equiv ($f)" '' "($e) \\equiv ($f) \\ThisIs{\$p \\wedge q \\equiv q \\wedge p\$}" \
    >"$1/thisis-symmetry-16.tex"
}

thisis_documents="thisis-22 thisis-law-22 thisis-equal-22 thisis-equiv-22 thisis-mixed-14 thisis-mixed-40
  thisis-symmetry-16"

# The matcher's wide documents. ---------------------------------------------

write_matcher_documents() {
  local n e f p
  for n in 100 1000 10000 100000; do
    e=$(joined ' \wedge ' $(seq 0 $((n - 1)) | sed 's/^/p/'))
    f=$(joined ' \wedge ' $(seq 0 $((n - 2)) | sed 's/^/p/') q)
    one_step "($e) \\equiv ($f)" '(3.5)' "($e) \\equiv ($f) \\ThisIs{\$p \\wedge q \\equiv q \\wedge p\$}" \
      >"$1/thisis-wide-$n.tex"
    one_step "($e) \\equiv ($e)" '(3.5)' "($e) \\equiv ($e) \\ThisIs{\$p \\wedge q \\equiv q \\wedge p\$}" \
      >"$1/thisis-wide-equal-$n.tex"
  done
  for n in 24 100 1000 10000; do
    mapfile -t p < <(seq 0 $((n - 5)) | sed 's/^/p/'; printf '%s\n' q_0 q_1 q_2 q_3)
    e=$(joined ' \wedge ' "${p[@]:0:n/2}")
    f=$(joined ' \wedge ' "${p[@]:n/2}")
    one_step "$(joined ' \wedge ' "${p[@]}")" 'Golden rule (3.35)' "($e) \\vee ($f) \\equiv $e \\equiv $f" \
      >"$1/golden-split-$n.tex"
    p[n - 2]=q_1
    one_step "$(joined ' \wedge ' "${p[@]}")" 'Golden rule (3.35)' "($e) \\vee ($f) \\equiv $e \\equiv $f" \
      >"$1/golden-repeat-$n.tex"
  done
}

matcher_documents="thisis-wide-100 thisis-wide-1000 thisis-wide-10000 thisis-wide-100000 thisis-wide-equal-100
  thisis-wide-equal-1000 thisis-wide-equal-10000 thisis-wide-equal-100000 golden-repeat-24 golden-repeat-100
  golden-repeat-1000 golden-repeat-10000 golden-split-24 golden-split-100 golden-split-1000 golden-split-10000"

# The documents of the families of hint formulas, long dummy lists and
# repeated variables. ------------------------------------------------------

write_family_documents() {
  local n A B K L E F X X1 Xa Xb Ya h EE
  for n in 12 30; do
    A=$(numbered "$n" 'a%d' ' \vee ')
    one_step 'p \vee p' "\$($A) \\vee ($A) \\equiv $A\$" p >"$1/hint-idempotency-$n.tex"
    K=$(numbered "$n" 'a%d' ' \wedge ')
    L="$(numbered $((n - 1)) 'a%d' ' \wedge ') \\wedge z"
    one_step 'p \wedge q \wedge r' "\$$K \\wedge q \\wedge r \\equiv $K \\wedge q \\wedge $L \\wedge r\$" \
      'p \wedge q \wedge p \wedge r' >"$1/hint-distributivity-apart-$n.tex"
  done
  for n in 16 30; do
    K=$(numbered "$n" 'a%d' ' \wedge ')
    one_step 'p \wedge q \wedge r' "\$$K \\wedge q \\wedge r \\equiv $K \\wedge q \\wedge $K \\wedge r\$" \
      'p \wedge q \wedge p \wedge r' >"$1/hint-distributivity-$n.tex"
  done
  for n in 24 30; do
    A=$(numbered "$n" 'a%d' ' \vee ')
    one_step 'p \wedge (p \vee q)' "\$($A) \\wedge ($A \\vee q) \\equiv $A\$" p >"$1/hint-absorption-$n.tex"
  done
  for n in 10000 40000 100000; do
    X=$(numbered "$n" 'x%d' ', ')
    X1=${X#x0, }
    one_step "(\\forall $X | r \\wedge s \\bullet P)" '(8.20)' "(\\forall x0 | r \\bullet (\\forall $X1 | s \\bullet P))" \
      >"$1/dummies-nesting-$n.tex"
    one_step "a \\vee (\\forall $X | r \\bullet q)" '(9.5)' "(\\forall $X | r \\bullet a \\vee q)" \
      >"$1/dummies-distributivity-$n.tex"
    Xa=$(numbered $((n / 2)) 'x%d' ', ')
    Ya=$(numbered $((n / 2)) 'y%d' ', ')
    one_step "(\\forall $Xa | r \\bullet (\\forall $Ya | s \\bullet P))" '(8.19)' \
      "(\\forall $Ya | s \\bullet (\\forall $Xa | r \\bullet P))" >"$1/dummies-interchange-$n.tex"
    K=$(numbered "$n" 'a%d' ' \wedge ')
    one_step "($K) \\vee (\\forall $X | r \\bullet q)" '(9.5)' "(\\forall $X | r \\bullet ($K) \\vee q)" \
      >"$1/dummies-distributivity-chain-$n.tex"
  done
  X=$(numbered 100 'x%d' ', ')
  Xa=$(numbered 50 'x%d' ', ')
  Xb=${X#"$Xa, "}
  one_step "(\\forall $X | r \\wedge s \\bullet P)" '(8.20)' "(\\forall $Xa | r \\bullet (\\forall $Xb | s \\bullet P))" \
    >"$1/dummies-halves-100.tex"
  one_step "(\\forall $X | x99 \\wedge s \\bullet P)" '(8.20)' \
    "(\\forall $Xa | x99 \\bullet (\\forall $Xb | s \\bullet P))" >"$1/dummies-halves-violated-100.tex"
  for n in 24 100 1000; do
    A=$(numbered "$n" 'a%d' ' \vee ')
    B="$(numbered $((n - 1)) 'a%d' ' \vee ') \\vee z"
    K=$(numbered "$n" 'a%d' ' \wedge ')
    L="$(numbered $((n - 1)) 'a%d' ' \wedge ') \\wedge z"
    E=$(numbered "$n" 'a%d' ' \equiv ')
    F="$(numbered $((n - 1)) 'a%d' ' \equiv ') \\equiv z"
    EE="($A) \\vee ($A) \\equiv $A"
    if [ "$n" != 100 ]; then
      one_step "($A) \\wedge ($A \\vee q)" '(3.43a)' "$A" >"$1/absorption-$n.tex"
      one_step "($K) \\vee ($K \\wedge q)" '(3.43b)' "$K" >"$1/absorption-and-$n.tex"
      one_step "$K \\wedge q \\wedge r" '(3.41)' "$K \\wedge q \\wedge $K \\wedge r" >"$1/distributivity-and-$n.tex"
      one_step "($E) \\wedge (q \\equiv $E)" '(3.50)' "($E) \\wedge q" >"$1/equivalence-absorption-$n.tex"
      one_step p '(3.5)' "($A) \\wedge ($A \\vee q) \\equiv $A \\ThisIs{(3.43a)}" >"$1/thisis-absorption-$n.tex"
      one_step "($A) \\wedge ($B \\vee q)" '(3.43a)' "$A" >"$1/absorption-apart-$n.tex"
      one_step "$K \\wedge q \\wedge r" '(3.41)' "$K \\wedge q \\wedge $L \\wedge r" >"$1/distributivity-and-apart-$n.tex"
      one_step "($E) \\wedge (q \\equiv $F)" '(3.50)' "($E) \\wedge q" >"$1/equivalence-absorption-apart-$n.tex"
      one_step p '(3.5)' "($A) \\equiv ($B) \\ThisIs{(3.24)}" >"$1/thisis-symmetry-apart-$n.tex"
    fi
    if [ "$n" != 1000 ]; then
      one_step p '(3.5)' "$EE \\ThisIs{\$$EE\$}" >"$1/thisis-formula-$n.tex"
      one_step p '(3.5)' "($A) \\vee ($A) \\equiv $B \\ThisIs{\$$EE\$}" >"$1/thisis-formula-apart-$n.tex"
    fi
  done
}

family_documents="hint-idempotency-12 hint-idempotency-30 hint-distributivity-16 hint-distributivity-30
  hint-distributivity-apart-12 hint-distributivity-apart-30 hint-absorption-24 hint-absorption-30"
for n in 10000 40000 100000; do
  family_documents+=" dummies-nesting-$n dummies-distributivity-$n dummies-interchange-$n dummies-distributivity-chain-$n"
done
family_documents+=" dummies-halves-100 dummies-halves-violated-100"
for n in 24 1000; do
  for name in absorption absorption-and distributivity-and equivalence-absorption thisis-absorption absorption-apart \
    distributivity-and-apart equivalence-absorption-apart thisis-symmetry-apart; do
    family_documents+=" $name-$n"
  done
done
family_documents+=" thisis-formula-24 thisis-formula-100 thisis-formula-apart-24 thisis-formula-apart-100"

# The documents of checks whose work the budget bounds. ---------------------

write_budget_documents() {
  local n h A B body=""
  for n in 10 12; do
    one_step "($(numbered "$n" 'a%d' ' \wedge ')) \equiv c" '(3.35)' "($(numbered "$n" 'a%d' ' \vee ')) \equiv c" \
      >"$1/golden-equiv-c-$n.tex"
  done
  one_step "($(numbered 12 'a%d' ' \wedge ')) \equiv 1" '(3.35)' "($(numbered 12 'a%d' ' \vee ')) \equiv 1" \
    >"$1/golden-equiv-one-12.tex"
  A=$(numbered 4 'p%d' ' \wedge ')
  B=$(printf 'p%d \\wedge ' 4 5 6)p7
  for n in $(seq 50); do
    body+=$(printf '\\begin{calc}\n%s\n\\CalcStep{=}{(3.35)}\n(%s) \\vee (%s) \\equiv %s \\equiv %s\n\\end{calc}\n\n' \
      "$(numbered 8 'p%d' ' \wedge ')" "$A" "$B" "$A" "$B")
  done
  document "$body" >"$1/golden-right-8.tex"
  for n in 15 17 20; do
    h=$((n / 2))
    A=$(numbered "$h" 'p%d' ' \wedge ')
    B=$(seq "$h" $((n - 1)) | sed 's/^/p/' | paste -sd'#' | sed 's/#/ \\wedge /g')
    [ "$n" != 17 ] && one_step "$(numbered "$n" 'p%d' ' \wedge ')" '(3.12), (3.35)' \
      "\\neg\\neg($A) \\equiv ($B) \\equiv ($A) \\vee ($B)" >"$1/two-rewrites-$n.tex"
    [ "$n" != 15 ] && one_step "$(numbered "$n" 'p%d' ' \wedge ')" '(3.12), (3.35)' \
      "($A) \\equiv ($B) \\equiv \\neg\\neg(($A) \\vee ($B))" >"$1/two-rewrites-outside-$n.tex"
    [ "$n" = 20 ] && one_step "$(numbered "$n" 'p%d' ' \wedge ')" '(3.26), (3.35)' \
      "($A) \\equiv ($B) \\equiv ($A) \\vee ($A) \\vee ($B)" >"$1/two-rewrites-idempotency-20.tex"
  done
  W="x + 1 \\in \\{$(numbered_from 1 14 'm + %d' ', ')\\} \\equiv $(numbered_from 1 14 'x + 1 = m + %d' ' \vee ')"
  body=$(
    printf '\\begin{calc}\n%s\n\\CalcStep{=}{(11.2e)}\n\\true\n\\end{calc}\n\n' "$W"
    printf '\\begin{calc}\nq \\wedge (%s)\n\\CalcStep{=}{(11.2e)}\nq \\wedge \\true\n\\end{calc}\n\n' "$W"
    printf '\\begin{calc}[$%s$]\n%s\n\\CalcStep{=}{(11.2e)}\n\\true\n\\end{calc}\n\n' "$W" "$W"
    printf '\\begin{calc}\n\\true\n\\CalcStep{=}{(11.2e)}\n%s \\ThisIs{(11.2e)}\n\\end{calc}' "$W"
  )
  document "$body" >"$1/membership-whole-14.tex"
  return 0
}

budget_documents="golden-equiv-c-10 golden-equiv-c-12 golden-equiv-one-12 golden-right-8 two-rewrites-15 two-rewrites-20
  two-rewrites-outside-17 two-rewrites-outside-20 two-rewrites-idempotency-20 membership-whole-14"
# The documents of quoted formulas whose lookup runs out, of dummy lists
# split by the other side of a law, and of large steps. -------------------

# The terms of the printf format (of i = first … first + n − 1) joined by the
# separator (both read from the environment).
numbered_from() {
  F="$3" S="$4" awk -v a="$1" -v n="$2" 'BEGIN {
    for (i = a; i < a + n; i++) printf "%s" ENVIRON["F"], (i > a ? ENVIRON["S"] : ""), i
  }'
}

write_split_documents() {
  local n A B Bz G H X Xa Xb T Ta Tb T1
  A=$(numbered 48 'a%d' ' \wedge ')
  B=$(numbered 48 'b%d' ' \wedge ')
  Bz="$(numbered 47 'b%d' ' \wedge ') \wedge z"
  G="$A \wedge $Bz \equiv $A \equiv $B \equiv ($A) \vee ($B)"
  H="$A \wedge $B \wedge z \equiv $A \equiv $B \equiv ($A) \vee ($B)"
  one_step 'p \wedge q' "(3.36), \$$G\$" 'q \wedge p' >"$1/lookup-beside-law-96.tex"
  one_step 'p \wedge q' "\$$G\$" 'p \vee q' >"$1/lookup-alone-wrong-96.tex"
  one_step 'p \wedge q' "\$$H\$" 'p \vee q' >"$1/lookup-halves-alone-96.tex"
  for n in 20 24 30; do
    X=$(numbered "$n" 'x%d' ', ')
    Xa=$(numbered $((n / 2)) 'x%d' ', ')
    Xb=$(numbered_from $((n / 2)) $((n - n / 2)) 'x%d' ', ')
    G="(\\forall $X | r \\wedge s \\bullet P) = (\\forall $Xa | r \\bullet (\\forall $Xb | s \\bullet P))"
    [ "$n" = 24 ] || one_step '(\forall x, y | r \wedge s \bullet P)' "\$$G\$" \
      '(\forall x | r \bullet (\forall y | s \bullet P))' >"$1/hint-nesting-$n.tex"
    [ "$n" = 20 ] || one_step p '(3.5)' "$G \\ThisIs{(8.20)}" >"$1/thisis-nesting-$n.tex"
  done
  for n in 1000 10000 100000; do
    T=$(numbered "$n" 'x%d : \ZZ' ', ')
    T1=$(numbered_from 1 $((n - 1)) 'x%d : \ZZ' ', ')
    [ "$n" = 1000 ] || one_step "(\\forall $T | r \\wedge s \\bullet P)" '(8.20)' \
      "(\\forall x0 : \\ZZ | r \\bullet (\\forall $T1 | s \\bullet P))" >"$1/typed-nesting-$n.tex"
    [ "$n" = 10000 ] && continue
    X=$(numbered "$n" 'x%d' ', ')
    Xa=$(numbered $((n / 2)) 'x%d' ', ')
    Xb=$(numbered_from $((n / 2)) $((n - n / 2)) 'x%d' ', ')
    one_step "(\\forall $X | r \\wedge s \\bullet P)" '(8.20)' "(\\forall $Xa | r \\bullet (\\forall $Xb | s \\bullet P))" \
      >"$1/dummies-halves-$n.tex"
    Ta=$(numbered $((n / 2)) 'x%d : \ZZ' ', ')
    Tb=$(numbered_from $((n / 2)) $((n - n / 2)) 'x%d : \ZZ' ', ')
    one_step "(\\forall $T | r \\wedge s \\bullet P)" '(8.20)' "(\\forall $Ta | r \\bullet (\\forall $Tb | s \\bullet P))" \
      >"$1/typed-halves-$n.tex"
  done
  for n in 100 1000; do
    awk -v c="$n" 'BEGIN {
      print "\\documentclass{article}"; print "\\begin{document}"; print "\\begin{calc}"
      copy = "("; for (i = 0; i < 7000; i++) copy = copy "X \\wedge "; copy = copy "r)"
      for (j = 0; j < c; j++) { if (j) printf " \\equiv\n"; printf "%s", copy }
      print ""; print "\\CalcStep{=}{Idempotency of $\\vee$ (3.26)}"; print "r"
      print "\\end{calc}"; print "\\end{document}"
    }' >"$1/copies-$n.tex"
  done
}

split_documents="lookup-beside-law-96 lookup-alone-wrong-96 lookup-halves-alone-96 hint-nesting-20 hint-nesting-30
  thisis-nesting-24 thisis-nesting-30 typed-nesting-10000 typed-nesting-100000 dummies-halves-1000
  dummies-halves-100000 typed-halves-1000 typed-halves-100000 copies-100 copies-1000"

# The documents of long names and long numerals. ----------------------------

# The 18 operands of size n, one a line: names of n letters, or equations
# x = 77…7k of numerals of n digits.
long_operands() {
  awk -v kind="$1" -v n="$2" 'BEGIN {
    body = kind == "names" ? "a" : "7"
    while (length(body) < n) body = body body
    body = substr(body, 1, kind == "names" ? n - 1 : n - 2)
    for (i = 0; i < 18; i++)
      print kind == "names" ? body substr("abcdefghijklmnopqr", i + 1, 1) : "x = " body (10 + i)
  }'
}

write_long_documents() {
  local n kind ops reversed
  for n in $long_sizes; do
    for kind in names numerals; do
      mapfile -t ops < <(long_operands "$kind" "$n")
      mapfile -t reversed < <(long_operands "$kind" "$n" | tac)
      one_step "$(joined ' \wedge ' "${ops[@]}")" '(3.35)' "$(joined ' \vee ' "${ops[@]}")" >"$1/long-$kind-$n.tex"
      one_step "$(joined ' \wedge ' "${ops[@]}")" '(3.36)' "$(joined ' \wedge ' "${reversed[@]}")" \
        >"$1/long-$kind-swapped-$n.tex"
    done
  done
}

long_sizes="1000 10000 100000"
long_series="long-names long-numerals long-names-swapped long-numerals-swapped"
long_documents=""
for s in $long_series; do
  for n in $long_sizes; do long_documents+=" $s-$n"; done
done
# The documents of long numbers. --------------------------------------------


write_numeral_documents() {
  local n d e product
  for n in $numeral_digit_sizes; do
    d=$(numeral_digits "$n" 1)
    e=$(numeral_digits "$n" 2)
    one_step "(\\forall x : \\ZZ \\mid x = $d / $e \\bullet f.x)" '(8.14)' "f.($d / $e)" >"$1/numeral-quotient-$n.tex"
    one_step "x = $d \\wedge p" '(3.36)' "p \\wedge x = $d" >"$1/numeral-conjunct-$n.tex"
  done
  for n in $fraction_counts; do
    product=$(awk -v k="$n" 'BEGIN { for (i = 0; i < k; i++) printf "%s2 / 3", i ? " \\cdot " : "" }')
    one_step "(\\forall x : \\ZZ \\mid x = $product \\bullet f.x)" '(8.14)' "f.($product)" >"$1/fraction-product-$n.tex"
  done
}

numeral_digit_sizes="10000 100000 1000000"
fraction_counts="1000 5000 10000"
numeral_series="numeral-quotient numeral-conjunct fraction-product"

# The documents of one-point steps where many places match. -----------------

# N parts from the awk format, the i-th given i for each %d, joined by the
# separator (none when it is not given).
numbered() {
  F="$2" S="${3:-}" awk -v n="$1" 'BEGIN {
    fmt = ENVIRON["F"]; sep = ENVIRON["S"]
    for (i = 0; i < n; i++) printf "%s" fmt, (i ? sep : ""), i, i, i
  }'
}

write_onepoint_documents() {
  local n s
  for n in $(series_sizes one-point-and); do
    one_step "$(numbered "$n" '(\forall x \mid x = %d \bullet f.x)' ' \wedge ')" '(8.14)' \
      "$(numbered $((n - 1)) '(\forall x \mid x = %d \bullet f.x) \wedge ')f.$((n - 1))" >"$1/one-point-and-$n.tex"
  done
  for n in $(series_sizes one-point-implies); do
    s=$(repeat_text $((n - 1)) '(\forall x \mid x = 0 \bullet f.x) \Rightarrow ')
    one_step "$s(\forall x \mid x = 0 \bullet f.x)" '(8.14)' "${s}f.0" >"$1/one-point-implies-$n.tex"
  done
  for n in $(series_sizes one-point-shadowed); do
    s=$(repeat_text "$n" '(\forall z : \ZZ \mid z = z \bullet ')
    one_step "$s(\forall x : \NN \mid x = z \bullet f.x)$(repeat_text "$n" ')')" '(8.14)' \
      "${s}f.z$(repeat_text "$n" ')')" >"$1/one-point-shadowed-$n.tex"
  done
  for n in $(series_sizes one-point-nested); do
    s=$(numbered $((n - 1)) '(\forall z%d : \ZZ \mid z%d = 1 \bullet ')
    one_step "$s(\forall z$((n - 1)) : \ZZ \mid z$((n - 1)) = 1 \bullet f.z$((n - 1)))$(repeat_text $((n - 1)) ')')" \
      '(8.14)' "${s}f.1$(repeat_text $((n - 1)) ')')" >"$1/one-point-nested-$n.tex"
  done
}

onepoint_series="one-point-and one-point-implies one-point-shadowed one-point-nested"

# The documents of absorption beside other operands. ------------------------

write_beside_documents() {
  local n A B
  for n in $(series_sizes absorption-beside); do
    A=$(numbered "$n" 'a%d' ' \vee ')
    B="$(numbered $((n - 1)) 'a%d' ' \vee ') \vee b"
    one_step "($A) \\wedge ($A \\vee q) \\wedge z" '(3.43a)' "($A) \\wedge z" >"$1/absorption-beside-$n.tex"
    one_step "($A) \\wedge ($B \\vee q) \\wedge z" '(3.43a)' "($A) \\wedge z" >"$1/absorption-beside-apart-$n.tex"
  done
}

beside_series="absorption-beside absorption-beside-apart"

# The documents of declared names: one decls block of N integers before
# 1,000 calculations (decls-names), N names and N calculations
# (decls-calcs), and N blocks of one name, each followed by its
# calculation (decls-blocks); each calculation x_i + 0 = y by (15.3b). -------

write_decls_documents() {
  local n
  for n in $(series_sizes decls-names); do
    document "$(awk -v n="$n" 'BEGIN {
      printf "\\begin{decls}\n"
      for (i = 0; i < n; i++) printf "%sx%d", (i ? ", " : ""), i
      printf " : \\ZZ\n\\end{decls}\n"
      for (k = 0; k < 1000; k++) printf "\\begin{calc}\nx%d + 0 = y\n\\CalcStep{=}{(15.3b)}\nx%d = y\n\\end{calc}\n", k * (n / 1000), k * (n / 1000)
    }')" >"$1/decls-names-$n.tex"
  done
  for n in $(series_sizes decls-calcs); do
    document "$(awk -v n="$n" 'BEGIN {
      printf "\\begin{decls}\n"
      for (i = 0; i < n; i++) printf "%sx%d", (i ? ", " : ""), i
      printf " : \\ZZ\n\\end{decls}\n"
      for (i = 0; i < n; i++) printf "\\begin{calc}\nx%d + 0 = y\n\\CalcStep{=}{(15.3b)}\nx%d = y\n\\end{calc}\n", i, i
    }')" >"$1/decls-calcs-$n.tex"
  done
  for n in $(series_sizes decls-blocks); do
    document "$(awk -v n="$n" 'BEGIN {
      for (i = 0; i < n; i++) printf "\\begin{decls}\nx%d : \\ZZ\n\\end{decls}\n\\begin{calc}\nx%d + 0 = y\n\\CalcStep{=}{(15.3b)}\nx%d = y\n\\end{calc}\n", i, i, i
    }')" >"$1/decls-blocks-$n.tex"
  done
}

decls_series="decls-names decls-calcs decls-blocks"

# The documents of one variable compared with 1, 0 - 1, 1/2, a real and a
# complex number in turn, N times (values-rising), and in the reverse order
# (values-falling): each value a formula, each step from a formula to itself
# or to the next value by (3.5). -------------------------------------------

write_values_documents() {
  local n series order
  for series in values-rising values-falling; do
    order='1|0 - 1|1/2|(e : \RR)|(e : \CC)'
    [ "$series" = values-falling ] && order='(e : \CC)|(e : \RR)|1/2|0 - 1|1'
    for n in $(series_sizes "$series"); do
      document "$(O="$order" awk -v n="$n" 'BEGIN {
        split(ENVIRON["O"], v, "|")
        print "\\begin{calc}"
        for (i = 0; i < 2 * n; i++) {
          if (i) print "\\CalcStep{=}{(3.5)}"
          printf "x = %s\n", v[int(i / 2) % 5 + 1]
        }
        print "\\end{calc}"
      }')" >"$1/$series-$n.tex"
    done
  done
}

values_series="values-rising values-falling"

# The documents of the step search's hint order and matching places. --------

write_search_order_documents() {
  local n m h A B hint='(3.35), (3.12)'
  for n in $(series_sizes hint-order-two); do
    h=$((n / 2))
    A=$(numbered "$h" 'p%d' ' \wedge ')
    B=$(numbered_from "$h" $((n - h)) 'p%d' ' \wedge ')
    one_step "$(numbered "$n" 'p%d' ' \wedge ')" "$hint" "\\neg\\neg($A) \\equiv ($B) \\equiv ($A) \\vee ($B)" \
      >"$1/hint-order-two-$n.tex"
    A=$(numbered "$h" 'a%d' ' \wedge ')
    B=$(numbered_from "$h" $((n - h)) 'a%d' ' \wedge ')
    one_step "($(numbered "$n" 'a%d' ' \wedge ')) \\equiv c" "$hint" \
      "\\neg\\neg($A) \\equiv ($B) \\equiv ($A) \\vee ($B) \\equiv c" >"$1/hint-order-equiv-$n.tex"
  done
  for n in $(series_sizes places-negation); do
    m=$((n - 1))
    one_step "$(numbered "$n" '\neg\neg a%d' ' \wedge ')" '(3.12)' "$(numbered $m '\neg\neg a%d \wedge ')a$m" \
      >"$1/places-negation-$n.tex"
    one_step "$(numbered "$n" '(a%d \vee (b%d \wedge c%d))' ' \wedge ')" '(3.45)' \
      "$(numbered $m '(a%d \vee (b%d \wedge c%d)) \wedge ')(a$m \\vee b$m) \\wedge (a$m \\vee c$m)" \
      >"$1/places-or-over-and-$n.tex"
    one_step "$(numbered "$n" 'a%d \cdot (b%d + c%d)' ' + ')" '(15.5a)' \
      "$(numbered $m 'a%d \cdot (b%d + c%d) + ')a$m \\cdot b$m + a$m \\cdot c$m" >"$1/places-times-over-plus-$n.tex"
    one_step "$(numbered "$n" '(a%d \in \{x \mid r \bullet f.x\})' ' \wedge ')" '(11.3)' \
      "$(numbered $m '(a%d \in \{x \mid r \bullet f.x\}) \wedge ')(\\exists x \\mid r \\bullet f.x = a$m)" \
      >"$1/places-membership-$n.tex"
    one_step "$(numbered "$n" '(\forall y \mid q%d \vee r%d \bullet P)' ' \wedge ')" '(8.18)' \
      "$(numbered $m '(\forall y \mid q%d \vee r%d \bullet P) \wedge ')(\\forall y \\mid q$m \\bullet P) \\wedge (\\forall y \\mid r$m \\bullet P)" \
      >"$1/places-range-split-$n.tex"
  done
}

search_order_series="hint-order-two hint-order-equiv places-negation places-or-over-and places-times-over-plus
  places-membership places-range-split"

# The documents of the step search's remaining shapes: a rewrite beside a
# pending substitution, one that renames a dummy, two rewrites in one chain,
# and a \ThisIs whose law splits a chain. -----------------------------------

# places-one-point-beside-N: p[p := q] ∧ (∀ x | x = 0 • f0.x) ∧ … (N
# quantifications) by (8.14) to the same with f(N−1).(N−1) for the last;
# places-renaming-N: (∀ x | r0 • f0.x) ∧ … by (8.21) to the same with
# (∀ y | r(N−1)[x := y] • (f(N−1).x)[x := y]) for the last (the substitution
# written); places-two-negations-N: ¬¬a0 ∧ … ∧ ¬¬a(N−1) by (3.12) to the same
# with a(N−2) ∧ a(N−1) for the last two; places-negation-one-point-N,
# ¬¬a0 ∧ … ∧ ¬¬a(N−1) ∧ (∀ x | x = 0 • f.x) by (3.12), (8.14) to the same
# with a(N−1) ∧ f.0 for the last two, and places-one-point-negation-N, the
# same with the hint (8.14), (3.12); thisis-golden-N: the Golden Rule's
# instance a0 ∧ … ∧ a(N−1) ≡ (A ≡ B) ≡ (A) ∨ (B), A and B the chains of the
# two halves, \ThisIs{(3.35)}, a calculation without steps. Each right.
write_search_shape_documents() {
  local n m l h A B
  for n in $(series_sizes places-one-point-beside); do
    m=$((n - 1))
    one_step "p[p := q] \\wedge $(numbered "$n" '(\forall x \mid x = %d \bullet f%d.x)' ' \wedge ')" '(8.14)' \
      "p[p := q] \\wedge $(numbered $m '(\forall x \mid x = %d \bullet f%d.x) \wedge ')f$m.$m" \
      >"$1/places-one-point-beside-$n.tex"
    one_step "$(numbered "$n" '(\forall x \mid r%d \bullet f%d.x)' ' \wedge ')" '(8.21)' \
      "$(numbered $m '(\forall x \mid r%d \bullet f%d.x) \wedge ')(\\forall y \\mid r$m[x := y] \\bullet (f$m.x)[x := y])" \
      >"$1/places-renaming-$n.tex"
  done
  for n in $(series_sizes places-two-negations); do
    m=$((n - 1))
    l=$((n - 2))
    one_step "$(numbered "$n" '\neg\neg a%d' ' \wedge ')" '(3.12)' "$(numbered $l '\neg\neg a%d \wedge ')a$l \\wedge a$m" \
      >"$1/places-two-negations-$n.tex"
    one_step "$(numbered "$n" '\neg\neg a%d' ' \wedge ') \\wedge (\\forall x \\mid x = 0 \\bullet f.x)" '(3.12), (8.14)' \
      "$(numbered $m '\neg\neg a%d \wedge ')a$m \\wedge f.0" >"$1/places-negation-one-point-$n.tex"
    one_step "$(numbered "$n" '\neg\neg a%d' ' \wedge ') \\wedge (\\forall x \\mid x = 0 \\bullet f.x)" '(8.14), (3.12)' \
      "$(numbered $m '\neg\neg a%d \wedge ')a$m \\wedge f.0" >"$1/places-one-point-negation-$n.tex"
  done
  for n in $(series_sizes thisis-golden); do
    h=$((n / 2))
    A=$(numbered "$h" 'a%d' ' \wedge ')
    B=$(numbered_from "$h" $((n - h)) 'a%d' ' \wedge ')
    document "$(printf '\\begin{calc}\n%s \\ThisIs{(3.35)}\n\\end{calc}' \
      "$(numbered "$n" 'a%d' ' \wedge ') \\equiv ($A \\equiv $B) \\equiv ($A) \\vee ($B)")" >"$1/thisis-golden-$n.tex"
  done
}

search_shape_series="places-one-point-beside places-renaming places-two-negations places-negation-one-point
  places-one-point-negation thisis-golden"

# The documents of substitutions written inside a one-point rule's body. ----

# one-point-through-N: (∀ y | y = 0 • (f0.x)[x := y] ∧ …) by (8.14) to
# (f0.x)[x := 0] ∧ … (N operands), the substitution carried through the
# written ones into their replacements; one-point-kept-N: (∀ x | x = 0 • f.x
# ∧ q0[q0 := r0] ∧ …) by (8.14) to f.0 ∧ q0[q0 := r0] ∧ … (N written ones),
# which it leaves as they stand. Both justified.
write_written_substitution_documents() {
  local n
  for n in $written_substitution_sizes; do
    one_step "(\\forall y \\mid y = 0 \\bullet $(numbered "$n" '(f%d.x)[x := y]' ' \wedge '))" '(8.14)' \
      "$(numbered "$n" '(f%d.x)[x := 0]' ' \wedge ')" >"$1/one-point-through-$n.tex"
  done
  for n in $written_substitution_kept_sizes; do
    one_step "(\\forall x \\mid x = 0 \\bullet f.x$(numbered "$n" ' \wedge q%d[q%d := r%d]'))" '(8.14)' \
      "f.0$(numbered "$n" ' \wedge q%d[q%d := r%d]')" >"$1/one-point-kept-$n.tex"
  done
}

written_substitution_sizes="4 16 64"
written_substitution_kept_sizes="7 28 112"
written_substitution_series="one-point-through one-point-kept"

# The sizes of a series of the growth check.
series_sizes() {
  case $1 in
    one-point-and) echo "1000 3000 6000" ;;
    one-point-implies) echo "1000 5000 20000" ;;
    one-point-shadowed) echo "500 2000 5000" ;;
    one-point-nested) echo "1500 3000 4500" ;;
    absorption-beside*) echo "18 24 30" ;;
    decls-names) echo "1000 10000 100000" ;;
    decls-calcs | decls-blocks) echo "1000 3000 10000" ;;
    values-*) echo "1000 4000 10000" ;;
    hint-order-*) echo "15 20 24" ;;
    places-two-negations | places-negation-one-point | places-one-point-negation) echo "100 200 400" ;;
    places-*) echo "1000 2500 5000" ;;
    thisis-golden) echo "100 200 300" ;;
    one-point-through) echo "$written_substitution_sizes" ;;
    one-point-kept) echo "$written_substitution_kept_sizes" ;;
    numeral-*) echo "$numeral_digit_sizes" ;;
    fraction-*) echo "$fraction_counts" ;;
    *) echo "$long_sizes" ;;
  esac
}

# The documents of the series named, each at its sizes.
series_documents() {
  local s n out=""
  for s in "$@"; do
    for n in $(series_sizes "$s"); do out+=" $s-$n"; done
  done
  echo "$out"
}

numeral_documents=$(series_documents $numeral_series)
onepoint_documents=$(series_documents $onepoint_series)
beside_documents=$(series_documents $beside_series)
decls_documents=$(series_documents $decls_series)
values_documents=$(series_documents $values_series)
search_order_documents=$(series_documents $search_order_series)
written_substitution_documents=$(series_documents $written_substitution_series)
search_shape_documents=$(series_documents $search_shape_series)

# What a right run of the series ends with.
long_expected() {
  case $1 in
    *-swapped | numeral-* | one-point-* | absorption-beside | decls-* | values-* | hint-order-* | places-* | thisis-golden) echo OK ;;
    absorption-beside-apart) echo 'could not justify' ;;
    fraction-product) echo 'proviso violated' ;;
    *) echo 'not decided' ;;
  esac
}

# The largest resident memory of one run of the program, in MB, where
# /usr/bin/time can tell it.
resident_mb() {
  [ -x /usr/bin/time ] || return 0
  /usr/bin/time -f %M -o "$work/rss" "$program" -q --noVersion "$1" >/dev/null
  echo "$(($(tail -1 "$work/rss") / 1024)) MB"
}

# ---------------------------------------------------------------------------

time_runs() {
  local fastest median
  read -r fastest median < <(timed_runs "$runs" "$program" -q --noVersion "$1")
  printf '%-20s fastest %6d ms   median %6d ms\n' "$2" "$fastest" "$median"
}

write_documents() {
  write_calculations "$1/calculations.tex"
  cp "$here"/documents/checker-*.tex "$1/"
}

if [ "${1:-}" = --write ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 --write FOLDER" >&2; exit 2; }
  mkdir -p "$2"
  write_documents "$2"
  write_reader_documents "$2"
  write_braces_documents "$2"
  write_search_documents "$2"
  write_wide_documents "$2"
  write_thisis_documents "$2"
  write_matcher_documents "$2"
  write_family_documents "$2"
  write_budget_documents "$2"
  write_split_documents "$2"
  write_long_documents "$2"
  write_numeral_documents "$2"
  write_onepoint_documents "$2"
  write_beside_documents "$2"
  write_decls_documents "$2"
  write_values_documents "$2"
  write_search_order_documents "$2"
  write_written_substitution_documents "$2"
  write_search_shape_documents "$2"
  exit 0
fi

# The cost of reading the reader's documents: each run once under callgrind,
# counting the instructions of reading the document alone (readDocument),
# printed in millions and per byte of the document.
if [ "${1:-}" = --reading-cost ]; then
  program=$(realpath "${2:-build-bench/provana}")
  command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/provana-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  write_reader_documents "$work"
  write_braces_documents "$work"
  printf '%-28s %9s %14s %10s\n' document bytes reading 'a byte'
  for name in $reader_documents $braces_documents; do
    doc="$work/$name.tex"
    valgrind --tool=callgrind --toggle-collect='*readDocument*' --callgrind-out-file="$work/callgrind.out" \
      "$program" -q --noVersion "$doc" >/dev/null 2>"$work/valgrind.log" || true
    count=$(sed -n 's/^summary: //p' "$work/callgrind.out")
    bytes=$(stat -c %s "$doc")
    printf '%-28s %9d %12.1f M %10.0f\n' "$name" "$bytes" "$(awk -v n="$count" 'BEGIN { print n / 1e6 }')" \
      "$(awk -v n="$count" -v b="$bytes" 'BEGIN { print n / b }')"
  done
  exit
fi

# The check of the documents of long names, numerals, numbers, one-point
# steps and absorption beside other operands: each run once, pinned to one
# core, for its verdict and wall time, and once under callgrind for the
# instructions of its check (checkItems: reading the document and
# writing the report are the reader's and the printer's, measured by the
# reader's documents; GMP's decimal conversions of a numeral grow faster than
# n log n at these sizes). Fails on a verdict other than the series' own, a
# run over LIMIT seconds (default 2), a check over MOST million instructions
# (default 10,000: twenty million units of the budget at 500 instructions
# each), or a check whose instructions grow from one size to the next by
# more than n log n does.
if [ "${1:-}" = --check-growth ]; then
  program=$(realpath "${2:-build-bench/provana}")
  limit=${LIMIT:-2}
  most=${MOST:-10000}
  command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/provana-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  write_long_documents "$work"
  write_numeral_documents "$work"
  write_onepoint_documents "$work"
  write_beside_documents "$work"
  write_decls_documents "$work"
  write_values_documents "$work"
  write_search_order_documents "$work"
  write_written_substitution_documents "$work"
  write_search_shape_documents "$work"
  pin=()
  command -v taskset >/dev/null && pin=(taskset -c "${CORE:-0}")
  failed=0
  printf '%-28s %9s %14s %9s  %s\n' document bytes check time verdict
  for series in $long_series $numeral_series $onepoint_series $beside_series $decls_series $values_series $search_order_series $written_substitution_series $search_shape_series; do
    previous=""
    for n in $(series_sizes "$series"); do
      doc="$work/$series-$n.tex"
      t0=$(date +%s%N)
      "${pin[@]}" "$program" --noVersion "$doc" >"$work/out" 2>&1 || true
      t1=$(date +%s%N)
      ms=$(((t1 - t0) / 1000000))
      verdict=$(grep -a -m1 -o -E '─   OK|ThisIs\{[^}]*\} matches ─ OK|not decided|could not justify|sort clash|proviso violated' \
        "$work/out" || echo unknown)
      case $verdict in '─   OK' | *'matches ─ OK') verdict=OK ;; esac
      valgrind --tool=callgrind --toggle-collect='provana::checker::checkItems*' \
        --callgrind-out-file="$work/callgrind.out" "$program" -q --noVersion "$doc" >/dev/null 2>"$work/valgrind.log" || true
      count=$(sed -n 's/^summary: //p' "$work/callgrind.out")
      faults=()
      [ "$verdict" = "$(long_expected "$series")" ] || faults+=("$verdict where $(long_expected "$series") was expected")
      [ "$ms" -le $((limit * 1000)) ] || faults+=("over $limit s")
      awk -v c="$count" -v m="$most" 'BEGIN { exit !(c > m * 1e6) }' && faults+=("a check over $most M instructions")
      if [ -n "$previous" ]; then
        read -r m before <<<"$previous"
        awk -v a="$before" -v b="$count" -v m="$m" -v n="$n" 'BEGIN { exit !(b / a > n * log(n) / (m * log(m))) }' &&
          faults+=("$(awk -v a="$before" -v b="$count" 'BEGIN { printf "%.1f", b / a }') times the check of $m")
      fi
      previous="$n $count"
      result=ok
      if [ ${#faults[@]} -gt 0 ]; then
        result="FAILED: $(printf '%s; ' "${faults[@]}")"
        result=${result%; }
        failed=$((failed + 1))
      fi
      printf '%-28s %9d %12.1f M %6d ms  %s (%s)\n' "$series-$n" "$(stat -c %s "$doc")" \
        "$(awk -v n="$count" 'BEGIN { print n / 1e6 }')" "$ms" "$verdict" "$result"
    done
  done
  count=$(($(wc -w <<<"$long_series") * $(wc -w <<<"$long_sizes") + $(wc -w <<<"$numeral_documents") +
    $(wc -w <<<"$onepoint_documents") + $(wc -w <<<"$beside_documents") + $(wc -w <<<"$decls_documents") +
    $(wc -w <<<"$values_documents") + $(wc -w <<<"$search_order_documents") +
    $(wc -w <<<"$written_substitution_documents") + $(wc -w <<<"$search_shape_documents")))
  echo "$((count - failed)) of $count documents of long names, numerals, numbers, one-point steps," \
    "absorption beside other operands, declared names, compared values, the hint's order, matching" \
    "places, written substitutions and the search's remaining shapes within their limits"
  [ "$failed" = 0 ]
  exit
fi

program=$(realpath "${1:-build-bench/provana}")
runs=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/provana-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
write_documents "$work"
time_runs "$work/calculations.tex" calculations
time_runs "$work/checker-chain.tex" chain
time_runs "$work/checker-membership.tex" membership
time_runs "$work/checker-membership-wrong.tex" membership-wrong
time_runs "$work/checker-membership-conjunct-wrong.tex" membership-conjunct-wrong

# Writes a group's documents with its writer and times each, with the
# resident memory of one more run.
time_group_with_memory() {
  "$1" "$work"
  for name in $2; do
    printf '%s   %s\n' "$(time_runs "$work/$name.tex" "$name")" "$(resident_mb "$work/$name.tex")"
  done
}

# The reader's documents.
write_reader_documents "$work"
for name in $reader_documents; do time_runs "$work/$name.tex" "$name"; done

# The reader's documents of nested set braces and of large sets.
write_braces_documents "$work"
for name in $braces_documents; do time_runs "$work/$name.tex" "$name"; done

# The search's documents.
time_group_with_memory write_search_documents "$search_documents"

# The documents of wide and deep terms.
time_group_with_memory write_wide_documents "$wide_documents"

# The \ThisIs documents.
write_thisis_documents "$work"
for name in $thisis_documents; do time_runs "$work/$name.tex" "$name"; done

# The matcher's wide documents.
time_group_with_memory write_matcher_documents "$matcher_documents"

# The documents of the families of hint formulas, long dummy lists and repeated variables.
time_group_with_memory write_family_documents "$family_documents"

# The documents of checks whose work the budget bounds.
time_group_with_memory write_budget_documents "$budget_documents"

# The documents of quoted formulas whose lookup runs out, of split dummy lists and of large steps.
time_group_with_memory write_split_documents "$split_documents"

# The documents of long names and long numerals.
time_group_with_memory write_long_documents "$long_documents"

# The documents of long numbers.
time_group_with_memory write_numeral_documents "$numeral_documents"

# The documents of one-point steps where many places match.
time_group_with_memory write_onepoint_documents "$onepoint_documents"

# The documents of absorption beside other operands.
time_group_with_memory write_beside_documents "$beside_documents"

# The documents of declared names.
time_group_with_memory write_decls_documents "$decls_documents"

# The documents of compared values.
time_group_with_memory write_values_documents "$values_documents"

# The documents of the step search's hint order and matching places.
time_group_with_memory write_search_order_documents "$search_order_documents"

# The documents of substitutions written inside a one-point rule's body.
time_group_with_memory write_written_substitution_documents "$written_substitution_documents"

# The documents of the step search's remaining shapes.
time_group_with_memory write_search_shape_documents "$search_shape_documents"
