#!/usr/bin/env bash
# Growth series of the cost of inferring sorts: each shape below written at a
# series of sizes, and each document checked by one whole run of the built
# program, pinned to one core.
#
#   bench/sort_documents.sh [PROGRAM [SHAPE...]]
#   bench/sort_documents.sh --check [PROGRAM [SHAPE...]]
#   bench/sort_documents.sh --write FOLDER
#
# PROGRAM defaults to build-bench/provana (`make bench`), the shapes to all of
# those below. The series print one line a document: its size, the wall time
# of one run, its peak resident memory, the bytes the run printed (the full
# report, without -q) and the bytes of the page it wrote, and the verdict.
# Each run is cut off at LIMIT seconds (default 30) and at MEMORY KiB of
# address space (default 8 GiB, `ulimit -v`); a series stops after its first
# run that takes over STOP seconds (default 20) or is cut off, its larger
# sizes left out. CORE (default 0) is the core the runs are pinned to.
#
# --check runs each series' largest document once and fails when a run takes
# over LIMIT seconds (default 10 there), does not end with 0, prints over
# 1 MB or writes a page over 1 MB from a document under 10 KB, prints or
# writes a page over 20 times the size of a larger document, or ends with a
# verdict other than its own or "not decided"; then it runs every size of the
# shapes of conditions and memberships (their block below) and fails on a
# verdict other than OK or a growth past n log n.
#
# With --write the documents of every size are only written to FOLDER, as
# SHAPE-N.tex, for other benchmarks (callgrind) to run on.
#
# The shapes (each one calculation, a step by (3.36) where a step is given):
#   shared-chain-N      x1 = (x0, x0) ∧ x2 = (x1, x1) ∧ … ∧ xN = (x(N−1), x(N−1)),
#                       by (3.36) to the chain rotated (its first link last):
#                       xN's sort is a tree of 2^N leaves over N shared cells
#                       (OK);
#   typed-chain-N       (∀ x1 : ℙ(x0 × x0) | • (∀ x2 : ℙ(x1 × x1) | • … p ∧ q)…)
#                       by (3.36) to the same with q ∧ p (OK);
#   shared-clash-N      shared-chain-N with ∧ xN + 1 = 2 on both sides: a sort
#                       clash whose message prints xN's sort;
#   membership-chain-N  (x0 ∈ x1 ∈ … ∈ xN) ∧ p by (3.36) to p ∧ (x0 ∈ … ∈ xN):
#                       sorts nested N deep (OK);
#   pair-chain-N        x1 = (x0, a0) ∧ x2 = (x1, a1) ∧ … ∧ xN = (x(N−1), a(N−1))
#                       by (3.36) to the chain rotated (OK);
#   power-dummy-N       (∀ x : ℙ ℙ … ℙ ℤ | • p ∧ q), ℙ N times, by (3.36) to
#                       the same with q ∧ p (OK);
#   nested-set-N        x = {{…{1}…}} ∧ p, braces N deep, by (3.36) to
#                       p ∧ x = {{…{1}…}} (OK);
#   substitution-chain-N
#                       ((…((xN ∧ p)[xN := (x(N−1), x(N−1))])…)[x1 := (x0, x0)])
#                       alone as a calculation, no step (a sort clash: x26 is a
#                       pair where ∧ needs a boolean);
#   bound-free-N        two chains of N links, x0 = {x1} ∧ … ∧ x(N−1) = {xN} ∧ xN = 1
#                       and y0 = {y1} ∧ … ∧ yN = true, and (∀ x0, x2, … x(N−2) |
#                       • x0 = y0 ∧ x2 = y2 ∧ …): N/2 names each bound at a
#                       deep sort of the y chain and used free at another of
#                       the x chain, by (3.36) to the three in another order
#                       (OK);
#   two-sorts-N         (∀ n0 : ℤ, …, n(N−1) : ℤ | • p) ∧ (∀ n0 : ℙ ℤ, …,
#                       n(N−1) : ℙ ℤ | • q) by (3.36) to the two swapped: N
#                       names each bound at ℤ and at ℙ ℤ (OK).
set -euo pipefail

