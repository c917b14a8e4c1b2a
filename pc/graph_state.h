// What the graphics library keeps per machine (Machine::graph): the mode
// installed, the last result, and the drawing state that the BGI calls set.
// A fresh machine starts with a fresh library. For the library itself
// (pc/graph.cpp) and for tests that inspect it.
#pragma once

#include <cstdint>

#include "pc/graph.h"

namespace pc {

// A graphics mode as the library builds it in.
struct ModeInfo {
  int width, height, colours;
  uint8_t bios_mode;
  uint16_t xasp;  // with yasp 10000; round on a 4:3 monitor
};

struct GraphState {
  bool installed = false;   // InitGraph succeeded and CloseGraph has not been called
  int result = grOk;
  int driver = 0, mode = 0;
  ModeInfo info{};
  uint8_t saved_bios_mode = 3;

  ViewPortType vp{0, 0, 0, 0, true};
  int cp_x = 0, cp_y = 0;
  int colour = 0;
  int bk_colour = 0;
  int line_style = SolidLn;
  uint16_t line_pattern = 0xFFFF;
  int thickness = NormWidth;
  int fill_style = SolidFill;
  int fill_colour = 0;
  FillPatternBytes user_fill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int just_h = LeftText, just_v = TopText;
  int font = DefaultFont, direction = HorizDir, char_size = 1;
};

}  // namespace pc
