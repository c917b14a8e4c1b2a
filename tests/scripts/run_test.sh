#!/usr/bin/env bash
# scripts/run takes exactly one program name, as written, and starts that program. setup and
# build are stand-ins; the "program" says that it started.
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
fresh_root
export CALLS=$work/calls
stub "$work/root/scripts" setup 'echo setup >>"$CALLS"'
stub "$work/root/scripts" build '
dir=$(cd "$(dirname "$0")/.." && pwd)/build/plain/programs
mkdir -p "$dir"
printf "#!/usr/bin/env bash\necho started %s\n" "$3" >"$dir/$3"
chmod +x "$dir/$3"'

for name in 'Sorv.*' 'kohsim VELT' 'kohs' 'Kohsim' 'velt' '' '-w' 'hopmap$' '.*'; do
  rm -f "$CALLS"
  run "$work/root/scripts/run" "$name"
  refused() { [ "$status" -eq 2 ] && [[ $err == usage:* ]] && [ ! -e "$CALLS" ]; }
  expect "'$name' is refused before anything is set up" refused
done
run "$work/root/scripts/run" kohsim VELT
expect "two names are refused" refused

for name in Sorvani kohsim VELT digbp digcpn hopmap; do
  run "$work/root/scripts/run" "$name"
  started() { [ "$status" -eq 0 ] && [ "$out" = "started $name" ]; }
  expect "$name starts" started
done

finish
