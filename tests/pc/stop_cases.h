// Programs stopped by an error, and where their message lands: one table
// that the headless tests and the window tests run through their runners.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/real6.h"
#include "pc/cp860.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"
#include "pc/machine.h"

namespace pc::stop_cases {

// A run of text on the screen (1-based screen column and row) in one
// attribute.
struct Cells {
  int col, row;
  std::string utf8;
  uint8_t attr;
};

struct StopCase {
  const char* name;
  std::function<void()> body;  // ends with the error
  int code;                    // the run's exit code
  bool fault;                  // an exception that is no run-time error
  Cells message;               // where the message lands
  std::vector<Cells> kept;     // what the program wrote, where it stands afterwards
};

inline void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

inline std::string ScreenText(const Machine& m, int col, int row, int len) {
  std::string out;
  for (int i = 0; i < len; ++i) {
    const uint8_t ch = m.text.Char(col - 1 + i, row - 1);
    AppendUtf8(out, ch == 0 ? U' ' : FromCp860Char(ch));
  }
  return out;
}

// Checks a run of cells: its text and that every cell has the attribute.
inline void ExpectCells(const Machine& m, const Cells& c) {
  const int len = static_cast<int>(ToCp860(c.utf8).size());
  EXPECT_EQ(ScreenText(m, c.col, c.row, len), c.utf8) << "at " << c.col << "," << c.row;
  for (int i = 0; i < len; ++i) {
    EXPECT_EQ(m.text.Attr(c.col - 1 + i, c.row - 1), c.attr)
        << "attribute at " << c.col + i << "," << c.row;
  }
}

// After the run: the display in text mode, the message and what the
// program wrote where the table says.
inline void ExpectScreen(const Machine& m, const StopCase& c) {
  EXPECT_EQ(m.display, DisplayMode::Text);
  ExpectCells(m, c.message);
  for (const Cells& k : c.kept) ExpectCells(m, k);
}

inline void SmallBlueWindow() {
  Window(22, 6, 58, 20);
  TextAttr() = 0x1F;
  ClrScr();
}

// GCC 12 at -O3 reports the strings of this table's temporaries as maybe uninitialized
// where they are destroyed; they are not (GCC 13 does not report it).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
inline std::vector<StopCase> Cases() {
  return {
      {"full_screen",
       [] {
         Write("trabalhando");
         RunError(201);
       },
       201, false, {1, 2, "Runtime error 201", 0x07}, {{1, 1, "trabalhando", 0x07}}},
      // In a small window in white on blue the message still starts in the
      // screen's first column, in light grey on black.
      {"small_window_1Fh",
       [] {
         SmallBlueWindow();
         Write("abc");
         RunError(201);
       },
       201, false, {1, 7, "Runtime error 201", 0x07}, {{22, 6, "abc", 0x1F}, {22, 7, "   ", 0x1F}}},
      // The cursor at the window's home is not in the screen's first column.
      {"small_window_cursor_home",
       [] {
         SmallBlueWindow();
         RunError(2);
       },
       2, false, {1, 7, "Runtime error 2", 0x07}, {{22, 6, "   ", 0x1F}, {22, 7, "   ", 0x1F}}},
      // Below the screen's last row the whole screen scrolls.
      {"bottom_row",
       [] {
         TextAttr() = 0x4E;
         GotoXY(1, 25);
         Write("fim");
         RunError(201);
       },
       201, false, {1, 24, "Runtime error 201", 0x07}, {{1, 23, "fim", 0x4E}, {1, 25, " ", 0x07}}},
      // From graphics the display goes back to the text screen as it stood.
      {"graphics_mode",
       [] {
         WriteLn("antes");
         int driver = VGA, mode = VGAHi;
         InitGraph(driver, mode, "");
         SetFillStyle(SolidFill, LightRed);
         Bar(0, 0, 100, 100);
         RunError(201);
       },
       201, false, {1, 2, "Runtime error 201", 0x07}, {{1, 1, "antes", 0x07}}},
      {"real_overflow",
       [] {
         SmallBlueWindow();
         Write("x");
         rn::Real6 big(1e38);
         WriteReal(static_cast<double>(big * big));
       },
       205, false, {1, 7, "Runtime error 205", 0x07}, {{22, 6, "x", 0x1F}}},
      {"out_of_memory",
       [] {
         SmallBlueWindow();
         Write("carregando");
         throw std::bad_alloc();
       },
       203, true, {1, 7, "Runtime error 203: out of memory", 0x07}, {{22, 6, "carregando", 0x1F}}},
      {"other_exception",
       [] {
         Write("lendo");
         throw std::out_of_range("índice 12 fora\nda tabela");
       },
       217, true, {1, 2, "Runtime error 217: índice 12 fora da tabela", 0x07}, {{1, 1, "lendo", 0x07}}},
      {"other_exception_in_graphics",
       [] {
         int driver = CGA, mode = CGAHi;
         InitGraph(driver, mode, "");
         throw 42;  // no std::exception at all
       },
       217, true, {1, 1, "Runtime error 217: unknown exception", 0x07}, {}},
  };
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

}  // namespace pc::stop_cases
