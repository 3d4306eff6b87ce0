#!/usr/bin/env bash
# What a unit of work stands for, function by function: the instructions that
# one run of the program on a document executes inside each function (its
# callees included), next to the units of work spent there, and their ratio.
#
#   bench/unit_shares.sh DOCUMENT [MILLIONS]
#
# The instructions come from valgrind's callgrind on PROGRAM (default
# build-bench/provana, `make bench`); the units from a second run, of the
# measuring build PROBE (default build-probe/provana, configured with
# -DPROVANA_UNIT_PROBE=ON and built here when it is missing), in which every
# unit spent calls an empty function that callgrind alone counts. Prints one
# line a function of at least MILLIONS million instructions (default 30),
# the most first: instructions (M), units (M), instructions a unit. The two
# builds inline alike, so a function's lines agree; those of a recursive
# function's inner calls (named with a quote and a number) count only the
# calls that callgrind could tell apart, and are left out. Work done once
# under a separate budget and kept counts where it is done and again where
# each check charges it.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,19p' "$0" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
document=$(realpath "$1")
least=${2:-30}
program=$(realpath "${PROGRAM:-$root/build-bench/provana}")
probe=${PROBE:-$root/build-probe/provana}
command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
if [ ! -x "$probe" ]; then
  cmake -S "$root" -B "$(dirname "$probe")" -DCMAKE_BUILD_TYPE=Release -DPROVANA_TESTS=OFF \
    -DPROVANA_UNIT_PROBE=ON >/dev/null
  cmake --build "$(dirname "$probe")" --target provana -j "$(nproc)" >/dev/null
fi
probe=$(realpath "$probe")
work=$(mktemp -d "${TMPDIR:-/tmp}/provana-units.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The program writes its page next to the document: a copy is checked.
cp "$document" "$work/document.tex"

valgrind --tool=callgrind --callgrind-out-file="$work/instructions.out" "$program" -q --noVersion \
  "$work/document.tex" >/dev/null 2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; exit 1; }
valgrind --tool=callgrind --toggle-collect='provana::matching::unitSpent()' \
  --callgrind-out-file="$work/units.out" "$probe" -q --noVersion "$work/document.tex" \
  >/dev/null 2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; exit 1; }
for f in instructions units; do
  callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$work/$f.out" >"$work/$f.txt"
done

python3 - "$work/instructions.txt" "$work/units.txt" "$least" <<'EOF'
import re, sys

# Inclusive cost by function, without the file and object names.
def costs(path):
    out = {}
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"\s*([\d,]+) \([^)]*\)\s+(\S.*)$", line)
        if not m:
            continue
        # "FILE:FUNCTION [OBJECT]": a file name holds no colon, and none
        # follows the colon after it.
        name = re.sub(r"\s*\[[^\]]*\]\s*$", "", m.group(2))
        name = re.sub(r"^[^:\s]*:(?!:)", "", name)
        if "=>" in name or re.search(r"'\d+$|\(\d+x\)$", name):
            continue
        value = int(m.group(1).replace(",", ""))
        out[name] = max(out.get(name, 0), value)
    return out

instructions, units = costs(sys.argv[1]), costs(sys.argv[2])
least = float(sys.argv[3]) * 1e6
rows = sorted(((v, units.get(k, 0), k) for k, v in instructions.items() if v >= least), reverse=True)
print(f"{'instr (M)':>10} {'units (M)':>10} {'a unit':>7}  function")
for v, u, k in rows:
    ratio = f"{v / u:7.0f}" if u else "      -"
    print(f"{v / 1e6:10.1f} {u / 1e6:10.2f} {ratio}  {k[:160]}")
EOF
