#!/usr/bin/env bash
# Compares what the program says of each document of fuzz/regressions/document/
# with the line stored for it in fuzz/regressions/document.expected (see
# fuzz/README.md). CTest runs it as the test fuzz_regression_lines.
#
#   expected.sh [--update] PROGRAM
#
# The line of a document is, with the program's name, version and the
# document's name left out:
#   - its syntax error: "syntax error (line L, column C): " and the first
#     line of the message;
#   - or else its summary: the first line after "Finished checking", such as
#     "2 out of 3 calculations fully checked" or "1 calculation not fully
#     justified" ("no calculation" where none is counted);
#   - or else, where the program stops with an error: "status N: " and the
#     first line it wrote on standard error, from after the program's name.
# The stored file holds one "NAME: LINE" a document, sorted by name. A
# document whose line differs, or that has no stored line, fails the test,
# which names it with both lines; so does a stored line without a document.
# With --update the file is rewritten from what the program says now; read
# the diff before committing it.
set -uo pipefail
export LC_ALL=C  # byte order for the sorted names

update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
if [ $# -ne 1 ]; then
  echo "usage: $0 [--update] PROGRAM" >&2
  exit 2
fi
program=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
documents="$root/fuzz/regressions/document"
stored="$root/fuzz/regressions/document.expected"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/provana-fuzz-lines.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The line of one document, run in the scratch folder (where its page is written).
line_of() {
  local name=$1 out status
  cp "$documents/$name" "$scratch/$name"
  out=$(cd "$scratch" && env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$program" -q --noVersion "$name" \
          2>"$scratch/stderr")
  status=$?
  rm -f "$scratch/$name" "$scratch/$name.html"
  printf '%s\n' "$out" | awk -v status="$status" -v stderr="$scratch/stderr" '
    found { next }
    /^Provana: syntax error: / {
      sub(/^Provana: syntax error: "[^"]*" /, "")
      position = $0
      getline
      print "syntax error " position " " $0
      found = 1
      next
    }
    finished {
      sub(/^Provana: /, "")
      print (/^Wrote / ? "no calculation" : $0)
      found = 1
      next
    }
    /^Provana: Finished checking / { finished = 1 }
    END {
      if (found) exit
      first = ""
      if ((getline first < stderr) > 0) sub(/^[^:]*: /, "", first)
      print "status " status ": " first
    }'
}

names=()
while IFS= read -r -d '' f; do names+=("${f##*/}"); done \
  < <(find "$documents" -maxdepth 1 -type f -print0 | sort -z)

actual="$scratch/actual"
: >"$actual"
for name in "${names[@]}"; do
  printf '%s: %s\n' "$name" "$(line_of "$name")" >>"$actual"
done

if [ $update -eq 1 ]; then
  cp "$actual" "$stored"
  echo "fuzz regression lines: wrote ${#names[@]} lines to $stored"
  exit 0
fi

[ -f "$stored" ] || { echo "no stored lines: $stored (write them with $0 --update PROGRAM)"; exit 1; }
# NAME: LINE -> the line of each name, for both files.
declare -A want got
while IFS= read -r l; do [ -n "$l" ] && want["${l%%: *}"]="${l#*: }"; done <"$stored"
while IFS= read -r l; do got["${l%%: *}"]="${l#*: }"; done <"$actual"

failed=0
for name in "${names[@]}"; do
  if [ -z "${want[$name]+set}" ]; then
    printf 'FAIL %s: no stored line\n     actual: %s\n' "$name" "${got[$name]}"
    failed=$((failed + 1))
  elif [ "${want[$name]}" != "${got[$name]}" ]; then
    printf 'FAIL %s\n     stored: %s\n     actual: %s\n' "$name" "${want[$name]}" "${got[$name]}"
    failed=$((failed + 1))
  fi
done
for name in "${!want[@]}"; do
  if [ -z "${got[$name]+set}" ]; then
    printf 'FAIL %s: a stored line without a document\n     stored: %s\n' "$name" "${want[$name]}"
    failed=$((failed + 1))
  fi
done
echo "fuzz regression lines: ${#names[@]} documents, $failed failed"
[ $failed -eq 0 ]
