#!/usr/bin/env bash
# Sorvani's form tests, run without XDG_RUNTIME_DIR, make a runtime folder of their own for
# each run and leave nothing behind in the temporary folder.   ui_runtime_test.sh UI_TESTS
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
mkdir "$work/tmp" "$work/output"
run env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" RN_TEST_OUTPUT="$work/output" "$1" \
  --gtest_filter='UiMainWindow.StartsWithItsMenuAndAnUntrainedNetwork'
passed() { [ "$status" -eq 0 ] && [[ $out == *"[  PASSED  ] 1 test"* ]]; }
expect "the test passes" passed
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "the run left $left in the temporary folder"
[[ $err != *"runtime directory"* ]] || fail "Qt did not like the runtime folder: $err"
finish
