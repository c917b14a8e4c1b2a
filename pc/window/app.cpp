// Running a DOS program in a window.
#include "pc/app.h"

#include <time.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "pc/machine.h"
#include "pc/runner.h"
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
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         ts.tv_nsec * 1e-9;
  return static_cast<uint32_t>(seconds * 1193180.0 / 65536.0);
}

void Complain(std::string_view title, const char* what) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(title.size()), title.data(), what);
}

}  // namespace

int RunInWindow(std::string_view title, const std::function<void()>& body) {
  window::WindowOptions options;
  options.title = std::string(title);
  return RunInWindow(options, body);
}

int RunInWindow(const window::WindowOptions& options, const std::function<void()>& body) {
  try {
    // A window that cannot be opened (window::NoDisplay) is told below,
    // as the program's name and what() in one line.
    const auto backend = std::make_unique<window::WindowBackend>(options);
    // The machine reports a VGA card in its 640 x 480 mode (its default).
    Machine m(*backend);
    m.clock.start_ticks = TicksSinceMidnight();
    backend->Start(m);
    return RunProgram(m, body);
  } catch (const std::exception& e) {
    // Outside the program: the window or its machine could not be made.
    Complain(options.title, e.what());
  } catch (...) {
    Complain(options.title, "unknown exception");
  }
  return 1;
}

}  // namespace pc
