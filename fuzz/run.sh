#!/usr/bin/env bash
# Runs the fuzz targets of a sanitizer build (see fuzz/README.md).
#
#   run.sh replay BUILD [TARGET...]
#       Runs every committed input of each target once: fuzz/corpus/TARGET/
#       and fuzz/regressions/TARGET/. Fails on the first input that crashes,
#       breaks a limit or makes a sanitizer report. (What the program says of
#       each regression document is compared by fuzz/expected.sh.)
#   run.sh campaign BUILD SECONDS JOBS [TARGET...]
#       Fuzzes each target for SECONDS with JOBS processes, starting from its
#       corpus, its regressions and the seed documents, then replaces
#       fuzz/corpus/TARGET/ with the minimised corpus of all it has seen.
#       Inputs that fail are kept in BUILD/fuzz-findings/TARGET/.
#
# Limits of every input: 2 GB of memory and 10 seconds in a campaign; an
# input over them is a finding like a crash. The replay allows 30 seconds: it
# runs on machines of any load (CI), where an input that a campaign at rest
# kept under 10 seconds may take several times as long. The replay prints its
# slowest inputs: the committed ones take about a second at most at rest, so
# that the limit holds by their cost, with room for a busy machine.
set -euo pipefail
trap 'echo "fuzz/run.sh: failed at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD

memory_limits=(-rss_limit_mb=2048 -malloc_limit_mb=2048)
limits=("${memory_limits[@]}" -timeout=10)
replay_limits=("${memory_limits[@]}" -timeout=30)
all_targets=(document expression)
# The longest input the campaign makes, per target.
declare -A max_len=([document]=8192 [expression]=1024)

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

binary() {
  local b="$build/fuzz/fuzz_$1"
  [ -x "$b" ] || { echo "no fuzz target $b: build it first (make fuzz)" >&2; exit 2; }
  printf '%s\n' "$b"
}

# The committed inputs of a target, NUL-separated.
committed_inputs() {
  local dir
  for dir in "fuzz/corpus/$1" "fuzz/regressions/$1"; do
    [ -d "$dir" ] && find "$dir" -type f -print0
  done
  return 0
}

# Seed documents for the document target: the examples and the end-to-end
# documents that fit in the campaign's input length.
seed_dir() {
  local target=$1 seeds="$build/fuzz-seeds/$target"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  if [ "$target" = document ]; then
    local n=0 f
    while IFS= read -r -d '' f; do
      if [ "$(stat -c %s "$f")" -le "${max_len[$target]}" ]; then
        n=$((n + 1))
        cp "$f" "$seeds/seed-$n"
      fi
    done < <(find examples tests/e2e/cases -path '*/expected' -prune -o -type f \
               \( -path 'examples/*.tex' -o -path '*/files/*' \) -print0 | sort -z)
  fi
  printf '%s\n' "$seeds"
}

replay() {
  local target bin log count
  for target in "$@"; do
    bin=$(binary "$target")
    count=$(committed_inputs "$target" | tr -cd '\0' | wc -c)
    log="$build/fuzz-replay-$target.log"
    if [ "$count" -eq 0 ]; then
      echo "fuzz replay $target: no inputs"
      continue
    fi
    local start=$SECONDS
    if committed_inputs "$target" | xargs -0 "$bin" "${replay_limits[@]}" >"$log" 2>&1; then
      echo "fuzz replay $target: $count inputs passed ($((SECONDS - start)) s); the slowest:"
      # libFuzzer says "Executed FILE in N ms" of each input.
      awk '/^Executed / { print "  " $(NF-1) " ms  " $2 }' "$log" | sort -k1,1nr | awk 'NR <= 3'
    else
      # The input that failed and what was said about it. (Read whole: a
      # reader that stops early would end the script on a broken pipe.)
      tac "$log" | awk 'done { next } { print } /^Running: / { done = 1 }' | tac | awk 'NR <= 80'
      echo "fuzz replay $target: FAILED (log: $log)"
      return 1
    fi
  done
}

campaign() {
  local seconds=$1 jobs=$2 target bin work findings seeds merged
  shift 2
  for target in "$@"; do
    bin=$(binary "$target")
    work="$build/fuzz-work/$target"
    findings="$build/fuzz-findings/$target"
    mkdir -p "$work" "$findings" "fuzz/corpus/$target" "fuzz/regressions/$target"
    seeds=$(seed_dir "$target")
    echo "fuzz campaign $target: $seconds s, $jobs jobs (log: $build/fuzz-$target.log)"
    "$bin" "${limits[@]}" -dict="fuzz/$target.dict" -max_len="${max_len[$target]}" \
      -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 \
      "$work" "fuzz/corpus/$target" "fuzz/regressions/$target" "$seeds" >"$build/fuzz-$target.log" 2>&1 || true
    grep -E "^#[0-9]+.*(DONE|cov:)" "$build/fuzz-$target.log" | tail -1 || true

    # The minimised corpus: the fewest inputs that reach every feature seen.
    merged="$build/fuzz-merged/$target"
    rm -rf "$merged"
    mkdir -p "$merged"
    "$bin" "${limits[@]}" -merge=1 -max_len="${max_len[$target]}" "$merged" \
      "fuzz/corpus/$target" "$work" "$seeds" >"$build/fuzz-merge-$target.log" 2>&1
    rm -rf "fuzz/corpus/$target"
    mv "$merged" "fuzz/corpus/$target"
    echo "fuzz campaign $target: corpus of $(find "fuzz/corpus/$target" -type f | wc -l) inputs"
  done
  local found
  found=$(find "$build/fuzz-findings" -type f | wc -l)
  if [ "$found" -gt 0 ]; then
    echo "fuzz campaign: inputs that failed, in $build/fuzz-findings:"
    find "$build/fuzz-findings" -type f | sed 's/^/  /'
    return 1
  fi
}

[ $# -ge 2 ] || usage
mode=$1
build=$(realpath "$2")
shift 2
case "$mode" in
  replay)
    [ $# -gt 0 ] || set -- "${all_targets[@]}"
    replay "$@"
    ;;
  campaign)
    [ $# -ge 2 ] || usage
    seconds=$1 jobs=$2
    shift 2
    [ $# -gt 0 ] || set -- "${all_targets[@]}"
    campaign "$seconds" "$jobs" "$@"
    ;;
  *) usage ;;
esac
