#include "pc/window/window_backend.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "pc/dos.h"
#include "pc/runner.h"
#include "pc/window/keymap.h"
#include "pc/window/tone.h"

namespace pc::window {

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int kMaxFrameRate = 60;
// Sleep only when emulated time is at least this far ahead.
constexpr int64_t kMinSleep = 2 * kMs;
// How often Sync looks at the clocks and the window's events: after this much
// wall time (read from the coarse clock) or emulated time.
constexpr int64_t kCheckInterval = 1 * kMs;
// How often the video start is tried on a display that is named.
constexpr int kVideoStartAttempts = 3;

int64_t ReadClock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
int64_t Now() { return ReadClock(CLOCK_MONOTONIC); }
int64_t CoarseNow() { return ReadClock(CLOCK_MONOTONIC_COARSE); }

bool IsInvisibleDriver(const char* name) {
  for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
    if (SDL_strcasecmp(name, invisible) == 0) return true;
  }
  return false;
}

// The smallest rectangle holding every pixel in which two pictures of the
// same size differ; empty when they are equal.
Rect ChangedPixels(const ScreenImage& a, const ScreenImage& b) {
  Rect r{a.width, a.height, -1, -1};
  const size_t w = static_cast<size_t>(a.width);
  for (int y = 0; y < a.height; ++y) {
    const uint32_t* pa = a.rgb.data() + static_cast<size_t>(y) * w;
    const uint32_t* pb = b.rgb.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(pa, pb, w * sizeof(uint32_t)) == 0) continue;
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

void PickWindowSize(int& w, int& h) {
  w = 640, h = 480;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  // Leave room for the window's frame and title.
  const int room_w = usable.w - 16, room_h = usable.h - 48;
  for (int k = 3; k <= 12; ++k) {
    if (320 * k <= room_w && 240 * k <= room_h) w = 320 * k, h = 240 * k;
  }
}

}  // namespace

WindowBackend::WindowBackend(const WindowOptions& options) {
  // Without a window system SDL falls back to drivers that draw nowhere;
  // a program the user cannot see or reach would then run blind. Those
  // are taken only when asked for by name (SDL_VIDEODRIVER). SDL's own
  // start of the window system's driver now and then fails on a display
  // that is there (about one start in a few hundred under Xvfb), and the
  // next start succeeds; so with a display named, it is tried again.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool display_named = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw NoDisplay(SDL_GetError());
    }
    video_init_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !IsInvisibleDriver(driver) || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0)) {
      break;
    }
    const std::string name = driver;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_init_ = false;
    if (!display_named || attempt == kVideoStartAttempts) {
      throw NoDisplay("no window system to open a window on (SDL found only its \"" + name +
                      "\" video driver; is DISPLAY or WAYLAND_DISPLAY set?)");
    }
  }
  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) PickWindowSize(w, h);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                             h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_init_ = false;
    throw NoDisplay(why);
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  // Frames at the display's rate, 60 a second at most.
  int rate = kMaxFrameRate;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = std::clamp(mode.refresh_rate, 20, kMaxFrameRate);
  }
  frame_period_ = 1'000'000'000 / rate;
  // On X11 the window's surface is the X server's own image of the window,
  // which takes the changed rectangles alone; SDL's default there would
  // bring the surface to the window through OpenGL, a full-window draw for
  // every change (milliseconds of CPU each with a software OpenGL). The
  // user's SDL_FRAMEBUFFER_ACCELERATION, when set, still rules.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && SDL_strcasecmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ != nullptr) surface_size_ = Size{surface_->w, surface_->h};
  if (surface_ == nullptr) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_init_ = false;
    throw NoDisplay(why);
  }
  SDL_StartTextInput();
  // A new window starts without input from before it was there.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  audio_wanted_ = options.audio;
}

// The sound device is opened with the first tone, so that programs that
// never sound the speaker never touch it.
void WindowBackend::OpenAudio() {
  audio_wanted_ = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  audio_init_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &WindowBackend::AudioCallback;
  want.userdata = this;
  audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_device_ != 0) {
    audio_rate_ = have.freq;
    SDL_PauseAudioDevice(audio_device_, 0);
  }
}

