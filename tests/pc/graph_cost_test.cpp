// The graphics library's emulated cost: the calibration frame and the
// charge of every primitive by the pixels it touches.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "pc/costs.h"
#include "pc/graph.h"
#include "pc/headless.h"

namespace {

using pc::HeadlessMachine;

void StartEga() {
  int d = pc::EGA, m = pc::EGALo;
  pc::InitGraph(d, m, "");
  ASSERT_EQ(pc::GraphResult(), pc::grOk);
}

// Seven circles of radius 20 to 60 and thirty lines of about 20 pixels in
// EGA 640 x 200: one frame of an animated screen, 10 to 30 ms on the PC.
TEST(GraphCost, CalibrationFrameTakesTenToThirtyMilliseconds) {
  HeadlessMachine hm;
  double start = 0, end = 0;
  hm.Run([&] {
    StartEga();
    start = hm.EmulatedMs();
    for (int i = 0; i < 7; ++i) pc::Circle(60 + 80 * i, 100, 20 + 20 * (i % 3));  // 20, 40, 60
    for (int i = 0; i < 30; ++i) {
      const int x = 20 * i, y = 20 + (i % 5) * 30;
      pc::Line(x, y, x + 19, y + 8);  // 20 pixels along x
    }
    end = hm.EmulatedMs();
  });
  const double ms = end - start;
  EXPECT_GE(ms, 10.0);
  EXPECT_LE(ms, 30.0);
  RecordProperty("calibration_frame_ms", std::to_string(ms));
  std::printf("calibration frame: %.2f ms emulated\n", ms);
}

TEST(GraphCost, EveryPrimitiveChargesItsCallAndItsPixels) {
  struct Case {
    const char* name;
    std::function<void()> small, large;
  };
  const std::vector<Case> cases = {
      {"Line", [] { pc::Line(0, 0, 10, 0); }, [] { pc::Line(0, 0, 300, 0); }},
      {"Rectangle", [] { pc::Rectangle(0, 0, 5, 5); }, [] { pc::Rectangle(0, 0, 300, 150); }},
      {"Circle", [] { pc::Circle(100, 100, 5); }, [] { pc::Circle(100, 100, 90); }},
      {"Ellipse", [] { pc::Ellipse(100, 100, 0, 90, 5, 5); },
       [] { pc::Ellipse(100, 100, 0, 360, 90, 60); }},
      {"PieSlice", [] { pc::PieSlice(100, 100, 0, 90, 5); },
       [] { pc::PieSlice(100, 100, 0, 360, 90); }},
      {"Bar", [] { pc::Bar(0, 0, 3, 3); }, [] { pc::Bar(0, 0, 300, 150); }},
      {"OutTextXY", [] { pc::OutTextXY(0, 0, "a"); },
       [] { pc::OutTextXY(0, 0, "A much longer text"); }},
      {"ClearViewPort", [] { pc::SetViewPort(0, 0, 3, 3, true); pc::ClearViewPort(); },
       [] { pc::SetViewPort(0, 0, 639, 199, true); pc::ClearViewPort(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessMachine hm;
    hm.Run([&] {
      StartEga();
      const double t0 = hm.EmulatedMs();
      c.small();
      const double t1 = hm.EmulatedMs();
      c.large();
      const double t2 = hm.EmulatedMs();
      EXPECT_GE(t1 - t0, pc::InMs(pc::cost::kGraphCall));
      EXPECT_GT(t2 - t1, 2 * (t1 - t0));
    });
  }
}

TEST(GraphCost, ClippedAwayDrawingCostsOnlyItsCall) {
  HeadlessMachine hm;
  hm.Run([&] {
    StartEga();
    pc::SetViewPort(0, 0, 10, 10, true);
    const std::chrono::nanoseconds t0 = hm.machine().clock.Now();
    pc::Line(100, 100, 400, 150);
    pc::Circle(300, 100, 60);
    EXPECT_EQ(hm.machine().clock.Now() - t0, 2 * pc::cost::kGraphCall);
  });
}

// Fills charge the rows they fill after clipping, not the rows they were
// asked for: a bar or a sector far larger than the screen costs what its
// visible part costs. On the screen the charge is the call, the pixels and
// every row of the shape.
TEST(GraphCost, FillsChargeTheRowsTheyDrawAfterClipping) {
  using namespace pc::cost;
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::chrono::nanoseconds cost;
  };
  const std::vector<Case> cases = {
      {"Bar on the screen", [] { pc::Bar(0, 0, 10, 9); },
       kGraphCall + 11 * 10 * kGraphFillPixel + 10 * kGraphFillRow},
      {"Bar a million rows tall", [] { pc::Bar(0, -500000, 10, 500000); },
       kGraphCall + 11 * 480 * kGraphFillPixel + 480 * kGraphFillRow},
      {"Bar cut by the top edge", [] { pc::Bar(100, 20, 109, -20); },
       kGraphCall + 10 * 21 * kGraphFillPixel + 21 * kGraphFillRow},
      {"Bar cut by a viewport",
       [] {
         pc::SetViewPort(0, 0, 99, 49, true);
         pc::Bar(-5, -5, 9, 1000);
       },
       kGraphSetting + kGraphCall + 10 * 50 * kGraphFillPixel + 50 * kGraphFillRow},
      {"Bar beside the screen", [] { pc::Bar(-100, 0, -50, 100); }, kGraphCall},
      // A radius of 0 is one pixel on one row; its two radii are that
      // pixel again, outline and radii at the arc's rate.
      {"PieSlice of radius 0", [] { pc::PieSlice(50, 50, 0, 90, 0); },
       kGraphCall + 1 * kGraphFillPixel + 1 * kGraphFillRow + 3 * kGraphArcPixel},
      // Centred on the screen with the largest radius: every pixel of the
      // screen is filled on its 480 rows, the outline lies off the screen
      // and both radii (0 and 360 degrees) run from the centre to the
      // right edge, 320 pixels each.
      {"PieSlice far larger than the screen", [] { pc::PieSlice(320, 240, 0, 360, 65535); },
       kGraphCall + 640 * 480 * kGraphFillPixel + 480 * kGraphFillRow +
           2 * 320 * kGraphArcPixel},
      {"PieSlice above the screen", [] { pc::PieSlice(320, -1000, 0, 360, 10); }, kGraphCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessMachine hm;
    hm.Run([&] {
      int d = pc::VGA, m = pc::VGAHi;
      pc::InitGraph(d, m, "");
      ASSERT_EQ(pc::GraphResult(), pc::grOk);
      const std::chrono::nanoseconds t0 = hm.machine().clock.Now();
      c.draw();
      EXPECT_EQ(hm.machine().clock.Now() - t0, c.cost);
    });
  }
}

}  // namespace
