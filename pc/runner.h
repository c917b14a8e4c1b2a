// Running a program body on a machine: the one exit path of both backends.
// It maps whatever ends the body to an exit code, writes the message of a
// program stopped by an error as DOS writes it, and leaves the rest to the
// backend (Backend::ProgramStopped: the window waits for a key).
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "pc/machine.h"

namespace pc {

// How a run ended: its exit code; the message shown when the program was
// stopped by an error (empty when it ended by itself or by Halt); and, for
// a fault (an exception that is no run-time error of the program's own),
// the exception itself.
struct RunEnd {
  int code = 0;
  std::string message;
  std::exception_ptr fault;
};

// The end that an exception escaping a program body stands for:
// - ProgramExit (Halt, or the window was closed): its code, no message;
// - RunTimeError N: code N, "Runtime error N";
// - rn::Real6Overflow: 205, "Runtime error 205" (floating point overflow);
// - std::bad_alloc, a fault: 203 (heap overflow),
//   "Runtime error 203: out of memory";
// - any other exception, a fault: 217 (unhandled exception),
//   "Runtime error 217: " and what the exception says (control characters
//   as blanks, at most 120 characters of it), or "unknown exception".
// ScriptExhausted stands for no end: the runner passes it on.
RunEnd EndOf(const std::exception_ptr& e);

// Runs body with m current (the machine that was current before is current
// again afterwards) and returns the exit code: 0 when body returns, else
// EndOf's code. A message is written as DOS writes it through the BIOS:
// the display back in text mode, the text window the whole screen,
// attribute 7 (light grey on black), on a line of its own (a new line
// first unless the cursor stands in the first column). Then
// m.backend().ProgramStopped(m, end) is called, which may pass the fault
// on. ScriptExhausted passes through untouched, nothing written.
int RunProgram(Machine& m, const std::function<void()>& body);

}  // namespace pc