WindowBackend::~WindowBackend() {
  if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
  if (audio_init_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_init_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowBackend::Start(Machine& m) {
  wall0_ = Now();
  emu0_ = m.clock.Now().count();
  next_check_coarse_ = 0;
  next_check_emu_ = 0;
  next_frame_ = 0;
  force_frame_ = true;
}

// ---- time --------------------------------------------------------------------

void WindowBackend::Sync(Machine& m) {
  // The cheap path: most calls only read the coarse clock.
  if (m.clock.Now().count() < next_check_emu_ && CoarseNow() < next_check_coarse_) return;
  Service(m, true);
}

void WindowBackend::Wait(Machine& m, std::chrono::nanoseconds d) {
  PumpEvents(m, 0);
  ThrowIfClosed();
  // The delay counts from now, also when the program was computing.
  CatchUp(m, Now());
  m.clock.Advance(d);
  Service(m, true);
}

void WindowBackend::CatchUp(Machine& m, int64_t now) {
  m.clock.AdvanceTo(std::chrono::nanoseconds(emu0_ + (now - wall0_)));
}

void WindowBackend::Service(Machine& m, bool may_sleep) {
  PumpEvents(m, 0);
  ThrowIfClosed();
  int64_t now = Now();
  CatchUp(m, now);
  while (may_sleep && !closed_) {
    const int64_t ahead = (wall0_ + (m.clock.Now().count() - emu0_)) - now;
    if (ahead < kMinSleep) break;
    MaybePresent(m, now);
    // The program is not running while it sleeps, so only a blink phase or
    // a frame held back by the rate limit can change the window.
    int64_t wait = std::min(ahead, MsToNextPhase(m, now) * kMs);
    if (next_frame_ > now) wait = std::min(wait, next_frame_ - now);
    PumpEvents(m, static_cast<int>(std::max<int64_t>(1, wait / kMs)));
    ThrowIfClosed();
    now = Now();
  }
  MaybePresent(m, now);
  next_check_coarse_ = CoarseNow() + kCheckInterval;
  next_check_emu_ = m.clock.Now().count() + kCheckInterval;
}

int64_t WindowBackend::MsToNextPhase(const Machine& m, int64_t now) const {
  const bool cursor_blinks = m.display == DisplayMode::Text && VisibleCursor(m.text);
  const int64_t ns =
      TimeToNextBlinkChange(std::chrono::nanoseconds(std::max<int64_t>(0, now - wall0_)),
                            cursor_blinks)
          .count();
  return std::max<int64_t>(1, (ns + kMs - 1) / kMs);
}

void WindowBackend::WaitForKey(Machine& m) {
  for (;;) {
    PumpEvents(m, 0);
    ThrowIfClosed();
    if (closed_) m.keys.Push(key_word::Esc);  // unwinding: Esc ends the wait
    if (!m.keys.queue.empty()) break;
    const int64_t now = Now();
    MaybePresent(m, now);
    int64_t wait_ms = MsToNextPhase(m, now);
    if (next_frame_ > now) wait_ms = std::min(wait_ms, (next_frame_ - now + kMs - 1) / kMs);
    PumpEvents(m, static_cast<int>(std::max<int64_t>(1, wait_ms)));
  }
  CatchUp(m, Now());
  MaybePresent(m, Now());
}

void WindowBackend::ProgramStopped(Machine& m, const RunEnd& end) {
  std::fprintf(stderr, "%s\n", end.message.c_str());
  try {
    // Only a key pressed after the message appeared ends the wait.
    DiscardTypeAhead(m);
    PresentNow(m);
    WaitForKey(m);
  } catch (const ProgramExit&) {
    // The window was closed.
  }
}

void WindowBackend::DiscardTypeAhead(Machine& m) {
  PumpEvents(m, 0);
  m.keys.queue.clear();
  m.keys.pending_scan = -1;
}

void WindowBackend::ThrowIfClosed() const {
  // While the stack unwinds (a destructor calling the layer after the
  // program has ended) a second exception would end the process; the call
  // just returns then.
  if (closed_ && std::uncaught_exceptions() == 0) throw ProgramExit(0);
}

// ---- events -------------------------------------------------------------------

void WindowBackend::PumpEvents(Machine& m, int wait_ms) {
  SDL_Event e;
  if (wait_ms > 0 && SDL_WaitEventTimeout(&e, wait_ms) == 1) HandleEvent(m, e);
  while (SDL_PollEvent(&e) == 1) HandleEvent(m, e);
}

void WindowBackend::HandleEvent(Machine& m, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        force_frame_ = true;
      }
      break;
    case SDL_KEYDOWN:
      if (const auto word = KeyDownWord(e.key.keysym.sym, e.key.keysym.mod)) {
        KeyboardInterrupt(m, *word);
      }
      break;
    case SDL_TEXTINPUT:
      for (const uint16_t word : TextInputWords(e.text.text)) KeyboardInterrupt(m, word);
      break;
    default:
      break;
  }
}

