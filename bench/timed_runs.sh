# Sourced by the benchmark scripts of this folder: wall times of a whole run of
# the program, pinned to one core when taskset is there.
#
#   timed_runs RUNS PROGRAM ARG...   prints "FASTEST MEDIAN" in milliseconds
timed_runs() {
  local runs=$1 times=() t0 t1 pin=() sorted
  shift
  command -v taskset >/dev/null && pin=(taskset -c 0)
  for ((r = 0; r < runs; r++)); do
    t0=$(date +%s%N)
    "${pin[@]}" "$@" >/dev/null
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
  echo "${sorted[0]} ${sorted[$((runs / 2))]}"
}