# The shapes and their sizes, smallest first. Each series reaches a size at
# which the program of f2f4cad, before its sort solver was rewritten, took
# over 20 s (membership-chain goes on to 100,000 links, which that program
# took minutes over), except where something else ran out first:
# shared-clash stops at 24 (134 MB printed, a page of 453 MB), power-dummy
# and nested-set at 11,900 (formulas nest at most 12,000 levels),
# substitution-chain at 28 (4 GB).
series="shared-chain typed-chain shared-clash membership-chain pair-chain power-dummy nested-set substitution-chain
  bound-free two-sorts"
sizes() {
  case $1 in
    shared-chain) echo 16 18 20 22 24 26 28 30 ;;
    typed-chain) echo 16 18 20 22 24 26 28 ;;
    shared-clash) echo 12 14 16 18 20 22 24 ;;
    membership-chain) echo 1000 3000 10000 30000 100000 ;;
    pair-chain) echo 1000 3000 10000 30000 ;;
    power-dummy | nested-set) echo 1000 3000 7000 11900 ;;
    substitution-chain) echo 16 18 20 22 24 26 28 ;;
    bound-free) echo 200 400 800 1300 2000 3000 ;;
    two-sorts) echo 1000 3000 10000 40000 100000 ;;
    *) growth_sizes "$1" ;;
  esac
}
# Conditions and memberships, a block of its own: shapes whose work once grew
# with the square of their size while their documents stayed small. Beside
# the check of their largest document, --check runs every size of each and
# fails where a run's verdict is not OK, or where its instructions (callgrind,
# where valgrind is there; else the fastest of three wall times) grow faster
# than n log n from one size to the next, with a quarter to spare.
#   condition-binders-N (∀ z0 : ℤ |• … (∀ x : ℕ | x = z0 + … + z(N−1) • f.x)…)
#                       by (8.14) to the same with f.(z0 + … + z(N−1)): the
#                       condition stated under its N binders (OK);
#   enumeration-range-N (∀ S : ℙ{0, …, N−1} | S = 0 ⋯ N−1 • P.S) by (8.14) to
#                       P.(0 ⋯ N−1): a range in the power set of an enumeration
#                       (OK, the membership decided);
#   enumeration-reversed-N
#                       the same with S = {N−1, …, 0} (OK).
#   set-differences-N   x - y0 = z0 ∧ … ∧ x - y(N−1) = z(N−1) ∧ x = ∅ by
#                       (3.36) with its first two conjuncts swapped: operands
#                       of - decided sets at the end (OK);
#   difference-chain-N  v0 - v1 = w0 ∧ … ∧ v(N−1) - vN = w(N−1) ∧ vN = {1}
#                       by (3.5) to itself (OK);
#   cycle-conjunct-N    (x0 ∈ … ∈ xN) ∧ y ∈ y by (3.36) to the two swapped: a
#                       sort that holds itself in one conjunct (sort clash);
#   clash-steps-N       f.x0 ∧ … ∧ f.x(N−1), then N steps by (3.5), each to
#                       f.(1/2) ∧ 1/2 ∈ 1/2 (a sort clash each);
#   shared-steps-N      p, then N steps by (3.5), each to p (OK);
#   tuple-dummy-N       (∀ z : {(0, 0), …, (N−1, N−1)} | z = (0, 0) • P.z) by
#                       (8.14) to P.(0, 0) (OK; its peak memory counts);
#   product-point-N     (∀ x : ℚ | x = 2/3 · … · 2/3 • P.x), N factors, by
#                       (8.14) to P.(2/3 · … · 2/3) (OK; its peak memory counts).
growth_series="condition-binders enumeration-range enumeration-reversed set-differences difference-chain cycle-conjunct
  clash-steps shared-steps tuple-dummy product-point"
