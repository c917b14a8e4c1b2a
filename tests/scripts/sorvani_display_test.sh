#!/usr/bin/env bash
# Sorvani without a display it can open says which one in one line and exits 1; a platform
# named with QT_QPA_PLATFORM still rules.   sorvani_display_test.sh SORVANI
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
sorvani=$1
# An X display with no server: no socket and no lock file of a server, and far above where
# xvfb-run -a looks for a free one (from 99 up), so that none starts there meanwhile.
n=4099
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
mkdir -m 700 "$work/runtime"
base=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime")

while IFS='|' read -r vars expected; do
  # shellcheck disable=SC2086
  run "${base[@]}" $vars "$sorvani"
  said() { [ "$status" -eq 1 ] && [ "$err" = "$expected" ] && [ -z "$out" ]; }
  expect "with ${vars:-nothing set}: '$expected' and exit 1" said
done <<EOF
DISPLAY=:$n|Sorvani: cannot open display :$n
DISPLAY=:$n WAYLAND_DISPLAY=rn-no-such-wayland|Sorvani: cannot open display :$n
WAYLAND_DISPLAY=rn-no-such-wayland|Sorvani: cannot open Wayland display rn-no-such-wayland
|Sorvani: no display to open (DISPLAY and WAYLAND_DISPLAY are unset)
DISPLAY=:$n QT_QPA_PLATFORM=xcb|Sorvani: cannot open display :$n
EOF

# Offscreen needs no display: Sorvani starts and runs until it is ended.
run timeout 2 "${base[@]}" DISPLAY=:$n QT_QPA_PLATFORM=offscreen "$sorvani"
ran() { [ "$status" -eq 124 ] && [[ $err != *"cannot open"* ]]; }
expect "offscreen, though DISPLAY cannot be opened: Sorvani starts" ran

finish
