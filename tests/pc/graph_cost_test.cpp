// The graphics library's emulated cost: the calibration frame and the
// charge of every primitive by the pixels it touches.
#include <gtest/gtest.h>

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
      EXPECT_GE(t1 - t0, static_cast<double>(pc::cost::kGraphCall) / 1e6);
      EXPECT_GT(t2 - t1, 2 * (t1 - t0));
    });
  }
}

TEST(GraphCost, ClippedAwayDrawingCostsOnlyItsCall) {
  HeadlessMachine hm;
  hm.Run([&] {
    StartEga();
    pc::SetViewPort(0, 0, 10, 10, true);
    const int64_t t0 = hm.machine().clock.emu_ns;
    pc::Line(100, 100, 400, 150);
    pc::Circle(300, 100, 60);
    EXPECT_EQ(hm.machine().clock.emu_ns - t0, 2 * pc::cost::kGraphCall);
  });
}

}  // namespace
