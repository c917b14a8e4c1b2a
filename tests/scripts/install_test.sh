#!/usr/bin/env bash
# `cmake --install` puts the programs in PREFIX/bin, executable, and nothing else anywhere:
# no test, benchmark or library.   install_test.sh BUILD_DIR PROGRAM...
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
build=$1
shift
mkdir "$work/prefix"
run cmake --install "$build" --prefix "$work/prefix"
expect "cmake --install succeeds" test "$status" -eq 0
for p in "$@"; do
  [ -f "$work/prefix/bin/$p" ] && [ -x "$work/prefix/bin/$p" ] || fail "$p is not installed as an executable in bin"
done
expected=$(printf 'bin/%s\n' "$@" | sort)
installed=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed: $(echo $installed); expected only: $(echo $expected)"
finish
