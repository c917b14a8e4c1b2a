// The headless backend: a virtual clock moved only by the layer's charges
// and delays, keys from a script, and the screen open to inspection.
#include "pc/headless.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>

#include "pc/cp860.h"
#include "pc/dos.h"
#include "pc/png_writer.h"
#include "pc/runner.h"

namespace pc {

// ---- key script ----------------------------------------------------------------

namespace {
// The key word of a character: with its key's scan code for the keys that
// programs might look at, scan code 0 for the others.
uint16_t WordOf(uint8_t ch) {
  for (const uint16_t word : {key_word::Backspace, key_word::Tab, key_word::Enter, key_word::Esc,
                              key_word::Space}) {
    if ((word & 0xFF) == ch) return word;
  }
  return KeyWord(0, ch);
}
}  // namespace

KeyScript& KeyScript::Text(std::string_view utf8) {
  for (char c : ToCp860(utf8)) {
    if (c != 0) Key(static_cast<uint8_t>(c));
  }
  return *this;
}

KeyScript& KeyScript::Key(uint8_t ch) {
  items_.push_back(Item{WordOf(ch), next_pause_});
  next_pause_ = {};
  return *this;
}

KeyScript& KeyScript::Ext(uint8_t scan) {
  items_.push_back(Item{KeyWord(scan), next_pause_});
  next_pause_ = {};
  return *this;
}

KeyScript& KeyScript::Pause(unsigned ms) {
  next_pause_ += std::chrono::milliseconds(ms);
  return *this;
}

// ---- the backend -------------------------------------------------------------

struct HeadlessMachine::Impl final : Backend {
  explicit Impl(const HeadlessOptions& o) : opt(o), m(*this) {
    m.clock.start_ticks = TimeOfDayToTicks(o.hour, o.minute, o.second, o.hundredths);
    m.graph_driver_detected = o.graph_driver;
    m.graph_mode_detected = o.graph_mode;
  }

  struct Pending {
    uint16_t word;
    std::chrono::nanoseconds pause;
    std::chrono::nanoseconds fed;  // emulated time when the script was fed
  };

  HeadlessOptions opt;
  Machine m;
  std::deque<Pending> script;
  std::vector<unsigned> tones;
  std::chrono::nanoseconds last_feed{0};
  uint64_t polls_seen = 0;

  // The moment the next script key becomes available: its pause after the
  // previous key was taken (or after the script was fed).
  std::chrono::nanoseconds Due(const Pending& p) const {
    return std::max(m.keys.last_taken, p.fed) + p.pause;
  }

  // A script key enters the queue once the keys before it have been taken
  // and its pause has passed, so that a script never overruns the queue.
  void Deliver() {
    if (!script.empty() && m.keys.queue.empty() && m.clock.Now() >= Due(script.front())) {
      m.keys.Push(script.front().word);
      script.pop_front();
    }
  }

  std::string ScreenText() const {
    if (m.display == DisplayMode::Graphics) {
      return "(graphics mode " + std::to_string(m.frame.width) + " x " +
             std::to_string(m.frame.height) + ")";
    }
    std::string all;
    for (int r = 0; r < kTextRows; ++r) {
      std::string row;
      for (int c = 0; c < kTextCols; ++c) {
        const uint8_t ch = m.text.Char(c, r);
        AppendUtf8(row, ch == 0 ? U' ' : FromCp860Char(ch));
      }
      while (!row.empty() && row.back() == ' ') row.pop_back();
      all += "\n  |" + row;
    }
    return all;
  }

  [[noreturn]] void Exhausted(const std::string& why) const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(m.clock.Now());
    throw ScriptExhausted("key script exhausted: " + why + " (at " + std::to_string(ms.count()) +
                          " ms emulated); screen:" + ScreenText());
  }

  void Sync(Machine&) override {
    Deliver();
    if (m.keys.polls != polls_seen) {
      polls_seen = m.keys.polls;
      if (script.empty() && !m.keys.Waiting() &&
          m.clock.Now() - std::max(m.keys.last_taken, last_feed) > opt.idle_limit) {
        Exhausted("the program keeps polling the keyboard long after the last key");
      }
    }
  }

  void WaitForKey(Machine&) override {
    if (!m.keys.queue.empty()) return;
    if (script.empty()) Exhausted("the program waits for a key and the script has none left");
    m.clock.AdvanceTo(Due(script.front()));
    Deliver();
  }

  void Wait(Machine&, std::chrono::nanoseconds d) override {
    m.clock.Advance(d);
    Deliver();
  }

  void SpeakerChanged(Machine&) override {
    if (m.speaker.hz != 0) tones.push_back(m.speaker.hz);
  }

  void Beep(Machine&, unsigned hz, std::chrono::nanoseconds) override { tones.push_back(hz); }

  void DisplayChanged(Machine&) override {}

  // A fault goes on to the test, with its message on the screen.
  void ProgramStopped(Machine&, const RunEnd& end) override {
    if (end.fault) std::rethrow_exception(end.fault);
  }
};

HeadlessMachine::HeadlessMachine(HeadlessOptions options)
    : impl_(std::make_unique<Impl>(options)) {}

HeadlessMachine::~HeadlessMachine() {
  if (CurrentMachineOrNull() == &impl_->m) SetCurrentMachine(nullptr);
}

Machine& HeadlessMachine::machine() { return impl_->m; }

void HeadlessMachine::Feed(const KeyScript& script) {
  const std::chrono::nanoseconds now = impl_->m.clock.Now();
  impl_->last_feed = now;
  for (const auto& item : script.Items()) impl_->script.push_back({item.word, item.pause, now});
}

size_t HeadlessMachine::KeysLeft() const { return impl_->script.size(); }

int HeadlessMachine::Run(const std::function<void()>& body) { return RunProgram(impl_->m, body); }

// ---- inspection ----------------------------------------------------------------

namespace {
void CheckCell(int col, int row) {
  if (col < 1 || col > kTextCols || row < 1 || row > kTextRows)
    throw std::out_of_range("text cell (" + std::to_string(col) + ", " + std::to_string(row) +
                            ") is off the screen");
}
}  // namespace

uint8_t HeadlessMachine::Char(int col, int row) const {
  CheckCell(col, row);
  return impl_->m.text.Char(col - 1, row - 1);
}

uint8_t HeadlessMachine::Attr(int col, int row) const {
  CheckCell(col, row);
  return impl_->m.text.Attr(col - 1, row - 1);
}

std::string HeadlessMachine::Text(int col, int row, int len) const {
  std::string out;
  for (int i = 0; i < len; ++i) {
    const uint8_t ch = Char(col + i, row);
    AppendUtf8(out, ch == 0 ? U' ' : FromCp860Char(ch));
  }
  return out;
}

std::string HeadlessMachine::Row(int row) const { return Text(1, row, kTextCols); }

uint8_t HeadlessMachine::Pixel(int x, int y) const {
  const FrameBuffer& f = impl_->m.frame;
  if (x < 0 || y < 0 || x >= f.width || y >= f.height)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is off the frame");
  return f.At(x, y);
}

double HeadlessMachine::EmulatedMs() const { return InMs(impl_->m.clock.Now()); }

const std::vector<unsigned>& HeadlessMachine::Tones() const { return impl_->tones; }

void HeadlessMachine::Screenshot(const std::filesystem::path& png) const {
  const ScreenImage img = RenderScreen(impl_->m);
  WritePng(png, img.width, img.height, img.rgb);
}

}  // namespace pc
