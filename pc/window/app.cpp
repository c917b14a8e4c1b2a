// Running a DOS program in a window.
#include "pc/app.h"

#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/real6.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/window/window_backend.h"

namespace pc {

namespace {

// The local time of day as BIOS timer ticks since midnight (1193180 / 65536 Hz).
uint32_t TicksSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  if (localtime_r(&secs, &local) == nullptr) return 0;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec * 1e-9;
  return static_cast<uint32_t>(seconds * 1193180.0 / 65536.0);
}

// Shows "Runtime error N" on the text screen as DOS does when a program
// stops with a run-time error, then waits for a key or for the window to
// close. Returns the exit code (N).
int ShowRunTimeError(Machine& m, window::WindowBackend& backend, int code) {
  std::fprintf(stderr, "Runtime error %d\n", code);
  try {
    if (m.display != DisplayMode::Text) {
      m.display = DisplayMode::Text;
      backend.DisplayChanged(m);
    }
    // DOS writes the message through the BIOS: the whole screen, light grey.
    m.text.wind_min = 0;
    m.text.wind_max = ((kTextRows - 1) << 8) | (kTextCols - 1);
    TextAttr() = 7;
    if (WhereX() != 1) WriteLn();
    WriteLn("Runtime error " + std::to_string(code));
    // Only a key pressed after the message appeared ends the wait.
    backend.DiscardTypeAhead(m);
    backend.PresentNow(m);
    backend.WaitForKey(m);
  } catch (const ProgramExit&) {
    // The window was closed.
  }
  return code;
}

}  // namespace

int RunInWindow(std::string_view title, const std::function<void()>& body) {
  std::unique_ptr<window::WindowBackend> backend;
  try {
    window::WindowOptions options;
    options.title = std::string(title);
    backend = std::make_unique<window::WindowBackend>(options);
  } catch (const window::NoDisplay& e) {
    std::fprintf(stderr, "no display: %s\n", e.what());
    return 1;
  }
  Machine m(*backend);
  m.clock.start_ticks = TicksSinceMidnight();
  // The machine reports a VGA card in its 640 x 480 mode (its default).
  backend->Start(m);
  SetCurrentMachine(&m);
  struct Release {
    ~Release() { SetCurrentMachine(nullptr); }
  } release;

  int code = 0;
  try {
    body();
  } catch (const ProgramExit& e) {
    code = e.Code();
  } catch (const RunTimeError& e) {
    code = ShowRunTimeError(m, *backend, e.Code());
  } catch (const rn::Real6Overflow&) {
    code = ShowRunTimeError(m, *backend, 205);  // floating point overflow
  }
  return code;
}

}  // namespace pc
