#!/usr/bin/env bash
# scripts/setup: which packages count as installed, what it installs, and what it says when it
# cannot install (no dpkg or apt-get, or neither root nor sudo). dpkg-query, apt-get, sudo and
# id are stand-ins.
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
fresh_root
setup=$work/root/scripts/setup
mapfile -t listed < <("$setup" --list)

duplicates=$(printf '%s\n' "${listed[@]}" | sort | uniq -d)
[ -z "$duplicates" ] || fail "the list names $(echo $duplicates) more than once"

only_tools "$work/min" bash awk grep
stubs=$work/stubs
export STATUS_TABLE=$work/status CALLS=$work/calls FAKE_UID=0
# dpkg-query -W -f=FORMAT NAME...: the status of each name from $STATUS_TABLE (name, tab, status).
mkdir -p "$stubs"
cat >"$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
format=""
names=()
for a in "$@"; do
  case $a in -W) ;; -f=*) format=${a#-f=} ;; *) names+=("$a") ;; esac
done
code=0
for n in "${names[@]}"; do
  s=$(awk -F'\t' -v n="$n" '$1 == n { print $2 }' "$STATUS_TABLE")
  if [ -z "$s" ]; then echo "dpkg-query: no packages found matching $n" >&2; code=1; continue; fi
  line=${format//'${Package}'/$n}
  printf '%b' "${line//'${Status}'/$s}"
done
exit $code
EOF
chmod +x "$stubs/dpkg-query"
stub "$stubs" apt-get 'echo "apt-get $*" >>"$CALLS"'
stub "$stubs" id '[ "$1" = -u ] && echo "$FAKE_UID"'
stub "$work/sudo" sudo 'echo "sudo $1" >>"$CALLS"; exec "$@"'

# statuses NAME=STATUS...: every listed package installed, but those named.
statuses() {
  local p kv
  for p in "${listed[@]}"; do printf '%s\tinstall ok installed\n' "$p"; done >"$STATUS_TABLE"
  for kv in "$@"; do
    grep -v "^${kv%%=*}"$'\t' "$STATUS_TABLE" >"$work/status.new" || true
    printf '%s\t%s\n' "${kv%%=*}" "${kv#*=}" >>"$work/status.new"
    mv "$work/status.new" "$STATUS_TABLE"
  done
  rm -f "$CALLS"
  touch "$CALLS"
}
one_line_naming() {
  [ "$status" -eq 1 ] && [ "$(lines "$err")" -eq 1 ] && [[ $err == *"$1"* ]] &&
    [[ $err != *"not found"* ]] && [ ! -s "$CALLS" ]
}

statuses
run env PATH="$work/min" "$setup"
expect "without dpkg and apt-get, it names the packages and exits 1" one_line_naming xvfb
[[ $err == *"${listed[0]}"* ]] || fail "without dpkg, not every package is named: $err"

statuses xvfb="purge ok not-installed"
rm "$stubs/apt-get"
run env PATH="$stubs:$work/min" "$setup"
expect "without apt-get, it names the missing package and exits 1" one_line_naming xvfb
stub "$stubs" apt-get 'echo "apt-get $*" >>"$CALLS"'

statuses xauth="purge ok not-installed"
run env PATH="$stubs:$work/min" FAKE_UID=1000 "$setup"
expect "neither root nor sudo: it names the missing package and how to install it" one_line_naming xauth
[[ $err == *"apt-get install"*xauth* ]] || fail "neither root nor sudo: no command given: $err"

statuses xauth="purge ok not-installed"
run env PATH="$stubs:$work/sudo:$work/min" FAKE_UID=1000 "$setup"
installs_through_sudo() { [ "$status" -eq 0 ] && grep -qx 'sudo apt-get' "$CALLS" && grep -q '^apt-get install .* xauth$' "$CALLS"; }
expect "a user with sudo installs through it" installs_through_sudo

held=()
for p in "${listed[@]}"; do held+=("$p=hold ok installed"); done
statuses "${held[@]}"
run env PATH="$stubs:$work/min" "$setup"
nothing_installed() { [ "$status" -eq 0 ] && [ ! -s "$CALLS" ]; }
expect "held packages count as installed" nothing_installed

statuses cmake="hold ok installed" xvfb="deinstall ok config-files" xauth="install ok half-installed" \
         libfann-dev="install ok unpacked"
run env PATH="$stubs:$work/min" "$setup"
installs_the_missing() {
  [ "$status" -eq 0 ] && [ "$(grep -c '^apt-get install' "$CALLS")" -eq 1 ] &&
    [ "$(grep '^apt-get install' "$CALLS" | grep -oE '(xvfb|xauth|libfann-dev|cmake)( |$)' | tr -d ' ' | sort | tr '\n' ' ')" = "libfann-dev xauth xvfb " ]
}
expect "only what is not installed is installed, once" installs_the_missing

finish
