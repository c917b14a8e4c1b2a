/*
 * Turns the machine's display into window pixels in stages: the picture is rendered into
 * next_picture_, the part that differs from picture_ is scaled into canvas_, and that part is
 * converted into SDL's surface. Look runs these stages under the frame limit, while ShowNow runs
 * them at once. Draw and Show are linked by unshown_, the area drawn but not yet sent to the
 * window. whole_ replaces the comparison with a full redraw. Start comes before the first Look,
 * because the blink phases are counted from it.
 */
#include "pc/window/presenter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pc::window {

namespace {

constexpr int kMaxFrameRate = 60;

// The time from one frame to the next: the display's rate, 60 a second at
// most.
std::chrono::nanoseconds FramePeriod(SDL_Window* window) {
  int rate = kMaxFrameRate;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    // A display reporting 144 Hz gives 60 and one reporting 10 Hz gives 20; without a usable
    // report the rate stays 60, a period of 16,666,666 ns.
    rate = std::clamp(mode.refresh_rate, 20, kMaxFrameRate);
  }
  return std::chrono::nanoseconds(std::chrono::seconds(1)) / rate;
}

// Both corners of a Rect belong to it, hence the + 1: x1 = 3 and x2 = 5 make a width of 3.
SDL_Rect ToSdlRect(const Rect& r) { return SDL_Rect{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1}; }
Rect FromSdlRect(const SDL_Rect& r) { return Rect{r.x, r.y, r.x + r.w - 1, r.y + r.h - 1}; }

// The time from since (after Start) to the next change of a blink phase: the
// cursor's when it blinks, else the characters'.
std::chrono::nanoseconds ToNextBlinkChange(const Machine& m, std::chrono::nanoseconds since) {
  const bool cursor_blinks = m.display == DisplayMode::Text && VisibleCursor(m.text).has_value();
  return TimeToNextBlinkChange(since, cursor_blinks);
}

// The smallest rectangle holding every pixel in which two pictures of the
// same size differ; empty when they are equal.
Rect ChangedPixels(const ScreenImage& a, const ScreenImage& b) {
  // Starts inside out, so that the first differing row sets every edge; x2 stays -1 when no row
  // differs.
  Rect r{a.width, a.height, -1, -1};
  const size_t w = static_cast<size_t>(a.width);
  for (int y = 0; y < a.height; ++y) {
    const uint32_t* pa = a.rgb.data() + static_cast<size_t>(y) * w;
    const uint32_t* pb = b.rgb.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(pa, pb, w * sizeof(uint32_t)) == 0) continue;
    // The row is known to differ somewhere, so both scans stop inside it without a bounds check.
    int x1 = 0, x2 = a.width - 1;
    while (pa[x1] == pb[x1]) ++x1;
    while (pa[x2] == pb[x2]) --x2;
    r.x1 = std::min(r.x1, x1);
    r.x2 = std::max(r.x2, x2);
    r.y1 = std::min(r.y1, y);
    r.y2 = y;
  }
  return r.x2 < 0 ? Rect{} : r;
}

}  // namespace

Presenter::Presenter(SDL_Window* window) : window_(window), frame_period_(FramePeriod(window)) {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ != nullptr) surface_size_ = Size{surface_->w, surface_->h};
}

void Presenter::Start(nanoseconds now) {
  start_ = now;
  next_look_ = nanoseconds(0);
  look_held_ = false;
  whole_ = true;
}

Presenter::nanoseconds Presenter::SinceStart(nanoseconds now) const {
  // A moment before start_ counts as the start itself, so the blink phases never see a negative
  // time.
  return std::max(nanoseconds(0), now - start_);
}

void Presenter::Look(const Machine& m, nanoseconds now) {
  if (now < next_look_) {
    // NextWake reads this mark and wakes the owner when the frame's time ends, so the held change
    // need not wait for a blink.
    look_held_ = true;
    return;
  }
  // Nothing to show while the window is minimised; it is drawn whole when restored.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  look_held_ = false;
  const nanoseconds since = SinceStart(now);
  if (Draw(m, BlinkPhasesAt(since))) {
    Show();
    next_look_ = now + frame_period_;
  } else {
    // With a period of 16.7 ms and a blink change 5 ms away, the next look is allowed after 5 ms.
    next_look_ = now + std::min(frame_period_, ToNextBlinkChange(m, since));
  }
}

Presenter::nanoseconds Presenter::NextWake(const Machine& m, nanoseconds now) const {
  const nanoseconds blink = now + ToNextBlinkChange(m, SinceStart(now));
  return look_held_ ? std::min(blink, next_look_) : blink;
}

void Presenter::ShowNow(const Machine& m) {
  // Leaves next_look_ alone, and calls Show whatever Draw returns, so an area left from an earlier
  // Draw goes out too.
  Draw(m);
  Show();
}

