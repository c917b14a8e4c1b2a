// The window backend: the PC's display in an SDL2 window, its keyboard from
// the window's key events, its speaker on the sound card, and its emulated
// clock kept in step with the wall clock. It composes the parts that do
// each job:
// - video_start.h: SDL's video on a window system, and the window;
// - pacer.h: emulated time against the wall clock (wall_clock.h), the
//   sleeping and how often the clocks are looked at;
// - presenter.h: the frames, drawn into the window where the picture
//   changed, and the blinking;
// - sound.h: the speaker's tone and the BIOS's beep;
// and takes the window's events itself (keymap.h for the keys).
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "pc/window/pacer.h"
#include "pc/window/presenter.h"
#include "pc/window/sound.h"
#include "pc/window/video_start.h"
#include "pc/window/wall_clock.h"

namespace pc::window {

struct WindowOptions {
  std::string title = "PC";
  // The window's size; 0 picks the largest 4:3 size (a multiple of
  // 320 x 240, at least 640 x 480) that fits the desktop.
  int width = 0;
  int height = 0;
  bool audio = true;  // sound the speaker (the device opens with the first tone)
  // The wall clock to keep pace with and to wait on (it must outlive the
  // backend); none: the system's monotonic clock.
  WallClock* clock = nullptr;
};

class WindowBackend : public Backend, private Pacer::Owner {
 public:
  // Opens the window; throws NoDisplay when it cannot. A missing sound
  // device is no error: the speaker stays silent.
  explicit WindowBackend(const WindowOptions& options = {});
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Starts the clocks together: call once the machine exists.
  void Start(Machine& m);

  void Sync(Machine& m) override;
  void WaitForKey(Machine& m) override;
  void Wait(Machine& m, std::chrono::nanoseconds d) override;
  void SpeakerChanged(Machine& m) override;
  // Sounds the beep over the speaker's tone until `length` has passed on
  // the wall clock; the sound device goes back to the speaker's tone by
  // itself.
  void Beep(Machine& m, unsigned hz, std::chrono::nanoseconds length) override;
  void DisplayChanged(Machine& m) override;
  // Writes the message to the standard error too, and shows the screen
  // until a key pressed after the message appeared (or the window closes).
  void ProgramStopped(Machine& m, const RunEnd& end) override;

  // Takes the window's pending events and empties the type-ahead queue, so
  // that only keys pressed from now on count.
  void DiscardTypeAhead(Machine& m);

  Presenter& presenter() { return presenter_; }
  const Sound& sound() const { return sound_; }
  bool closed() const { return closed_; }
  SDL_Window* sdl_window() const { return video_.window.get(); }

 private:
  std::optional<std::chrono::nanoseconds> Tend(Machine& m, std::chrono::nanoseconds now) override;
  void WaitForInput(Machine& m, std::chrono::nanoseconds deadline) override;
  void TakeEvents(Machine& m);
  void HandleEvent(Machine& m, const SDL_Event& e);
  void ThrowIfClosed() const;

  SystemClock system_clock_;
  WallClock& clock_;
  VideoWindow video_;
  Presenter presenter_;
  Sound sound_;
  Pacer pacer_;
  bool closed_ = false;
};

}  // namespace pc::window

namespace pc {

// RunInWindow (pc/app.h) on a window backend opened with options (the
// title is the program's name).
int RunInWindow(const window::WindowOptions& options, const std::function<void()>& body);

}  // namespace pc
