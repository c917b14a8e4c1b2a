#!/usr/bin/env bash
# scripts/fuzz checks every target name before it starts any, and leaves no target running
# however it ends. setup and build are stand-ins; the targets write their process id and
# either report a short run or sleep until they are ended.
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
fresh_root
export STARTED=$work/started
mkdir -p "$STARTED"
stub "$work/root/scripts" setup ''
stub "$work/root/scripts" build '
bin=$(cd "$(dirname "$0")/.." && pwd)/build/fuzz/fuzz
mkdir -p "$bin"
for t in numbers names; do
  printf "%s\n" "#!/usr/bin/env bash" \
    "echo \$\$ >\"\$STARTED/$t\"" \
    "if [ \"\${TARGETS_SLEEP:-}\" = 1 ]; then exec sleep 60; fi" \
    "echo stat::number_of_executed_units: 7" >"$bin/fuzz_$t"
  chmod +x "$bin/fuzz_$t"
done'

# Ends a target that is still running (a failed case must not leave one behind) and says
# whether there was one.
ended_all() {
  local f pid left=0
  for f in "$STARTED"/*; do
    [ -e "$f" ] || continue
    pid=$(cat "$f")
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill "$pid"; left=1; fi
  done
  return "$left"
}

run "$work/root/scripts/fuzz" numbers names
finished() { [ "$status" -eq 0 ] && [[ $out == *"numbers"*" 7  ok"* ]] && [[ $out == *"names"*" 7  ok"* ]]; }
expect "two targets run and report" finished
rm -f "$STARTED"/*

run env TARGETS_SLEEP=1 "$work/root/scripts/fuzz" numbers bogus
refused() { [ "$status" -eq 2 ] && [ "$err" = "fuzz: no target 'bogus'" ] && [ -z "$(ls "$STARTED")" ]; }
expect "an unknown name starts no target" refused
ended_all || fail "a target was left running after an unknown name"
rm -f "$STARTED"/*

for signal in TERM HUP; do
  TARGETS_SLEEP=1 "$work/root/scripts/fuzz" numbers names >/dev/null 2>&1 &
  fuzz=$!
  for _ in $(seq 100); do [ "$(ls "$STARTED" | wc -l)" -eq 2 ] && break; sleep 0.1; done
  [ "$(ls "$STARTED" | wc -l)" -eq 2 ] || fail "$signal: the targets did not start"
  kill -s "$signal" "$fuzz"
  status=0
  wait "$fuzz" || status=$?
  [ "$status" -ne 0 ] || fail "$signal: scripts/fuzz ended with 0"
  ended_all || fail "$signal: a target was left running after scripts/fuzz ended"
  rm -f "$STARTED"/*
done

finish
