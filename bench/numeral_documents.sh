#!/usr/bin/env bash
# Benchmarks of long numbers: whole runs of the built program (reading,
# checking, the text report and the page) on one-step documents whose
# numbers run from within the length that Provana works out (8,192 bits,
# about 2,466 digits) to far past it, checked for one verdict at every
# length and for their cost.
#
#   bench/numeral_documents.sh [--check] [PROGRAM]
#   bench/numeral_documents.sh --write FOLDER
#
# PROGRAM defaults to build-bench/provana (`make bench`). --write only
# writes the documents to FOLDER. --check (the default) runs each document
# once, pinned to one core, for its verdict and wall time, and twice under
# callgrind: for the instructions of the whole run, and for those of the
# reader (readDocument), whose conversion of decimal digits to binary (GMP's)
# grows faster than n log n at these sizes. It fails on a verdict other than
# the document's own (below), a run over LIMIT seconds (default 2), a run over
# MOST million instructions (default 4,000), or a series whose instructions
# past the reader (checking, the report and the page) grow from one size to
# the next by more than n log n does (not the thirds: their two counts stand
# either side of the length for their verdicts, too close for a growth).
#
# The documents (D and E numerals of N pseudo-random digits, the first not 0):
#   quotient-N    (∀ x : ℤ | x = D / E • f.x) by (8.14) to f.(D / E),
#                 N = 1,000, 2,500, 100,000 and 1,000,000: refused within the
#                 length (D / E is no integer), and past it OK with
#                 D / E ∈ ℤ stated as too long to work out, never counted as
#                 checked;
#   half-N        (∀ x : ℕ | x = 1 0…0 / 2 • f.x), N zeros, N as above:
#                 checked within the length, and past it stated, not counted;
#   difference-N  (∀ x : ℕ | x = 1 0…0 - 1 • f.x): checked at every length
#                 (the sign of a difference of two numerals is read at any
#                 length);
#   conjunct-N    x = D ∧ p by (3.36) to p ∧ x = D, N = 100,000 and
#                 1,000,000: checked;
#   thirds-K      (∀ x : ℤ | x = 2 / 3 · … · 2 / 3 • f.x) by (8.14), K = 5,000
#                 and 5,500 fractions: refused at every K (a fraction in lowest
#                 terms is no integer, read from its shape).
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/numeral_digits.sh"

# 1 and n zeros.
power_of_ten() { awk -v n="$1" 'BEGIN { s = "1"; for (i = 0; i < n; i++) s = s "0"; printf "%s", s }'; }

one_step() {
  printf '\\documentclass{article}\n\\begin{document}\n\\begin{calc}\n%s\n\\CalcStep{=}{%s}\n%s\n\\end{calc}\n\\end{document}\n' \
    "$1" "$2" "$3"
}

one_point() { one_step "(\\forall x : $1 \\mid x = $2 \\bullet f.x)" '(8.14)' "f.($2)"; }

series="quotient half difference conjunct thirds"

sizes() {
  case $1 in
    quotient | half | difference) echo "1000 2500 100000 1000000" ;;
    conjunct) echo "100000 1000000" ;;
    thirds) echo "5000 5500" ;;
  esac
}

# What a right run ends with: the step's verdict, then the calculation's.
expected() {
  case $1-$2 in
    quotient-1000) echo "proviso violated; not fully justified" ;;
    half-1000) echo "OK; fully checked" ;;
    quotient-* | half-*) echo "stated too long; not fully justified" ;;
    thirds-*) echo "proviso violated; not fully justified" ;;
    *) echo "OK; fully checked" ;;
  esac
}

