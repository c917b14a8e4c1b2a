// Showing the machine's display in the window.
//
// Frames are shown at most at the display's rate (60 a second at most).
// When a frame is due the presenter draws the picture of the display
// (pc/render.h) in the blink phases of the moment and compares it with the
// picture shown: only a picture that differs is shown, and only the window
// pixels that show changed picture pixels are drawn and sent to the window,
// so that a blinking cursor costs the rows of its cell and not a whole
// frame. A look that finds nothing changed counts as a frame for the rate,
// except that a blink phase that changes before the frame's time is up is
// looked at when it changes. The cursor and the blinking characters blink as
// a VGA card blinks them (pc/render.h), counted from Start.
//
// Drawing: the presenter scales the picture into the window's surface
// itself (picture_scaler.h: every picture pixel the same size, edges
// sharp). On X11 the surface is the X server's own image of the window (no
// OpenGL); elsewhere SDL brings it to the window as its platform allows.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/geometry.h"
#include "pc/machine.h"
#include "pc/render.h"
#include "pc/window/picture_scaler.h"

namespace pc::window {

class Presenter {
 public:
  using nanoseconds = std::chrono::nanoseconds;

  // Shows in window (which must outlive the presenter), at the rate of the
  // display that the window is on.
  explicit Presenter(SDL_Window* window);

  // The blinking counts from now; the next frame is due at once and draws
  // the whole window.
  void Start(nanoseconds now);
  // Shows a frame of the machine's display when one is due at now (and the
  // window is not minimised).
  void Look(const Machine& m, nanoseconds now);
  // The latest moment at which a look is needed while the program does
  // not run: the next change of a blink phase, or the end of the frame's
  // time when a look was held back by it.
  nanoseconds NextWake(const Machine& m, nanoseconds now) const;
  // The whole window is drawn at the next frame (after a change of mode or
  // palette, or when the window must be drawn again).
  void Invalidate() { whole_ = true; }

  // Draws the display into the window's surface, without showing it, in
  // the given blink phases: the whole window after Invalidate, a change of
  // the window's size or of the picture's (and at the first draw), else
  // only the window pixels that show picture pixels which changed since the
  // last draw. Returns whether any window pixel was drawn.
  bool Draw(const Machine& m, BlinkPhases phases = {true, true});
  // Shows what Draw changed.
  void Show();
  // Draws (both blink phases visible) and shows the screen now.
  void ShowNow(const Machine& m);

  // Reads window pixels (0xRRGGBB) from the window's surface, as Draw left
  // them.
  std::vector<uint32_t> ReadPixels(const SDL_Rect& rect);
  // Where the PC's screen sits in the window: the largest 4:3 rectangle,
  // centred, black bars beside or above it.
  SDL_Rect ScreenRect() const;
  // The picture last drawn, which the window shows scaled into ScreenRect.
  const ScreenImage& Picture() const { return picture_; }
  nanoseconds frame_period() const { return frame_period_; }

 private:
  nanoseconds SinceStart(nanoseconds now) const;
  void CopyToSurface(const SDL_Rect& rect);

  SDL_Window* window_;
  nanoseconds frame_period_;
  nanoseconds start_{0};
  nanoseconds next_look_{0};  // no look before (the frame rate)
  bool look_held_ = false;    // a look was held back by the frame rate
  bool whole_ = true;
  // The picture shown and the next one, drawn to find what changed; the
  // window's pixels (0xRRGGBB) as the presenter draws them before they go
  // to the window's surface.
  ScreenImage picture_, next_picture_;
  PictureScaler scaler_;
  std::vector<uint32_t> canvas_;
  SDL_Surface* surface_ = nullptr;  // owned by SDL; changes with the window's size
  Size surface_size_;
  SDL_Rect screen_{};   // where the picture sits in the window
  SDL_Rect unshown_{};  // what Draw changed since the last Show (empty: w = 0)
};

}  // namespace pc::window
