// What each service of the PC layer costs in emulated time, in nanoseconds.
//
// The programs were written for a PC of about 1990 (an AT-class 286 or a
// 386SX at 12-25 MHz with a VGA card on the 16-bit ISA bus) and lean on its
// speed: animations without delays, the random generator reseeded from the
// clock before every step. Every service therefore charges the time the
// same work took on such a machine. The figures below are estimates from
// instruction counts and bus timings of that class of machine, rounded;
// they aim at the right order of magnitude, not at one particular board.
//
// Calibration notes:
// - An ISA bus cycle to video memory takes about 0.5-1 us with the card's
//   wait states; a word stored into text memory with a block move costs
//   about 1 us.
// - A software interrupt with its BIOS or DOS dispatch costs some
//   200-400 clock cycles (10-30 us at 12-25 MHz) before any real work.
// - KeyPressed: the text layer's flag test and INT 16h service 1: ~15 us.
// - ReadKey: INT 16h service 0 and the layer's bookkeeping: ~25 us.
// - A character written through the text layer (Write to the CRT file):
//   the layer's text-file driver, the control-character checks, the store
//   into screen memory and the cursor update through INT 10h, spread over
//   the characters of one call: ~25 us per call plus ~20 us per character,
//   so a full screen of 2000 characters takes about 40 ms.
// - Scrolling and clearing go through INT 10h services 6/7, which move or
//   fill whole rows with block moves on the bus: ~1.5 us per cell moved,
//   ~1 us per cell cleared, plus the interrupt.
// - DOS calls (INT 21h): ~40 us for the cheap ones (time of day, an
//   environment look-up), milliseconds for the ones that touch the disk
//   (a directory search reads directory sectors, mostly from the cache:
//   ~2 ms per search call and ~20 us per directory entry examined; opening
//   a file ~3 ms; the free space of a drive ~5 ms, DOS walks the FAT).
// - The status port 3DAh: one IN instruction on the ISA bus, ~1 us.
#pragma once

#include <cstdint>

