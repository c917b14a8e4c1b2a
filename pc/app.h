// Starting a DOS program on the window backend.
#pragma once

#include <functional>
#include <string_view>

namespace pc {

// Opens the window (titled with the program's name), makes its machine
// current, runs body and returns the exit code: 0 when body returns, the
// code of Halt, 0 when the user closes the window. A run-time error is
// shown on the screen as "Runtime error N" before the program ends.
int RunInWindow(std::string_view title, const std::function<void()>& body);

}  // namespace pc
