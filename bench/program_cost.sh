#!/usr/bin/env bash
# The cost of whole runs of the built program: the instructions it executes
# (counted by valgrind's callgrind, the same on a loaded machine) next to its
# wall times (each run pinned to one core when taskset is there).
#
#   bench/program_cost.sh [PROGRAM] [RUNS]
#
# PROGRAM defaults to build-bench/provana (`make bench`), RUNS to 5. The
# documents:
#   empty         a LaTeX document with no calculation: the program's start
#                 and end alone;
#   calculations  the 200 calculations of bench/checker_documents.sh.
# Prints per document the instructions in millions and the fastest and the
# median wall time of the runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/timed_runs.sh"
program=$(realpath "${1:-build-bench/provana}")
runs=${2:-5}
command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/provana-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$here/checker_documents.sh" --write "$work"
printf '%s\n' '\documentclass{article}' '\begin{document}' '\end{document}' >"$work/empty.tex"

# The instructions of one run, from callgrind's summary line.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" -q --noVersion "$1" \
    >/dev/null 2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; exit 1; }
  sed -n 's/^summary: //p' "$work/callgrind.out"
}

printf '%-14s %14s %12s %12s\n' document instructions fastest median
for name in empty calculations; do
  doc="$work/$name.tex"
  count=$(instructions "$doc")
  read -r fastest median < <(timed_runs "$runs" "$program" -q --noVersion "$doc")
  printf '%-14s %12.1f M %9d ms %9d ms\n' "$name" "$(awk -v n="$count" 'BEGIN { print n / 1e6 }')" "$fastest" "$median"
done
