#!/usr/bin/env bash
# Runs the end-to-end cases: the built program on whole documents, compared
# with the expected standard output, standard error, exit status and pages.
#
#   run.sh [--update] PROGRAM E2E_DIR [CASE...]
#
# Each folder E2E_DIR/cases/NAME is one case (see E2E_DIR/README.md). With
# --update the expected files of the named cases (or of all) are rewritten
# from what the program does now; review the diff before committing it.
set -uo pipefail
shopt -s globstar nullglob
export LC_ALL=C  # byte order for globs and comparisons

update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--update] PROGRAM E2E_DIR [CASE...]" >&2
  exit 2
fi
program=$(realpath "$1")
e2e=$(realpath "$2")
shift 2

if [ $# -gt 0 ]; then
  cases=("$@")
else
  cases=()
  for d in "$e2e"/cases/*/; do
    d=${d%/}
    cases+=("${d##*/}")
  done
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/provana-e2e.XXXXXX")
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

# Locales the machine has, normalised as glibc compares them (en_US.utf8).
available_locales=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/-//g')
locale_available() {
  local want
  want=$(printf '%s' "$1" | tr 'A-Z' 'a-z' | sed 's/-//g')
  case "$want" in c | posix) return 0 ;; esac
  grep -qxF "$want" <<<"$available_locales"
}

# The html files under a directory, relative to it, one a line, sorted.
pages_in() {
  local f
  for f in "$1"/**/*.html; do
    [ -f "$f" ] && printf '%s\n' "${f#"$1"/}"
  done
}

passed=0
failed=0
skipped=0

for name in "${cases[@]}"; do
  case_dir="$e2e/cases/$name"
  if [ ! -d "$case_dir" ]; then
    echo "FAIL $name: no such case"
    failed=$((failed + 1))
    continue
  fi

  # Environment: a clean one with a UTF-8 locale, plus the case's own lines.
  envs=("PATH=/usr/bin:/bin" "LC_ALL=C.UTF-8")
  if [ -f "$case_dir/env" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      [ -n "$line" ] && envs+=("$line")
    done <"$case_dir/env"
  fi
  lc_all=""
  for e in "${envs[@]}"; do
    case "$e" in LC_ALL=*) lc_all=${e#LC_ALL=} ;; esac
  done
  if [ -n "$lc_all" ] && ! locale_available "$lc_all"; then
    echo "skip $name: locale $lc_all is not installed"
    skipped=$((skipped + 1))
    continue
  fi

  args=()
  if [ -f "$case_dir/args" ]; then
    mapfile -t args <"$case_dir/args"
  fi

  work="$scratch/$name/work"
  out="$scratch/$name/out"
  mkdir -p "$work" "$out"
  if [ -d "$case_dir/files" ]; then
    cp -a "$case_dir/files/." "$work/"
  fi
  stdin_file=/dev/null
  [ -f "$case_dir/stdin" ] && stdin_file="$case_dir/stdin"
  stdout_to=""
  [ -f "$case_dir/stdout-to" ] && read -r stdout_to <"$case_dir/stdout-to"

  (
    cd "$work" || exit 99
    case "$stdout_to" in
      "")
        env -i "${envs[@]}" "$program" "${args[@]}" <"$stdin_file" >"$out/stdout" 2>"$out/stderr"
        status=$?
        # A second run over the files of then/ copied over the first's:
        # its output follows the first's, its status after a blank.
        if [ -d "$case_dir/then/files" ]; then
          cp -a "$case_dir/then/files/." "$work/"
          env -i "${envs[@]}" "$program" "${args[@]}" <"$stdin_file" >>"$out/stdout" 2>>"$out/stderr"
          status="$status $?"
        fi
        echo "$status" >"$out/status"
        ;;
      full)
        env -i "${envs[@]}" "$program" "${args[@]}" <"$stdin_file" >/dev/full 2>"$out/stderr"
        echo $? >"$out/status"
        : >"$out/stdout"
        ;;
      closed-pipe)
        # Standard output is a pipe whose reading end is closed before the
        # program starts, so its first write finds the pipe closed.
        perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV or die' \
          env -i "${envs[@]}" "$program" "${args[@]}" <"$stdin_file" 2>"$out/stderr"
        echo $? >"$out/status"
        : >"$out/stdout"
        ;;
      *)
        echo "unknown stdout-to: $stdout_to" >"$out/stderr"
        echo 99 >"$out/status"
        ;;
    esac
  )
  # The working directory's path differs per run; cases see it as @WORKDIR@.
  sed -i "s|$work|@WORKDIR@|g" "$out/stdout" "$out/stderr"
  mkdir -p "$out/pages"
  while IFS= read -r page; do
    [ -z "$page" ] && continue
    case "$page" in */*) mkdir -p "$out/pages/${page%/*}" ;; esac
    cp "$work/$page" "$out/pages/$page"
  done < <(pages_in "$work")

  expected="$case_dir/expected"
  if [ $update -eq 1 ]; then
    rm -rf "$expected"
    mkdir -p "$expected"
    cp "$out/stdout" "$expected/stdout"
    [ -s "$out/stderr" ] && cp "$out/stderr" "$expected/stderr"
    read -r status <"$out/status"
    [ "$status" != 0 ] && [ "$status" != "0 0" ] && cp "$out/status" "$expected/status"
    [ -n "$(pages_in "$out/pages")" ] && cp -a "$out/pages" "$expected/pages"
    echo "updated $name"
    passed=$((passed + 1))
    continue
  fi

  problems=()
  if ! cmp -s "$out/stdout" "$expected/stdout"; then
    problems+=("standard output differs:"$'\n'"$(diff "$expected/stdout" "$out/stdout" | head -40)")
  fi
  exp_stderr=/dev/null
  [ -f "$expected/stderr" ] && exp_stderr="$expected/stderr"
  if ! cmp -s "$out/stderr" "$exp_stderr"; then
    problems+=("standard error differs:"$'\n'"$(diff "$exp_stderr" "$out/stderr" | head -20)")
  fi
  exp_status=0
  [ -d "$case_dir/then/files" ] && exp_status="0 0"
  [ -f "$expected/status" ] && read -r exp_status <"$expected/status"
  read -r got_status <"$out/status"
  if [ "$got_status" != "$exp_status" ]; then
    problems+=("exit status $got_status, expected $exp_status")
  fi
  exp_pages=""
  [ -d "$expected/pages" ] && exp_pages=$(pages_in "$expected/pages")
  got_pages=$(pages_in "$out/pages")
  if [ "$got_pages" != "$exp_pages" ]; then
    problems+=("pages written: [${got_pages//$'\n'/, }], expected [${exp_pages//$'\n'/, }]")
  else
    while IFS= read -r page; do
      [ -z "$page" ] && continue
      if ! cmp -s "$out/pages/$page" "$expected/pages/$page"; then
        problems+=("page $page differs:"$'\n'"$(diff "$expected/pages/$page" "$out/pages/$page" | head -40)")
      fi
    done <<<"$got_pages"
  fi

  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    for p in "${problems[@]}"; do printf '%s\n' "$p" | sed 's/^/     /'; done
    failed=$((failed + 1))
  fi
done

echo "e2e: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