SDL_Rect Presenter::ScreenRect() const {
  const int w = surface_size_.width, h = surface_size_.height;
  SDL_Rect r{0, 0, w, h};
  // Compares w / h with 4 / 3 without fractions, in 64 bits against overflow. For 1920 x 1080,
  // 5760 > 4320 gives a width of 1440 and bars of 240 on each side.
  if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
    r.w = h * 4 / 3;
  } else {
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

bool Presenter::Draw(const Machine& m, BlinkPhases phases) {
  RenderScreen(m, phases, next_picture_);
  // The surface is made again when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    whole_ = true;  // try again at the next frame
    return false;
  }
  const Size size{surface->w, surface->h};
  // whole_ holds until the first picture is drawn.
  const bool whole = whole_ || surface != surface_ || size != surface_size_ ||
                     next_picture_.size() != picture_.size();
  // Replaced only after the test above has used the old values; ScreenRect below needs the new
  // size.
  surface_ = surface;
  surface_size_ = size;
  whole_ = false;
  const size_t stride = static_cast<size_t>(size.width);
  SDL_Rect changed{0, 0, 0, 0};
  if (whole) {
    canvas_.assign(stride * static_cast<size_t>(size.height), 0);  // black bars
    screen_ = ScreenRect();
    // A window 1 pixel wide gives a height of 1 * 3 / 4 = 0, and the scaler needs at least 1 x 1.
    if (screen_.w > 0 && screen_.h > 0) {
      scaler_.Prepare(next_picture_.size(), Size{screen_.w, screen_.h});
      scaler_.Scale(next_picture_, Rect::Of(scaler_.to()),
                    canvas_.data() + static_cast<size_t>(screen_.y) * stride + screen_.x, stride);
    }
    changed = SDL_Rect{0, 0, size.width, size.height};
  } else if (const Rect diff = ChangedPixels(picture_, next_picture_); !diff.Empty()) {
    // With 400 picture rows on 720 window rows, changed rows 13-14 give rows 23-26.
    const Rect out = scaler_.Affected(diff);
    if (!out.Empty()) {
      scaler_.Scale(next_picture_, out,
                    canvas_.data() + static_cast<size_t>(screen_.y) * stride + screen_.x, stride);
      // The scaler counts from the corner of the screen rectangle, the surface from the corner of
      // the window.
      changed = ToSdlRect(out);
      changed.x += screen_.x;
      changed.y += screen_.y;
    }
  }
  // Must follow the scaling, which reads next_picture_; the old picture becomes the buffer for the
  // next rendering.
  std::swap(picture_, next_picture_);
  if (changed.w <= 0 || changed.h <= 0) return false;
  CopyToSurface(changed);
  if (unshown_.w <= 0) {
    unshown_ = changed;
  } else {
    // Several Draws may come before one Show, so their areas are joined.
    SDL_UnionRect(&unshown_, &changed, &unshown_);
  }
  return true;
}

void Presenter::CopyToSurface(const SDL_Rect& rect) {
  const bool lock = SDL_MUSTLOCK(surface_);
  if (lock && SDL_LockSurface(surface_) != 0) return;
  const size_t stride = static_cast<size_t>(surface_size_.width);
  // Canvas rows follow each other without gaps, while surface rows lie pitch bytes apart and may
  // be padded.
  const uint32_t* from = canvas_.data() + static_cast<size_t>(rect.y) * stride + rect.x;
  uint8_t* to = static_cast<uint8_t*>(surface_->pixels) +
                static_cast<size_t>(rect.y) * surface_->pitch +
                static_cast<size_t>(rect.x) * surface_->format->BytesPerPixel;
  SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, from,
                    static_cast<int>(stride * sizeof(uint32_t)), surface_->format->format, to,
                    surface_->pitch);
  if (lock) SDL_UnlockSurface(surface_);
}

void Presenter::Show() {
  if (unshown_.w <= 0) return;
  // A surface made invalid by a change of the window's size is drawn anew
  // at the next frame.
  if (SDL_UpdateWindowSurfaceRects(window_, &unshown_, 1) != 0) whole_ = true;
  unshown_ = SDL_Rect{0, 0, 0, 0};
}

std::vector<uint32_t> Presenter::ReadPixels(const SDL_Rect& rect) {
  const Rect r = FromSdlRect(rect);
  if (surface_ == nullptr || r.Empty() || !Rect::Of(surface_size_).Contains(r)) {
    throw std::runtime_error(
        "cannot read the window's pixels: the rectangle lies outside the window");
  }
  std::vector<uint32_t> out(static_cast<size_t>(rect.w) * rect.h);
  const bool lock = SDL_MUSTLOCK(surface_);
  if (lock && SDL_LockSurface(surface_) != 0) {
    throw std::runtime_error(std::string("cannot read the window's pixels: ") + SDL_GetError());
  }
  const uint8_t* from = static_cast<const uint8_t*>(surface_->pixels) +
                        static_cast<size_t>(rect.y) * surface_->pitch +
                        static_cast<size_t>(rect.x) * surface_->format->BytesPerPixel;
  const int rc = SDL_ConvertPixels(rect.w, rect.h, surface_->format->format, from, surface_->pitch,
                                   SDL_PIXELFORMAT_ARGB8888, out.data(),
                                   rect.w * static_cast<int>(sizeof(uint32_t)));
  // Unlocked before the result is checked, so that the throw below does not leave the surface
  // locked.
  if (lock) SDL_UnlockSurface(surface_);
  if (rc != 0) {
    throw std::runtime_error(std::string("cannot read the window's pixels: ") + SDL_GetError());
  }
  // The conversion may fill the alpha byte: 0xFFAA5500 becomes 0xAA5500.
  for (auto& p : out) p &= 0xFFFFFFu;
  return out;
}

}  // namespace pc::window
