# Runs PROGRAM on displays that cannot be opened and checks that it says so
# in one line, after its name, naming the display, and exits with 1:
# cmake -DPROGRAM=<the program> -DNAME=<its name> -DWORK=<a folder of its own>
#       -P no_display_check.cmake
#
# The X display is one with no server: no socket and no lock file of one,
# and far above where xvfb-run -a looks for a free one (from 99 up), so that
# none starts there meanwhile. The Wayland display names no socket in a
# fresh runtime folder, as a desktop session gives every program (without
# one, the Wayland library prints a complaint of its own).
cmake_minimum_required(VERSION 3.25)
set(n 4199)
while(EXISTS "/tmp/.X11-unix/X${n}" OR EXISTS "/tmp/.X${n}-lock")
  math(EXPR n "${n} + 1")
endwhile()
set(x_display ":${n}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/runtime)
file(CHMOD ${WORK}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)
unset(ENV{SDL_VIDEODRIVER})
# In a sanitized build the desktop libraries that SDL loads (D-Bus) keep
# allocations at exit; the tests' own setup passes them over
# (sanitizer_setup.cpp), the programs have none.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")

# display, Wayland display (empty: unset), the line expected
set(cases
  "${x_display}|rn-no-such-wayland|${NAME}: cannot open display ${x_display}"
  "|rn-no-such-wayland|${NAME}: cannot open Wayland display rn-no-such-wayland"
  "||${NAME}: no display to open (DISPLAY and WAYLAND_DISPLAY are unset)")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 display)
  list(GET fields 1 wayland)
  list(GET fields 2 expected)
  if(display STREQUAL "")
    unset(ENV{DISPLAY})
  else()
    set(ENV{DISPLAY} ${display})
  endif()
  if(wayland STREQUAL "")
    unset(ENV{WAYLAND_DISPLAY})
  else()
    set(ENV{WAYLAND_DISPLAY} ${wayland})
  endif()
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK} INPUT_FILE /dev/null
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc STREQUAL "1" OR NOT err STREQUAL "${expected}\n" OR NOT out STREQUAL "")
    string(APPEND failures "\nDISPLAY='${display}' WAYLAND_DISPLAY='${wayland}': exit ${rc}, "
                           "standard error '${err}', standard output '${out}'; "
                           "expected exit 1 and the one line '${expected}'")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${NAME} on a display it cannot open:${failures}")
endif()
