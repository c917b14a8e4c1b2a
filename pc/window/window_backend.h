// The window backend: the PC's display in an SDL2 window, its keyboard from
// the window's key events, its speaker as a square wave on the sound card,
// and its emulated clock kept in step with the wall clock.
//
// Time: emulated time and wall time start together. When emulated time
// runs ahead of the wall clock (the program does work that was slow on the
// PC but is quick here), the backend sleeps until the wall clock has caught
// up; when the wall clock is ahead (the program computed longer than the PC
// time charged for it, or waited for a key), emulated time is moved forward
// to it. So the emulated clock never lags the wall clock, and a program
// never runs faster than the PC it was written for.
//
// Frames are shown at most at the display's rate (60 a second at most),
// and only when the screen, the cursor or a blink phase that something on
// the screen shows has changed. The cursor and the blinking characters
// blink as a VGA card blinks them (pc/render.h: the cursor on and off every
// 8 frames of its 70 Hz refresh, the characters every 16), counted from
// Start.
//
// Drawing: the backend scales the picture into the window's surface itself
// (picture_scaler.h: every picture pixel the same size, edges sharp) and
// sends the window only the part that changed, so that a blinking cursor
// costs the rows of its cell and not a whole frame. On X11 the surface is
// the X server's own image of the window (no OpenGL); elsewhere SDL brings
// it to the window as its platform allows.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/geometry.h"
#include "pc/machine.h"
#include "pc/render.h"
#include "pc/window/picture_scaler.h"

namespace pc::window {

// SDL could not open a window (no display, no video driver).
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "PC";
  // The window's size; 0 picks the largest 4:3 size (a multiple of
  // 320 x 240, at least 640 x 480) that fits the desktop.
  int width = 0;
  int height = 0;
  bool audio = true;  // sound the speaker (the device opens with the first tone)
};

class WindowBackend : public Backend {
 public:
  // Opens the window; throws NoDisplay when it cannot. A missing sound
  // device is no error: the speaker stays silent.
  explicit WindowBackend(const WindowOptions& options = {});
  ~WindowBackend() override;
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

  // Draws the machine's screen into the window's surface (without showing
  // it), in the given blink phases (both visible unless told): the whole
  // window after a change of mode, size or palette (and at the first
  // draw), else only the window pixels that show picture pixels which
  // changed since the last draw.
  void Draw(const Machine& m, BlinkPhases phases = {true, true});
  // Shows what Draw changed.
  void Present();
  // Draws and shows the screen now.
  void PresentNow(const Machine& m);
  // Reads window pixels (0xRRGGBB) from the window's surface, as Draw left
  // them.
  std::vector<uint32_t> ReadPixels(const SDL_Rect& rect);
  // Where the PC's screen sits in the window: the largest 4:3 rectangle,
  // centred, black bars beside or above it.
  SDL_Rect ScreenRect() const;
  // The picture last drawn (pc/render.h), which the window shows scaled
  // into ScreenRect.
  const ScreenImage& Picture() const { return picture_; }

  // What the sound device is to play now (hz, 0 = silent): the speaker's
  // tone, or a beep while one sounds.
  unsigned ToneHz() const;
  bool closed() const { return closed_; }
  bool has_audio() const { return audio_device_ != 0; }
  SDL_Window* sdl_window() const { return window_; }

 private:
  void Service(Machine& m, bool may_sleep);
  void PumpEvents(Machine& m, int wait_ms);
  void HandleEvent(Machine& m, const SDL_Event& e);
  void CatchUp(Machine& m, int64_t now);
  void MaybePresent(Machine& m, int64_t now);
  bool ScreenChanged(const Machine& m, bool blink_on, bool cursor_on);
  void DrawPhases(const Machine& m, BlinkPhases phases);
  void CopyToSurface(const SDL_Rect& rect);
  void ThrowIfClosed() const;
  void OpenAudio();
  int64_t MsToNextPhase(const Machine& m, int64_t now) const;
  static void AudioCallback(void* self, Uint8* stream, int len);

  SDL_Window* window_ = nullptr;
  bool video_init_ = false;
  // The picture shown (pc/render.h) and the next one, drawn to find what
  // changed; the window's pixels (0xRRGGBB) as the backend draws them
  // before they go to the window's surface.
  ScreenImage picture_, next_picture_;
  bool picture_shown_ = false;
  PictureScaler scaler_;
  std::vector<uint32_t> canvas_;
  SDL_Surface* surface_ = nullptr;  // owned by SDL; changes with the window's size
  Size surface_size_;
  SDL_Rect screen_{};    // where the picture sits in the window
  SDL_Rect unshown_{};   // what Draw changed since the last Present (empty: w = 0)

  bool audio_wanted_ = false;
  SDL_AudioDeviceID audio_device_ = 0;
  bool audio_init_ = false;
  int audio_rate_ = 0;
  std::atomic<unsigned> tone_hz_{0};   // the speaker's tone
  std::atomic<unsigned> beep_hz_{0};
  std::atomic<int64_t> beep_end_{0};   // wall clock (ns) when the beep ends
  double phase_ = 0;  // audio thread only

  bool closed_ = false;
  // Clocks, ns.
  int64_t wall0_ = 0;
  int64_t emu0_ = 0;
  int64_t next_check_coarse_ = 0;
  int64_t next_check_emu_ = 0;
  int64_t next_frame_ = 0;
  int64_t frame_period_ = 1'000'000'000 / 60;
  // What the window shows now, to skip frames that would change nothing.
  bool force_frame_ = true;
  DisplayMode shown_mode_ = DisplayMode::Text;
  std::vector<uint8_t> shown_cells_;
  std::vector<uint8_t> shown_pixels_;
  std::array<uint8_t, 16> shown_palette_{};
  int shown_cursor_[4] = {};
  bool shown_blink_ = true, shown_cursor_on_ = true;
};

}  // namespace pc::window