namespace pc::cost {

constexpr int64_t kMicro = 1000;  // ns per us
constexpr int64_t kMilli = 1000 * kMicro;

// ---- keyboard ----------------------------------------------------------
constexpr int64_t kKeyPressed = 15 * kMicro;
constexpr int64_t kReadKey = 25 * kMicro;
constexpr int64_t kAwaitKey = 15 * kMicro;  // one poll, then the wait
// KeyPressed calls the backend's Sync every this many polls.
constexpr unsigned kPollsPerSync = 16;
// The beep of the keyboard interrupt when a key finds the type-ahead queue
// full: the AT BIOS's short 1760 Hz tone (timer divisor 678) of 1/16 s.
constexpr unsigned kKeyQueueFullHz = 1760;
constexpr int64_t kKeyQueueFullBeepNs = 62'500 * kMicro;

// ---- text screen ---------------------------------------------------------
constexpr int64_t kTextWriteCall = 25 * kMicro;    // per Write / WriteLn call
constexpr int64_t kTextCharWrite = 20 * kMicro;    // per character written
constexpr int64_t kTextControlChar = 15 * kMicro;  // CR, LF, BS (cursor moves)
constexpr int64_t kTextScrollCall = 30 * kMicro;   // INT 10h scroll
constexpr int64_t kTextScrollCell = 1500;          // per cell moved or blanked
constexpr int64_t kTextClearCall = 30 * kMicro;    // ClrScr / ClrEol
constexpr int64_t kTextClearCell = 1 * kMicro;     // per cell cleared
constexpr int64_t kGotoXY = 20 * kMicro;           // includes the INT 10h cursor move
constexpr int64_t kWhere = 5 * kMicro;             // WhereX / WhereY
constexpr int64_t kWindow = 25 * kMicro;
constexpr int64_t kTextAttrSet = 2 * kMicro;       // TextColor / TextBackground
constexpr int64_t kCursorShape = 20 * kMicro;      // INT 10h service 1
constexpr int64_t kBellBeepNs = 250 * kMilli;      // the beep of character 7
constexpr unsigned kBellHz = 896;
constexpr int64_t kReadLnCall = 40 * kMicro;       // line input set-up and end
// A text mode set through INT 10h service 0: the CRTC, the palette and the
// font are programmed and the screen is cleared; about as long as leaving
// graphics.
constexpr int64_t kTextModeSet = 20 * kMilli;

// ---- direct screen memory --------------------------------------------------
constexpr int64_t kDirectCellWrite = 1 * kMicro;   // one cell word by block move
// One cell word stored in the retrace with snow checking: the store waits
// for the next horizontal retrace, about one scan line (~64 us on CGA).
constexpr int64_t kSnowSafeCellWrite = 64 * kMicro;
constexpr int64_t kStatusPortRead = 1 * kMicro;

// ---- DOS ---------------------------------------------------------------
constexpr int64_t kDosCall = 40 * kMicro;          // a cheap INT 21h service
constexpr int64_t kGetTime = 40 * kMicro;
constexpr int64_t kGetEnv = 30 * kMicro;
constexpr int64_t kSpeaker = 10 * kMicro;          // Sound / NoSound: port writes
constexpr int64_t kDirSearchCall = 2 * kMilli;     // FindFirst / FindNext
constexpr int64_t kDirEntry = 20 * kMicro;         // per directory entry examined
constexpr int64_t kFileOpen = 3 * kMilli;          // an open (FileExists, FSearch try)
constexpr int64_t kDiskFree = 5 * kMilli;

// ---- graphics (owned by the graphics library, pc/graph.cpp) ----------------
// A primitive costs its call (the library's dispatch into the driver,
// argument checks, clipping set-up) plus a cost per pixel it writes. The
// per-pixel figures stand for planar EGA/VGA writes through the graphics
// controller on the ISA bus: a pixel of a line or an outline needs the bit
// mask set and a latched read-modify-write (~1 us on the bus) plus the
// stepping arithmetic on a 286 (~3-4 us); a circle adds the symmetry and
// aspect work per point; fills write eight pixels per byte with the bit
// mask fixed per row, so they cost a fraction of a microsecond per pixel;
// text goes through the font bitmap bit by bit.
//
// Calibration: a frame of seven circles of radius 20, 40 and 60 (84, 172
// and 260 outline pixels in EGA 640 x 200, where the y radius is 0.42
// of the x radius) and thirty lines of 20 pixels costs
// 7 x (60 + ~160 x 8) us + 30 x (60 + 20 x 5) us = 14.2 ms of emulated time
// (measured; tests/pc/graph_cost_test.cpp holds it between 10 and 30 ms).
// Such a frame took some tens of milliseconds on an AT with an EGA card,
// which is what the animated screens are paced by.
constexpr int64_t kGraphCall = 60 * kMicro;          // any drawing primitive
constexpr int64_t kGraphSetting = 3 * kMicro;        // SetColor, SetViewPort, MoveTo, ...
constexpr int64_t kGraphPutPixel = 25 * kMicro;      // PutPixel / GetPixel, all in
constexpr int64_t kGraphLinePixel = 5 * kMicro;      // per pixel of a line or rectangle
constexpr int64_t kGraphArcPixel = 8 * kMicro;       // per pixel of a circle, arc, ellipse
constexpr int64_t kGraphFillPixel = 250;             // per pixel of a bar, sector, clear
constexpr int64_t kGraphFillRow = 4 * kMicro;        // per row a bar or sector fills (bit masks, address)
constexpr int64_t kGraphTextChar = 90 * kMicro;      // per character of OutText(XY)
constexpr int64_t kGraphTextPixel = 1500;            // per glyph pixel drawn
constexpr int64_t kGraphPalette = 20 * kMicro;       // SetPalette / SetBkColor (BIOS call)
constexpr int64_t kGraphDetect = 500 * kMicro;       // DetectGraph: probing the adapter
constexpr int64_t kGraphModeSet = 20 * kMilli;       // InitGraph / SetGraphMode / leaving graphics

}  // namespace pc::cost