series+=" $growth_series"
growth_sizes() {
  case $1 in
    condition-binders) echo 100 200 300 ;;
    enumeration-range) echo 1000 10000 100000 ;;
    # Three enumerations of N numbers, 2.1 MB at 100,000: reading it and its
    # sorts took 8 s there.
    enumeration-reversed) echo 1000 10000 50000 ;;
    set-differences) echo 250 500 1000 ;;
    difference-chain) echo 350 700 1400 ;;
    cycle-conjunct) echo 2500 5000 10000 ;;
    clash-steps) echo 2500 5000 10000 ;;
    shared-steps) echo 5000 10000 20000 ;;
    tuple-dummy) echo 25000 50000 100000 ;;
    product-point) echo 25000 50000 100000 ;;
  esac
}
# A calculation of a first formula and n steps by the hint, each to the
# same formula.
steps_document() {
  printf '%s\n' '\documentclass{article}' '\begin{document}' '\begin{calc}' "$2"
  T="\\CalcStep{=}{$3}
$4" awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) print ENVIRON["T"] }'
  printf '%s\n' '\end{calc}' '\end{document}'
}
# The document of a growth shape at size n on standard output; false for another shape.
growth_document() {
  local shape=$1 n=$2 A B Z
  case $shape in
    condition-binders)
      A=$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "(\\forall z%d : \\ZZ \\mid \\bullet ", i }')
      B=$(repeat_text "$n" ')')
      Z=$(terms 0 $((n - 1)) 'z%d' ' + ')
      calculation "$A(\\forall x : \\NN \\mid x = $Z \\bullet f.x)$B" '(8.14)' "${A}f.($Z)$B" ;;
    enumeration-range | enumeration-reversed)
      A="(\\forall S : \\power \\{$(terms 0 $((n - 1)) '%d' ', ')\\}"
      if [ "$shape" = enumeration-range ]; then
        B="0 \\upto $((n - 1))"
        calculation "$A \\mid S = $B \\bullet P.S)" '(8.14)' "P.($B)"
      else
        B="\\{$(awk -v n="$n" 'BEGIN { for (i = n - 1; i >= 0; i--) printf "%s%d", (i < n - 1 ? ", " : ""), i }')\\}"
        calculation "$A \\mid S = $B \\bullet P.S)" '(8.14)' "P.$B"
      fi ;;
    set-differences)
      A=$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "x - y%d = z%d \\wedge ", i, i }')
      B=$(awk -v n="$n" 'BEGIN { printf "x - y1 = z1 \\wedge x - y0 = z0"; for (i = 2; i < n; i++) printf " \\wedge x - y%d = z%d", i, i }')
      calculation "${A}x = \\emptyset" '(3.36)' "$B \\wedge x = \\emptyset" ;;
    difference-chain)
      A="$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "v%d - v%d = w%d \\wedge ", i, i + 1, i }')v$n = \\{1\\}"
      calculation "$A" '(3.5)' "$A" ;;
    cycle-conjunct)
      A=$(terms 0 "$n" 'x%d' ' \in ')
      calculation "($A) \\wedge y \\in y" '(3.36)' "y \\in y \\wedge ($A)" ;;
    clash-steps)
      steps_document "$n" "$(terms 0 $((n - 1)) 'f.x%d' ' \wedge ')" '(3.5)' 'f.(1/2) \wedge 1/2 \in 1/2' ;;
    shared-steps) steps_document "$n" p '(3.5)' p ;;
    tuple-dummy)
      A="\\{$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%s(%d, %d)", (i ? ", " : ""), i, i }')\\}"
      calculation "(\\forall z : $A \\mid z = (0, 0) \\bullet P.z)" '(8.14)' "P.(0, 0)" ;;
    product-point)
      A=$(repeat_text "$n" '2/3 \cdot ')1
      calculation "(\\forall x : \\QQ \\mid x = $A \\bullet P.x)" '(8.14)' "P.($A)" ;;
    *) return 1 ;;
  esac
}

# What a right run of the shape ends with.
expected() {
  case $1 in
    shared-clash) echo 'sort clash' ;;
    substitution-chain) echo 'sort clash' ;;
    cycle-conjunct | clash-steps) echo 'sort clash' ;;
    *) echo OK ;;
  esac
}

# Writing the documents. -----------------------------------------------------

