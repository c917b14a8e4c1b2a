/*
 * Draws frames on the border of the current text window and keeps a linked stack of windows that
 * can be closed again. Everything is positioned by the shared WindMin and WindMax corners: framing
 * leaves them on the inner area, unframing puts them back on the outer rectangle, and the cell
 * copies need the outer one. Opening saves state and cells before drawing; closing undoes this in
 * reverse.
 */
#include "digitkit/windows.h"

#include <algorithm>

#include "digitkit/screen.h"
#include "pc/cp860.h"
#include "pc/crt.h"

namespace digitkit {

namespace {

constexpr size_t kMaxTitle = 63;

// Corners hold the column in the low byte and the row in the high byte, both inclusive: 0B15h to
// 0D38h is 38h - 15h + 1 = 36 columns and 3 rows.
int CurrentWidth() { return (pc::WindMax() & 0xFF) - (pc::WindMin() & 0xFF) + 1; }
int CurrentHeight() { return (pc::WindMax() >> 8) - (pc::WindMin() >> 8) + 1; }

// The frame with a title already in code page 860.
void FrameWindowBytes(std::string_view title, const FrameChars& f, uint8_t title_attr,
                      uint8_t frame_attr) {
  title = title.substr(0, kMaxTitle);
  const int w = CurrentWidth();
  const int h = CurrentHeight();
  ScreenWriteChars(1, 1, 1, f[0], frame_attr);
  ScreenWriteChars(2, 1, w - 2, f[1], frame_attr);
  ScreenWriteChars(w, 1, 1, f[2], frame_attr);
  // The clamp to 0 matters for a width of 1, where w - 2 is negative and would become a huge
  // length that cuts nothing.
  if (static_cast<int>(title.size()) > w - 2) title = title.substr(0, std::max(w - 2, 0));
  if (!title.empty()) {
    // For w = 36 and 13 characters this is 23 / 2 + 1 = column 12; an odd spare cell falls on the
    // right.
    ScreenWriteText((w - static_cast<int>(title.size())) / 2 + 1, 1, title, title_attr);
  }
  for (int i = 2; i <= h - 1; ++i) {
    ScreenWriteChars(1, i, 1, f[3], frame_attr);
    ScreenWriteChars(w, i, 1, f[4], frame_attr);
  }
  ScreenWriteChars(1, h, 1, f[5], frame_attr);
  ScreenWriteChars(2, h, w - 2, f[6], frame_attr);
  ScreenWriteChars(w, h, 1, f[7], frame_attr);
  pc::WindMin() = static_cast<uint16_t>(pc::WindMin() + 0x0101);
  pc::WindMax() = static_cast<uint16_t>(pc::WindMax() - 0x0101);
}

}  // namespace

void SaveWindowState(WindowState& state) {
  state.wind_min = pc::WindMin();
  state.wind_max = pc::WindMax();
  state.cursor_x = static_cast<uint8_t>(pc::WhereX());
  state.cursor_y = static_cast<uint8_t>(pc::WhereY());
  state.attr = pc::TextAttr();
}

void RestoreWindowState(const WindowState& state) {
  pc::WindMin() = state.wind_min;
  pc::WindMax() = state.wind_max;
  // The cursor is relative to the window, so the corners must be back first.
  pc::GotoXY(state.cursor_x, state.cursor_y);
  pc::TextAttr() = state.attr;
}

void FrameWindow(std::string_view title_utf8, const FrameChars& frame, int title_attr,
                 int frame_attr) {
  FrameWindowBytes(pc::ToCp860(title_utf8), frame, static_cast<uint8_t>(title_attr),
                   static_cast<uint8_t>(frame_attr));
}

void UnframeWindow() {
  pc::WindMin() = static_cast<uint16_t>(pc::WindMin() - 0x0101);
  pc::WindMax() = static_cast<uint16_t>(pc::WindMax() + 0x0101);
}

void ActivateTopWindow(WindowStack& stack, bool active) {
  const WindowNode* top = stack.top.get();
  if (!top) return;
  // Grows to the outer rectangle; the frame drawer shrinks it again, so the current window ends
  // unchanged.
  UnframeWindow();
  if (active) {
    FrameWindowBytes(top->title, DoubleFrame, top->title_attr, top->frame_attr);
  } else {
    FrameWindowBytes(top->title, SingleFrame, top->frame_attr, top->frame_attr);
  }
}

void OpenWindow(WindowStack& stack, int x1, int y1, int x2, int y2, std::string_view title_utf8,
                int title_attr, int frame_attr) {
  std::string title = pc::ToCp860(title_utf8).substr(0, kMaxTitle);
  ActivateTopWindow(stack, false);
  auto node = std::make_unique<WindowNode>();
  SaveWindowState(node->state);
  node->title = std::move(title);
  node->title_attr = static_cast<uint8_t>(title_attr);
  node->frame_attr = static_cast<uint8_t>(frame_attr);
  pc::Window(x1 & 0xFF, y1 & 0xFF, x2 & 0xFF, y2 & 0xFF);
  node->cells.resize(WindowBufferSize());
  // Must come before the frame is drawn, or closing would bring back the frame.
  ScreenSaveWindow(node->cells);
  FrameWindowBytes(node->title, SingleFrame, node->title_attr, node->frame_attr);
  node->next = std::move(stack.top);
  stack.top = std::move(node);
  ++stack.count;
}

void OpenWindowAt(WindowStack& stack, int x, int y, int width, int height,
                  std::string_view title_utf8, int title_attr, int frame_attr) {
  OpenWindow(stack, x, y, x + width - 1, y + height - 1, title_utf8, title_attr, frame_attr);
  pc::TextAttr() = static_cast<uint8_t>(frame_attr);
  pc::ClrScr();
}

void CloseWindow(WindowStack& stack) {
  if (!stack.top) return;
  UnframeWindow();
  std::unique_ptr<WindowNode> node = std::move(stack.top);
  // Needs the outer rectangle of the closing window, so it precedes RestoreWindowState, which
  // switches to the inner area that ActivateTopWindow expects.
  ScreenRestoreWindow(node->cells);
  RestoreWindowState(node->state);
  stack.top = std::move(node->next);
  node.reset();
  ActivateTopWindow(stack, true);
  --stack.count;
}

}  // namespace digitkit
