/*
 * Connects the emulated machine to the window, the sound and the wall clock. The machine's calls
 * for time go to the pacer, which comes back through Tend and WaitForInput; these take SDL's
 * events, turn keys into keyboard interrupts and let the presenter look at the display. Closing
 * the window only sets closed_, which ThrowIfClosed later turns into a ProgramExit.
 */
#include "pc/window/window_backend.h"

#include <cstdio>
#include <exception>

#include "pc/dos.h"
#include "pc/runner.h"
#include "pc/window/keymap.h"

namespace pc::window {

// The members are built in the order of their declaration: the clock is bound before the sound and
// the pacer take it, and the window exists before the presenter does.
WindowBackend::WindowBackend(const WindowOptions& options)
    : clock_(options.clock != nullptr ? *options.clock : system_clock_),
      video_(OpenVideoWindow(options.title, options.width, options.height)),
      presenter_(video_.window.get()),
      sound_(clock_, options.audio),
      pacer_(clock_, *this) {}

void WindowBackend::Start(Machine& m) {
  // One reading serves both, so that the pacer and the presenter count from the same moment.
  const std::chrono::nanoseconds now = clock_.Now();
  pacer_.Start(m, now);
  presenter_.Start(now);
}

// ---- time ----------------------------------------------------------------------

void WindowBackend::Sync(Machine& m) {
  if (pacer_.LookDue(m)) pacer_.KeepPace(m);
}

void WindowBackend::Wait(Machine& m, std::chrono::nanoseconds d) {
  // The pacer tends the window (its events, a closed window) as it keeps pace.
  pacer_.Delay(m, d);
}

void WindowBackend::WaitForKey(Machine& m) {
  // The condition takes the events itself, so a key that arrives during the wait can end it.
  pacer_.WaitUntilReady(m, [this, &m] {
    TakeEvents(m);
    ThrowIfClosed();
    if (closed_) m.keys.Push(key_word::Esc);  // unwinding: Esc ends the wait
    return !m.keys.queue.empty();
  });
}

std::optional<std::chrono::nanoseconds> WindowBackend::Tend(Machine& m,
                                                            std::chrono::nanoseconds now) {
  TakeEvents(m);
  ThrowIfClosed();
  // Reached only while the stack unwinds, when ThrowIfClosed does not throw: nothing more is
  // drawn.
  if (closed_) return std::nullopt;
  presenter_.Look(m, now);
  return presenter_.NextWake(m, now);
}

void WindowBackend::WaitForInput(Machine& m, std::chrono::nanoseconds deadline) {
  SDL_Event e;
  // The wait has already removed this event from SDL's queue, so it must be handled here or it is
  // lost. After a timeout e holds no event.
  if (clock_.WaitUntil(deadline, e)) HandleEvent(m, e);
}

void WindowBackend::ProgramStopped(Machine& m, const RunEnd& end) {
  std::fprintf(stderr, "%s\n", end.message.c_str());
  try {
    // Only a key pressed after the message appeared ends the wait.
    DiscardTypeAhead(m);
    // Drawn before the wait, so that the user sees the final screen while the program stands
    // still.
    presenter_.ShowNow(m);
    WaitForKey(m);
  } catch (const ProgramExit&) {
    // The window was closed.
  }
}

void WindowBackend::DiscardTypeAhead(Machine& m) {
  // Events still in SDL's queue are turned into keys first; otherwise they would arrive after the
  // clearing and count as new.
  TakeEvents(m);
  m.keys.queue.clear();
  m.keys.pending_scan = -1;
}

void WindowBackend::ThrowIfClosed() const {
  // While the stack unwinds (a destructor calling the layer after the
  // program has ended) a second exception would end the process; the call
  // just returns then.
  if (closed_ && std::uncaught_exceptions() == 0) throw ProgramExit(0);
}

// ---- events --------------------------------------------------------------------

void WindowBackend::TakeEvents(Machine& m) {
  SDL_Event e;
  while (SDL_PollEvent(&e) == 1) HandleEvent(m, e);
}

void WindowBackend::HandleEvent(Machine& m, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Not thrown from here, so TakeEvents still empties the queue before its caller checks
      // closed_.
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        presenter_.Invalidate();
      }
      break;
    case SDL_KEYDOWN:
      if (const auto word = KeyDownWord(e.key.keysym.sym, e.key.keysym.mod)) {
        KeyboardInterrupt(m, *word);
      }
      break;
    case SDL_TEXTINPUT:
      // One text event can carry several characters; each word raises its own interrupt, in order.
      for (const uint16_t word : TextInputWords(e.text.text)) KeyboardInterrupt(m, word);
      break;
    default:
      break;
  }
}

// ---- sound and display ---------------------------------------------------------

void WindowBackend::SpeakerChanged(Machine& m) { sound_.SetTone(m.speaker.hz); }

void WindowBackend::Beep(Machine&, unsigned hz, std::chrono::nanoseconds length) {
  sound_.Beep(hz, length);
}

void WindowBackend::DisplayChanged(Machine&) { presenter_.Invalidate(); }

}  // namespace pc::window
