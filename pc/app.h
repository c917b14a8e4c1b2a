// Starting a DOS program on the window backend.
#pragma once

#include <functional>
#include <string_view>

namespace pc {

// Opens the window (titled with the program's name), makes its machine
// current, runs body through the runner of both backends (pc/runner.h) and
// returns the exit code: 0 when body returns or the user closes the
// window, the code of Halt, the code of a run-time error. A program
// stopped by an error (a run-time error, or any exception that escapes it,
// std::bad_alloc included) shows its message on the screen ("Runtime error
// N", see pc/runner.h) until a key is pressed or the window is closed; the
// message goes to the standard error too. Nothing escapes: when the window
// cannot be opened, one line naming the display goes to the standard error
// ("kohsim: cannot open display :0"; pc/window/video_start.h), and when its
// machine cannot be made, the reason does; the code is 1 then.
int RunInWindow(std::string_view title, const std::function<void()>& body);

}  // namespace pc
