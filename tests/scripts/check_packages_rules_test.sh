#!/usr/bin/env bash
# scripts/check-packages in a small made-up Debian: which package it holds responsible for a
# file (the owner dpkg names, diversions and both names of the merged /usr included) and which
# packages it counts as pulled in (of alternatives only the one apt installs). apt-cache, dpkg,
# dpkg-query, dpkg-divert, ninja, fontconfig and the X tools are stand-ins; the files are real
# ones of /usr, owned here by made-up packages.
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
fresh_root
export WORLD=$work/world
mkdir -p "$WORLD" "$work/build/CMakeFiles"
stubs=$work/stubs
stub "$work/root/scripts" setup 'cat "$WORLD/listed"'

# "top" needs one of first and second (both installed: apt takes first), one of absent and
# present (absent is not installed: present is kept) and a virtual package.
cat >"$WORLD/depends" <<'EOF'
top
 |Depends: first
  Depends: second
 |Depends: absent
  Depends: present
  Depends: <virtual>
    provides-virtual
  PreDepends: <first:any>
first
second
  Depends: second-only
present
provides-virtual
absent
second-only
EOF
printf '%s\tinstalled\n' top first second present provides-virtual second-only >"$WORLD/installed"
stub "$stubs" apt-cache 'cat "$WORLD/depends"'
stub "$stubs" dpkg-query 'cat "$WORLD/installed"'
stub "$stubs" dpkg-divert '[ "$1" = --list ] && cat "$WORLD/diversions"'
# dpkg -S -- PATH...: what $WORLD/owners says of each path (path, tab, a line of dpkg -S).
stub "$stubs" dpkg '
[ "$1" = -S ] || exit 2
shift
[ "$1" = -- ] && shift
code=0
for p in "$@"; do
  if ! awk -F"\t" -v p="$p" "\$1 == p { print \$2; found = 1 } END { exit !found }" "$WORLD/owners"; then
    echo "dpkg-query: no path found matching pattern $p" >&2
    code=1
  fi
done
exit $code'
# The build read the files named in $USED (as headers).
stub "$stubs" ninja '
case "$*" in
  *"-t deps"*) echo "main.o: #deps"; printf "    %s\n" $USED ;;
  *"-t commands pc/rn_fontgen"*) echo "true -o pc/rn_fontgen main.o" ;;
  *) exit 2 ;;
esac'
# The tests' tools are first's, their font is provides-virtual's.
stub "$stubs" fc-list ''
stub "$stubs" fc-match 'echo /usr/bin/env'
for t in xvfb-run Xvfb xauth; do ln -s /usr/bin/true "$stubs/$t"; done
: >"$work/build/CMakeCache.txt"
: >"$work/build/build.ninja"
: >"$work/build/CMakeFiles/rules.ninja"
: >"$work/build/.ninja_deps"

# What dpkg knows: /usr/bin/head is shipped by top and second, but second's copy is diverted
# to head.second; /usr/bin/sort is where a diversion by top put other's copy of sortx; cut is
# known to dpkg under /usr/bin and used as /bin/cut, tr the other way round.
cat >"$WORLD/diversions" <<'END'
diversion of /usr/bin/head to /usr/bin/head.second by top
diversion of /usr/bin/sortx to /usr/bin/sort by top
END
t=$'\t'
cat >"$WORLD/owners" <<END
/usr/bin/true${t}first: /usr/bin/true
/usr/bin/false${t}present:amd64: /usr/bin/false
/usr/bin/env${t}provides-virtual: /usr/bin/env
/usr/bin/tail${t}second: /usr/bin/tail
/usr/bin/tac${t}second-only: /usr/bin/tac
/usr/bin/head${t}diversion by top from: /usr/bin/head
/usr/bin/head${t}diversion by top to: /usr/bin/head.second
/usr/bin/head${t}top, second: /usr/bin/head
/usr/bin/sortx${t}diversion by top from: /usr/bin/sortx
/usr/bin/sortx${t}diversion by top to: /usr/bin/sort
/usr/bin/sortx${t}other, top: /usr/bin/sortx
/usr/bin/sort${t}diversion by top from: /usr/bin/sortx
/usr/bin/sort${t}diversion by top to: /usr/bin/sort
/usr/bin/cut${t}top: /usr/bin/cut
/bin/tr${t}top: /bin/tr
END
base="/usr/bin/true /usr/bin/false /usr/bin/env"

# check LISTED USED: runs the check with these packages in scripts/setup and these files used.
check() {
  printf '%s\n' $1 >"$WORLD/listed"
  run env PATH="$stubs:$PATH" USED="$2" "$work/root/scripts/check-packages" "$work/build"
}
blamed() {
  [ "$status" -eq 1 ] && [ "$(lines "$out")" -eq 1 ] &&
    [[ $out == "check-packages: package $1 is missing from scripts/setup: "*" $2" ]]
}

check top "$base /usr/bin/head /bin/cut /usr/bin/tr"
passes() {
  [ "$status" -eq 0 ] &&
    [[ $out == "check-packages: "*" files under /usr from 4 packages, all installed by scripts/setup" ]]
}
expect "chosen alternatives, a provider, a diverted file and both names of /usr are accounted for" passes

while IFS='|' read -r listed file package what; do
  check "$listed" "$base $file"
  expect "$what ($file) is blamed on $package" blamed "$package" "$file"
done <<'END'
top|/usr/bin/tail|second|a file of an installed alternative that apt does not take
top|/usr/bin/tac|second-only|a file that only the alternative apt does not take needs
first second present provides-virtual|/usr/bin/head|top|a diverted file, shipped by its diverter too
top|/usr/bin/sort|other|the copy that a diversion moved away
END

check top "$base /usr/bin/paste"
unowned() {
  [ "$status" -eq 1 ] && [ "$out" = "check-packages: the build or the tests used /usr/bin/paste (header), which no Debian package installs" ]
}
expect "a file that no package owns is named" unowned

finish