// ---- sound ----------------------------------------------------------------------

void WindowBackend::SpeakerChanged(Machine& m) {
  if (m.speaker.hz != 0 && audio_wanted_) OpenAudio();
  tone_hz_.store(m.speaker.hz, std::memory_order_relaxed);
}

void WindowBackend::Beep(Machine&, unsigned hz, std::chrono::nanoseconds length) {
  if (audio_wanted_) OpenAudio();
  beep_hz_.store(hz, std::memory_order_relaxed);
  beep_end_.store(Now() + length.count(), std::memory_order_release);
}

unsigned WindowBackend::ToneHz() const {
  // Read by the audio thread too, so that a beep ends on time even while
  // the program computes without calling the layer.
  if (Now() < beep_end_.load(std::memory_order_acquire)) {
    return beep_hz_.load(std::memory_order_relaxed);
  }
  return tone_hz_.load(std::memory_order_relaxed);
}

void WindowBackend::AudioCallback(void* self, Uint8* stream, int len) {
  auto* b = static_cast<WindowBackend*>(self);
  SquareWave(b->ToneHz(), b->audio_rate_, b->phase_, reinterpret_cast<int16_t*>(stream),
             len / static_cast<int>(sizeof(int16_t)));
}

// ---- display ----------------------------------------------------------------------

void WindowBackend::DisplayChanged(Machine&) {
  force_frame_ = true;
}

SDL_Rect WindowBackend::ScreenRect() const {
  const int w = surface_size_.width, h = surface_size_.height;
  SDL_Rect r{0, 0, w, h};
  if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
    r.w = h * 4 / 3;
  } else {
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

bool WindowBackend::ScreenChanged(const Machine& m, bool blink_on, bool cursor_on) {
  if (force_frame_ || m.display != shown_mode_) return true;
  if (m.display == DisplayMode::Text) {
    const TextScreen& t = m.text;
    // A phase change matters only when something on the screen blinks.
    if (cursor_on != shown_cursor_on_ && VisibleCursor(t)) return true;
    if (blink_on != shown_blink_) {
      for (size_t i = 1; i < shown_cells_.size(); i += 2) {
        if (shown_cells_[i] & 0x80) return true;
      }
    }
    const int cursor[4] = {t.cursor_col, t.cursor_row, t.cursor_start, t.cursor_end};
    if (std::memcmp(cursor, shown_cursor_, sizeof cursor) != 0) return true;
    if (shown_cells_.size() != 2 * kTextCols * kTextRows) return true;
    const uint8_t* shown = shown_cells_.data();
    for (int row = 0; row < kTextRows; ++row) {
      // Rows are contiguous in screen memory unless they wrap at the
      // segment's end; compare cell by cell then.
      const size_t at = t.CellOffset(0, row);
      if (at + 2 * kTextCols <= kSegmentBytes) {
        if (std::memcmp(t.Shown() + at, shown + 2 * kTextCols * row, 2 * kTextCols) != 0) return true;
      } else {
        for (int col = 0; col < kTextCols; ++col) {
          if (t.Char(col, row) != shown[2 * (kTextCols * row + col)] ||
              t.Attr(col, row) != shown[2 * (kTextCols * row + col) + 1]) {
            return true;
          }
        }
      }
    }
    return false;
  }
  return m.frame.pixels != shown_pixels_ || m.frame.palette != shown_palette_;
}

void WindowBackend::MaybePresent(Machine& m, int64_t now) {
  if (now < next_frame_) return;
  // Nothing to show while the window is minimised; it is redrawn when restored.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  const BlinkPhases phases =
      BlinkPhasesAt(std::chrono::nanoseconds(std::max<int64_t>(0, now - wall0_)));
  if (!ScreenChanged(m, phases.characters_on, phases.cursor_on)) return;
  DrawPhases(m, phases);
  Present();
  next_frame_ = now + frame_period_;
}

void WindowBackend::Draw(const Machine& m, BlinkPhases phases) { DrawPhases(m, phases); }

void WindowBackend::PresentNow(const Machine& m) {
  Draw(m);
  Present();
}

void WindowBackend::DrawPhases(const Machine& m, BlinkPhases phases) {
  RenderScreen(m, phases, next_picture_);
  if (m.display == DisplayMode::Text) {
    shown_cells_.resize(2 * kTextCols * kTextRows);
    for (int row = 0; row < kTextRows; ++row) {
      for (int col = 0; col < kTextCols; ++col) {
        shown_cells_[2 * (kTextCols * row + col)] = m.text.Char(col, row);
        shown_cells_[2 * (kTextCols * row + col) + 1] = m.text.Attr(col, row);
      }
    }
    const TextScreen& t = m.text;
    const int cursor[4] = {t.cursor_col, t.cursor_row, t.cursor_start, t.cursor_end};
    std::memcpy(shown_cursor_, cursor, sizeof cursor);
    shown_blink_ = phases.characters_on;
    shown_cursor_on_ = phases.cursor_on;
  } else {
    shown_pixels_ = m.frame.pixels;
    shown_palette_ = m.frame.palette;
  }
  shown_mode_ = m.display;

  // The surface is made again when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    force_frame_ = true;  // try again at the next frame
    return;
  }
  const Size size{surface->w, surface->h};
  const bool whole = force_frame_ || !picture_shown_ || surface != surface_ ||
                     size != surface_size_ || next_picture_.size() != picture_.size();
  surface_ = surface;
  surface_size_ = size;
  force_frame_ = false;
  const size_t stride = static_cast<size_t>(size.width);
  SDL_Rect changed{0, 0, 0, 0};
  if (whole) {
    canvas_.assign(stride * static_cast<size_t>(size.height), 0);  // black bars
    screen_ = ScreenRect();
    if (screen_.w > 0 && screen_.h > 0) {
      scaler_.Prepare(next_picture_.size(), Size{screen_.w, screen_.h});
      scaler_.Scale(next_picture_, Rect::Of(scaler_.to()),
                    canvas_.data() + static_cast<size_t>(screen_.y) * stride + screen_.x, stride);
    }
    changed = SDL_Rect{0, 0, size.width, size.height};
  } else if (const Rect diff = ChangedPixels(picture_, next_picture_); !diff.Empty()) {
    const Rect out = scaler_.Affected(diff);
    if (!out.Empty()) {
      scaler_.Scale(next_picture_, out,
                    canvas_.data() + static_cast<size_t>(screen_.y) * stride + screen_.x, stride);
      changed = SDL_Rect{screen_.x + out.x1, screen_.y + out.y1, out.x2 - out.x1 + 1,
                         out.y2 - out.y1 + 1};
    }
  }
  std::swap(picture_, next_picture_);
  picture_shown_ = true;
  if (changed.w <= 0 || changed.h <= 0) return;
  CopyToSurface(changed);
  if (unshown_.w <= 0) {
    unshown_ = changed;
  } else {
    SDL_UnionRect(&unshown_, &changed, &unshown_);
  }
}

