// What each service of the PC layer costs in emulated time.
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

#include <chrono>

namespace pc::cost {

// Every cost is a duration of emulated time.
using std::chrono::nanoseconds;
using namespace std::chrono_literals;

// ---- keyboard ----------------------------------------------------------
constexpr nanoseconds kKeyPressed = 15us;
constexpr nanoseconds kReadKey = 25us;
constexpr nanoseconds kAwaitKey = 15us;           // one poll, then the wait
// KeyPressed calls the backend's Sync every this many polls.
constexpr unsigned kPollsPerSync = 16;
// The beep of the keyboard interrupt when a key finds the type-ahead queue
// full: the AT BIOS's short 1760 Hz tone (timer divisor 678) of 1/16 s.
constexpr unsigned kKeyQueueFullHz = 1760;
constexpr nanoseconds kKeyQueueFullBeep = 62'500us;

// ---- text screen ---------------------------------------------------------
constexpr nanoseconds kTextWriteCall = 25us;      // per Write / WriteLn call
constexpr nanoseconds kTextCharWrite = 20us;      // per character written
constexpr nanoseconds kTextControlChar = 15us;    // CR, LF, BS (cursor moves)
constexpr nanoseconds kTextScrollCall = 30us;     // INT 10h scroll
constexpr nanoseconds kTextScrollCell = 1500ns;   // per cell moved or blanked
constexpr nanoseconds kTextClearCall = 30us;      // ClrScr / ClrEol
constexpr nanoseconds kTextClearCell = 1us;       // per cell cleared
constexpr nanoseconds kGotoXY = 20us;             // includes the INT 10h cursor move
constexpr nanoseconds kWhere = 5us;               // WhereX / WhereY
constexpr nanoseconds kWindow = 25us;
constexpr nanoseconds kTextAttrSet = 2us;         // TextColor / TextBackground
constexpr nanoseconds kCursorShape = 20us;        // INT 10h service 1
constexpr nanoseconds kBellBeep = 250ms;          // the beep of character 7
constexpr unsigned kBellHz = 896;
constexpr nanoseconds kReadLnCall = 40us;         // line input set-up and end
// A text mode set through INT 10h service 0: the CRTC, the palette and the
// font are programmed and the screen is cleared; about as long as leaving
// graphics.
constexpr nanoseconds kTextModeSet = 20ms;

// ---- direct screen memory --------------------------------------------------
constexpr nanoseconds kDirectCellWrite = 1us;     // one cell word by block move
// One cell word stored in the retrace with snow checking: the store waits
// for the next horizontal retrace, about one scan line (~64 us on CGA).
constexpr nanoseconds kSnowSafeCellWrite = 64us;
constexpr nanoseconds kStatusPortRead = 1us;

// ---- DOS ---------------------------------------------------------------
constexpr nanoseconds kDosCall = 40us;            // a cheap INT 21h service
constexpr nanoseconds kGetTime = 40us;
constexpr nanoseconds kGetEnv = 30us;
constexpr nanoseconds kSpeaker = 10us;            // Sound / NoSound: port writes
constexpr nanoseconds kDirSearchCall = 2ms;       // FindFirst / FindNext
constexpr nanoseconds kDirEntry = 20us;           // per directory entry examined
constexpr nanoseconds kFileOpen = 3ms;            // an open (FileExists, FSearch try)
constexpr nanoseconds kDiskFree = 5ms;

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
constexpr nanoseconds kGraphCall = 60us;          // any drawing primitive
constexpr nanoseconds kGraphSetting = 3us;        // SetColor, SetViewPort, MoveTo, ...
constexpr nanoseconds kGraphPutPixel = 25us;      // PutPixel / GetPixel, all in
constexpr nanoseconds kGraphLinePixel = 5us;      // per pixel of a line or rectangle
constexpr nanoseconds kGraphArcPixel = 8us;       // per pixel of a circle, arc, ellipse
constexpr nanoseconds kGraphFillPixel = 250ns;    // per pixel of a bar, sector, clear
// Per row a bar or sector fills (bit masks, address).
constexpr nanoseconds kGraphFillRow = 4us;
constexpr nanoseconds kGraphTextChar = 90us;      // per character of OutText(XY)
constexpr nanoseconds kGraphTextPixel = 1500ns;   // per glyph pixel drawn
constexpr nanoseconds kGraphPalette = 20us;       // SetPalette / SetBkColor (BIOS call)
constexpr nanoseconds kGraphDetect = 500us;       // DetectGraph: probing the adapter
constexpr nanoseconds kGraphModeSet = 20ms;       // InitGraph / SetGraphMode / leaving graphics

}  // namespace pc::cost
