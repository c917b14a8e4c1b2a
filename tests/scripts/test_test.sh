#!/usr/bin/env bash
# scripts/test fails when it finds no test to run, and says so in one line when the window
# tests cannot have a display. setup, build and xvfb-run are stand-ins; ctest is real, run on
# a build folder of one passing test, or of none.
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
fresh_root
export TESTS=$work/tests CALLS=$work/calls
stub "$work/root/scripts" setup ''
stub "$work/root/scripts" build '
dir=$(cd "$(dirname "$0")/.." && pwd)/build/$1
mkdir -p "$dir"
cp "$TESTS" "$dir/CTestTestfile.cmake"'
only_tools "$work/bin" bash dirname nproc ctest mkdir cp true
stub "$work/xvfb" xvfb-run 'echo "xvfb-run $*" >>"$CALLS"
while [ "${1:-}" != ctest ]; do shift; done
exec "$@"'
echo "add_test(passes \"$(type -P true)\")" >"$work/one-test"
: >"$work/no-test"

cp "$work/no-test" "$TESTS"
for flavour in fuzz plain; do
  run env -u DISPLAY PATH="$work/xvfb:$work/bin" "$work/root/scripts/test" "$flavour"
  expect "$flavour: no test found is a failure" test "$status" -ne 0
done

cp "$work/one-test" "$TESTS"
run env -u DISPLAY -u RN_REQUIRE_DISPLAY PATH="$work/bin" "$work/root/scripts/test"
said_skipped() {
  [ "$status" -eq 0 ] && [ "$err" = "test: no display and no xvfb-run here: the window tests are skipped" ]
}
expect "no display and no xvfb-run: one line says the window tests are skipped" said_skipped
run env -u DISPLAY RN_REQUIRE_DISPLAY=1 PATH="$work/bin" "$work/root/scripts/test"
said_fail() {
  [ "$status" -eq 0 ] && [ "$(lines "$err")" -eq 1 ] && [[ $err == *"window tests will fail"* ]]
}
expect "no display and no xvfb-run, a display required: one line says the window tests fail" said_fail

rm -f "$CALLS"
run env -u DISPLAY PATH="$work/xvfb:$work/bin" "$work/root/scripts/test"
under_xvfb() { [ "$status" -eq 0 ] && [ -z "$err" ] && [ -s "$CALLS" ] && [[ $out == *"100% tests passed"* ]]; }
expect "no display: the tests run under xvfb-run, without a word" under_xvfb
rm -f "$CALLS"
run env DISPLAY=:5 PATH="$work/xvfb:$work/bin" "$work/root/scripts/test"
on_display() { [ "$status" -eq 0 ] && [ -z "$err" ] && [ ! -e "$CALLS" ]; }
expect "a display: the tests run on it" on_display

finish