# A document of one calculation: the formula alone, or start, hint, result.
calculation() {
  printf '%s\n' '\documentclass{article}' '\begin{document}' '\begin{calc}' "$1"
  [ $# = 1 ] || printf '%s\n' "\\CalcStep{=}{$2}" "$3"
  printf '%s\n' '\end{calc}' '\end{document}'
}
# The terms of the printf format (of i = first … last) joined by the
# separator (both read from the environment, where awk leaves backslashes
# alone).
terms() {
  F="$3" S="$4" awk -v a="$1" -v b="$2" 'BEGIN {
    for (i = a; i <= b; i++) printf "%s" ENVIRON["F"], (i > a ? ENVIRON["S"] : ""), i
  }'
}
# n copies of the text.
repeat_text() { T="$2" awk -v n="$1" 'BEGIN { t = ENVIRON["T"]; for (i = 0; i < n; i++) printf "%s", t }'; }

# The document of the shape at size n into the file.
write_document() {
  local shape=$1 n=$2 file=$3 chain rotated A B Q
  case $shape in
    shared-chain | shared-clash)
      chain=$(awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "%sx%d = (x%d, x%d)", (i > 1 ? " \\wedge " : ""), i, i - 1, i - 1 }')
      rotated="${chain#* \\wedge } \\wedge x1 = (x0, x0)"
      if [ "$shape" = shared-clash ]; then
        chain+=" \\wedge x$n + 1 = 2"
        rotated+=" \\wedge x$n + 1 = 2"
      fi
      calculation "$chain" '(3.36)' "$rotated" ;;
    typed-chain)
      A=$(awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "(\\forall x%d : \\power(x%d \\times x%d) \\mid \\bullet ", i, i - 1, i - 1 }')
      B=$(repeat_text "$n" ')')
      calculation "${A}p \\wedge q$B" '(3.36)' "${A}q \\wedge p$B" ;;
    membership-chain)
      chain=$(terms 0 "$n" 'x%d' ' \in ')
      calculation "($chain) \\wedge p" '(3.36)' "p \\wedge ($chain)" ;;
    pair-chain)
      chain=$(awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "%sx%d = (x%d, a%d)", (i > 1 ? " \\wedge " : ""), i, i - 1, i - 1 }')
      calculation "$chain" '(3.36)' "${chain#* \\wedge } \\wedge x1 = (x0, a0)" ;;
    power-dummy)
      A=$(repeat_text "$n" '\power ')
      calculation "(\\forall x : $A\\ZZ \\mid \\bullet p \\wedge q)" '(3.36)' "(\\forall x : $A\\ZZ \\mid \\bullet q \\wedge p)" ;;
    nested-set)
      A="$(repeat_text "$n" '\{')1$(repeat_text "$n" '\}')"
      calculation "x = $A \\wedge p" '(3.36)' "p \\wedge x = $A" ;;
    substitution-chain)
      A=$(awk -v n="$n" 'BEGIN {
        for (i = 0; i < n; i++) printf "("
        printf "(x%d \\wedge p)", n
        for (i = n; i >= 1; i--) printf "[x%d := (x%d, x%d)])", i, i - 1, i - 1
      }')
      calculation "$A" ;;
    bound-free)
      A="$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "x%d = \\{x%d\\} \\wedge ", i, i + 1 }')x$n = 1"
      B="$(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "y%d = \\{y%d\\} \\wedge ", i, i + 1 }')y$n = \\true"
      Q="(\\forall $(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i += 2) printf "%sx%d", (i ? ", " : ""), i }') \\mid \\bullet"
      Q+=" $(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i += 2) printf "%sx%d = y%d", (i ? " \\wedge " : ""), i, i }'))"
      calculation "$A \\wedge $B \\wedge $Q" '(3.36)' "$Q \\wedge $A \\wedge $B" ;;
    two-sorts)
      A="(\\forall $(terms 0 $((n - 1)) 'n%d : \ZZ' ', ') \\mid \\bullet p)"
      B="(\\forall $(terms 0 $((n - 1)) 'n%d : \power \ZZ' ', ') \\mid \\bullet q)"
      calculation "$A \\wedge $B" '(3.36)' "$B \\wedge $A" ;;
    *) growth_document "$shape" "$n" || { echo "$0: no shape $shape" >&2; exit 2; } ;;
  esac >"$file"
}

