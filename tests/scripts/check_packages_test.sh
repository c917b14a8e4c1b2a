#!/usr/bin/env bash
# scripts/check-packages on this machine, with the real apt and dpkg: it passes with the
# packages that scripts/setup lists, and fails, naming the package, when a copy of the list
# lacks one that the tests need or one that a build found through /lib (CMake does so when
# PATH starts with /bin). The build is a small one, configured with PATH=/bin:/usr/bin.
# shellcheck source=tests/scripts/lib.sh
source "$(dirname "$0")/lib.sh"
fresh_root
export PATH=/bin:/usr/bin
build=$work/build
if ! cmake -S "$(dirname "$0")/packages" -B "$build" -G Ninja >"$work/cmake.log" 2>&1 ||
   ! cmake --build "$build" >>"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log" >&2
  fail "the small build does not build"
  finish
fi
grep -q '^GTest_DIR:PATH=/lib/' "$build/CMakeCache.txt" ||
  fail "CMake found GTest elsewhere than under /lib: $(grep '^GTest_DIR' "$build/CMakeCache.txt")"

cp "$work/root/scripts/setup" "$work/setup"
# check PACKAGE...: runs the check with a copy of the setup list that lacks these packages.
check() {
  local p
  cp "$work/setup" "$work/root/scripts/setup"
  for p in "$@"; do
    sed -i -E "/^packages=\(/,/^\)/ s/(^|[[:space:]])$p([[:space:]]|$)/\1\2/" "$work/root/scripts/setup"
    if "$work/root/scripts/setup" --list | grep -qx -- "$p"; then fail "cannot take $p out of the list"; fi
  done
  run "$work/root/scripts/check-packages" "$build"
}
blamed() {
  [ "$status" -eq 1 ] && [[ $out == *"check-packages: package $1 is missing from scripts/setup: "*"$2"* ]]
}

check
passes() { [ "$status" -eq 0 ] && [[ $out == *"all installed by scripts/setup" ]]; }
expect "the real list passes" passes

# Of the tests' fonts, the condensed faces of DejaVu Sans come with fonts-dejavu-extra alone;
# fonts-dejavu-core comes with fontconfig-config (its first alternative) even when not named.
while IFS='|' read -r packages package file; do
  # shellcheck disable=SC2086
  check $packages
  expect "without $packages: $package is blamed ($file)" blamed "$package" "$file"
done <<'END'
xvfb|xvfb|tool /usr/bin/
xauth|xauth|tool /usr/bin/xauth
fonts-dejavu-extra|fonts-dejavu-extra|font /usr/share/fonts/truetype/dejavu/
libgtest-dev libgmock-dev|libgtest-dev|config file /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake
libbenchmark-dev|libbenchmark-dev|config file /usr/lib/x86_64-linux-gnu/cmake/benchmark/benchmarkConfig.cmake
ninja-build|ninja-build|tool /usr/bin/ninja
END

check fonts-dejavu-core
expect "without fonts-dejavu-core, which fontconfig-config brings: passes" passes

finish