write_documents() {
  local n d e product
  for n in $(sizes quotient); do
    d=$(numeral_digits "$n" 1)
    e=$(numeral_digits "$n" 2)
    one_point '\ZZ' "$d / $e" >"$1/quotient-$n.tex"
    one_point '\NN' "$(power_of_ten "$n") / 2" >"$1/half-$n.tex"
    one_point '\NN' "$(power_of_ten "$n") - 1" >"$1/difference-$n.tex"
  done
  for n in $(sizes conjunct); do
    d=$(numeral_digits "$n" 3)
    one_step "x = $d \\wedge p" '(3.36)' "p \\wedge x = $d" >"$1/conjunct-$n.tex"
  done
  for n in $(sizes thirds); do
    product=$(awk -v k="$n" 'BEGIN { for (i = 0; i < k; i++) printf "%s2 / 3", i ? " \\cdot " : "" }')
    one_point '\ZZ' "$product" >"$1/thirds-$n.tex"
  done
}

if [ "${1:-}" = --write ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --write FOLDER" >&2; exit 2; }
  mkdir -p "$2"
  write_documents "$2"
  exit 0
fi

[ "${1:-}" = --check ] && shift
program=$(realpath "${1:-build-bench/provana}")
limit=${LIMIT:-2}
most=${MOST:-4000}
command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/provana-numerals.XXXXXX")
trap 'rm -rf "$work"' EXIT
write_documents "$work"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CORE:-0}")
failed=0 count=0
printf '%-20s %9s %12s %12s %8s  %s\n' document bytes instructions 'past reading' time verdict
for s in $series; do
  previous=""
  for n in $(sizes "$s"); do
    doc="$work/$s-$n.tex"
    t0=$(date +%s%N)
    (cd "$work" && "${pin[@]}" "$program" --noVersion "$doc" >"$work/out" 2>&1) || true
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    if grep -a -q 'numbers too long to work out' "$work/out"; then
      step="stated too long"
    else
      step=$(grep -a -m1 -o -E '─   OK|not decided|could not justify|sort clash|proviso violated' "$work/out" || echo unknown)
      [ "$step" = '─   OK' ] && step=OK
    fi
    calc=$(grep -a -m1 -o -E 'fully checked|not fully justified' "$work/out" || echo unknown)
    verdict="$step; $calc"
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
      "$program" -q --noVersion "$doc" >/dev/null 2>"$work/valgrind.log") || true
    instructions=$(sed -n 's/^summary: //p' "$work/callgrind.out")
    (cd "$work" && valgrind --tool=callgrind --toggle-collect='provana::parser::readDocument*' \
      --callgrind-out-file="$work/callgrind.out" "$program" -q --noVersion "$doc" >/dev/null 2>"$work/valgrind.log") || true
    reading=$(sed -n 's/^summary: //p' "$work/callgrind.out")
    past=$((instructions - reading))
    faults=()
    [ "$verdict" = "$(expected "$s" "$n")" ] || faults+=("$verdict where $(expected "$s" "$n") was expected")
    [ "$ms" -le $((limit * 1000)) ] || faults+=("over $limit s")
    awk -v c="$instructions" -v m="$most" 'BEGIN { exit !(c > m * 1e6) }' && faults+=("over $most M instructions")
    if [ -n "$previous" ] && [ "$s" != thirds ]; then
      read -r m before <<<"$previous"
      awk -v a="$before" -v b="$past" -v m="$m" -v n="$n" 'BEGIN { exit !(b / a > n * log(n) / (m * log(m))) }' &&
        faults+=("$(awk -v a="$before" -v b="$past" 'BEGIN { printf "%.1f", b / a }') times the run past reading of $m")
    fi
    previous="$n $past"
    result=ok
    if [ ${#faults[@]} -gt 0 ]; then
      result="FAILED: $(printf '%s; ' "${faults[@]}")"
      result=${result%; }
      failed=$((failed + 1))
    fi
    count=$((count + 1))
    printf '%-20s %9d %10.1f M %10.1f M %5d ms  %s (%s)\n' "$s-$n" "$(stat -c %s "$doc")" \
      "$(awk -v n="$instructions" 'BEGIN { print n / 1e6 }')" "$(awk -v n="$past" 'BEGIN { print n / 1e6 }')" \
      "$ms" "$verdict" "$result"
  done
done
echo "$((count - failed)) of $count documents of long numbers within their limits"
[ "$failed" -eq 0 ]