if [ "${1:-}" = --write ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 --write FOLDER" >&2; exit 2; }
  mkdir -p "$2"
  for shape in $series; do
    for n in $(sizes "$shape"); do write_document "$shape" "$n" "$2/$shape-$n.tex"; done
  done
  exit 0
fi

# Running them. ----------------------------------------------------------------

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
program=$(realpath "${1:-build-bench/provana}")
[ $# -gt 1 ] && { shift; series=$*; }
for shape in $series; do
  [ -n "$(sizes "$shape")" ] || { echo "$0: no shape $shape" >&2; exit 2; }
done
limit=${LIMIT:-$($check && echo 10 || echo 30)}
stop=${STOP:-20}
memory=${MEMORY:-8388608}
core=${CORE:-0}
[ -x /usr/bin/time ] || { echo "$0: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$core")
work=$(mktemp -d "${TMPDIR:-/tmp}/provana-sorts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The verdict of a run, from its status and what it printed: the first of the
# step's outcomes found, else whether its calculation was checked.
verdict() {
  local status=$1 out=$2 err=$3 found
  if [ "$status" = 124 ]; then
    echo "cut off at $limit s"
  elif grep -q 'out of memory' "$err"; then
    echo 'out of memory'
  elif [ "$status" != 0 ]; then
    echo "ended with $status: $(head -c 80 "$err" | head -1)"
  else
    found=$(grep -a -m1 -o -E '─   OK|sort clash|not decided|could not justify|proviso violated' "$out" || true)
    if [ "$found" = '─   OK' ]; then echo OK
    elif [ -n "$found" ]; then echo "$found"
    elif grep -a -q '^Provana: 1 calculation fully checked' "$out"; then echo checked
    else echo unknown
    fi
  fi
}

# Runs the document once; sets seconds, megabytes, printed, page, status and
# outcome.
run_document() {
  local doc=$1 timing
  rm -f "$doc.html"
  set +e
  (
    ulimit -v "$memory"
    /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" "${pin[@]}" "$program" --noVersion "$doc" \
      >"$work/out" 2>"$work/err"
  )
  status=$?
  set -e
  # The last line: a status other than 0 has a line of its own before it.
  read -r seconds timing < <(tail -1 "$work/time")
  megabytes=$((timing / 1024))
  printed=$(stat -c %s "$work/out")
  page=$(stat -c %s "$doc.html" 2>/dev/null || echo 0)
  outcome=$(verdict "$status" "$work/out" "$work/err")
  rm -f "$doc.html" "$work/out"
}

# 1234567 bytes as 1.2 MB, 12 KB or 123 B.
bytes() {
  awk -v b="$1" 'BEGIN {
    if (b >= 1e6) printf "%.1f MB", b / 1e6; else if (b >= 1e4) printf "%d KB", b / 1e3; else printf "%d B", b
  }'
}

printf '%-26s %9s %9s %9s %9s %9s  %s\n' document bytes time memory printed page "$($check && echo result || echo verdict)"
if ! $check; then
  for shape in $series; do
    for n in $(sizes "$shape"); do
      doc="$work/$shape-$n.tex"
      write_document "$shape" "$n" "$doc"
      run_document "$doc"
      printf '%-26s %9s %7s s %6d MB %9s %9s  %s\n' "$shape-$n" "$(bytes "$(stat -c %s "$doc")")" "$seconds" \
        "$megabytes" "$(bytes "$printed")" "$(bytes "$page")" "$outcome"
      rm -f "$doc"
      if [[ $outcome == cut* ]] || awk -v s="$seconds" -v t="$stop" 'BEGIN { exit !(s > t) }'; then
        [ "$n" = "$(sizes "$shape" | awk '{ print $NF }')" ] || echo "$shape: larger sizes left out"
        break
      fi
    done
  done
  exit 0
fi

# The check: each shape's largest document, once.
failed=0
for shape in $series; do
  n=$(sizes "$shape" | awk '{ print $NF }')
  doc="$work/$shape-$n.tex"
  write_document "$shape" "$n" "$doc"
  run_document "$doc"
  size=$(stat -c %s "$doc")
  rm -f "$doc"
  faults=()
  [[ $outcome == cut* ]] && faults+=("over $limit s")
  [ "$status" = 0 ] || [[ $outcome == cut* ]] || faults+=("$outcome")
  if [ "$size" -lt 10000 ]; then
    [ "$printed" -le 1000000 ] || faults+=("printed $(bytes "$printed") from $(bytes "$size")")
    [ "$page" -le 1000000 ] || faults+=("a page of $(bytes "$page") from $(bytes "$size")")
  else
    [ "$printed" -le $((20 * size)) ] || faults+=("printed $(bytes "$printed") from $(bytes "$size")")
    [ "$page" -le $((20 * size)) ] || faults+=("a page of $(bytes "$page") from $(bytes "$size")")
  fi
  if [ "$status" = 0 ] && [ "$outcome" != "$(expected "$shape")" ] && [ "$outcome" != 'not decided' ]; then
    faults+=("$outcome where $(expected "$shape") was expected")
  fi
  result=ok
  if [ ${#faults[@]} -gt 0 ]; then
    result="FAILED: $(printf '%s; ' "${faults[@]}")"
    result=${result%; }
    failed=$((failed + 1))
  fi
  printf '%-26s %9s %7s s %6d MB %9s %9s  %s\n' "$shape-$n" "$(bytes "$size")" "$seconds" "$megabytes" \
    "$(bytes "$printed")" "$(bytes "$page")" "$result"
done
count=$(wc -w <<<"$series")
echo "$((count - failed)) of $count sort documents within their limits"

# The growth check of the block of conditions and memberships: every size.
# The cost of one run: its instructions (callgrind), or the fastest of three
# wall times in milliseconds where valgrind is not there.
growth_cost() {
  if command -v valgrind >/dev/null; then
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" -q --noVersion "$1" \
      >/dev/null 2>"$work/valgrind.log" || { echo 0; return; }
    sed -n 's/^summary: //p' "$work/callgrind.out"
  else
    source "$(dirname "$0")/timed_runs.sh"
    timed_runs 3 "$program" -q --noVersion "$1" | awk '{ print $1 }'
  fi
}
growth_failed=0
printf '%-26s %9s %9s %14s  %s\n' document bytes time "$(command -v valgrind >/dev/null && echo instructions || echo ms)" \
  result
for shape in $growth_series; do
  [[ " $series " == *" $shape "* ]] || continue
  previous=
  for n in $(sizes "$shape"); do
    doc="$work/$shape-$n.tex"
    write_document "$shape" "$n" "$doc"
    size=$(stat -c %s "$doc")
    run_document "$doc"
    cost=$(growth_cost "$doc")
    rm -f "$doc" "$doc.html"
    faults=()
    [ "$outcome" = "$(expected "$shape")" ] || faults+=("$outcome where $(expected "$shape") was expected")
    if [ -n "$previous" ] && ! awk -v n1="${previous% *}" -v c1="${previous#* }" -v n2="$n" -v c2="$cost" \
      'BEGIN { exit !(c2 > 0 && c2 <= 1.25 * c1 * (n2 * log(n2)) / (n1 * log(n1))) }'; then
      faults+=("from ${previous#* } at ${previous% *} to $cost at $n, faster than n log n")
    fi
    result=ok
    if [ ${#faults[@]} -gt 0 ]; then
      result="FAILED: $(printf '%s; ' "${faults[@]}")"
      result=${result%; }
      growth_failed=$((growth_failed + 1))
    fi
    printf '%-26s %9s %7s s %14s  %s\n' "$shape-$n" "$(bytes "$size")" "$seconds" "$cost" "$result"
    previous="$n $cost"
  done
done
[ "$growth_failed" = 0 ] || echo "$growth_failed growth runs of the conditions and memberships failed"
[ "$failed" = 0 ] && [ "$growth_failed" = 0 ]
