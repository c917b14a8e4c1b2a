# shellcheck shell=bash
# What the scripts' tests share. Each test works in a folder of its own: a copy of the
# project's scripts/ under $work/root, and commands on PATH that stand in for the real ones,
# so that nothing is installed, built or started for real.
set -euo pipefail
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fresh copy of scripts/ (any earlier copy and its builds are gone).
fresh_root() {
  rm -rf "$work/root"
  mkdir -p "$work/root"
  cp -r "$project/scripts" "$work/root/"
}

# stub FOLDER NAME BODY: an executable bash script FOLDER/NAME.
stub() {
  mkdir -p "$1"
  printf '#!/usr/bin/env bash\nset -euo pipefail\n%s\n' "$3" >"$1/$2"
  chmod +x "$1/$2"
}

# only_tools FOLDER NAME...: FOLDER holds links to these real commands and nothing else,
# for a PATH that lacks everything else.
only_tools() {
  local dir=$1 t
  shift
  mkdir -p "$dir"
  for t in "$@"; do ln -sf "$(type -P "$t")" "$dir/$t"; done
}

# run COMMAND...: runs it, keeping its exit code in $status and its output in $out and $err.
run() {
  set +e
  "$@" >"$work/stdout" 2>"$work/stderr" </dev/null
  status=$?
  set -e
  out=$(cat "$work/stdout")
  err=$(cat "$work/stderr")
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect CASE CONDITION...: CONDITION is a command; on failure the case and the last run's
# exit code and output are shown.
expect() {
  local what=$1
  shift
  if ! "$@"; then
    fail "$what (exit $status)"
    printf '  stdout: %s\n  stderr: %s\n' "${out//$'\n'/$'\n          '}" "${err//$'\n'/$'\n          '}" >&2
  fi
}

# The number of lines of a text ("" has none).
lines() {
  if [ -z "$1" ]; then echo 0; else printf '%s\n' "$1" | wc -l; fi
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
  fi
  echo "all passed"
}