void WindowBackend::CopyToSurface(const SDL_Rect& rect) {
  const bool lock = SDL_MUSTLOCK(surface_);
  if (lock && SDL_LockSurface(surface_) != 0) return;
  const size_t stride = static_cast<size_t>(surface_size_.width);
  const uint32_t* from = canvas_.data() + static_cast<size_t>(rect.y) * stride + rect.x;
  uint8_t* to = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(rect.y) * surface_->pitch +
                static_cast<size_t>(rect.x) * surface_->format->BytesPerPixel;
  SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, from,
                    static_cast<int>(stride * sizeof(uint32_t)), surface_->format->format, to,
                    surface_->pitch);
  if (lock) SDL_UnlockSurface(surface_);
}

void WindowBackend::Present() {
  if (unshown_.w <= 0) return;
  // A surface made invalid by a change of the window's size is drawn anew
  // at the next frame.
  if (SDL_UpdateWindowSurfaceRects(window_, &unshown_, 1) != 0) force_frame_ = true;
  unshown_ = SDL_Rect{0, 0, 0, 0};
}

std::vector<uint32_t> WindowBackend::ReadPixels(const SDL_Rect& rect) {
  SDL_Rect inside{};
  const SDL_Rect all{0, 0, surface_size_.width, surface_size_.height};
  if (surface_ == nullptr || !SDL_IntersectRect(&rect, &all, &inside) || !SDL_RectEquals(&inside, &rect)) {
    throw std::runtime_error("cannot read the window's pixels: the rectangle lies outside the window");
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
  if (lock) SDL_UnlockSurface(surface_);
  if (rc != 0) throw std::runtime_error(std::string("cannot read the window's pixels: ") + SDL_GetError());
  for (auto& p : out) p &= 0xFFFFFFu;
  return out;
}

}  // namespace pc::window
